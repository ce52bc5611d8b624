/*
 * Shows one rendered map view, lays a strip of zoom, view-mode and layer buttons over it, and
 * turns touches into hold-to-select or pan signals. One class serves both the main map and a mini
 * window: m_Mini turns off touch handling and docked panels and leaves the legends in the parent
 * widget. The constructor builds buttons, legends, strip, marker, connections and switch-box panel
 * in an order the later steps rely on. After that, job events run through OnViewEventSlot to
 * Refresh, which brings the icon, buttons and legends in line with m_ViewSettings. The zoom and
 * mode buttons change those settings, while paintEvent copies the finished image that the
 * controller holds for m_ViewIndex.
 */
#include "TMapWidget.h"
#include "ConsoleNumbers.h"
#include "ConsoleApplicationAccess.h"
#include "TMapWidgetShared.h"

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
#include "TEditWidget.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TGPSLegend.h"
#include "TGuidanceInfoProxy.h"
#include "ConsoleIsoManager.h"
#include "SectionColors.h"
#include "TISO_Manager.h"
#include "TISO_Manager_MainThreadAPI.h"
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
#include "TVerdaController.h"
#include "TViewManager.h"
#include "TVirtualLightbar.h"
#include "TWindowManager.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>

#include <algorithm>

namespace {

// While this is true, AdjustMapSize shifts the map away from windows on the left; while it is
// false, showEvent asks for a shift of zero.
constexpr EParamID MapFocusAutoShiftParam = EParamID(12837);
// Gates both the start of a pan in mousePressEvent and the showing of the recentre button.
constexpr EParamID MapPanningParam = EParamID(12840);
// The panned flag of view mode m is this parameter plus m.
constexpr int PannedParam = 12841;
// ShowPivotDistance compares this value with PivotGuidanceMode.
constexpr EParamID MapWidgetGuidanceModeParam = EParamID(12730);
// showEvent asks the user levels about this control before it offers the layers button.
constexpr EControl LayersControl = EControl(144);

// Also the distance by which the button strip is moved down when the on-screen light bar exists.
constexpr int LightbarHeight = 10;
constexpr int HoldMilliseconds = 500;
// Moves this far (Manhattan) give up the hold; moves farther start a pan.
constexpr int HoldTolerance = 10;
// Applies to the first move of a pan; once the pan is active, smaller moves are followed too.
constexpr int PanThreshold = 50;
// How long a zoom button looks pressed when the knob triggers it.
constexpr int KnobFlashMilliseconds = 20;

// Without a view manager the caller still gets a settings object for this view, built on a null
// manager, so the constructor can read a view mode from it.
TMapViewSettings ViewSettingsOf(int view)
{
    TViewManager *views = MapWidgetShared::ViewManager();
    return views ? views->GetViewSettings(view) : TMapViewSettings(nullptr, view, false);
}

// An unknown mode gives an empty name, which UpdateViewModeIcon takes as a reason to keep the
// present picture.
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

// The view a mode shows, on the view-mode button's face where its picture is missing.
QString ViewModeCaption(int mode)
{
    switch (mode) {
    case 0:
        return TMapWidget::tr("Overhead View");
    case 1:
        return TMapWidget::tr("North Up View");
    case 2:
        return TMapWidget::tr("Perspective View");
    default:
        return QString();
    }
}

// The plain tile of a button whose picture the resources lack.
const QColor StandInFace(30, 40, 50, 200);
const QColor StandInText(255, 255, 255, 220);

// The spacer has no owner until it is added to a layout, which then deletes it.
QSpacerItem *ExpandingSpacer()
{
    return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The switch box is wired to the console; the section count of boom b is this
// parameter plus b.
constexpr EParamID SwitchBoxInUseParam = EParamID(12637);
// Boom 2, for example, has its section count in parameter 6441.
constexpr int MapSectionCountParam = 6439;

} // namespace

// The initialisers look up the view mode separately because m_ViewSettings is not assigned until
// the body runs. The select-mode button starts without a parent; the strip adopts it on the main
// map, and the destructor deals with it otherwise.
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
    // Both dialogs belong to the main screen rather than to this widget, so the destructor deletes
    // them itself.
    m_AppliedRateDialog = new TMessageDialog(
        MainScreen, tr("Layer Unavailable"),
        tr("Job file does not contain application rate data.  The Applied Rate layer cannot be shown."),
        TMessageDialog::OkDialog, false, QPixmap());
    m_GPSQualityDialog = new TMessageDialog(
        MainScreen, tr("Layer Unavailable"),
        tr("Job file does not contain GPS Quality data.  The GPS Quality Map layer cannot be shown."),
        TMessageDialog::OkDialog, false, QPixmap());
    // Over the middle of the screen, on a face of their own, not in its corner over the map.
    for (TMessageDialog *dialog : {m_AppliedRateDialog, m_GPSQualityDialog}) {
        dialog->SetAdjustOnShow(true);
        dialog->setAutoFillBackground(true);
    }
    m_ProjectLineAlarm = new TAlarm(13060, QCoreApplication::translate("TAlarm", "Project Line Too Far"), 3, 1, -1,
                                    EDiagnosticComponent(2), 40008, EDTCSeverity(1), QString(), -999, -1, QString(),
                                    tr("The locked project line is too far away and has been unlocked."), true, 0);
    // With no alarm manager to hand the alarm to, the widget becomes its parent, so that it is
    // deleted along with the widget.
    if (TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr)
        alarms->AddAlarm(m_ProjectLineAlarm);
    else
        m_ProjectLineAlarm->setParent(this);

