/*
 * Builds a window with a column of tab buttons beside a stack of pages, where one id serves as
 * index into the Tabs table, the button vector and the stack. Setup creates the buttons, then the
 * pages, then selects the console tab; button clicks and a restored snapshot both go through
 * OnTabClicked, which keeps title, highlight and page in step. One timer refreshes the shown page
 * and another asks the receiver for satellite data. ShowWindow connects both timers to their slots
 * and StopTimers disconnects them, so the window does no polling once it is put away.
 */
#include "TDiagnosticsFullView.h"

#include "ScreenGlobals.h"
#include "SharedPixmapId.h"
#include "TConfigManager.h"
#include "TDiagnosticsLayoutWidget.h"
#include "TFullViewSideToolBar.h"
#include "TGPSAPI.h"
#include "TISO_Manager.h"
#include "TIsoDiagWidget.h"
#include "TLoggingWidget.h"
#include "TPushButton.h"
#include "TSerializer.h"
#include "TVerdaController.h"

#include <QColor>
#include <QStackedWidget>

namespace {

constexpr EParamID ImplementControlModeParam = EParamID(6565);
// The only implement control mode with its own communication links to show.
constexpr int CommsControlMode = 3;
constexpr int SideToolBarSetting = 19;

struct STab
{
    const char *icon;
    const char *toolTip;
    const char *title;
};

// The position in this table is the tab id, so its order has to match ETab and the order in which
// Setup adds the pages to the stack. The texts are only marked for translation here; tr() looks
// them up when they are used.
const STab Tabs[TDiagnosticsFullView::TabCount] = {
    {"ConsoleDiagnostics", QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Console Diagnostics"),
     QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Console Diagnostics")},
    {"GPSDiagnostics", QT_TRANSLATE_NOOP("TDiagnosticsFullView", "GPS Diagnostics"),
     QT_TRANSLATE_NOOP("TDiagnosticsFullView", "GPS Diagnostics")},
    {"SteeringDiagnostics", QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Steering Diagnostics"),
     QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Steering Diagnostics")},
    {"ImplementDiagnostics", QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Implement Diagnostics"),
     QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Implement Diagnostics")},
    {"CommsDiagnostics", QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Communication Diagnostics"),
     QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Comms Diagnostics")},
    {"LoggingDiagnostics", QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Event and Error Logging"),
     QT_TRANSLATE_NOOP("TDiagnosticsFullView", "Event and Error Logging")},
    {"REQ_ICON", QT_TRANSLATE_NOOP("TDiagnosticsFullView", "ISOBUS Diagnostics"),
     QT_TRANSLATE_NOOP("TDiagnosticsFullView", "ISOBUS ECU Diagnostics 1")},
    {"REQ_ICON", QT_TRANSLATE_NOOP("TDiagnosticsFullView", "ISOBUS Diagnostics"),
     QT_TRANSLATE_NOOP("TDiagnosticsFullView", "ISOBUS ECU Diagnostics 2")},
};

// A tab whose picture the console lacks shows its name on a plain face instead, lighter
// while it is the shown tab, so that the operator still finds and tells the tabs apart.
// The two identity tabs share their tool tip, so their faces name their windows.
void ShowPictureStandIn(TPushButton *button, int id, bool shown)
{
    // The test reads the button's pixmap, so SetIcon has to run before this function. A button
    // with a real picture is left alone.
    if (!button || !button->GetIconPixmap().isNull())
        return;
    // The count includes the tab itself, so 1 means a unique tool tip. For id 6 the tool tip
    // "ISOBUS Diagnostics" is found twice, and the face shows "ISOBUS ECU Diagnostics 1" instead.
    int sharing = 0;
    for (const STab &tab : Tabs)
        sharing += qstrcmp(tab.toolTip, Tabs[id].toolTip) == 0 ? 1 : 0;
    const QString name = sharing > 1 ? TDiagnosticsFullView::tr(Tabs[id].title) : button->toolTip();
    button->SetPictureStandIn(name, shown ? QColor(255, 214, 120) : QColor(225, 228, 232), QColor(40, 40, 40));
}

} // namespace

// The button vector gets its full size with null entries at once, so a snapshot restored before
// Setup finds no button and is refused instead of reading past the end.
TDiagnosticsFullView::TDiagnosticsFullView(QWidget *parent, TAppUserLevels *userLevels)
    : TFullWindow(parent), m_tabButtons(TabCount, nullptr), m_userLevels(userLevels)
{
    m_refreshTimer.setInterval(RefreshInterval);
    m_gpsQueryTimer.setInterval(GpsQueryInterval);
}

TDiagnosticsFullView::~TDiagnosticsFullView() = default;

void TDiagnosticsFullView::Setup()
{
    TFullWindow::Setup();
    if (SCREEN_HEIGHT == 600) {
        // Its size until the screen gives it its place, clear of the dashboard: not a
        // fixed one, which would keep it reaching under the dashboard.
        resize(SCREEN_WIDTH - NAVBAR_WIDTH, FULL_WINDOW_HEIGHT);
        move(NAVBAR_WIDTH, FULL_WINDOW_Y_POS);
        SetFollowsPanelLayout(true);
        SetClearOfDashboard(true);
    } else if (SCREEN_HEIGHT == 768) {
        SetFollowsPanelLayout(false);
    }

    m_sideToolBar = new TFullViewSideToolBar(this, false, true);
    m_sideToolBar->SetSetting(SideToolBarSetting);
    // Without a configuration manager the mode counts as different, and the Comms tab gets no
    // button.
    const bool comms = ConfigManager && ConfigManager->GetParam(ImplementControlModeParam).toInt() == CommsControlMode;
    for (int id = 0; id < TabCount; ++id) {
        m_tabButtons[id] = nullptr;
        // Only the button is left out. The page is still created and added to the stack, so the
        // ids behind it keep matching their pages.
        if (id == CommsTab && !comms)
            continue;
        auto *button = new TPushButton(m_sideToolBar, QString(), SharedPixmapId(50), SharedPixmapId(51), id, QString());
        button->setObjectName(QLatin1String(Tabs[id].icon) + QString::number(id));
        m_tabButtons[id] = button;
        m_sideToolBar->AssignButton(id, button);
        button->SetIconPosition(QPoint(0, 0));
        connect(button, &TPushButton::Clicked, this, &TDiagnosticsFullView::OnTabClicked);
    }
    if (QWidget *titleBar = GetTitleBarWidget())
        titleBar->setFixedWidth(SCREEN_WIDTH - NAVBAR_WIDTH);
    for (int id = 0; id < TabCount; ++id) {
        TPushButton *button = m_tabButtons[id];
        if (!button)
            continue;
        button->SetIcon(QLatin1String(Tabs[id].icon), QSize(-1, -1), true);
        button->SetToolTip(tr(Tabs[id].toolTip, "ToolTip"));
        // The pictures of tabs 0 to 5 sit 6 pixels left of the centre, those of the two ISOBUS
        // tabs exactly on it.
        button->SetIconPositionFromCentre(id <= LoggingTab ? QPoint(-6, 0) : QPoint(0, 0));
        ShowPictureStandIn(button, id, false);
    }

    // The page number is cast straight to the component, so tab ids 0 to 4 must stay equal to the
    // EDiagnosticComponent values.
    for (int component = 0; component < ComponentPageCount; ++component)
        m_componentPages[std::size_t(component)] =
            new TDiagnosticsLayoutWidget(this, EDiagnosticComponent(component));
    m_loggingWidget = new TLoggingWidget(this, m_userLevels, false);
    m_isoGroupView = new TIsoDiagWidget(this, 1);
    m_isoPlainView = new TIsoDiagWidget(this, 0);

    // The manager emits in its own thread: the pages hear of it queued.
    if (TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr) {
        for (TIsoDiagWidget *view : {m_isoGroupView, m_isoPlainView}) {
            connect(iso, &TISO_Manager::IsoCtrlFuncInfoChanged, view, &TIsoDiagWidget::OnIsoCtrlFuncInfoChanged);
            connect(iso, &TISO_Manager::IsoCtrlFuncRemoved, view, &TIsoDiagWidget::OnIsoCtrlFuncRemoved);
        }
    }

    // The order of adding gives each page its index: 0 to 4 for the components, 5 for logging, 6
    // for the group view and 7 for the plain view. OnTabClicked passes the tab id as that index.
    m_pages = new QStackedWidget(this);
    for (TDiagnosticsLayoutWidget *page : m_componentPages)
        m_pages->addWidget(page);
    m_pages->addWidget(m_loggingWidget);
    m_pages->addWidget(m_isoGroupView);
    m_pages->addWidget(m_isoPlainView);
    m_pages->move(0, FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT - 5);
    // The resize above came before the stack existed and could not fit it, so it is done here.
    FitPages();

    // m_currentTab is still -1, so HighlightTab has no old button to reset and marks the first
    // one.
    OnTabClicked(ConsoleTab);
    m_loggingWidget->Setup();
    // ShowWindow connects the timeouts to their slots; until then the ticks reach none of them.
    m_refreshTimer.start(RefreshInterval);
    m_gpsQueryTimer.start(GpsQueryInterval);
}

void TDiagnosticsFullView::ShowWindow(bool restore)
{
    m_refreshTimer.start(RefreshInterval);
    m_gpsQueryTimer.start(GpsQueryInterval);
    TFullWindow::ShowWindow(restore);
    // One connection each, however often the window is shown.
    connect(&m_refreshTimer, &QTimer::timeout, this, &TDiagnosticsFullView::OnRefresh, Qt::UniqueConnection);
    connect(&m_gpsQueryTimer, &QTimer::timeout, this, &TDiagnosticsFullView::OnQueryGps, Qt::UniqueConnection);
}

void TDiagnosticsFullView::HideWindow()
{
    StopTimers();
    TFullWindow::HideWindow();
}

void TDiagnosticsFullView::hideEvent(QHideEvent *event)
{
    TFullWindow::hideEvent(event);
    // isHidden() is true only when this window itself was hidden. If just its parent goes away,
    // the connections have to stay, because only ShowWindow makes them again.
    if (isHidden())
        StopTimers();
}

void TDiagnosticsFullView::resizeEvent(QResizeEvent *event)
{
    TFullWindow::resizeEvent(event);
    FitPages();
}

void TDiagnosticsFullView::FitPages()
{
    // A resize can arrive before Setup has made the stack.
    if (!m_pages)
        return;
    // The first button's width stands for the whole column: a window 700 wide with buttons of 80
    // leaves 620 for the pages. The lower bound of 0 keeps a very small window from giving a
    // negative size.
    const int buttonWidth = m_tabButtons[0] ? m_tabButtons[0]->width() : 0;
    m_pages->setFixedSize(qMax(0, width() - buttonWidth), qMax(0, height() - FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT));
}

void TDiagnosticsFullView::StopTimers()
{
    // Runs twice when HideWindow also leads to a hide event; disconnecting a missing connection
    // and stopping a stopped timer do nothing.
    disconnect(&m_refreshTimer, &QTimer::timeout, this, &TDiagnosticsFullView::OnRefresh);
    disconnect(&m_gpsQueryTimer, &QTimer::timeout, this, &TDiagnosticsFullView::OnQueryGps);
    m_refreshTimer.stop();
    m_gpsQueryTimer.stop();
}

TPushButton *TDiagnosticsFullView::GetTabButton(int id) const
{
    return m_tabButtons.value(id);
}

TDiagnosticsLayoutWidget *TDiagnosticsFullView::GetComponentPage(int component) const
{
    return component >= 0 && component < ComponentPageCount ? m_componentPages[std::size_t(component)] : nullptr;
}

void TDiagnosticsFullView::OnTabClicked(int id)
{
    if (!m_pages)
        return;
    if (id >= 0 && id < TabCount)
        SetTitle(tr(Tabs[id].title), Qt::AlignLeft | Qt::AlignVCenter);
    HighlightTab(id);
    m_pages->setCurrentIndex(id);
}

void TDiagnosticsFullView::HighlightTab(int id)
{
    // A click on the shown tab changes no backgrounds.
    if (id == m_currentTab)
        return;
    if (m_currentTab >= 0) {
        if (TPushButton *old = m_sideToolBar->GetButton(m_currentTab)) {
            // Shared pixmaps 50 and 51 are the faces of a tab at rest, 52 and 53 those of the
            // shown tab.
            old->SetSharedBackgrounds(SharedPixmapId(50), SharedPixmapId(51));
            ShowPictureStandIn(old, m_currentTab, false);
        }
    }
    if (TPushButton *button = m_sideToolBar->GetButton(id)) {
        button->SetSharedBackgrounds(SharedPixmapId(52), SharedPixmapId(53));
        ShowPictureStandIn(button, id, true);
    }
    m_currentTab = id;
}

void TDiagnosticsFullView::OnRefresh()
{
    const int current = m_pages ? m_pages->currentIndex() : -1;
    if (current < 0)
        return;
    // The two ISOBUS pages have no branch here: they are updated by the manager's signals, not by
    // this timer.
    if (current < ComponentPageCount) {
        // Each page refreshes only its rows on screen: in effect the shown one.
        for (TDiagnosticsLayoutWidget *page : m_componentPages)
            page->OnRefresh();
    } else if (current == LoggingTab) {
        m_loggingWidget->OnRefresh();
    }
}

void TDiagnosticsFullView::OnQueryGps()
{
    // The request goes out on each tick whichever tab is shown, provided there is a controller
    // with a receiver that supports satellite data.
    TGPSAPI *receiver = VerdaControllerPtr ? VerdaControllerPtr->m_gpsAPI : nullptr;
    if (receiver && receiver->SupportsSatelliteData())
        receiver->ExSatelliteDataEnable();
}

bool TDiagnosticsFullView::SaveStateSnapshot(TSerializer &serializer)
{
    serializer.WriteVersion(SnapshotVersion);
    // The stack index equals the tab id, which is how RestoreStateSnapshot reads it back.
    serializer.Write(m_pages ? m_pages->currentIndex() : 0);
    return true;
}

bool TDiagnosticsFullView::RestoreStateSnapshot(TSerializer &serializer)
{
    int version = 0;
    if (!serializer.ReadVersion(version))
        return false;
    int tab = 0;
    serializer.Read(tab);
    // A stored tab without a button here (another console's Comms tab, a damaged
    // snapshot) would leave no button to highlight: the shown tab stays.
    if (tab < 0 || tab >= TabCount || !m_tabButtons[tab])
        return false;
    // Going through the click handler sets title, highlight and page together.
    OnTabClicked(tab);
    return true;
}
