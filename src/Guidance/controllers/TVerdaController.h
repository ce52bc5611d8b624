#ifndef TVERDACONTROLLER_H
#define TVERDACONTROLLER_H

#include "TJobExportOptions.h"
#include "TWorldPoint.h"

#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMap>
#include <QObject>
#include <QString>

class QByteArray;

#include <atomic>

class TAlarm;
class TAlarmManager;
class TASCCoordinator;
class TAppFeatures;
class TAppUserLevels;
class TBrightnessController;
class TCameraManager;
class TColorManager;
class TControlledTrafficManager;
class TFeatureManager;
class TConnection;
class TDisengageAlarm;
class TEndOfRow;
class TGPSAPI;
class TGPSCoordinator;
class TGPSOutputSend;
class THeadlandManager;
class TImplementInfo;
class TISO_Manager;
class TMasterSwitchViaConsole;
class TMMIFunctionManager;
class TMMIGuidanceFunctions;
class TMMIManager;
class TRadarFrequencyOutput;
class TRemoteAssistanceManager;
class TRemoteDataManager;
class TRemoteViewCameraManager;
class TRemoteViewECUManager;
class TRemoteViewManager;
class TReverseSwitchViaConsole;
class TSceneCoordinator;
class TSerializer;
class TSpeedManager;
class TSteeringAPI;
class TViewManager;
class TWeatherAPI;
class TWorkerThread;

// The console's central controller. It owns the links to the receiver, the steering
// controller and the console's outputs, which the GPS chain and the information
// objects reach through VerdaControllerPtr; each link stays null until the part that
// sets it up has run. It also keeps the driving direction that software decides.
class TVerdaController : public QObject
{
    Q_OBJECT

public:
    // Becomes the one controller behind VerdaControllerPtr.
    TVerdaController();
    // The console's controller: creates its managers and threads under their features,
    // records a start-up failure from the brand status, then initialises, and starts
    // only without a failure.
    TVerdaController(TAppUserLevels *userLevels, TAppFeatures *features);
    ~TVerdaController() override;

    bool HasStartupFailure() const { return m_StartupFailure; }
    // The start-up error's number; 0 without a failure.
    int GetStartupErrorCode() const { return m_StartupErrorCode; }
    // Records a start-up failure; the flag, once set, stays.
    void SetStartupError(int code);

    void Initialize();
    void Start();

    // Saves what must survive and stops the controller's work. Runs once per process;
    // later calls return at once. restart: the console starts again right away.
    void ShutDown(bool restart);

    // The rendering thread of map view 0 (main map) or 1 (mini map); null when none.
    TSceneCoordinator *GetSceneCoordinator(int view) const;
    // The map-view settings of a view, written to and read back from a serializer.
    void StoreViewSettings(TSerializer &serializer, int view);
    void ApplyViewSettings(TSerializer &serializer, int view);

    // Receiver types 2 and 5 are steering controllers with an integrated receiver; with
    // checkReady the steering link must also report the receiver ready.
    bool IsIntegratedSteeringReceiver(bool checkReady) const;
    // Receiver type 4 (the console's own receiver) once its interface knows the firmware;
    // without an interface yet the type alone decides. False for every other type.
    bool IsQuillonReceiverReady() const;
    // Whether the console's master switch is on; off without a master-switch input.
    bool IsMasterSwitchOn() const;
    // With restartLater the new configuration waits for the next start; otherwise the
    // receiver, steering and path-planning configuration is applied at once.
    void RefreshConfiguration(bool restartLater);
    bool IsRestartRequired() const { return m_configurationRefreshPending; }
    // The latched receiver/steering event (0 none) and steering-restart event (1: the
    // valve needs a power cycle); taking one clears it.
    int TakePendingSteeringEvent();
    int TakePendingSteeringRestartEvent();
    bool IsTaskDataEnabled() const;
    // For implement types other than 4 the control is ready while parameter 6513 is off.
    bool IsSprayerControlReady(int channel) const;
    // Whether one of the configured rate channels has channel type 8.
    bool HasRateChannelOfType() const;
    bool IsOnRoadMode() const;
    bool IsJobFieldOrTaskDataOperationActive() const { return m_jobFieldOrTaskDataOperationActive; }