    m_AccuracyBar = new TAccuracyBar(owner);
    m_AccuracyBar->hide();
    m_AccuracyBar->SetRange(0.0f, 50.0f);
    // Must come before BuildLegends, which takes the rate legend's channel from these settings.
    m_ViewSettings = ViewSettingsOf(viewIndex);

    const TConsoleCharacteristics *console = ConsoleCharacteristics();
    // A console without a light bar of its own gets one drawn on the map. Unknown characteristics
    // count as having none.
    if (!console || !console->HasLightbar()) {
        m_VirtualLightbar = new TVirtualLightbar(this);
        m_VirtualLightbar->move(0, 0);
        m_VirtualLightbar->setFixedSize(width(), LightbarHeight);
        m_VirtualLightbar->raise();
        // Registered as a top obstruction so that whatever asks for the limit on that side takes
        // the bar into account.
        if (obstructions)
            obstructions->RegisterObstruction(m_VirtualLightbar, ObstructionTop);
    }

    m_ButtonBar = new TButtonSurface(this, 0);
    // Keeps presses that land on the strip, but not on a button, from reaching the map below and
    // starting a hold or a pan.
    m_ButtonBar->setAttribute(Qt::WA_NoMousePropagation);
    m_ButtonBar->EnableToolTips(false);
    auto *strip = new QHBoxLayout(m_ButtonBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    // Buttons and legends have to exist before FillButtonBar puts them into the strip, and the
    // strip's layout before that.
    BuildButtons();
    BuildLegends(owner);
    if (MainScreen)
        connect(MainScreen->GetObstructionManager(), &TObstructionManager::ObstructionLimitChanged, this,
                &TMapWidget::MoveRateLegend);
    FillButtonBar();
    // Below the light bar, which the buttons would otherwise hide in part.
    m_ButtonBar->move(0, m_VirtualLightbar ? LightbarHeight : 0);
    m_ButtonBar->setFixedWidth(width());
    // Qt then skips clearing the background before each paint, as paintEvent covers the area with
    // the rendered image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!m_Mini) {
        // In the colour of a section the console cannot switch: the implement may still
        // apply with the sections it was last told to open.
        m_UncontrolledMarker = new QLabel(this);
        m_UncontrolledMarker->setObjectName(QStringLiteral("UncontrolledMarker"));
        m_UncontrolledMarker->setAutoFillBackground(true);
        QPalette palette = m_UncontrolledMarker->palette();
        palette.setColor(QPalette::Window, SectionInhibitedColor);
        palette.setColor(QPalette::WindowText, Qt::black);
        m_UncontrolledMarker->setPalette(palette);
        m_UncontrolledMarker->setMargin(4);
        // Just below the button strip, and so below the light bar too where there is one.
        m_UncontrolledMarker->move(0, m_ButtonBar->y() + VIEW_ICON_SIZE);
        m_UncontrolledMarker->hide();
    }
    // Comes after the marker is made, because WatchImplements returns at once when there is no
    // marker.
    ConnectSystem();
    // Needs the strip position that FillButtonBar has worked out, since the panel's button is
    // inserted there.
    if (!m_Mini)
        BuildSwitchBoxPanel(obstructions);
    BuildLayerControls();
}

// Frees what Qt's parent-child clean-up of this widget would not reach, or what has to go before
// it. Deleting a pointer that is null does nothing.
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

// Gives a button the square size of the strip and its picture. An empty selectedBackground leaves
// the button's own selected look in place, and the caption is drawn on a plain tile when the
// picture cannot be found.
void TMapWidget::SetUpIconButton(TPushButton *button, const QString &icon, const QString &selectedBackground,
                                 const QString &toolTip, const QString &caption)
{
    button->setFixedSize(VIEW_ICON_SIZE, VIEW_ICON_SIZE);
    button->SetIcon(icon, QSize(-1, -1), true);
    if (!selectedBackground.isEmpty())
        button->SetBackgroundSelected(selectedBackground);
    button->SetToolTip(toolTip);
    button->SetPictureStandIn(caption, StandInFace, StandInText);
}

