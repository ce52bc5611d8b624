/*
 * Swaps one of four member views into a single scroll area and sizes the pop-up to suit it.
 * ShowDiagnostics first drops the old view and its timer connection, then picks the new view by
 * kind and, for the views that poll, ties their Refresh to the shared timer. The OmniSTAR view
 * gets no timer connection because posted events feed it. The arrows step the link index kept in
 * the RTK view, and the tick tells the polled L-band and RTK views they are done before it hides
 * the window.
 */
#include "TRTKDiagnostics.h"

#include "GPSSetupRows.h"
#include "ScreenGlobals.h"
#include "TGPSAPI.h"
#include "TScreen.h"
#include "TScrollArea.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int RefreshMilliseconds = 1100;
const SharedPixmapId ArrowBackground = SharedPixmapId(181);

} // namespace

TRTKDiagnostics::TRTKDiagnostics(QWidget *parent)
    : TPopupWindow(parent)
    , m_Layout(new QVBoxLayout())
    , m_ScrollArea(new TScrollArea(nullptr, true, false))
    , m_RTKView(nullptr)
    , m_LBandView(nullptr)
    , m_OmniStarView(nullptr)
    , m_CellularView(nullptr)
{
    m_ScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ScrollArea->setWidgetResizable(true);
    m_Layout->addWidget(m_ScrollArea, 0);
    // The tick, the down and the up arrow.
    for (int button = TickButton; button <= UpButton; ++button)
        AddButton(QString());
}

TRTKDiagnostics::~TRTKDiagnostics()
{
    // The views are members: the scroll area must not delete the one it shows.
    m_ScrollArea->takeWidget();
    // Never set up, the layout and the scroll area belong to no widget yet.
    if (!m_Layout->parent()) {
        // An unparented layout does not take ownership of the widgets added to it, so deleting the
        // layout alone would leak the scroll area.
        delete m_ScrollArea;
        delete m_Layout;
    }
}

void TRTKDiagnostics::Setup()
{
    TPopupWindow::Setup();
    SetIcon(UpButton, QStringLiteral("UpArrow"), ArrowBackground, ArrowBackground);
    SetIcon(DownButton, QStringLiteral("DownArrow"), ArrowBackground, ArrowBackground);
    SetIcon(TickButton, QStringLiteral("icon-tick-larger"), SharedPixmapId(5), SharedPixmapId(6));
    m_TitleWord = tr("Diagnostics");
    SetTitle(m_TitleWord);
    connect(GetButton(UpButton), &QPushButton::clicked, this, &TRTKDiagnostics::ScrollUp);
    connect(GetButton(DownButton), &QPushButton::clicked, this, &TRTKDiagnostics::ScrollDown);
    // Slots run in the order they were connected, so Done must be connected before HideWindow. The
    // RTK view's Done does nothing once the view is invisible, and hiding first would lose its
    // notification to the receiver.
    connect(GetButton(TickButton), &QPushButton::clicked, &m_RTKView, &TRTKDiagnosticsWidget::Done);
    connect(GetButton(TickButton), &QPushButton::clicked, &m_LBandView, &TSBASDiagnosticsWidget::Done);
    connect(GetButton(TickButton), &QPushButton::clicked, this, &TRTKDiagnostics::HideWindow);
    GetContentLayout()->addLayout(m_Layout);

    // A scroll area turns on background filling for the widget it is given, so the Window brush is
    // made transparent to let the pop-up show through. The palette is copied from the RTK view, so
    // the other three views also take over its text colour.
    QPalette clear = m_RTKView.palette();
    clear.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::transparent, Qt::SolidPattern));
    for (QWidget *view : {static_cast<QWidget *>(&m_RTKView), static_cast<QWidget *>(&m_LBandView),
                          static_cast<QWidget *>(&m_OmniStarView), static_cast<QWidget *>(&m_CellularView)})
        view->setPalette(clear);
    UseTimer(RefreshMilliseconds);
}

void TRTKDiagnostics::DisconnectViews()
{
    // Run before each new choice of view. Without it a view no longer shown would go on polling,
    // and preparing the same kind twice would connect Refresh twice and run it twice per timeout.
    disconnect(GetTimer(), &QTimer::timeout, &m_RTKView, &TRTKDiagnosticsWidget::Refresh);
    disconnect(GetTimer(), &QTimer::timeout, &m_LBandView, &TSBASDiagnosticsWidget::Refresh);
    disconnect(GetTimer(), &QTimer::timeout, &m_CellularView, &TCellularDiagnosticsWidget::Refresh);
}