    // The version of the installed firmware package of a device; empty when none is
    // installed.
    QString GetInstalledFirmwareVersion(int deviceType, int versionKind) const;
    // The display name of the configured receiver type; the default for other types.
    QString GetReceiverName(const QString &otherReceiverName, const QString &defaultName) const;
    // False only when the receiver's boot loader is newer than the installed package's.
    bool CheckReceiverBootloaderVersion() const;
    void LoadImplement(const TImplementInfo &implement);
    void RequestJobInfoStore();
    void CheckBaseStationLocation();
    void RestoreActiveTaskDataTask();
    void ReinitialiseSteering();
    void CloseTaskData();
    void ResetReferenceAndUnload();
    void ConnectVRCThread(bool connected);
    void UpdateSectionConfiguration(bool rebuildStates, bool rebuildParameters);
    void ScheduleTaskDataSave();
    void UpdateDriveDirection();

    // The reverse state kept by software.
    bool IsReverseDetected() const;

    // Toggles the reverse state. A toggle while the vehicle stands or has no valid
    // heading is remembered, and the next manual toggle once it moves is swallowed, so
    // that one operator action counts once. lock tells whether the GPS information must
    // be locked for the moving test (false when the caller holds it already).
    void IsSoftwareReverseTogglePreempted(bool lock, bool manual);

    // Whether the vehicle drives in reverse, as the GPS information stores it with each
    // record: the console's reverse switch, or the receiver's heading test when the
    // receiver decides (an integrated steering receiver, or parameter 12664 on).
    // toggleAllowed lets a heading jump toggle the direction.
    bool IsReverse(bool toggleAllowed);

    // Lets the active receiver or steering link fill in the name of the correction base
    // position the vehicle works against; answers the link's result, 0 without a link
    // that knows one (the bytes then stay as they were).
    int SendGuidelineToReceiver(QByteArray &basePosition);

    // Hands a recorded pivot to the steering link and answers whether the link took it;
    // false without a steering link.
    bool SendPivotToSteering(const TWorldPoint &centre, double radius);

    // Whether the driver's station faces backwards, as the steering link reports it,
    // debounced: a changed report is adopted after more than 20 further calls, or at
    // once when the heading (radians) turned by more than a quarter turn since the
    // previous call. While the report differs from the adopted state the station
    // direction alarm is raised. False without a steering link. Any thread.
    bool IsReverseStationReady(float heading);