// Sets up the four buttons every view has, and on the main map also the recentre and select-mode
// buttons and the window signals that move or cover things.
void TMapWidget::BuildButtons()
{
    const QString halo = QStringLiteral("Halo");
    for (TPushButton *button : {m_ZoomInButton, m_ZoomOutButton, m_ViewModeButton, m_LayersButton})
        button->setEnabled(true);
    SetUpIconButton(m_ZoomInButton, QStringLiteral("ViewIcons_zoomin"), halo, tr("Zoom In", "ToolTip"),
                    tr("Zoom In"));
    SetUpIconButton(m_ZoomOutButton, QStringLiteral("ViewIcons_zoomout"), halo, tr("Zoom Out", "ToolTip"),
                    tr("Zoom Out"));
    SetUpIconButton(m_ViewModeButton, ViewModeIcon(m_ShownViewMode), halo,
                    tr("Toggle Map View Mode", "ToolTip") + QStringLiteral("\n- ") + tr("Perspective View")
                        + QStringLiteral("\n- ") + tr("North Up View") + QStringLiteral("\n- ")
                        + tr("Overhead View"),
                    ViewModeCaption(m_ShownViewMode));
    SetUpIconButton(m_LayersButton, QStringLiteral("ViewIcons_layers"), QStringLiteral("ViewIcons_layersHalo"),
                    tr("Select Visible Map Layers", "ToolTip"), tr("Map Layers"));
    if (!m_Mini) {
        // Runs before BuildSwitchBoxPanel adds the first panel to the dock.
        PrepareForPanelManagement(this);
        m_RecentreButton->setEnabled(false);
        m_RecentreButton->hide();
        SetUpIconButton(m_RecentreButton, QStringLiteral("ViewIcons_center"), halo,
                        tr("Centers the map view on the vehicle following a map panning operation", "ToolTip"),
                        tr("Recenter"));
        connect(m_RecentreButton, &QPushButton::clicked, this, &TMapWidget::OnRecenter);
        if (MainScreen) {
            // Windows that open, close or move change the free room on the map, so the layout and
            // the legends have to be worked out again.
            connect(MainScreen->GetWindowManager(), &TWindowManager::ObstructionLimitChanged, this,
                    &TMapWidget::AdjustMapSize);
            connect(MainScreen->GetWindowManager(), &TWindowManager::MiniViewOpen, this, &TMapWidget::UpdateLegends);
            connect(MainScreen->GetWindowManager(), &TWindowManager::MiniViewHidden, this,
                    &TMapWidget::UpdateLegends);
            connect(MainScreen->GetWindowManager(), &TWindowManager::MiniViewHasMoved, this,
                    &TMapWidget::UpdateLegends);
        }
        if (VerdaControllerPtr)
            connect(VerdaControllerPtr, &TVerdaController::ProjectLineTooFar, this, &TMapWidget::OnProjectLineTooFar);
        // No click is connected to this button. Refresh enables it while selection mode is on, so
        // it serves as an indicator, and its tool tip explains the gesture.
        m_SelectModeButton->setEnabled(false);
        SetUpIconButton(m_SelectModeButton, QStringLiteral("SelectMode"), QString(),
                        tr("Press and hold on the map for half a second to enter selection mode then slide to "
                           "highlight an item (e.g. flag point, boundary, etc.). Release to select the highlighted "
                           "item.",
                           "ToolTip"),
                        tr("Select"));
    }
    connect(m_ZoomInButton, &QPushButton::clicked, this, &TMapWidget::OnZoomIn);
    connect(m_ZoomOutButton, &QPushButton::clicked, this, &TMapWidget::OnZoomOut);
    connect(m_ViewModeButton, &QPushButton::clicked, this, &TMapWidget::OnToggleView);
    // Holding a zoom button down keeps sending clicks, so the zoom goes on step by step until
    // release.
    m_ZoomInButton->SetAutoRepeat(true, 250, 100);
    m_ZoomOutButton->SetAutoRepeat(true, 250, 100);
}

// Creates the legends in the parent widget. On the main map FillButtonBar later moves the small
// ones into the strip; in a mini window they stay in the parent and MoveRateLegend places them.
void TMapWidget::BuildLegends(QWidget *owner)
{
    m_SmallRateLegend = new TRateLegend(owner, m_ViewIndex, false);
    m_SmallRateLegend->SetChannel(m_ViewSettings.GetLayerIndex());
    SetUpLegend(m_SmallRateLegend);
    m_LargeRateLegend = new TRateLegend(owner, m_ViewIndex, true);
    // The large legend is not put into the strip, so no layout sizes it and it gets its size here,
    // before its pixmap is made.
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
    // A mini window has no large legend of this kind, so code using m_LargeNRateLegend has to keep
    // to the main map.
    if (!m_Mini) {
        m_LargeNRateLegend = new TNitrovaNRateLegend(owner, m_ViewIndex, true);
        m_LargeNRateLegend->setFixedSize(350, 50);
        m_LargeNRateLegend->hide();
        m_LargeNRateLegend->RecreatePixmap();
    }
}

