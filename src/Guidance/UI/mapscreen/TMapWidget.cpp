#include "TMapWidget.h"

#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TAccuracyBar.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TBoomDiagramSwitchBoxPanel.h"
#include "TButtonSurface.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TGPSLegend.h"
#include "TGuidanceInfoProxy.h"
#include "TISO_Manager.h"
#include "TEditWidget.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TMultiListControl.h"
#include "TNitrovaNRateLegend.h"
#include "TObstructionManager.h"
#include "TObstructionManagerHelpers.h"
#include "TPushButton.h"
#include "TRateLegend.h"
#include "TRenderSurface.h"
#include "TSceneCoordinator.h"
#include "TScreen.h"
#include "TSteeringAPI.h"
#include "Treatment_helper.h"
#include "TVerdaController.h"
#include "TViewManager.h"
#include "TVirtualLightbar.h"
#include "TWindowManager.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QReadLocker>
#include <QSpacerItem>

#include <algorithm>

namespace {

constexpr EParamID MapFocusAutoShiftParam = EParamID(12837);
constexpr EParamID MapPanningParam = EParamID(12840);
// The panned flag of view mode m is this parameter plus m.
constexpr int PannedParam = 12841;
constexpr EParamID GuidanceModeParam = EParamID(12730);
constexpr int PivotGuidanceMode = 3;
constexpr EFeature LightbarFeature = EFeature(65);
constexpr EControl LayersControl = EControl(144);

constexpr int LightbarHeight = 10;
constexpr int HoldMilliseconds = 500;
// Moves this far (Manhattan) give up the hold; moves farther start a pan.
constexpr int HoldTolerance = 10;
constexpr int PanThreshold = 50;
constexpr int KnobFlashMilliseconds = 20;

QVariant Param(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id) : QVariant();
}

TViewManager *ViewManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetViewManager() : nullptr;
}

TMapViewSettings ViewSettingsOf(int view)
{
    TViewManager *views = ViewManager();
    return views ? views->GetViewSettings(view) : TMapViewSettings(nullptr, view, false);
}

const TConsoleCharacteristics *Console()
{
    const TAppFeatures *features = GetAppFeatures();
    return features ? features->GetConsoleCharacteristics() : nullptr;
}

QString ViewModeIcon(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("ViewIcons_topview");
    case 1:
        return QStringLiteral("ViewIcons_northup");
    case 2:
        return QStringLiteral("ViewIcons_perspective");
    default:
        return QString();
    }
}

QSpacerItem *ExpandingSpacer()
{
    return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The switch box is wired to the console; the section count of boom b is this
// parameter plus b.
constexpr EParamID SwitchBoxInUseParam = EParamID(12637);
constexpr int SectionCountParam = 6439;

} // namespace

TMapWidget::TMapWidget(QWidget *parent, int viewIndex, bool mini, TObstructionManager *obstructions,
                       TAppUserLevels *userLevels)
    : QWidget(parent)
    , m_ZoomInButton(new TPushButton(this, -1, QString()))
    , m_ZoomOutButton(new TPushButton(this, -1, QString()))
    , m_ViewModeButton(new TPushButton(this, -1, QString()))
    , m_RecentreButton(new TPushButton(this, -1, QString()))
    , m_SelectModeButton(new TPushButton(nullptr, -1, QString()))
    , m_LayersButton(new TPushButton(this, -1, QString()))
    , m_ShownViewMode(ViewSettingsOf(viewIndex).GetViewMode())
    , m_ViewIndex(viewIndex)
    , m_Mini(mini)
    , m_UserLevels(userLevels)
{
    // Legends and the distance bar sit over the widget, in its parent.
    QWidget *owner = parent ? parent : this;
    m_AppliedRateDialog = new TMessageDialog(
        MainScreen, tr("Layer Unavailable"),
        tr("Job file does not contain application rate data.  The Applied Rate layer cannot be shown."),
        TMessageDialog::OkDialog, false, QPixmap());
    m_GPSQualityDialog = new TMessageDialog(
        MainScreen, tr("Layer Unavailable"),
        tr("Job file does not contain GPS Quality data.  The GPS Quality Map layer cannot be shown."),
        TMessageDialog::OkDialog, false, QPixmap());
    m_ProjectLineAlarm = new TAlarm(13060, QCoreApplication::translate("TAlarm", "Project Line Too Far"), 3, 1, -1,
                                    EDiagnosticComponent(2), 40008, EDTCSeverity(1), QString(), -999, -1, QString(),
                                    tr("The locked project line is too far away and has been unlocked."), true, 0);
    if (TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr)
        alarms->AddAlarm(m_ProjectLineAlarm);
    else
        m_ProjectLineAlarm->setParent(this);

    m_AccuracyBar = new TAccuracyBar(owner);
    m_AccuracyBar->hide();
    m_AccuracyBar->SetRange(0.0f, 50.0f);
    m_ViewSettings = ViewSettingsOf(viewIndex);

    const TConsoleCharacteristics *console = Console();
    if (!console || !console->HasLightbar()) {
        m_VirtualLightbar = new TVirtualLightbar(this);
        m_VirtualLightbar->move(0, 0);
        m_VirtualLightbar->setFixedSize(width(), LightbarHeight);
        m_VirtualLightbar->raise();
        if (obstructions)
            obstructions->RegisterObstruction(m_VirtualLightbar, ObstructionTop);
    }

    m_ButtonBar = new TButtonSurface(this, 0);
    m_ButtonBar->setAttribute(Qt::WA_NoMousePropagation);
    m_ButtonBar->EnableToolTips(false);
    auto *strip = new QHBoxLayout(m_ButtonBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    BuildButtons();
    BuildLegends(owner);
    if (MainScreen)
        connect(MainScreen->GetObstructionManager(), &TObstructionManager::ObstructionLimitChanged, this,
                &TMapWidget::MoveRateLegend);
    FillButtonBar();
    // Below the light bar, which the buttons would otherwise hide in part.
    m_ButtonBar->move(0, m_VirtualLightbar ? LightbarHeight : 0);
    m_ButtonBar->setFixedWidth(width());
    setAttribute(Qt::WA_OpaquePaintEvent);
    ConnectSystem();
    if (!m_Mini)
        BuildSwitchBoxPanel(obstructions);
    BuildLayerControls();
}

TMapWidget::~TMapWidget()
{
    // Only the main map's strip takes the select-mode button over.
    if (!m_SelectModeButton->parent())
        delete m_SelectModeButton;
    delete m_AppliedRateDialog;
    delete m_GPSQualityDialog;
    delete m_LayerList;
    delete m_CoverageKindPicker;
    delete m_VRCPicker;
    delete m_TaskPrescriptionPicker;
}

TMessageDialog *TMapWidget::GetAppliedRateDialog() const
{
    return m_AppliedRateDialog;
}

TMessageDialog *TMapWidget::GetGPSQualityDialog() const
{
    return m_GPSQualityDialog;
}

TAlarm *TMapWidget::GetProjectLineAlarm() const
{
    return m_ProjectLineAlarm;
}

void TMapWidget::SetUpIconButton(TPushButton *button, const QString &icon, const QString &selectedBackground,
                                 const QString &toolTip)
{
    button->setFixedSize(VIEW_ICON_SIZE, VIEW_ICON_SIZE);
    button->SetIcon(icon, QSize(-1, -1), true);
    if (!selectedBackground.isEmpty())
        button->SetBackgroundSelected(selectedBackground);
    button->SetToolTip(toolTip);
    // Where the console's resources lack the pictures, a plain tile with the first words
    // of what the button does.
    button->SetPictureStandIn(toolTip.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 0, 1),
                              QColor(30, 40, 50, 200), QColor(255, 255, 255, 220));
}

