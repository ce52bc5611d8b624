#ifndef TVERDAAPPLICATION_H
#define TVERDAAPPLICATION_H

#include "TApplicationServices.h"
#include "TBrightnessController.h"
#include "TGen2Application.h"

#include <QImage>
#include <QString>
#include <QTimer>

class QIODevice;
class TAppFeatures;
class TAppliedRateManager;
class TAppUserLevels;
class TBoundaryController;
class TBrandSpecifics;
class TCanvas;
class TConsoleCharacteristics;
class TDashboard;
class TDashboardBlock;
class TFieldController;
class TGlobalHomeScreenManager;
class TGPSBlock;
class TGPSQualityManager;
class TGuidanceBlock;
class TGuidelineController;
class TJobController;
class TMapCanvas;
class TMapWidget;
class TMenuManager;
class TOffScreenButtons;
class TPermanentToolBar;
class TPushButton;
class TSetupManager;
class TSignalsBlock;
class TVerdaController;
class TVerdaEventManager;
class TVncBlock;
class Power_button_interface_client;

// The console program's application object: the root component, created once by the
// program entry. The screens and pages reach the managers, the brand and the user levels
// through what it hands them (TApplicationServices); the lower folders, through their own
// interfaces.
class TVerdaApplication : public TGen2Application, public TApplicationServices
{
    Q_OBJECT

public:
    TVerdaApplication(int &argc, char **argv);
    ~TVerdaApplication() override;

    void PreInitialise() override;
    void Initialise() override;
    void InitialiseSettings() override;
    void ApplyConfigurationDefaults() override;
    void Finalise() override;
    void RecreateScreens() override;
    void SetupLanguages() override;
    int GetStartScreenId() override;

    TSetupManager *GetSetupManager() override;
    virtual TVerdaEventManager *GetEventManager();
    TGlobalHomeScreenManager *GetGlobalHomeScreenManager() override;
    // The map canvas's menus; null without a map canvas.
    TMenuManager *GetMapMenuManager() override;
    int GetMapRootMenuID() override;
    // Shows the start screen and announces that the system has loaded.
    virtual void OnStartupComplete();
    // The only way out of the event loop: stores the code, shuts the controller down,
    // removes the power-down marker and ends the loop with the code.
    void ShutDownAndExit(int code) override;
    TBrandSpecifics *GetBrandSpecifics() override;
    virtual TAppFeatures *GetAppFeatures();
    TAppUserLevels *GetUserLevels() override;

    // The snapshot of what the operator looked at, taken before a remote-view client
    // shows a camera full-screen and restored when it releases it.
    virtual bool HasViewSnapshot();
    // Only while the setup manager is hidden and the legal notice acknowledged.
    virtual void SaveViewSnapshot();
    // Deletes what is held; whether anything was.
    virtual bool ClearViewSnapshot();
    // The layout is consumed; a layout the window manager refuses restores nothing else.
    virtual void RestoreViewSnapshot();

    // Every event of the program passes here first; true consumes it.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The four hard-key function keys, 0 to 3: press and release timed into presses,
    // double clicks, holds and their time-outs for the hard-key function manager.
    virtual void HandleMMIKeyPress(int key);
    virtual void HandleMMIKeyRelease(int key);
    // Whether the map's quick start has been begun and not finished.
    bool IsQuickStartActive() override;
    // Shows the camera in the camera full view; the same camera again, unless forced,
    // moves on to the next camera.
    virtual void ShowCameraFullView(uint camera, bool force);

    bool IsLegalAcknowledged() const { return m_LegalAcknowledged; }
    bool AreHardKeysInUse() const { return m_HardKeysInUse; }

    bool IsSystemLoaded() const { return m_SystemLoaded; }
    // The main map's canvas; null until the screens are built.
    TMapCanvas *GetMapCanvas() const override { return m_MapCanvas; }
    // The map canvas's map widget, the main map; null without a map canvas.
    TMapWidget *GetMapWidget() const override;
    bool WasPowerDownMarkerFound() const { return m_PowerDownMarkerFound; }

    static void RemoveIncorrectPowerDownMarker();