void TRTKDiagnostics::ShowDiagnostics(const QString &kind)
{
    SetupIfRequired();
    QPushButton *up = GetButton(UpButton);
    QPushButton *down = GetButton(DownButton);
    DisconnectViews();
    m_SourceName = kind;
    // The kind appears as the caller spelled it, for example "RTK" gives "RTK Diagnostics" in
    // English.
    SetTitle(kind + QLatin1Char(' ') + m_TitleWord);
    // setWidget deletes the widget it replaces, and the views are members, so the old one must be
    // taken out first. A kind that matches no branch below leaves the scroll area empty.
    m_ScrollArea->takeWidget();

    const auto is = [&kind](const char *name) { return kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const auto withoutArrows = [this, up, down] {
        RemoveIcon(UpButton);
        RemoveIcon(DownButton);
        up->setEnabled(false);
        down->setEnabled(false);
    };
    QSize wanted;
    // Can be null. An OmniSTAR or TerraSTAR kind then fails the first of its two branches and
    // falls through to the polled L-band view, as it does for a receiver without OmniSTAR
    // diagnostics.
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    if (is("RTK")) {
        m_RTKView.Refresh();
        m_ScrollArea->setWidget(&m_RTKView);
        SetIcon(UpButton, QStringLiteral("UpArrow"), ArrowBackground, ArrowBackground);
        SetIcon(DownButton, QStringLiteral("DownArrow"), ArrowBackground, ArrowBackground);
        // The link index lives in the view and survives closing the pop-up, so the arrows are set
        // from it here instead of assuming the first link.
        up->setEnabled(m_RTKView.GetLinkIndex() != 0);
        down->setEnabled(m_RTKView.GetLinkIndex() != SRTKLinkStatus::LinkCount - 1);
        connect(GetTimer(), &QTimer::timeout, &m_RTKView, &TRTKDiagnosticsWidget::Refresh);
        wanted = QSize(320, 320);
    } else if ((is("OmniSTAR") || is("TerraSTAR")) && receiver && receiver->HasOmniSTARDiagnostics()) {
        m_OmniStarView.SetSubscriptionIdLabel(is("OmniSTAR") ? tr("Subscription ID:") : tr("TerraSTAR PAC:"));
        m_ScrollArea->setWidget(&m_OmniStarView);
        withoutArrows();
        Update();
        wanted = QSize(500, 700);
    } else if (is("OmniSTAR") || is("TerraSTAR")) {
        m_LBandView.Refresh();
        m_ScrollArea->setWidget(&m_LBandView);
        withoutArrows();
        connect(GetTimer(), &QTimer::timeout, &m_LBandView, &TSBASDiagnosticsWidget::Refresh);
        Update();
        wanted = QSize(370, 500);
    } else if (is("Cellular")) {
        m_CellularView.Refresh();
        m_ScrollArea->setWidget(&m_CellularView);
        withoutArrows();
        connect(GetTimer(), &QTimer::timeout, &m_CellularView, &TCellularDiagnosticsWidget::Refresh);
        Update();
        wanted = QSize(400, 330);
    } else {
        // No view of that kind: the pop-up keeps the size it has.
        wanted = size();
    }

    // The wanted size is only an upper limit. If 600 pixels of height were available, the 500 by
    // 700 view would become 500 by 600 and the scroll area would reach the rest.
    int width = WINDOW_MAX_WIDTH - NAVBAR_WIDTH - SYSTEM_TOOLBAR_BUTTON_WIDTH;
    int height = WINDOW_MAX_HEIGHT;
    if (USE_MINI_VIEWS) {
        width -= MINI_WINDOW_BORDER + MINI_WINDOW_SIZE;
        height -= VIEW_ICON_SIZE + TYPICAL_DASHBOARD_HEIGHT;
    }
    setFixedSize(qMin(wanted.width(), width), qMin(wanted.height(), height));
    ReCentre(MainScreen);
}

void TRTKDiagnostics::ScrollUp()
{
    // Stops at the first link: index 2 becomes 1, shown as link 2, while index 0 stays and nothing
    // is redrawn.
    if (m_RTKView.GetLinkIndex() > 0) {
        m_RTKView.SetLinkIndex(m_RTKView.GetLinkIndex() - 1);
        Update();
    }
}

void TRTKDiagnostics::ScrollDown()
{
    if (m_RTKView.GetLinkIndex() <= 3) {
        m_RTKView.SetLinkIndex(m_RTKView.GetLinkIndex() + 1);
        Update();
    }
}

void TRTKDiagnostics::Update()
{
    GetButton(UpButton)->setEnabled(m_RTKView.GetLinkIndex() != 0);
    GetButton(DownButton)->setEnabled(m_RTKView.GetLinkIndex() != SRTKLinkStatus::LinkCount - 1);
    // Redraws from the status that the last Refresh stored, so a newly chosen link appears at once
    // instead of at the next timeout.
    m_RTKView.ShowLink();
    update();
}