// Makes a legend as tall as the strip and centres its content in that height: if VIEW_ICON_SIZE
// were 60, content 40 high would start at 10. Screens narrower than 800 get the compact size. The
// legend stays hidden until ChooseLegends shows it.
void TMapWidget::SetUpLegend(TMapLegend *legend)
{
    const bool small = SCREEN_WIDTH < 800;
    const int legendWidth = small ? 50 : 210;
    const int legendHeight = small ? 33 : 40;
    legend->SetContentRect(QRect(0, (VIEW_ICON_SIZE - legendHeight) / 2, legendWidth, legendHeight));
    legend->setFixedSize(legendWidth, VIEW_ICON_SIZE);
    legend->hide();
}

// Fills the strip from left to right and notes where panel buttons go. On a 480 screen that is
// index 0, ahead of everything. On the main map it is 4 at widths 1024 and 800, after three
// legends and one spacer, and 3 at other widths, where no spacer is added.
void TMapWidget::FillButtonBar()
{
    // The cast relies on the constructor having given the strip a QHBoxLayout.
    auto *strip = static_cast<QHBoxLayout *>(m_ButtonBar->layout());
    if (SCREEN_WIDTH == 480)
        m_PanelButtonPosition = strip->count();
    if (!m_Mini) {
        if (SCREEN_WIDTH == 1024)
            strip->addItem(ExpandingSpacer());
        // Adding a widget to the layout also makes the strip its parent, so the legends now move
        // and hide with the strip.
        strip->addWidget(m_SmallRateLegend);
        strip->addWidget(m_GPSLegend);
        strip->addWidget(m_SmallNRateLegend);
        if (SCREEN_WIDTH == 800)
            strip->addItem(ExpandingSpacer());
        if (SCREEN_WIDTH != 480)
            m_PanelButtonPosition = strip->count();
        // From here on the select-mode button has a parent, which is what the destructor tests.
        strip->addWidget(m_SelectModeButton);
        strip->addWidget(m_RecentreButton);
    }
    for (TPushButton *button : {m_LayersButton, m_ViewModeButton, m_ZoomOutButton, m_ZoomInButton})
        strip->addWidget(button);
}

// Connects the hold timer first, as it needs no controller, then the implement list and the job
// events where their sources exist.
void TMapWidget::ConnectSystem()
{
    connect(&m_HoldTimer, &QTimer::timeout, this, &TMapWidget::OnTouchHoldTimeout);
    if (TISO_Manager *iso = ConsoleIsoManager())
        WatchImplements(iso->GetMainThreadAPI());
    if (!VerdaControllerPtr)
        return;
    // Loading or unloading a job, or mapping channels to other booms, can change which layers and
    // legends apply, so all three take the same path.
    connect(VerdaControllerPtr, &TVerdaController::JobLoadIsComplete, this, &TMapWidget::OnViewEventSlot);
    if (TFeatureManager *features = VerdaControllerPtr->GetFeatureManager()) {
        connect(features, &TFeatureManager::JobUnloaded, this, &TMapWidget::OnViewEventSlot);
        connect(features, &TFeatureManager::ChannelBoomMappingChanged, this, &TMapWidget::OnViewEventSlot);
    }
}

// The signal reports changes, so the present list is also fetched once, or implements already out
// of reach would go unshown. The unique connection lets this be called again without the slot
// running twice per signal. A mini window has no marker and stops at the first test.
void TMapWidget::WatchImplements(TISO_Manager_MainThreadAPI *implements)
{
    if (!implements || !m_UncontrolledMarker)
        return;
    connect(implements, &TISO_Manager_MainThreadAPI::UnreachedImplementsChanged, this, &TMapWidget::ShowUncontrolled,
            Qt::UniqueConnection);
    ShowUncontrolled(implements->GetUnreachedImplements());
}

// An empty list clears and hides the marker. Otherwise the names are joined into one text: A and B
// give "Not controlled: A, B".
void TMapWidget::ShowUncontrolled(const QStringList &implements)
{
    if (!m_UncontrolledMarker)
        return;
    if (implements.isEmpty()) {
        m_UncontrolledMarker->hide();
        m_UncontrolledMarker->clear();
        return;
    }
    m_UncontrolledMarker->setText(tr("Not controlled: %1").arg(implements.join(tr(", "))));
    // The label is in no layout, so it has to be fitted to each new text by hand before it is
    // shown.
    m_UncontrolledMarker->adjustSize();
    m_UncontrolledMarker->show();
    m_UncontrolledMarker->raise();
}