    TWorkerThread *m_workerThread = nullptr;
    QMap<int, TSceneCoordinator *> m_sceneCoordinators;
    TConnection *m_receiverConnection = nullptr;
    TGPSAPI *m_gpsAPI = nullptr;
    TGPSCoordinator *m_gpsCoordinator = nullptr;
    TConnection *m_gpsOutputConnection = nullptr;
    TGPSOutputSend *m_gpsOutputSend = nullptr;
    TSteeringAPI *m_steeringAPI = nullptr;
    // An auto-steering controller is linked.
    std::atomic<bool> m_steeringLinked {false};
    TSpeedManager *m_speedManager = nullptr;
    TRadarFrequencyOutput *m_radarOutput = nullptr;
    // Created with the controller and owned by it.
    TAlarmManager *m_alarmManager = nullptr;
    TEndOfRow *m_endOfRow = nullptr;
    TDisengageAlarm *m_disengageAlarm = nullptr;
    TAlarm *m_driverStationDirectionAlarm = nullptr;
    // Alarms whose go-to screen the application sets; null until created.
    TAlarm *m_timeEntryAlarm = nullptr;
    TAlarm *m_gpsFirmwareMismatchAlarm = nullptr;
    TAlarm *m_tarkelFirmwareMismatchAlarm = nullptr;
    TAlarm *m_wirelessConnectionLostAlarm = nullptr;
    TAlarm *m_comPortFailAlarms[4] = {};
    TBrightnessController *m_brightnessController = nullptr;
    TMasterSwitchViaConsole *m_masterSwitch = nullptr;
    TReverseSwitchViaConsole *m_reverseSwitch = nullptr;
    TControlledTrafficManager *m_controlledTrafficManager = nullptr;
    TCameraManager *m_cameraManager = nullptr;
    TMMIManager *m_mmiManager = nullptr;
    TMMIFunctionManager *m_mmiFunctionManager = nullptr;
    TMMIGuidanceFunctions *m_mmiGuidanceFunctions = nullptr;
    TRemoteAssistanceManager *m_remoteAssistanceManager = nullptr;
    TFeatureManager *m_featureManager = nullptr;
    TISO_Manager *m_isoManager = nullptr;
    TWeatherAPI *m_weatherAPI = nullptr;
    TRemoteViewManager *m_remoteViewManager = nullptr;
    TRemoteDataManager *m_remoteDataManager = nullptr;
    TRemoteViewECUManager *m_remoteViewECUManager = nullptr;
    TRemoteViewCameraManager *m_remoteViewCameraManager = nullptr;
    // A crash report was written that has not been offered yet.
    bool m_newCrashReportFound = false;
    // The controller recovered from repeated crashes by resetting the active items.
    bool m_activeItemsReset = false;
    // Written by the loader of the farm-data service library; null while it is not loaded.
    void *m_farmDataInterface = nullptr;

signals:
    void GPSReceiverFirmwareVersionChanged(QString version);
    void GPSReceiverAlphaFirmwareVersion();
    void UnLoadAllVRCChannels();
    void UnLoadVRCChannel(int channel);
    void CropvaneAutoLogin();
    void WirelessConnectionLost(bool lost);

public slots:
    void onVRCThreadConnected();
    void OnAutoCropvaneLogin();
    void UpdateSwaths();
    void UpdateFileServerUSB();
    void OnJobFieldOrTaskDataOperationStarted();
    void OnJobFieldOrTaskDataOperationFinished();

private:
    void CreateManagers();
    void StopWorkerThread();

    bool m_StartupFailure = false;
    int m_StartupErrorCode = 0;
    TAppUserLevels *m_userLevels = nullptr;
    TAppFeatures *m_features = nullptr;
    std::atomic<bool> m_configurationRefreshPending {false};
    std::atomic<int> m_pendingStatusEvent {0};
    std::atomic<int> m_pendingSteeringEvent {0};
    bool m_jobFieldOrTaskDataOperationActive = false;

    std::atomic<bool> m_softwareReverse {false};
    std::atomic<bool> m_reverseTogglePreempted {false};

public:
    // The implement's logic objects and what the configured implement can do; null
    // while the controller has none.
    TFeatureManager *GetFeatureManager() const { return m_featureManager; }

private:
    // Debounce of the reversed-station report, shared by the GPS, information and map
    // threads.
    QMutex m_reverseStationMutex;
    bool m_reverseStationSeen = false;
    bool m_reverseStation = false;
    float m_reverseStationHeading = 0.0f;
    int m_reverseStationCount = 0;
    bool m_reverseStationAlarmRaised = false;

    // Map views: their settings, colour scales, sizes and redraw requests.
public:
    TViewManager *GetViewManager() const { return m_viewManager; }
    TColorManager *GetColorManager() const { return m_colorManager; }
    // The configured size of a map view in pixels, raised to a multiple of 4.
    int GetViewWidth(int view) const;
    int GetViewHeight(int view) const;
    // GPS time has been received and the GPS reference position is known; the map
    // draws no vehicle or implement before.
    bool IsGPSTimeValid() const;
    // Asks every map view, queued to its rendering thread, to bring its map up to date.
    void RequestMapUpdate();

