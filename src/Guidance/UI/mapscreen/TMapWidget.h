#ifndef TMAPWIDGET_H
#define TMAPWIDGET_H

#include "TEditItem.h"
#include "TMMICapableWidget.h"
#include "TMapViewSettings.h"
#include "TPanelDockManager.h"

#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

class TAccuracyBar;
class TAlarm;
class TAppUserLevels;
class TButtonSurface;
class TISO_Manager_MainThreadAPI;
class QLabel;
class TEditWidget;
class TGPSLegend;
class TMapLegend;
class TMessageDialog;
class TMultiListControl;
class TNitrovaNRateLegend;
class TObstructionManager;
class TPushButton;
class TRateLegend;
class TVirtualLightbar;

// The widget of one map view: it paints the last image the view's rendering thread
// finished and carries the map's own controls: a strip of icon buttons and legends
// along its top, the pivot distance bar, an on-screen light bar on consoles without a
// light bar of their own, and the panels docked at its edges. It never renders map
// content itself.
//
// The main map (view 0) reacts to touch: a held press selects, a long move pans. The
// mini map (view 1) leaves out the strip's legends, the recentre and select-mode
// buttons, the distance bar and every touch.
class TMapWidget : public QWidget, public TMMICapableWidget, public TPanelDockManager
{
    Q_OBJECT

public:
    // obstructions: where the light bar registers; may be null.
    TMapWidget(QWidget *parent, int viewIndex, bool mini, TObstructionManager *obstructions,
               TAppUserLevels *userLevels);
    ~TMapWidget() override;

    int GetViewIndex() const { return m_ViewIndex; }
    bool IsMini() const { return m_Mini; }

    // The legends follow the view's rate channel again.
    void UpdateLegendChannels();
    // The image-only legends the job reports draw their scales with.
    TRateLegend *GetLargeRateLegend() const { return m_LargeRateLegend; }
    TNitrovaNRateLegend *GetLargeNRateLegend() const { return m_LargeNRateLegend; }

    // The strip's parts, for the screens that arrange around them.
    TPushButton *GetZoomInButton() const { return m_ZoomInButton; }
    TPushButton *GetZoomOutButton() const { return m_ZoomOutButton; }
    TPushButton *GetViewModeButton() const { return m_ViewModeButton; }
    TPushButton *GetRecentreButton() const { return m_RecentreButton; }
    TPushButton *GetSelectModeButton() const { return m_SelectModeButton; }
    TPushButton *GetLayersButton() const { return m_LayersButton; }
    TButtonSurface *GetButtonBar() const { return m_ButtonBar; }
    TAccuracyBar *GetAccuracyBar() const { return m_AccuracyBar; }
    TVirtualLightbar *GetVirtualLightbar() const { return m_VirtualLightbar; }
    TRateLegend *GetRateLegend() const { return m_SmallRateLegend; }
    TGPSLegend *GetGPSLegend() const { return m_GPSLegend; }
    TNitrovaNRateLegend *GetNRateLegend() const { return m_SmallNRateLegend; }
    TMessageDialog *GetAppliedRateDialog() const;
    TMessageDialog *GetGPSQualityDialog() const;
    TAlarm *GetProjectLineAlarm() const;
    // Main map: names the implements the console cannot command though they may still work,
    // below the strip; hidden while every implement is controlled. Null on the mini map.
    QLabel *GetUncontrolledMarker() const { return m_UncontrolledMarker; }
    // The marker follows the implements the ISOBUS manager's GUI part reports not controlled.
    void WatchImplements(TISO_Manager_MainThreadAPI *implements);
    // Where docked panels' buttons join the strip.
    int GetPanelButtonPosition() const { return m_PanelButtonPosition; }