// Asks for a repaint in any case, but updates the controls only while the widget is visible.
void TMapWidget::Refresh()
{
    update();
    if (!isVisible())
        return;
    // While the pivot distance is on show, the main map leaves its icon, buttons and legends as
    // they are.
    if (!m_Mini && ShowPivotDistance())
        return;
    // ShowPivotDistance shows the bar but does not hide it, so that is done here once its
    // conditions no longer hold.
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

// Lets a signal with two numbers trigger a refresh; both values are ignored.
void TMapWidget::Refresh(int, int)
{
    Refresh();
}

// Returns true when the distance bar was shown and filled. That takes pivot guidance mode, a
// steering object, no pivot path yet and an active pivot distance; if one of these is missing,
// nothing is changed.
bool TMapWidget::ShowPivotDistance()
{
    const TSteeringAPI *steering = VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
    if (MapWidgetShared::Param(MapWidgetGuidanceModeParam).toInt() != PivotGuidanceMode || !steering || steering->HasPivotPath()
        || !steering->IsPivotDistanceActive())
        return false;
    m_AccuracyBar->show();
    m_AccuracyBar->raise();
    m_AccuracyBar->SetValue(float(TGuidanceInfoProxy().GetSteeringDistanceValue()));
    return true;
}

// The button is visible whenever panning is allowed, but can be pressed only if the current view
// mode has been panned and GPS reference data has arrived.
void TMapWidget::UpdateRecentreButton()
{
    if (!MapWidgetShared::Param(MapPanningParam).toBool()) {
        m_RecentreButton->hide();
        return;
    }
    const int mode = m_ViewSettings.GetViewMode();
    // Mode 2, for example, reads parameter 12843. The range test keeps an unexpected mode from
    // reading a parameter that is not a panned flag.
    const bool panned = mode >= 0 && mode <= 2 && MapWidgetShared::Param(EParamID(PannedParam + mode)).toBool();
    m_RecentreButton->setEnabled(panned && TGPSInfoProxy().IsReferenceDataReceived());
    m_RecentreButton->show();
}

// ChooseLegends runs first and shows the legends that the layers call for, so one hidden earlier
// under a window comes back once that window is gone.
void TMapWidget::UpdateLegends()
{
    ChooseLegends();
    // A legend that a window of the mini-view strip covers can be neither read nor
    // touched: it waits hidden until the window closes.
    if (m_Mini || !MainScreen)
        return;
    for (QWidget *legend : {static_cast<QWidget *>(m_SmallRateLegend), static_cast<QWidget *>(m_GPSLegend),
                            static_cast<QWidget *>(m_SmallNRateLegend)}) {
        // isHidden tells whether the legend itself was hidden, so one whose parent is not yet on
        // screen is still checked.
        if (legend->isHidden())
            continue;
        // Legends and mini-view frames have different parents, so both are compared in global
        // coordinates.
        const QRect area(legend->mapToGlobal(QPoint(0, 0)), legend->size());
        for (const int view : MainScreen->GetMiniViewStrip()) {
            const QWidget *frame = MainScreen->GetMiniViewFrame(view);
            if (frame && frame->isVisible() && QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()).intersects(area))
                legend->hide();
        }
    }
}

// Picks legends from the layer flags. Without a job none is shown. The applied-rate layer, if
// there are rate channels, shows its legend and hides the other two.
void TMapWidget::ChooseLegends()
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
        // Keeps the overlay bits, replaces the base layer by coverage and stores the result, so
        // the settings agree with the legends from then on.
        flags = (flags & TMapViewSettings::OverlayMask) | TMapViewSettings::CoverageBit;
        m_ViewSettings.SetLayerFlags(flags);
    }
    m_SmallRateLegend->hide();
    m_GPSLegend->setVisible(flags & TMapViewSettings::GPSQualityBit);
    m_SmallNRateLegend->setVisible(flags & TMapViewSettings::CropSensorBit);
}

// Does nothing while the mode is unchanged, unless forced, as Refresh calls it often.
void TMapWidget::UpdateViewModeIcon(bool force)
{
    const int mode = m_ViewSettings.GetViewMode();
    if (mode == m_ShownViewMode && !force)
        return;
    m_ShownViewMode = mode;
    const QString icon = ViewModeIcon(mode);
    // For an unknown mode the old picture stays, though the mode is still remembered.
    if (!icon.isEmpty()) {
        m_ViewModeButton->SetIcon(icon, QSize(-1, -1), true);
        m_ViewModeButton->SetPictureStandIn(ViewModeCaption(mode), StandInFace, StandInText);
    }
}