void TMapWidget::BuildButtons()
{
    const QString halo = QStringLiteral("Halo");
    for (TPushButton *button : {m_ZoomInButton, m_ZoomOutButton, m_ViewModeButton, m_LayersButton})
        button->setEnabled(true);
    SetUpIconButton(m_ZoomInButton, QStringLiteral("ViewIcons_zoomin"), halo, tr("Zoom In", "ToolTip"));
    SetUpIconButton(m_ZoomOutButton, QStringLiteral("ViewIcons_zoomout"), halo, tr("Zoom Out", "ToolTip"));
    SetUpIconButton(m_ViewModeButton, ViewModeIcon(m_ShownViewMode), halo,
                    tr("Toggle Map View Mode", "ToolTip") + QStringLiteral("\n- ") + tr("Perspective View")
                        + QStringLiteral("\n- ") + tr("North Up View") + QStringLiteral("\n- ")
                        + tr("Overhead View"));
    SetUpIconButton(m_LayersButton, QStringLiteral("ViewIcons_layers"), QStringLiteral("ViewIcons_layersHalo"),
                    tr("Select Visible Map Layers", "ToolTip"));
    if (!m_Mini) {
        PrepareForPanelManagement(this);
        m_RecentreButton->setEnabled(false);
        m_RecentreButton->hide();
        SetUpIconButton(m_RecentreButton, QStringLiteral("ViewIcons_center"), halo,
                        tr("Centers the map view on the vehicle following a map panning operation", "ToolTip"));
        connect(m_RecentreButton, &QPushButton::clicked, this, &TMapWidget::OnRecenter);
        if (MainScreen)
            connect(MainScreen->GetWindowManager(), &TWindowManager::ObstructionLimitChanged, this,
                    &TMapWidget::AdjustMapSize);
        if (VerdaControllerPtr)
            connect(VerdaControllerPtr, &TVerdaController::ProjectLineTooFar, this, &TMapWidget::OnProjectLineTooFar);
        m_SelectModeButton->setEnabled(false);
        SetUpIconButton(m_SelectModeButton, QStringLiteral("SelectMode"), QString(),
                        tr("Press and hold on the map for half a second to enter selection mode then slide to "
                           "highlight an item (e.g. flag point, boundary, etc.). Release to select the highlighted "
                           "item.",
                           "ToolTip"));
    }
    connect(m_ZoomInButton, &QPushButton::clicked, this, &TMapWidget::OnZoomIn);
    connect(m_ZoomOutButton, &QPushButton::clicked, this, &TMapWidget::OnZoomOut);
    connect(m_ViewModeButton, &QPushButton::clicked, this, &TMapWidget::OnToggleView);
    m_ZoomInButton->SetAutoRepeat(true, 250, 100);
    m_ZoomOutButton->SetAutoRepeat(true, 250, 100);
}

void TMapWidget::BuildLegends(QWidget *owner)
{
    m_SmallRateLegend = new TRateLegend(owner, m_ViewIndex, false);
    m_SmallRateLegend->SetChannel(m_ViewSettings.GetLayerIndex());
    SetUpLegend(m_SmallRateLegend);
    m_LargeRateLegend = new TRateLegend(owner, m_ViewIndex, true);
    if (!m_Mini)
        m_LargeRateLegend->setFixedSize(350, 50);
    m_LargeRateLegend->hide();
    m_LargeRateLegend->RecreatePixmap();
    m_GPSLegend = new TGPSLegend(owner, m_ViewIndex);
    m_GPSLegend->SetChannel(0);
    SetUpLegend(m_GPSLegend);
    m_SmallNRateLegend = new TNitrovaNRateLegend(owner, m_ViewIndex, false);
    m_SmallNRateLegend->SetChannel(0);
    SetUpLegend(m_SmallNRateLegend);
    if (!m_Mini) {
        m_LargeNRateLegend = new TNitrovaNRateLegend(owner, m_ViewIndex, true);
        m_LargeNRateLegend->setFixedSize(350, 50);
        m_LargeNRateLegend->hide();
        m_LargeNRateLegend->RecreatePixmap();
    }
}

void TMapWidget::SetUpLegend(TMapLegend *legend)
{
    const bool small = SCREEN_WIDTH < 800;
    const int legendWidth = small ? 50 : 210;
    const int legendHeight = small ? 33 : 40;
    legend->SetContentRect(QRect(0, (VIEW_ICON_SIZE - legendHeight) / 2, legendWidth, legendHeight));
    legend->setFixedSize(legendWidth, VIEW_ICON_SIZE);
    legend->hide();
}

void TMapWidget::FillButtonBar()
{
    auto *strip = static_cast<QHBoxLayout *>(m_ButtonBar->layout());
    if (SCREEN_WIDTH == 480)
        m_PanelButtonPosition = strip->count();
    if (!m_Mini) {
        if (SCREEN_WIDTH == 1024)
            strip->addItem(ExpandingSpacer());
        strip->addWidget(m_SmallRateLegend);
        strip->addWidget(m_GPSLegend);
        strip->addWidget(m_SmallNRateLegend);
        if (SCREEN_WIDTH == 800)
            strip->addItem(ExpandingSpacer());
        if (SCREEN_WIDTH != 480)
            m_PanelButtonPosition = strip->count();
        strip->addWidget(m_SelectModeButton);
        strip->addWidget(m_RecentreButton);
    }
    for (TPushButton *button : {m_LayersButton, m_ViewModeButton, m_ZoomOutButton, m_ZoomInButton})
        strip->addWidget(button);
}

void TMapWidget::ConnectSystem()
{
    connect(&m_HoldTimer, &QTimer::timeout, this, &TMapWidget::OnTouchHoldTimeout);
    if (!VerdaControllerPtr)
        return;
    connect(VerdaControllerPtr, &TVerdaController::JobLoadIsComplete, this, &TMapWidget::OnViewEventSlot);
    if (TFeatureManager *features = VerdaControllerPtr->GetFeatureManager()) {
        connect(features, &TFeatureManager::JobUnloaded, this, &TMapWidget::OnViewEventSlot);
        connect(features, &TFeatureManager::ChannelBoomMappingChanged, this, &TMapWidget::OnViewEventSlot);
    }
}

void TMapWidget::Refresh()
{
    update();
    if (!isVisible())
        return;
    if (!m_Mini && ShowPivotDistance())
        return;
    if (m_AccuracyBar->isVisible())
        m_AccuracyBar->hide();
    UpdateViewModeIcon(false);
    if (!m_Mini) {
        UpdateRecentreButton();
        m_SelectModeButton->setEnabled(m_SelectionMode);
    }
    UpdateLegends();
    MoveRateLegend();
}

void TMapWidget::Refresh(int, int)
{
    Refresh();
}

bool TMapWidget::ShowPivotDistance()
{
    const TSteeringAPI *steering = VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
    if (Param(GuidanceModeParam).toInt() != PivotGuidanceMode || !steering || steering->HasPivotPath()
        || !steering->IsPivotDistanceActive())
        return false;
    m_AccuracyBar->show();
    m_AccuracyBar->raise();
    m_AccuracyBar->SetValue(float(TGuidanceInfoProxy().GetSteeringDistanceValue()));
    return true;
}

void TMapWidget::UpdateRecentreButton()
{
    if (!Param(MapPanningParam).toBool()) {
        m_RecentreButton->hide();
        return;
    }
    const int mode = m_ViewSettings.GetViewMode();
    const bool panned = mode >= 0 && mode <= 2 && Param(EParamID(PannedParam + mode)).toBool();
    m_RecentreButton->setEnabled(panned && TGPSInfoProxy().IsReferenceDataReceived());
    m_RecentreButton->show();
}