    int GetMMIBehaviour() const override;
    // The knob zooms out (left) and in (right), flashing the button.
    void OnMMIWheelLeft() override;
    void OnMMIWheelRight() override;

public slots:
    // After every rendered frame: repaints, and brings the strip and the distance bar
    // up to date while the widget is shown.
    void Refresh();
    void Refresh(int width, int height);
    void MoveRateLegend();
    // The obstructions of the main screen changed: the light bar, the distance bar,
    // the map's focus and the docked panels keep clear of them.
    void AdjustMapSize();
    // A job was loaded or unloaded, or the channels moved to other booms.
    void OnViewEventSlot();
    void OnZoomIn();
    void OnZoomOut();
    void OnToggleView();
    void OnRecenter();
    // The implements not controlled now; none hides the marker.
    void ShowUncontrolled(const QStringList &implements);

signals:
    void TouchModePressed(QPoint screenPoint);
    void TouchModeMoved(QPoint screenPoint);
    void TouchModeReleased(QPoint screenPoint);
    void PanModeMoved(QPoint pressPoint, QPoint startMovePoint, QPoint endMovePoint);
    void MapRecentre();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void OnProjectLineTooFar();
    void OnTouchHoldTimeout();

private:
    void BuildButtons();
    // caption: the face of a button whose picture the console's resources lack.
    void SetUpIconButton(TPushButton *button, const QString &icon, const QString &selectedBackground,
                         const QString &toolTip, const QString &caption);
    void BuildLegends(QWidget *owner);
    void FillButtonBar();
    void ConnectSystem();
    // Hides the legend and gives it the strip's legend size.
    void SetUpLegend(TMapLegend *legend);
    void UpdateViewModeIcon(bool force);
    void UpdateRecentreButton();
    void UpdateLegends();
    // Which legend the layers and the job call for, before any window of the strip hides one.
    void ChooseLegends();
    // Whether the pivot distance bar is due, and then shows it with the distance.
    bool ShowPivotDistance();
    void PositionAccuracyBar();
    // The switch-box panel follows the map when it is shown.
    void UpdateSwitchBoxPanel();
    // The layer choice of the view is checked against the loaded job.
    void ValidateLayerSelection();
    // Presses where the dashboard lies over the map are the dashboard's.
    bool IsInDashboardBand(const QPoint &point) const;
    bool HasOffscreenButtons() const;
    void ClearPan();

    // The switch-box panel and its button.
    int m_SwitchBoxPanelID = -1;
    bool m_SwitchBoxPanelShown = false;
    TVirtualLightbar *m_VirtualLightbar = nullptr;
    int m_LightbarLeft = 0;
    TPushButton *m_ZoomInButton;
    TPushButton *m_ZoomOutButton;
    TPushButton *m_ViewModeButton;
    TPushButton *m_RecentreButton;
    TPushButton *m_SelectModeButton;
    TPushButton *m_LayersButton;
    int m_ShownViewMode = 0;
    QPointer<TMessageDialog> m_AppliedRateDialog;
    QPointer<TMessageDialog> m_GPSQualityDialog;
    // Owned by the alarm manager once it is given to it.
    QPointer<TAlarm> m_ProjectLineAlarm;
    int m_ViewIndex;
    bool m_Mini;
    // The layer menu's state while it is open, and its choices.
    int m_SavedLayerFlags = -1;
    int m_SavedOverlay = 0;
    int m_SavedLayerIndex = 0;
    int m_SavedLayerSelection = 0;
    int m_CoverageRowChannel = 0;
    int m_VRCRowChannel = 0;
    TAccuracyBar *m_AccuracyBar;
    QVector<QPair<int, int>> m_LayerSources;
    TMultiListControl *m_LayerList = nullptr;
    TEditWidget *m_VRCPicker = nullptr;
    TEditWidget *m_CoverageKindPicker = nullptr;
    TEditItem m_CoverageItem;
    TEditItem m_VRCItem;
    TEditItem m_TaskItem;
    TEditWidget *m_TaskPrescriptionPicker = nullptr;
    QVector<QPair<int, QString>> m_TaskProducts;
    TRateLegend *m_SmallRateLegend = nullptr;
    TRateLegend *m_LargeRateLegend = nullptr;
    TGPSLegend *m_GPSLegend = nullptr;
    TNitrovaNRateLegend *m_LargeNRateLegend = nullptr;
    TNitrovaNRateLegend *m_SmallNRateLegend = nullptr;
    bool m_JobActive = false;
    QVector<int> m_VRCIDs;
    TMapViewSettings m_ViewSettings;
    QVector<QString> m_VRCNames;
    QVector<int> m_CoverageIDs;
    QVector<QString> m_CoverageLongNames;
    QVector<QString> m_CoverageShortNames;
    TButtonSurface *m_ButtonBar;
    int m_PanelButtonPosition = 0;
    QPoint m_LastPressPoint;
    QTimer m_HoldTimer;
    bool m_SelectionMode = false;
    bool m_PanActive = false;
    QPoint m_PanLastPoint {-1, -1};
    QPoint m_PanPressPoint {-1, -1};
    TAppUserLevels *m_UserLevels;
    QLabel *m_UncontrolledMarker = nullptr;