// Draws just the area to be repainted. Source and target are the same rectangle, so the image is
// copied unscaled, and the shared pointer keeps the surface alive during the drawing.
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
        // The boom, its sections or the switch box may have changed while the map was hidden.
        UpdateSwitchBoxPanel();
        // With automatic shifting off, a shift of zero is asked for, so that no earlier offset
        // stays.
        if (!MapWidgetShared::Param(MapFocusAutoShiftParam).toBool() && VerdaControllerPtr)
            VerdaControllerPtr->RequestMapUpdateWithOptions(0, true);
    }
    // With no user levels given, the layers button is offered to everyone.
    m_LayersButton->setVisible(!m_UserLevels || m_UserLevels->IsControlAccessible(LayersControl));
    if (VerdaControllerPtr) {
        // Reverses what hideEvent did: both the scene and the view manager have to know that this
        // view is in use again.
        if (TSceneCoordinator *scene = VerdaControllerPtr->GetSceneCoordinator(m_ViewIndex))
            scene->SetVisible(true);
    }
    if (TViewManager *views = MapWidgetShared::ViewManager())
        views->SetViewVisible(m_ViewIndex, true);
    QWidget::showEvent(event);
}

// Marks the scene and the view as not visible; showEvent turns both on again.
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
    // The controller needs the new size for the image that paintEvent copies one to one.
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetMapViewSize(m_ViewIndex, width(), height());
    if (m_Mini) {
        m_AccuracyBar->hide();
    } else {
        m_AccuracyBar->setFixedSize(180, 77);
        PositionAccuracyBar();
    }
    // Takes off the left offset so that the bar ends at the widget's right edge: 800 wide with an
    // offset of 120 leaves 680.
    if (m_VirtualLightbar)
        m_VirtualLightbar->setFixedWidth(width() - m_LightbarLeft);
    m_ButtonBar->setFixedWidth(width());
    QWidget::resizeEvent(event);
}