    TViewManager *m_viewManager = nullptr;
    TColorManager *m_colorManager = nullptr;

private:
    // Runs the slot of every map view's rendering thread, from the lowest view up,
    // queued when called from another thread.
    void BroadcastToSceneCoordinators(const char *slot);

    // --- Section control and headland -------------------------------------------------
public:
    // Automatic section control (feature 0); its thread is started with the other
    // coordinators.
    TASCCoordinator *m_ascCoordinator = nullptr;
    // Headland handling (feature 69); a child of the controller.
    THeadlandManager *m_headlandManager = nullptr;
    // What the coordinator threads ask of the controller and tell through it. They call
    // from their own threads; the flags are atomic and the signals reach the screens
    // queued.
public:
    // Set by the first ShutDown and never cleared; long reads stop when it is set.
    static std::atomic<bool> m_shutDownInProgress;

    // One light-bar LED covers an eighteenth of the light bar's width.
    float GetLightbarLEDWidth() const;
    // Whether guidance picks its line by itself from the guidance-selection points.
    void SetGuidanceSelectionAuto(bool automatic);
    bool IsGuidanceSelectionAuto() const { return m_guidanceSelectionAuto; }

    // The adaptive curve around a U-turn, in guidance mode 1 with adaptive mode 2 while
    // the steering controller records: the turn pauses and resumes the recording, a
    // completed turn makes the recorded pass the curve and starts the next one.
    void SetAdaptiveCurveTurn(bool turning);
    void CompleteAdaptiveCurveTurn();
    void StartCurveRecording(bool fromABPoint);
    void FinishGuidelineRecording();
    // The steering controller's recording is full; told once per change to true.
    void SetMaxRecordablePointsExceeded(bool exceeded);

    // The active pattern to the steering controller, when it is complete.
    void SendABLineToSteering();
    void SendCurveToSteering();
    void SendPivotToSteering();

    void SetHeadlandActive(bool active);
    void SetJobLoadComplete(bool complete);
    bool IsJobLoadComplete() const { return m_jobLoadComplete; }

    // What the last export request asked for; the list of jobs is handed over once.
    TJobExportOptions GetExportFlags() const;
    int GetExportSelection() const;
    bool TakeExportJobList(QList<QFileInfo> &jobs);

signals:
    void RequiredLightbarLEDs(uint mask);
    void NewGuidanceSelectionPoint(TWorldPoint point, TWorldPoint heading);
    void ProjectLineTooFar();
    void MaxRecordablePointsExceeded();
    void GuidanceSelectionModeChangedSignal(bool isAuto);
    void LoadingCoverageProgress(int boom, int percentComplete);
    void JobLoadIsComplete();
    void ABLineRestored();
    void PPDDataAvailable(bool isAvailable);

public slots:
    void OnABLineRestored();
    void OnCoverageAdded();
    void OnPPDDataAvailable();
    void OnPPDDataUnavailable();

private:
    std::atomic<bool> m_guidanceSelectionAuto {false};
    std::atomic<bool> m_maxRecordablePointsExceeded {false};
    std::atomic<bool> m_jobLoadComplete {false};
    mutable QMutex m_exportMutex;
    TJobExportOptions m_exportOptions;
    int m_exportSelection = 0;
    QList<QFileInfo> m_exportJobList;

    // --- What the map screen asks of the controller --------------------------------
public:
    // An active job is named in the system settings and its loading has completed.
    bool IsJobActive() const;
    // The size of map view `view` (the widget's own view, not its parameter set); the
    // map views are asked for a new frame.
    void SetMapViewSize(int view, int width, int height);
    // The main map's sideways focus offset in pixels and its flag; the map views are
    // asked for a new frame.
    void RequestMapUpdateWithOptions(int offset, bool flag);

signals:
    void JobLoaded(bool newJob);
    void ImplementRestored();
    void FieldLoaded();
    void LightbarEnabled(bool enabled);
};

// The one central controller; null before it exists and after it is gone.
extern TVerdaController *VerdaControllerPtr;

#endif