    // --- Panel dock and switch-box panel ---------------------------------------------
public:
    // The mini map takes no panels (-1); the main map puts the panel's button into its
    // strip.
    int AddPanelWindow(EMapPanelFlags flags, TPanelWindow *panel, TPushButton *button) override;
    // Shows the boom's sections in the switch-box panel.
    void SetSwitchBoxBoom(int boom);
    int GetSwitchBoxPanelID() const { return m_SwitchBoxPanelID; }
    TPushButton *GetSwitchBoxButton() const { return m_SwitchBoxButton; }

protected:
    int GetPanelTopLimit() override;
    int GetPanelBottomLimit() override;
    int GetPanelLeftLimit(int y) override;
    int GetPanelRightLimit(int y) override;
    int GetPanelLeftLimitBetween(int y1, int y2) override;
    int GetPanelRightLimitBetween(int y1, int y2) override;

private slots:
    void PanelWindowMoveYSlot(int panelId, int yPos);
    void PanelWindowDoneMoveYSlot(int panelId, int yPos);
    void PanelWindowMoveXSlot(int panelId, int xPos);
    void PanelWindowDoneMoveXSlot(int panelId, int xPos);
    void PanelWindowShapeChangedSlot(int panelId);
    void PanelAnimationTimerTimeoutSlot();
    void SwitchBoxButtonClickedSlot();

private:
    void BuildSwitchBoxPanel(TObstructionManager *obstructions);
    // The obstruction limit of a side between two of the widget's rows, in screen
    // coordinates.
    int ObstructionLimitBetween(int side, int y1, int y2) const;

    TPushButton *m_SwitchBoxButton = nullptr;

    // --- Layer menu ------------------------------------------------------------------
public:
    TMultiListControl *GetLayerList() const { return m_LayerList; }
    TEditWidget *GetCoverageKindPicker() const { return m_CoverageKindPicker; }
    TEditWidget *GetVRCPicker() const { return m_VRCPicker; }
    TEditWidget *GetTaskPrescriptionPicker() const { return m_TaskPrescriptionPicker; }
    // The data sources the menu offers, as (kind, id) pairs: kind 0 the coverage of a
    // boom, 1 GPS quality, 2 the applied rate of a channel, 4 the crop-sensor N-rate.
    const QVector<QPair<int, int>> &GetLayerSources() const { return m_LayerSources; }
    // Row 1's entries: the prescription channels and -1 for none.
    const QVector<int> &GetVRCChannelIDs() const { return m_VRCIDs; }

public slots:
    void OnLayer();
    void OnLayerVisibilityToggled(double value);
    void OnCoverageLayer();
    void OnVRCLayer();
    void OnTaskPrescriptionLayer();

private slots:
    void OnMouseReleased(int buttonRow);
    void OnChannelChanged(int channel);
    void OnLayerSelectionChanged(int index);
    void OnCoverageLayerSelectionChanged(int index);
    void OnVRCLayerSelectionChanged(int index);
    void OnTaskPrescriptionLayerSelectionChanged(int index);
    void OnLayerCancel();
    void OnCoverageLayerCancel();
    void OnVRCLayerCancel();
    void ShowSelectedChannel(int layerRow, int index);

private:
    void BuildLayerSources();
    void BuildLayerMenu();
    void ApplyLayerMenuSelection(int what);
    // The layer bit and id of the source selected in row 0; no bit and -1 without one.
    QPair<int, int> GetChosenSource() const;
    void FillVRCItem();
    // The selected task's prescription products as (product index, "device -> element ->
    // process data number"), then (-1, "None"); false without the task controller.
    bool BuildTaskProducts();
    void FillTaskPrescriptionItem();
    void SelectOverlayInVRCRow();
    int VRCChannelForListIndex(int index) const;
    void SelectCoverageSource(int kind, int id);
    void PlaceLayerMenu();
    void OpenPicker(TEditWidget *picker, int row);
    void BuildLayerControls();
};

#endif