// Makes room for windows over the map: first the light bar, then the distance bar, then the map's
// focus, and last the docked panels. A hidden map is skipped.
void TMapWidget::AdjustMapSize()
{
    if (!isVisible())
        return;
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    if (m_VirtualLightbar && IsFeatureEnabled(LightbarFeature) && MainScreen) {
        // Obstruction limits are in global coordinates, so the bar's bottom edge is converted for
        // the question and the answer is converted back to the widget.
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
    if (MapWidgetShared::Param(MapFocusAutoShiftParam).toBool() && windows && VerdaControllerPtr) {
        const int top = TObstructionManagerHelpers::MapYToGlobal(0, this);
        const int bottom = TObstructionManagerHelpers::MapYToGlobal(height(), this);
        const int limit = windows->GetObstructionLimitBetween(ObstructionLeft, top, bottom);
        const int left = TObstructionManagerHelpers::MapXFromGlobalAndConstrain(limit, this);
        // Half of the covered width beyond the navigation bar centres the focus in what remains.
        // If NAVBAR_WIDTH were 60, a left limit of 260 would shift it by 100; a limit below 60
        // gives zero, not a negative shift.
        VerdaControllerPtr->RequestMapUpdateWithOptions(std::max(0, (left - NAVBAR_WIDTH) / 2), true);
    }
    UpdateVerticalPanels(true);
    UpdatePanels();
}

// With a limit of 100, a bar 180 wide, a screen of 800 and a toolbar width of 60, inBand is 100 -
// 90 + 290 = 300, which puts the bar's middle at 390, halfway between 100 and 680. An 800 wide map
// at x 0 gives 310, so 310 is used.
void TMapWidget::PositionAccuracyBar()
{
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    const int barWidth = m_AccuracyBar->width();
    const int barBottom = m_AccuracyBar->mapToGlobal(QPoint(0, m_AccuracyBar->height())).y();
    const int limit = (windows ? windows->GetObstructionLimit(ObstructionLeft, barBottom) : 0) + MINI_WINDOW_SHADOW;
    // Centred in the band between the left obstruction and the task toolbar, or on the
    // map, whichever lies further right.
    const int inBand = limit - barWidth / 2 + (SCREEN_WIDTH - 2 * TASK_TOOLBAR_BUTTON_WIDTH - limit) / 2;
    // The bar lives in the parent, so the widget's own x is added.
    const int onMap = x() + (width() - barWidth) / 2;
    m_AccuracyBar->move(std::max(inBand, onMap), PIVOT_PROGRESS_BAR_VERTICAL_POS);
}

// Places the legends of a mini window, which are in no layout, centred across its content and 10
// pixels above its bottom edge. The main map returns at once because the strip's layout places its
// small legends.
void TMapWidget::MoveRateLegend()
{
    if (!m_Mini)
        return;
    const QPoint corner((MINI_WINDOW_CONTENT_WIDTH - m_SmallRateLegend->width()) / 2 + MINI_WINDOW_CONTENT_X_OFFSET,
                        MINI_WINDOW_SIZE - m_SmallRateLegend->height() - 10);
    // At most positions are shared here, not shown together by this code: the corner is worked out
    // from the small rate legend's size and used for all four.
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

// The job flag is set first because ChooseLegends, reached through Refresh, depends on it. The
// layer selection is checked before the channels are read, since the rate legend takes its channel
// from the settings.
void TMapWidget::OnViewEventSlot()
{
    m_JobActive = VerdaControllerPtr && VerdaControllerPtr->IsJobActive();
    if (m_JobActive)
        ValidateLayerSelection();
    UpdateLegendChannels();
    Refresh();
}

// Raises the alarm made in the constructor; without an alarm manager the event is dropped.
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
    // More than one section is required: for boom 1, parameter 6440 has to be at least 2.
    if (MapWidgetShared::Param(SwitchBoxInUseParam).toBool() && MapWidgetShared::Param(EParamID(MapSectionCountParam + boom)).toInt() > 1) {
        SetSwitchBoxBoom(boom);
        SetPanelWindowButtonVisible(m_SwitchBoxPanelID, true);
        SetPanelWindowVisible(m_SwitchBoxPanelID, m_SwitchBoxPanelShown);
    } else {
        // m_SwitchBoxPanelShown is left alone here, so the operator's choice comes back when the
        // panel is offered again.
        SetPanelWindowButtonVisible(m_SwitchBoxPanelID, false);
        SetPanelWindowVisible(m_SwitchBoxPanelID, false);
    }
}

// Touch, zoom and knob.

bool TMapWidget::HasOffscreenButtons() const
{
    // Unknown console characteristics count as having no such buttons, which keeps the dashboard
    // band reserved.
    const TConsoleCharacteristics *console = ConsoleCharacteristics();
    return console && console->HasOffscreenButtons();
}

bool TMapWidget::IsInDashboardBand(const QPoint &point) const
{
    // If SCREEN_HEIGHT were 600 and the dashboard 100 high, y 501 would be in the band and y 500
    // would not.
    return !HasOffscreenButtons() && point.y() > SCREEN_HEIGHT - TYPICAL_DASHBOARD_HEIGHT;
}

// A negative point means that no pan can start; mouseMoveEvent tests for it.
void TMapWidget::ClearPan()
{
    m_PanPressPoint = QPoint(-1, -1);
    m_PanLastPoint = QPoint(-1, -1);
}

void TMapWidget::mousePressEvent(QMouseEvent *event)
{
    // Ignoring the event lets Qt pass the press on to the parent widget.
    if (m_Mini || IsInDashboardBand(event->pos())) {
        ClearPan();
        m_PanActive = false;
        event->ignore();
        return;
    }
    // With panning off the points stay negative, so later moves cannot become a pan.
    if (MapWidgetShared::Param(MapPanningParam).toBool())
        m_PanPressPoint = m_PanLastPoint = event->pos();
    m_SelectionMode = false;
    // Each press begins a new hold; the timer ends it in OnTouchHoldTimeout unless a move or
    // release stops it first.
    m_HoldTimer.start(HoldMilliseconds);
    m_LastPressPoint = event->pos();
    event->accept();
}

// The hold has lasted long enough, so selection begins at the point last pressed. Stopping the
// timer keeps it from firing again during the same touch.
void TMapWidget::OnTouchHoldTimeout()
{
    emit TouchModePressed(m_LastPressPoint);
    m_HoldTimer.stop();
    m_SelectionMode = true;
}

// In selection mode each move goes to the selection and never pans. Otherwise a move may first
// cancel the hold and then start or continue a pan.
void TMapWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_Mini) {
        event->ignore();
        return;
    }
    const QPoint point = event->pos();
    if (m_SelectionMode) {
        emit TouchModeMoved(point);
        // The release reports this point, so it has to follow the finger.
        m_LastPressPoint = point;
        event->accept();
        return;
    }
    // A move of 6 across and 4 down makes 10 and keeps the hold; 7 and 4 make 11 and end it.
    if ((point - m_LastPressPoint).manhattanLength() > HoldTolerance)
        m_HoldTimer.stop();
    if (MapWidgetShared::Param(MapPanningParam).toBool() && m_PanPressPoint.x() >= 0 && m_PanPressPoint.y() >= 0) {
        // Where the dashboard is on the screen, a pan goes no further once its last point lies in
        // that band.
        bool allowed = HasOffscreenButtons() || m_PanLastPoint.y() <= SCREEN_HEIGHT - TYPICAL_DASHBOARD_HEIGHT;
        // Until the pan starts, the last point is still the press point, so small moves add up:
        // from (100, 100), (130, 120) is 50 away and not enough, while (131, 120) starts it.
        allowed = allowed && (m_PanActive || (point - m_PanLastPoint).manhattanLength() > PanThreshold);
        if (allowed) {
            emit PanModeMoved(m_PanPressPoint, m_PanLastPoint, point);
            m_PanActive = true;
            // The next signal then carries the step since this one, along with the point where the
            // pan began.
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
    // Sent before the mode is cleared, with the last point the selection was moved to.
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
    // Changes the settings alone; the button's picture follows when Refresh next calls
    // UpdateViewModeIcon.
    m_ViewSettings.CycleViewMode();
}

void TMapWidget::OnRecenter()
{
    // The widget does not move the map itself but leaves that to whoever receives the signal.
    emit MapRecentre();
}

int TMapWidget::GetMMIBehaviour() const
{
    return 1;
}

void TMapWidget::OnMMIWheelLeft()
{
    // Goes through the button, so a knob step gives visible feedback and takes the same path as a
    // touch.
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
    m_SwitchBoxButton->SetPictureStandIn(tr("Switch Box"), StandInFace, StandInText);
    connect(m_SwitchBoxButton, &QPushButton::clicked, this, &TMapWidget::SwitchBoxButtonClickedSlot);
    // Registered on the left side, so layouts that ask for the left limit take the button into
    // account.
    if (obstructions)
        obstructions->RegisterObstruction(m_SwitchBoxButton, ObstructionLeft);

    auto *panel = new TBoomDiagramSwitchBoxPanel(this, VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager()
                                                                          : nullptr);
    // The title bar adds to the panel's height: without it the panel is 81 high, with it 81 plus
    // the title.
    const int title = USE_MAP_SWITCHBOX_TITLEBAR ? PANEL_TITLEBAR_BUTTON_HEIGHT_SHORT : 0;
    panel->SetTitleHeight(title);
    panel->setFixedSize(100, title + 81);
    panel->SetBackground(102);
    panel->SetExpandToFitSwitchBox(false);
    // The id has to be stored before UpdateSwitchBoxPanel, which uses it to find the panel and its
    // button.
    m_SwitchBoxPanelID = AddPanelWindow(MapPanelDockRight, panel, m_SwitchBoxButton);
    m_SwitchBoxPanelShown = false;
    UpdateSwitchBoxPanel();
}

// A mini window takes no panels and answers -1. Otherwise the dock registers the panel and the
// button goes into the strip at the noted index; a later button goes in at that same index and
// pushes earlier ones to the right.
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
    // The choice is remembered here so that UpdateSwitchBoxPanel can restore it.
    m_SwitchBoxPanelShown = !m_SwitchBoxPanelShown;
    SetPanelWindowVisible(m_SwitchBoxPanelID, m_SwitchBoxPanelShown);
}