void TMapWidget::UpdateLegends()
{
    if (!m_JobActive) {
        m_GPSLegend->hide();
        m_SmallRateLegend->hide();
        m_SmallNRateLegend->hide();
        return;
    }
    int flags = m_ViewSettings.GetLayerFlags();
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (features && features->HasRateChannels() && (flags & TMapViewSettings::AppliedRateBit)) {
        m_GPSLegend->hide();
        m_SmallRateLegend->show();
        m_SmallNRateLegend->hide();
        return;
    }
    // Without rate channels the applied-rate layer gives way to coverage.
    if (flags & TMapViewSettings::AppliedRateBit) {
        flags = (flags & TMapViewSettings::OverlayMask) | TMapViewSettings::CoverageBit;
        m_ViewSettings.SetLayerFlags(flags);
    }
    m_SmallRateLegend->hide();
    m_GPSLegend->setVisible(flags & TMapViewSettings::GPSQualityBit);
    m_SmallNRateLegend->setVisible(flags & TMapViewSettings::CropSensorBit);
}

void TMapWidget::UpdateViewModeIcon(bool force)
{
    const int mode = m_ViewSettings.GetViewMode();
    if (mode == m_ShownViewMode && !force)
        return;
    m_ShownViewMode = mode;
    const QString icon = ViewModeIcon(mode);
    if (!icon.isEmpty())
        m_ViewModeButton->SetIcon(icon, QSize(-1, -1), true);
}

void TMapWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setOpacity(1.0);
    if (!VerdaControllerPtr)
        return;
    if (const std::shared_ptr<TRenderSurface> surface = VerdaControllerPtr->GetRenderSurface(m_ViewIndex))
        surface->DrawFrontImage(&painter, event->rect(), event->rect());
}

void TMapWidget::showEvent(QShowEvent *event)
{
    if (!m_Mini) {
        UpdateSwitchBoxPanel();
        if (!Param(MapFocusAutoShiftParam).toBool() && VerdaControllerPtr)
            VerdaControllerPtr->RequestMapUpdateWithOptions(0, true);
    }
    m_LayersButton->setVisible(!m_UserLevels || m_UserLevels->IsControlAccessible(LayersControl));
    if (VerdaControllerPtr) {
        if (TSceneCoordinator *scene = VerdaControllerPtr->GetSceneCoordinator(m_ViewIndex))
            scene->SetVisible(true);
    }
    if (TViewManager *views = ViewManager())
        views->SetViewVisible(m_ViewIndex, true);
    QWidget::showEvent(event);
}

void TMapWidget::hideEvent(QHideEvent *event)
{
    if (VerdaControllerPtr) {
        if (TSceneCoordinator *scene = VerdaControllerPtr->GetSceneCoordinator(m_ViewIndex))
            scene->SetVisible(false);
        if (TViewManager *views = VerdaControllerPtr->GetViewManager())
            views->SetViewVisible(m_ViewIndex, false);
    }
    QWidget::hideEvent(event);
}

void TMapWidget::resizeEvent(QResizeEvent *event)
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetMapViewSize(m_ViewIndex, width(), height());
    if (m_Mini) {
        m_AccuracyBar->hide();
    } else {
        m_AccuracyBar->setFixedSize(180, 77);
        PositionAccuracyBar();
    }
    if (m_VirtualLightbar)
        m_VirtualLightbar->setFixedWidth(width() - m_LightbarLeft);
    m_ButtonBar->setFixedWidth(width());
    QWidget::resizeEvent(event);
}

void TMapWidget::AdjustMapSize()
{
    if (!isVisible())
        return;
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    if (m_VirtualLightbar && IsFeatureEnabled(LightbarFeature) && MainScreen) {
        const int bottom = TObstructionManagerHelpers::MapYToGlobal(m_VirtualLightbar->geometry().bottom(), this);
        const int limit = MainScreen->GetObstructionManager()->GetObstructionLimitAt(ObstructionLeft, bottom);
        const int left = TObstructionManagerHelpers::MapXFromGlobalAndConstrain(limit, this);
        if (left != m_LightbarLeft) {
            m_VirtualLightbar->move(left, m_VirtualLightbar->y());
            m_VirtualLightbar->setFixedWidth(width() - left);
            m_LightbarLeft = left;
        }
    }
    PositionAccuracyBar();
    if (Param(MapFocusAutoShiftParam).toBool() && windows && VerdaControllerPtr) {
        const int top = TObstructionManagerHelpers::MapYToGlobal(0, this);
        const int bottom = TObstructionManagerHelpers::MapYToGlobal(height(), this);
        const int limit = windows->GetObstructionLimitBetween(ObstructionLeft, top, bottom);
        const int left = TObstructionManagerHelpers::MapXFromGlobalAndConstrain(limit, this);
        VerdaControllerPtr->RequestMapUpdateWithOptions(std::max(0, (left - NAVBAR_WIDTH) / 2), true);
    }
    UpdateVerticalPanels(true);
    UpdatePanels();
}

void TMapWidget::PositionAccuracyBar()
{
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    const int barWidth = m_AccuracyBar->width();
    const int barBottom = m_AccuracyBar->mapToGlobal(QPoint(0, m_AccuracyBar->height())).y();
    const int limit = (windows ? windows->GetObstructionLimit(ObstructionLeft, barBottom) : 0) + MINI_WINDOW_SHADOW;
    // Centred in the band between the left obstruction and the task toolbar, or on the
    // map, whichever lies further right.
    const int inBand = limit - barWidth / 2 + (SCREEN_WIDTH - 2 * TASK_TOOLBAR_BUTTON_WIDTH - limit) / 2;
    const int onMap = x() + (width() - barWidth) / 2;
    m_AccuracyBar->move(std::max(inBand, onMap), PIVOT_PROGRESS_BAR_VERTICAL_POS);
}

void TMapWidget::MoveRateLegend()
{
    if (!m_Mini)
        return;
    const QPoint corner((MINI_WINDOW_CONTENT_WIDTH - m_SmallRateLegend->width()) / 2 + MINI_WINDOW_CONTENT_X_OFFSET,
                        MINI_WINDOW_SIZE - m_SmallRateLegend->height() - 10);
    for (QWidget *legend : {static_cast<QWidget *>(m_SmallRateLegend), static_cast<QWidget *>(m_LargeRateLegend),
                            static_cast<QWidget *>(m_GPSLegend), static_cast<QWidget *>(m_SmallNRateLegend)})
        legend->move(corner);
}

void TMapWidget::UpdateLegendChannels()
{
    m_SmallRateLegend->SetChannel(m_ViewSettings.GetLayerIndex());
    m_GPSLegend->SetChannel(0);
    m_SmallNRateLegend->SetChannel(0);
}

void TMapWidget::OnViewEventSlot()
{
    m_JobActive = VerdaControllerPtr && VerdaControllerPtr->IsJobActive();
    if (m_JobActive)
        ValidateLayerSelection();
    UpdateLegendChannels();
    Refresh();
}

void TMapWidget::OnProjectLineTooFar()
{
    if (TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr)
        alarms->ActivateAlarm(m_ProjectLineAlarm);
}