    // Runs the main loop until the console ends, and answers its exit code. A stop asked
    // while the console was still starting ends it as soon as the loop runs.
    int Run();

signals:
    void SystemHasLoaded();

public slots:
    void OnRequestPowerDown();
    void OnPowerDownConfirmed();
    void OnTermSignal();
    void OnUSBInsert(bool inserted);
    void OnBrightnessChanged(TBrightnessController::Mode mode, double value);
    void OnUpdateOffScreenButtons();
    void OnDoubleClickTimeoutMMIFunction();
    void OnHoldMMIFunction();
    void OnMMIHoldBack();
    bool IsSystemReadyForMMI();
    void OnLegalAcknowledged();
    void OnRemoteViewTooltipChange(int number, QString tooltip);
    void OnRemoteViewIconChange(int number, QImage icon);
    void OnRemoteViewShowPopup(int number, QString title, bool modal, int width, int height);
    void OnRemoteViewHidePopup(int number);
    void OnShowCameraFullView(uint number);
    void OnShowCameraRestore();
    void OnBrightnessDecreaseKeyPressed();
    void OnBrightnessIncreaseKeyPressed();
    void OnBrightnessModeCycleKeyPressed();
    void OnFeaturesEnabledChanged();
    void OnSetupMenuButtonUpdateTimeout();
    void OnUserLevelOrControlChanged();

public:
    void CreateScreens() override;

private:
    // Snapshots and the camera full view wait for the legal notice and stay off while
    // the setup manager shows.
    bool IsViewSnapshotAllowed() const;
    bool IsCameraFullViewAllowed() const;
    static void InstallThreadNameRegistry();
    static void CheckInternalDrive();
    void DetermineBrand();
    void RegisterBrandResources();
    void CreateFeatureSet();
    void CreateMainScreen();
    void ApplyPendingInventoryOverwrites();
    void MarkPowerDown();
    void RegisterHardKeyFunctions();
    // The map canvas, the permanent toolbar, the off-screen and navigation buttons and
    // the canvases they open.
    void BuildMainScreenFurniture();
    void BuildOffScreenButtons();
    void RegisterNavigationButtons(TCanvas *systemInfo, TCanvas *general, TCanvas *diagnostics, TCanvas *inventory);
    void RegisterRemoteViewButtons(TCanvas *systemInfo);
    // Map view, map widget and pick handlers to the scene coordinators of the two views.
    void WireMapView();
    // Power-down confirmation, USB, brightness and legal notice.
    void ConnectSystemSignals();
    void ConnectRemoteViews();
    void CreateWeatherBlock();
    // The GUI plug-ins that the configured implement asks for.
    void LoadGUIPlugins();
    void ActivateRemoteServices();
    void CreateSetupPages();
    void CreateMainWindows();
    void CreateRemoteViewWindows();

    QIODevice *m_DashboardSnapshot = nullptr;
    QString m_WindowLayoutSnapshot;
    QIODevice *m_FullViewSnapshot = nullptr;
    QIODevice *m_MiniMapViewSnapshot = nullptr;
    QIODevice *m_MainMapViewSnapshot = nullptr;
    TBoundaryController *m_BoundaryController = nullptr;
    TVerdaController *m_VerdaController = nullptr;
    TFieldController *m_FieldController = nullptr;
    TGuidelineController *m_GuidelineController = nullptr;
    TJobController *m_JobController = nullptr;
    TAppliedRateManager *m_AppliedRateManager = nullptr;
    TGPSQualityManager *m_GPSQualityManager = nullptr;
    TSetupManager *m_SetupManager = nullptr;
    TVerdaEventManager *m_EventManager = nullptr;
    TGlobalHomeScreenManager *m_GlobalHomeScreenManager = nullptr;
    TCanvas *m_SetupCanvas = nullptr;
    TCanvas *m_BackgroundCanvas = nullptr;
    TMapCanvas *m_MapCanvas = nullptr;
    TCanvas *m_CameraCanvas = nullptr;
    TGPSBlock *m_GPSBlock = nullptr;
    TSignalsBlock *m_SignalsBlock = nullptr;
    TGuidanceBlock *m_GuidanceBlocks[4] = {};
    TDashboardBlock *m_TimeBlock = nullptr;
    TDashboardBlock *m_MMIBlock = nullptr;
    TDashboardBlock *m_WeatherBlock = nullptr;
    TVncBlock *m_RemoteViewBlocks[2] = {};
    Power_button_interface_client *m_PowerButtonClient = nullptr;
    TPermanentToolBar *m_PermanentToolBar = nullptr;
    TDashboard *m_Dashboard = nullptr;
    TOffScreenButtons *m_OffScreenButtonPanel = nullptr;
    TPushButton *m_OffScreenButtons[9] = {};
    QTimer m_DoubleClickTimer;
    QTimer m_HoldTimer;
    QTimer m_HoldBackTimer;
    QTimer m_SetupMenuButtonTimer;
    bool m_HardKeysInUse = false;
    int m_LastPressedMMIKey = -1;
    int m_HeldMMIKey = -1;
    bool m_PowerDownMarkerFound = false;
    bool m_SystemLoaded = false;
    bool m_LegalAcknowledged = false;
    // A stop (SIGTERM, SIGINT) asked before the main loop ran, which only the loop can end.
    bool m_MainLoopRunning = false;
    bool m_StopPending = false;
    int m_ShownCamera = 0xFFFFFF;
    TBrandSpecifics *m_BrandSpecifics = nullptr;
    TConsoleCharacteristics *m_ConsoleCharacteristics = nullptr;
    TAppFeatures *m_AppFeatures = nullptr;
    TAppUserLevels *m_UserLevels = nullptr;
};

// The path of the file that marks a run not yet ended in order.
QString GetIncorrectPowerDownMarkerPath();

#endif