void TMapWidget::SetSwitchBoxBoom(int boom)
{
    // The cast gives null when the id has no panel or one of another type, and the boom is then
    // ignored.
    if (auto *panel = qobject_cast<TBoomDiagramSwitchBoxPanel *>(GetPanelWindowByID(m_SwitchBoxPanelID)))
        panel->SetBoomNumber(boom);
}

// Takes widget rows and returns a global x. Without a window manager the widget's own edge is the
// limit: the right edge for the right side, the left edge for any other.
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
    // Converted back from global, as panel limits are in the widget's coordinates.
    return TObstructionManagerHelpers::MapYFromGlobalAndConstrain(limit, this);
}

int TMapWidget::GetPanelBottomLimit()
{
    // Without a main screen nothing is reserved and panels may reach the bottom of the screen.
    return SCREEN_HEIGHT - (MainScreen ? MainScreen->GetReservedBottomHeight(true) : 0);
}

int TMapWidget::GetPanelLeftLimit(int y)
{
    // A negative y asks about the whole height of the map; any other value asks about that single
    // row.
    return y < 0 ? GetPanelLeftLimitBetween(0, height()) : GetPanelLeftLimitBetween(y, y);
}

int TMapWidget::GetPanelRightLimit(int y)
{
    return y < 0 ? GetPanelRightLimitBetween(0, height()) : GetPanelRightLimitBetween(y, y);
}

int TMapWidget::GetPanelLeftLimitBetween(int y1, int y2)
{
    // ObstructionLimitBetween answers in global coordinates, while the dock places panels within
    // this widget.
    return TObstructionManagerHelpers::MapXFromGlobalAndConstrain(ObstructionLimitBetween(ObstructionLeft, y1, y2), this);
}

int TMapWidget::GetPanelRightLimitBetween(int y1, int y2)
{
    return TObstructionManagerHelpers::MapXFromGlobalAndConstrain(ObstructionLimitBetween(ObstructionRight, y1, y2),
                                                                  this);
}

void TMapWidget::PanelWindowMoveYSlot(int panelId, int yPos)
{
    // False means that the panel is still being dragged; the matching done slot passes true for
    // the final position.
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