void TMapWidget::UpdateSwitchBoxPanel()
{
    // The button is offered only while a switch box is in use and the shown boom has
    // sections to switch; the panel then follows the operator's choice.
    const int boom = m_ViewSettings.GetLayerData();
    if (Param(SwitchBoxInUseParam).toBool() && Param(EParamID(SectionCountParam + boom)).toInt() > 1) {
        SetSwitchBoxBoom(boom);
        SetPanelWindowButtonVisible(m_SwitchBoxPanelID, true);
        SetPanelWindowVisible(m_SwitchBoxPanelID, m_SwitchBoxPanelShown);
    } else {
        SetPanelWindowButtonVisible(m_SwitchBoxPanelID, false);
        SetPanelWindowVisible(m_SwitchBoxPanelID, false);
    }
}

// Touch, zoom and knob.

bool TMapWidget::HasOffscreenButtons() const
{
    const TConsoleCharacteristics *console = Console();
    return console && console->HasOffscreenButtons();
}

bool TMapWidget::IsInDashboardBand(const QPoint &point) const
{
    return !HasOffscreenButtons() && point.y() > SCREEN_HEIGHT - TYPICAL_DASHBOARD_HEIGHT;
}

void TMapWidget::ClearPan()
{
    m_PanPressPoint = QPoint(-1, -1);
    m_PanLastPoint = QPoint(-1, -1);
}

void TMapWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_Mini || IsInDashboardBand(event->pos())) {
        ClearPan();
        m_PanActive = false;
        event->ignore();
        return;
    }
    if (Param(MapPanningParam).toBool())
        m_PanPressPoint = m_PanLastPoint = event->pos();
    m_SelectionMode = false;
    m_HoldTimer.start(HoldMilliseconds);
    m_LastPressPoint = event->pos();
    event->accept();
}

void TMapWidget::OnTouchHoldTimeout()
{
    emit TouchModePressed(m_LastPressPoint);
    m_HoldTimer.stop();
    m_SelectionMode = true;
}

void TMapWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_Mini) {
        event->ignore();
        return;
    }
    const QPoint point = event->pos();
    if (m_SelectionMode) {
        emit TouchModeMoved(point);
        m_LastPressPoint = point;
        event->accept();
        return;
    }
    if ((point - m_LastPressPoint).manhattanLength() > HoldTolerance)
        m_HoldTimer.stop();
    if (Param(MapPanningParam).toBool() && m_PanPressPoint.x() >= 0 && m_PanPressPoint.y() >= 0) {
        bool allowed = HasOffscreenButtons() || m_PanLastPoint.y() <= SCREEN_HEIGHT - TYPICAL_DASHBOARD_HEIGHT;
        allowed = allowed && (m_PanActive || (point - m_PanLastPoint).manhattanLength() > PanThreshold);
        if (allowed) {
            emit PanModeMoved(m_PanPressPoint, m_PanLastPoint, point);
            m_PanActive = true;
            m_PanLastPoint = point;
            event->accept();
            return;
        }
    }
    event->ignore();
}

void TMapWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_Mini) {
        event->ignore();
        return;
    }
    ClearPan();
    if (m_SelectionMode)
        emit TouchModeReleased(m_LastPressPoint);
    m_HoldTimer.stop();
    m_SelectionMode = false;
    m_PanActive = false;
}

void TMapWidget::OnZoomIn()
{
    m_ViewSettings.ZoomIn();
}

void TMapWidget::OnZoomOut()
{
    m_ViewSettings.ZoomOut();
}

void TMapWidget::OnToggleView()
{
    m_ViewSettings.CycleViewMode();
}

void TMapWidget::OnRecenter()
{
    emit MapRecentre();
}

int TMapWidget::GetMMIBehaviour() const
{
    return 1;
}

void TMapWidget::OnMMIWheelLeft()
{
    m_ZoomOutButton->animateClick(KnobFlashMilliseconds);
}

void TMapWidget::OnMMIWheelRight()
{
    m_ZoomInButton->animateClick(KnobFlashMilliseconds);
}

// Panel dock and switch-box panel.

void TMapWidget::BuildSwitchBoxPanel(TObstructionManager *obstructions)
{
    m_SwitchBoxButton = new TPushButton(this, -1, QString());
    m_SwitchBoxButton->setEnabled(true);
    m_SwitchBoxButton->setFixedSize(VIEW_ICON_SIZE, VIEW_ICON_SIZE);
    m_SwitchBoxButton->SetIcon(QStringLiteral("ViewIcons_switchbox"), QSize(-1, -1), true);
    m_SwitchBoxButton->SetBackgroundSelected(QStringLiteral("Halo"));
    m_SwitchBoxButton->SetToolTip(tr("Interactive Switch Box and Boom Display", "ToolTip"));
    connect(m_SwitchBoxButton, &QPushButton::clicked, this, &TMapWidget::SwitchBoxButtonClickedSlot);
    if (obstructions)
        obstructions->RegisterObstruction(m_SwitchBoxButton, ObstructionLeft);

    auto *panel = new TBoomDiagramSwitchBoxPanel(this, VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager()
                                                                          : nullptr);
    const int title = USE_MAP_SWITCHBOX_TITLEBAR ? PANEL_TITLEBAR_BUTTON_HEIGHT_SHORT : 0;
    panel->SetTitleHeight(title);
    panel->setFixedSize(100, title + 81);
    panel->SetBackground(102);
    panel->SetExpandToFitSwitchBox(false);
    m_SwitchBoxPanelID = AddPanelWindow(MapPanelDockRight, panel, m_SwitchBoxButton);
    m_SwitchBoxPanelShown = false;
    UpdateSwitchBoxPanel();
}

int TMapWidget::AddPanelWindow(EMapPanelFlags flags, TPanelWindow *panel, TPushButton *button)
{
    if (m_Mini)
        return -1;
    const int id = TPanelDockManager::AddPanelWindow(flags, panel, button);
    if (button) {
        if (auto *strip = qobject_cast<QBoxLayout *>(m_ButtonBar->layout()))
            strip->insertWidget(m_PanelButtonPosition, button, 0);
    }
    return id;
}

void TMapWidget::SwitchBoxButtonClickedSlot()
{
    m_SwitchBoxPanelShown = !m_SwitchBoxPanelShown;
    SetPanelWindowVisible(m_SwitchBoxPanelID, m_SwitchBoxPanelShown);
}

void TMapWidget::SetSwitchBoxBoom(int boom)
{
    if (auto *panel = qobject_cast<TBoomDiagramSwitchBoxPanel *>(GetPanelWindowByID(m_SwitchBoxPanelID)))
        panel->SetBoomNumber(boom);
}

int TMapWidget::ObstructionLimitBetween(int side, int y1, int y2) const
{
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    if (!windows)
        return side == ObstructionRight ? TObstructionManagerHelpers::MapXToGlobal(width(), this)
                                        : TObstructionManagerHelpers::MapXToGlobal(0, this);
    return windows->GetObstructionLimitBetween(EObstructionSide(side), TObstructionManagerHelpers::MapYToGlobal(y1, this),
                                               TObstructionManagerHelpers::MapYToGlobal(y2, this));
}

int TMapWidget::GetPanelTopLimit()
{
    // On the narrowest screens panels may use the room up to the top obstructions;
    // elsewhere they stay below the strip.
    if (SCREEN_WIDTH > 480)
        return VIEW_ICON_SIZE;
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    if (!windows)
        return 0;
    const int limit = windows->GetObstructionLimitBetween(ObstructionTop, TObstructionManagerHelpers::MapXToGlobal(0, this),
                                                          TObstructionManagerHelpers::MapXToGlobal(width(), this));
    return TObstructionManagerHelpers::MapYFromGlobalAndConstrain(limit, this);
}

int TMapWidget::GetPanelBottomLimit()
{
    return SCREEN_HEIGHT - (MainScreen ? MainScreen->GetReservedBottomHeight(true) : 0);
}

int TMapWidget::GetPanelLeftLimit(int y)
{
    return y < 0 ? GetPanelLeftLimitBetween(0, height()) : GetPanelLeftLimitBetween(y, y);
}

int TMapWidget::GetPanelRightLimit(int y)
{
    return y < 0 ? GetPanelRightLimitBetween(0, height()) : GetPanelRightLimitBetween(y, y);
}

int TMapWidget::GetPanelLeftLimitBetween(int y1, int y2)
{
    return TObstructionManagerHelpers::MapXFromGlobalAndConstrain(ObstructionLimitBetween(ObstructionLeft, y1, y2), this);
}

int TMapWidget::GetPanelRightLimitBetween(int y1, int y2)
{
    return TObstructionManagerHelpers::MapXFromGlobalAndConstrain(ObstructionLimitBetween(ObstructionRight, y1, y2),
                                                                  this);
}

void TMapWidget::PanelWindowMoveYSlot(int panelId, int yPos)
{
    OnPanelMoveY(panelId, yPos, false);
}

void TMapWidget::PanelWindowDoneMoveYSlot(int panelId, int yPos)
{
    OnPanelMoveY(panelId, yPos, true);
}

void TMapWidget::PanelWindowMoveXSlot(int panelId, int xPos)
{
    OnPanelMoveX(panelId, xPos, false);
}

void TMapWidget::PanelWindowDoneMoveXSlot(int panelId, int xPos)
{
    OnPanelMoveX(panelId, xPos, true);
}

void TMapWidget::PanelWindowShapeChangedSlot(int panelId)
{
    OnPanelShapeChanged(panelId);
}

void TMapWidget::PanelAnimationTimerTimeoutSlot()
{
    OnPanelAnimationTimerTimeout();
}

// Layer menu.

namespace {

constexpr int DataBits = 0x370;
constexpr int OverlayBits = 0x7C0F;
constexpr int CoverageBit = 0x10;
constexpr int GPSQualityBit = 0x20;
constexpr int AppliedRateBit = 0x40;
constexpr int NRateBit = 0x200;
constexpr int CoverageKind = 0;
constexpr int GPSQualityKind = 1;
constexpr int AppliedRateKind = 2;
constexpr int NRateKind = 4;
constexpr int OptionCount = 9;
// The layer code of each option of the list.
constexpr int OptionCodes[OptionCount] = {0, 1, 2, 3, 10, 11, 12, 13, 14};
constexpr EFeature AllFieldsFeature = EFeature(70);
constexpr EFeature NSensorFeature = EFeature(96);
constexpr EControl ASCPredictionControl = EControl(143);
constexpr int BoomCountParam = 6572;
constexpr int BoomNameParam = 60;
constexpr int ImplementKindParam = 6564;
constexpr int ImplementControlModeParam = 6565;
constexpr int ChannelTypeParam = 6816;
constexpr int ChannelNameParam = 6825;
constexpr int ChannelBoomParam = 6843;
constexpr int AuxiliaryRatesParam = 9588;
constexpr int ReceiverTypeParam = 12570;
constexpr int HarvestImplement = 6;
// ECU channel types that carry no prescription.
constexpr int NoPrescriptionChannelTypes[] = {2, 10};

int LayerBit(int kind)
{
    return int(TVerdaController::LayerBitForCode(TVerdaController::MapLayerCodeForType(kind)));
}

int KindOfFlags(int flags)
{
    if (flags & AppliedRateBit)
        return AppliedRateKind;
    if (flags & CoverageBit)
        return CoverageKind;
    if (flags & GPSQualityBit)
        return GPSQualityKind;
    if (flags & NRateBit)
        return NRateKind;
    if (flags & 0x100)
        return 3;
    return CoverageKind;
}

TFeatureManager *Implement()
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
}

bool HasRates()
{
    TFeatureManager *implement = Implement();
    return implement && implement->HasRateChannels();
}

} // namespace

void TMapWidget::BuildLayerControls()
{
    BuildLayerMenu();
    m_VRCPicker = new TEditWidget(MainScreen, m_VRCItem);
    m_TaskPrescriptionPicker = new TEditWidget(MainScreen, m_TaskItem);
    m_LayerList->SetTitle(tr("Map Layers"));
    connect(m_LayerList, &TMultiListControl::NewValue, this, &TMapWidget::OnLayerVisibilityToggled);
    connect(m_LayerList, &TMultiListControl::middleButtonClicked, this, &TMapWidget::OnMouseReleased);
    connect(m_LayerList, &TMultiListControl::SelectedChannel, this, &TMapWidget::ShowSelectedChannel);
    connect(m_LayerList, &TMultiListControl::selectionChanged, this, &TMapWidget::OnLayerSelectionChanged);
    connect(m_LayerList, &TMultiListControl::NumberPadCancelled, this, &TMapWidget::OnLayerCancel);
    m_CoverageKindPicker->SetTitle(tr("Map Coverage Type"));
    connect(m_CoverageKindPicker, &TEditWidget::NewValue, this, &TMapWidget::OnLayerVisibilityToggled);
    connect(m_CoverageKindPicker, &TEditWidget::selectionChanged, this, &TMapWidget::OnCoverageLayerSelectionChanged);
    connect(m_CoverageKindPicker, &TEditWidget::NumberPadCancelled, this, &TMapWidget::OnCoverageLayerCancel);
    m_VRCPicker->SetTitle(tr("Select Channel"));
    connect(m_VRCPicker, &TEditWidget::NewValue, this, &TMapWidget::OnLayerVisibilityToggled);
    connect(m_VRCPicker, &TEditWidget::selectionChanged, this, &TMapWidget::OnVRCLayerSelectionChanged);
    connect(m_VRCPicker, &TEditWidget::NumberPadCancelled, this, &TMapWidget::OnVRCLayerCancel);
    m_TaskPrescriptionPicker->SetTitle(tr("Select Device Element Process Data"));
    connect(m_TaskPrescriptionPicker, &TEditWidget::NewValue, this, &TMapWidget::OnLayerVisibilityToggled);
    connect(m_TaskPrescriptionPicker, &TEditWidget::selectionChanged, this,
            &TMapWidget::OnTaskPrescriptionLayerSelectionChanged);
    for (QWidget *control : {static_cast<QWidget *>(m_LayerList), static_cast<QWidget *>(m_CoverageKindPicker),
                             static_cast<QWidget *>(m_VRCPicker), static_cast<QWidget *>(m_TaskPrescriptionPicker)})
        control->hide();
    connect(m_LayersButton, &QPushButton::clicked, this, &TMapWidget::OnLayer);
}

void TMapWidget::BuildLayerSources()
{
    m_LayerSources.clear();
    m_LayerSources.append({GPSQualityKind, 0});
    if (IsFeatureEnabled(NSensorFeature))
        m_LayerSources.append({NRateKind, 0});
    TFeatureManager *implement = Implement();
    const bool withRates = HasRates();
    if (implement) {
        // The booms of the four boom types, by their place in that list.
        int position = 0;
        for (const auto &boom : implement->GetBooms({})) {
            if (boom.second < GenericBoom || boom.second > DownForceBoom)
                continue;
            const int place = position++;
            if (withRates && implement->GetBoomChannels(place, false).isEmpty())
                continue;
            m_LayerSources.append({CoverageKind, boom.first});
        }
    }
    if (withRates) {
        const QList<int> auxiliary = implement->GetAuxiliaryChannels(false);
        const bool auxiliaryShown = Param(EParamID(AuxiliaryRatesParam)).toBool();
        for (int channel : implement->GetRateChannels(false)) {
            if (auxiliary.contains(channel) && !auxiliaryShown)
                continue;
            m_LayerSources.append({AppliedRateKind, channel});
        }
    }
}

void TMapWidget::ValidateLayerSelection()
{
    BuildLayerSources();
    const int flags = m_ViewSettings.GetLayerFlags();
    const int kind = KindOfFlags(flags);
    const int id = kind == AppliedRateKind ? m_ViewSettings.GetLayerIndex() : m_ViewSettings.GetLayerSelection();
    if (m_LayerSources.contains({kind, id}))
        return;
    const auto storeID = [this](int sourceKind, int sourceID) {
        if (sourceKind == AppliedRateKind)
            m_ViewSettings.SetLayerIndex(sourceID);
        else
            m_ViewSettings.SetLayerSelection(sourceID);
    };
    for (const auto &source : qAsConst(m_LayerSources)) {
        if (source.first == kind) {
            storeID(kind, source.second);
            return;
        }
    }
    // No source of the shown kind is left: the first source, GPS quality, is shown.
    const QPair<int, int> first = m_LayerSources.first();
    m_ViewSettings.SetLayerFlags((flags & ~LayerBit(kind)) | LayerBit(first.first));
    storeID(first.first, first.second);
}

void TMapWidget::BuildLayerMenu()
{
    const bool landLevelling = Param(EParamID(ImplementControlModeParam)).toInt() == 14
                               && Param(EParamID(ImplementKindParam)).toInt() == 5;
    const bool allFields = IsFeatureAvailable(AllFieldsFeature);
    const bool prediction = !m_UserLevels || m_UserLevels->IsControlAccessible(ASCPredictionControl);
    // An option that is not offered has no text.
    const QString texts[OptionCount] = {
        tr("Grid Lines"),
        allFields ? tr("All Fields") : QString(),
        tr("Flag Points"),
        tr("Line Numbers"),
        landLevelling ? tr("Section Perimeter") : QString(),
        landLevelling ? tr("Topo Points") : QString(),
        landLevelling ? tr("Cut/Fill Map") : QString(),
        landLevelling ? tr("Benchmarks") : QString(),
        prediction ? tr("ASC Prediction") : QString(),
    };
    TEditItem layers;
    layers.Kind = TEditItem::ChoiceKind;
    for (const QString &text : texts)
        layers.Options.append(text);
    layers.Maximum = OptionCount - 1;
    layers.Value = 0;
    layers.Step = 1.0;
    if (!m_LayerList)
        m_LayerList = new TMultiListControl(MainScreen, layers);
    else
        m_LayerList->SetEditItem(layers);

    const int kind = KindOfFlags(m_ViewSettings.GetLayerFlags());
    const int selection = m_ViewSettings.GetLayerSelection();
    BuildLayerSources();
    const int boomCount = Param(EParamID(BoomCountParam)).toInt();
    const bool harvest = Param(EParamID(ImplementKindParam)).toInt() == HarvestImplement;
    TFeatureManager *implement = Implement();
    m_CoverageItem = TEditItem();
    m_CoverageItem.Kind = TEditItem::ChoiceKind;
    m_CoverageItem.Maximum = m_LayerSources.size() - 1;
    m_CoverageItem.Step = 1.0;
    m_CoverageShortNames.clear();
    for (int position = 0; position < m_LayerSources.size(); ++position) {
        const QPair<int, int> &source = m_LayerSources[position];
        if (source.first == kind && source.second == selection)
            m_CoverageItem.Value = position;
        QString longName;
        QString shortName;
        switch (source.first) {
        case CoverageKind:
            longName = boomCount < 2 ? tr("Coverage")
                                     : tr("Coverage (%1)").arg(Param(EParamID(BoomNameParam + source.second)).toString());
            shortName = longName;
            break;
        case GPSQualityKind:
            longName = shortName = tr("GPS Quality");
            break;
        case AppliedRateKind:
            shortName = implement ? implement->GetChannelName(source.second, true, QString()) : QString();
            longName = harvest ? tr("Harvest") + QStringLiteral(" (%1)").arg(shortName)
                               : tr("Applied Rate Map (%1)").arg(shortName);
            break;
        case NRateKind:
            longName = tr("Nitrova N-Rate",
                          "Nitrova is a product name, N is the atomic symbol for nitrogen, rate should be translated");
            shortName = tr("N-Rate");
            break;
        default:
            break;
        }
        m_CoverageItem.Options.append(longName);
        m_CoverageShortNames.append(shortName);
    }
    if (!m_CoverageKindPicker)
        m_CoverageKindPicker = new TEditWidget(MainScreen, m_CoverageItem);
    else
        m_CoverageKindPicker->SetEditItem(m_CoverageItem);
}

void TMapWidget::SelectCoverageSource(int kind, int id)
{
    for (int position = 0; position < m_LayerSources.size(); ++position) {
        if (m_LayerSources[position] == qMakePair(kind, id)) {
            m_CoverageKindPicker->SetValue(position);
            m_LayerList->setSelectedChannel(0, position);
            return;
        }
    }
}

void TMapWidget::SelectOverlayInVRCRow()
{
    if (m_ViewSettings.HasOverlay())
        m_LayerList->setSelectedChannel(1, m_ViewSettings.GetOverlay());
    else
        m_LayerList->setSelectedIndex(1, m_LayerList->getMaxIndex(1));
}

void TMapWidget::OnLayer()
{
    m_SavedLayerFlags = m_ViewSettings.GetLayerFlags();
    m_SavedOverlay = m_ViewSettings.GetOverlay();
    m_SavedLayerIndex = m_ViewSettings.GetLayerIndex();
    m_SavedLayerSelection = m_ViewSettings.GetLayerSelection();
    BuildLayerMenu();
    const int flags = m_SavedLayerFlags;
    for (int option = 0; option < OptionCount; ++option)
        m_LayerList->SetOptionChecked(option,
                                      flags & int(TVerdaController::LayerBitForCode(OptionCodes[option])));

    // Row 0: the data sources by their place in the list.
    m_CoverageIDs.clear();
    m_CoverageLongNames.clear();
    for (int position = 0; position <= int(m_CoverageItem.Maximum); ++position) {
        m_CoverageIDs.append(position);
        m_CoverageLongNames.append(m_CoverageItem.Options.value(position));
    }
    m_LayerList->SetChannelList(0, tr("Coverage Map"), m_CoverageIDs, m_CoverageLongNames, m_CoverageShortNames);
    for (int position = 0; position < m_LayerSources.size(); ++position) {
        if (m_LayerSources[position].first == CoverageKind
            && m_LayerSources[position].second == m_ViewSettings.GetLayerSelection()) {
            m_LayerList->setSelectedChannel(0, position);
            m_CoverageKindPicker->SetValue(position);
        }
    }
    m_JobActive = VerdaControllerPtr && VerdaControllerPtr->IsJobActive();
    m_LayerList->ShowHideButtonControls(0, m_JobActive);

    // Row 1: the prescription channels, the same list the VRC picker offers.
    TFeatureManager *implement = Implement();
    bool vrcShown = false;
    if (HasRates() && implement->IsVRCAvailable(nullptr)) {
        FillVRCItem();
        m_LayerList->SetChannelList(1, tr("VRC Map"), m_VRCIDs, m_VRCNames, m_VRCNames);
        m_LayerList->ShowHideButtonControls(1, m_JobActive);
        SelectOverlayInVRCRow();
        vrcShown = true;
    } else {
        m_ViewSettings.SetOverlayEnabled(false);
        m_LayerList->ShowHideButtonControls(1, false);
    }
    // Row 2: the products of the selected task's prescription.
    const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
    const bool taskShown = taskData && BuildTaskProducts();
    if (taskShown) {
        QVector<int> products;
        QVector<QString> texts;
        for (const QPair<int, QString> &product : qAsConst(m_TaskProducts)) {
            products.append(product.first);
            texts.append(product.second);
        }
        m_LayerList->SetChannelList(2, tr("VRC Map"), products, texts, texts);
        FillTaskPrescriptionItem();
    }
    m_LayerList->ShowHideButtonControls(1, vrcShown && !taskData && m_JobActive);
    m_LayerList->ShowHideButtonControls(2, taskShown);

    PlaceLayerMenu();
    if (TViewManager *views = ViewManager())
        views->EnsureSingleLayer(views->MapViewIndex(m_ViewIndex));

    // Row 0 shows the data layer that is on, as read before the check above.
    if (flags & CoverageBit) {
        if (m_ViewSettings.GetLayerSelection() >= Param(EParamID(BoomCountParam)).toInt())
            m_ViewSettings.SetLayerSelection(0);
        SelectCoverageSource(CoverageKind, m_ViewSettings.GetLayerSelection());
    } else if (flags & GPSQualityBit) {
        SelectCoverageSource(GPSQualityKind, 0);
    } else if (flags & NRateBit) {
        SelectCoverageSource(NRateKind, 0);
    } else if (HasRates() && (flags & AppliedRateBit)) {
        if (!implement->GetRateChannels(false).contains(m_ViewSettings.GetLayerIndex()))
            m_ViewSettings.SetLayerIndex(0);
        SelectCoverageSource(AppliedRateKind, m_ViewSettings.GetLayerIndex());
    }
    m_LayerList->show();
    m_LayerList->raise();
}

void TMapWidget::PlaceLayerMenu()
{
    const QSize second(80, SCREEN_HEIGHT);
    QWidget *parentWindow = window() != this ? window() : nullptr;
    if (!m_Mini) {
        m_LayerList->Place(mapToGlobal(QPoint(250, m_LayersButton->y() + 30)), QSize(150, 50), second, false);
        const QPoint parentCorner = parentWidget() ? parentWidget()->mapToGlobal(QPoint(0, 0)) : QPoint();
        m_CoverageKindPicker->Place(parentCorner + QPoint(350, 30), QSize(150, 50), second, false);
        return;
    }
    const QPoint corner = parentWindow ? parentWindow->mapToGlobal(QPoint(0, 0)) : QPoint();
    QPoint point = corner + m_LayersButton->pos() + QPoint(-100, 0);
    point.setY(std::min(point.y(), SCREEN_HEIGHT - m_LayerList->GetMultiListControlHeight()));
    m_LayerList->Place(point, QSize(150, 50), second, false);
    QPoint picker(2 * corner.x(), corner.y());
    picker.setY(std::min(picker.y(), SCREEN_HEIGHT - 20 - m_CoverageKindPicker->GetEditWidgetHeight()));
    m_CoverageKindPicker->Place(picker, QSize(150, 50), second, false);
}

QPair<int, int> TMapWidget::GetChosenSource() const
{
    const int position = m_LayerList ? m_LayerList->getSelectedChannel(0) : -1;
    if (position < 0 || position >= m_LayerSources.size())
        return {0, -1};
    return {LayerBit(m_LayerSources[position].first), m_LayerSources[position].second};
}

void TMapWidget::ApplyLayerMenuSelection(int what)
{
    if (what == 0) {
        if (!m_LayerList->isVisible())
            return;
        int flags = m_ViewSettings.GetLayerFlags() & DataBits;
        for (int option = 0; option < OptionCount; ++option) {
            if (m_LayerList->IsOptionChecked(option))
                flags |= int(TVerdaController::LayerBitForCode(OptionCodes[option]));
        }
        m_ViewSettings.SetLayerFlags(flags);
        TFeatureManager *implement = Implement();
        const bool vrc = implement && implement->IsVRCAvailable(nullptr);
        if (vrc) {
            FillVRCItem();
            SelectOverlayInVRCRow();
        }
        const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
        if (taskData)
            FillTaskPrescriptionItem();
        m_LayerList->ShowHideButtonControls(1, vrc && !taskData);
        m_LayerList->ShowHideButtonControls(2, taskData);
        return;
    }
    if (what != 1 || (!m_CoverageKindPicker->isVisible() && !m_LayerList->isVisible()))
        return;
    const QPair<int, int> chosen = GetChosenSource();
    m_ViewSettings.SetLayerFlags((m_ViewSettings.GetLayerFlags() & OverlayBits) | chosen.first);
    if (HasRates() && (chosen.first & AppliedRateBit) && chosen.second != -1) {
        m_ViewSettings.SetLayerIndex(chosen.second);
        m_SmallRateLegend->SetChannel(chosen.second);
        SetSwitchBoxBoom(Param(EParamID(ChannelBoomParam + chosen.second)).toInt());
    } else if ((chosen.first & CoverageBit) && chosen.second != -1) {
        m_ViewSettings.SetLayerSelection(chosen.second);
        m_SmallRateLegend->SetChannel(chosen.second);
        SetSwitchBoxBoom(chosen.second);
    } else if (chosen.first & GPSQualityBit) {
        m_ViewSettings.SetLayerSelection(0);
        SetSwitchBoxBoom(0);
    }
    UpdateSwitchBoxPanel();
}

void TMapWidget::OnLayerVisibilityToggled(double)
{
    if (!VerdaControllerPtr || !VerdaControllerPtr->IsJobActive())
        return;
    QPair<int, int> chosen = GetChosenSource();
    int flags = chosen.first | (m_ViewSettings.GetLayerFlags() & (DataBits | OverlayBits));
    int version = 0;
    if (JobInfoPtr) {
        const QReadLocker locker(&JobInfoPtr->GetLock());
        version = JobInfoPtr->GetJobLogNumber();
    }
    // Layers the job's data cannot show are refused, and the choice returns.
    if ((flags & AppliedRateBit) && version <= 0) {
        m_AppliedRateDialog->ShowWindow(false);
        chosen.second = -1;
        OnCoverageLayerCancel();
        flags &= ~AppliedRateBit;
    }
    const int receiver = Param(EParamID(ReceiverTypeParam)).toInt();
    if ((flags & GPSQualityBit) && (version < 3 || (receiver != 2 && receiver != 5))) {
        m_GPSQualityDialog->ShowWindow(false);
        OnCoverageLayerCancel();
        chosen.second = -1;
        flags &= ~GPSQualityBit;
    } else if (chosen.second != -1 && (flags & AppliedRateBit)) {
        m_SmallRateLegend->SetChannel(chosen.second);
        m_ViewSettings.SetLayerIndex(chosen.second);
    }
    m_ViewSettings.SetLayerFlags(flags);
    if (TViewManager *views = ViewManager())
        views->EnsureSingleLayer(views->MapViewIndex(m_ViewIndex));
}

void TMapWidget::OnMouseReleased(int buttonRow)
{
    switch (buttonRow) {
    case 0:
        OnCoverageLayer();
        break;
    case 1:
        OnVRCLayer();
        break;
    case 2:
        OnTaskPrescriptionLayer();
        break;
    default:
        break;
    }
}

void TMapWidget::OpenPicker(TEditWidget *picker, int row)
{
    const QRect button = m_LayerList->GetEditButtonGlobalRect(row);
    picker->Place(button.topLeft(), button.size(), QSize(80, SCREEN_HEIGHT), false);
    picker->show();
    picker->raise();
}

void TMapWidget::OnCoverageLayer()
{
    m_CoverageRowChannel = m_LayerList->getSelectedChannel(0);
    m_CoverageKindPicker->SetEditItem(m_CoverageItem);
    m_CoverageKindPicker->SetValue(m_CoverageRowChannel);
    OpenPicker(m_CoverageKindPicker, 0);
}

void TMapWidget::OnVRCLayer()
{
    m_VRCRowChannel = m_LayerList->getSelectedChannel(1);
    m_VRCPicker->SetEditItem(m_VRCItem);
    m_VRCPicker->SetValue(m_VRCIDs.indexOf(m_VRCRowChannel));
    OpenPicker(m_VRCPicker, 1);
}

void TMapWidget::OnTaskPrescriptionLayer()
{
    m_TaskPrescriptionPicker->SetEditItem(m_TaskItem);
    OpenPicker(m_TaskPrescriptionPicker, 2);
}

void TMapWidget::OnCoverageLayerSelectionChanged(int index)
{
    if (index < 0 || index >= m_LayerSources.size())
        return;
    m_LayerList->setSelectedChannel(0, index);
    m_ViewSettings.SetLayerSelection(m_LayerSources[index].second);
    ApplyLayerMenuSelection(1);
}

void TMapWidget::OnLayerSelectionChanged(int)
{
    ApplyLayerMenuSelection(0);
}

void TMapWidget::OnVRCLayerSelectionChanged(int index)
{
    if (index < 0 || index >= m_VRCIDs.size())
        return;
    m_LayerList->setSelectedChannel(1, m_VRCIDs[index]);
    OnChannelChanged(VRCChannelForListIndex(index));
}

void TMapWidget::OnTaskPrescriptionLayerSelectionChanged(int index)
{
    if (m_TaskProducts.isEmpty())
        return;
    const int product = m_TaskProducts[std::clamp(index, 0, m_TaskProducts.size() - 1)].first;
    m_LayerList->setSelectedChannel(2, product);
    m_ViewSettings.SetLayerOption(product);
}

void TMapWidget::ShowSelectedChannel(int layerRow, int index)
{
    if (layerRow == 0) {
        if (index < 0 || index >= m_CoverageIDs.size())
            return;
        OnCoverageLayerSelectionChanged(index);
        m_LayerList->setSelectedChannel(0, m_CoverageIDs[index]);
        m_CoverageKindPicker->SetValue(m_CoverageIDs[index]);
    } else if (layerRow == 1) {
        if (index >= 0 && index < m_VRCIDs.size())
            OnChannelChanged(VRCChannelForListIndex(index));
    } else if (layerRow == 2 && !m_TaskProducts.isEmpty()) {
        const int clamped = std::clamp(index, 0, m_TaskProducts.size() - 1);
        const int product = m_TaskProducts[clamped].first;
        m_LayerList->setSelectedChannel(2, product);
        m_TaskPrescriptionPicker->SetValue(clamped);
        m_ViewSettings.SetLayerOption(product);
    }
}

void TMapWidget::OnChannelChanged(int channel)
{
    if (channel == -1) {
        m_ViewSettings.SetOverlayEnabled(false);
        return;
    }
    m_ViewSettings.SetOverlayEnabled(true);
    m_ViewSettings.SetOverlay(channel);
}

void TMapWidget::OnLayerCancel()
{
    if (m_SavedLayerFlags != -1) {
        m_ViewSettings.SetLayerFlags(m_SavedLayerFlags);
        m_ViewSettings.SetLayerSelection(m_SavedLayerSelection);
        m_SmallRateLegend->SetChannel(m_SavedLayerIndex);
        m_ViewSettings.SetLayerIndex(m_SavedLayerIndex);
    }
    if (HasRates())
        OnChannelChanged(m_SavedOverlay);
    UpdateSwitchBoxPanel();
}

void TMapWidget::OnCoverageLayerCancel()
{
    m_LayerList->setSelectedChannel(0, m_CoverageRowChannel);
    if (m_SavedLayerFlags != -1)
        m_ViewSettings.SetLayerFlags(m_SavedLayerFlags);
    if (HasRates()) {
        m_ViewSettings.SetLayerIndex(m_SavedLayerIndex);
        m_SmallRateLegend->SetChannel(m_SavedLayerIndex);
    }
    m_ViewSettings.SetLayerSelection(m_SavedLayerSelection);
}

void TMapWidget::OnVRCLayerCancel()
{
    m_LayerList->setSelectedChannel(1, m_VRCRowChannel);
    OnChannelChanged(m_VRCRowChannel);
}

int TMapWidget::VRCChannelForListIndex(int index) const
{
    // Row 1 and the picker share one list, so a place names its channel directly.
    return index >= 0 && index < m_VRCIDs.size() ? m_VRCIDs[index] : -1;
}

bool TMapWidget::BuildTaskProducts()
{
    m_TaskProducts.clear();
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr;
    if (!iso)
        return false;
    const TC::Task_data::Elements::Enhanced::Treatment_helper helper(iso->GetSelectedTask());
    for (int product = 0; product < helper.num_geo_products(); ++product) {
        const TC::Task_data::Elements::Enhanced::Geo_product geo = helper.product(product);
        const TC::Task_data::Elements::Client::Element target = geo.variable.device_element_id().target();
        QString text;
        if (target.valid()) {
            text = target.GetDesignator() + QStringLiteral(" -> ") + QString::number(quint16(geo.ddi));
            const TC::Task_data::Elements::Client::Element parent = target.get_parent();
            if (parent.valid())
                text = parent.GetDesignator() + QStringLiteral(" -> ") + text;
        }
        m_TaskProducts.append({product, text});
    }
    m_TaskProducts.append({-1, tr("None")});
    return true;
}

void TMapWidget::FillTaskPrescriptionItem()
{
    m_TaskItem = TEditItem();
    m_TaskItem.Kind = TEditItem::ChoiceKind;
    m_TaskItem.Step = 1.0;
    for (const QPair<int, QString> &product : qAsConst(m_TaskProducts))
        m_TaskItem.Options.append(product.second);
    m_TaskItem.Maximum = m_TaskProducts.size() - 1;
    if (m_TaskPrescriptionPicker)
        m_TaskPrescriptionPicker->SetEditItem(m_TaskItem);
}

void TMapWidget::FillVRCItem()
{
    TFeatureManager *implement = Implement();
    if (!implement)
        return;
    m_VRCIDs.clear();
    m_VRCNames.clear();
    m_VRCItem = TEditItem();
    m_VRCItem.Kind = TEditItem::ChoiceKind;
    m_VRCItem.Step = 1.0;
    for (int channel : implement->GetRateChannels(false)) {
        const int type = Param(EParamID(ChannelTypeParam + channel)).toInt();
        if (std::find(std::begin(NoPrescriptionChannelTypes), std::end(NoPrescriptionChannelTypes), type)
            != std::end(NoPrescriptionChannelTypes))
            continue;
        const QString name = Param(EParamID(ChannelNameParam + channel)).toString();
        m_VRCIDs.append(channel);
        m_VRCNames.append(QStringLiteral("%1: %2").arg(channel + 1).arg(name));
        m_VRCItem.Options.append(name);
    }
    m_VRCIDs.append(-1);
    m_VRCNames.append(tr("None"));
    m_VRCItem.Options.append(tr("None"));
    m_VRCItem.Maximum = m_VRCIDs.size() - 1;
    m_VRCItem.Value = m_ViewSettings.HasOverlay() ? m_VRCIDs.indexOf(m_ViewSettings.GetOverlay()) : m_VRCItem.Maximum;
    if (m_VRCPicker)
        m_VRCPicker->SetEditItem(m_VRCItem);
}
