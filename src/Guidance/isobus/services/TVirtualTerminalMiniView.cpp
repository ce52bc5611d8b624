/*
 * Shows a small live picture of one working set's mask. Once the stack's VT interface exists,
 * SetupCorlixVT connects to it; change notices for the shown set then lead to OnRefresh, which
 * fetches the picture, scales it to the view unless zoomed, and repaints. Remote updates are
 * requested while the view is visible and cancelled when it is hidden. Mouse handlers zoom and
 * pan, and two buttons warn when the working set does not support such updates. Maximising makes
 * the shown set the one the terminal selects.
 */
#include "TVirtualTerminalMiniView.h"

#include "ConsoleIsoManager.h"

#include "Iso_manager.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TBrandSpecifics.h"
#include "TISO_Manager.h"
#include "TIsobusControllerServices.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSoundPlayer.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int MiniViewControl = 160;
constexpr int SmallestScreenHeight = 272;
constexpr int VirtualTerminalScreen = 11;
// Two presses this close together zoom like a double click.
constexpr int ZoomPressMs = 299;
constexpr int ZoomSound = 2;
constexpr int ZoomVolume = 100;
const char DataIndicatorPixmap[] = "DiagnosticsTroubleCodes";

QRect ContentRect()
{
    return QRect(MINI_WINDOW_CONTENT_X_OFFSET, MINI_WINDOW_CONTENT_Y_OFFSET, MINI_WINDOW_CONTENT_WIDTH,
                 MINI_WINDOW_CONTENT_HEIGHT);
}

} // namespace

TVirtualTerminalMiniView::TVirtualTerminalMiniView(QWidget *parent, TAppUserLevels *userLevels)
    : TMiniWindow(parent)
    , m_userLevels(userLevels)
{
}

TVirtualTerminalMiniView::~TVirtualTerminalMiniView() = default;

// The lock affects only this test, so a locked view can still pass IsMaximiseAccessible. Without
// user levels both answer false.
bool TVirtualTerminalMiniView::IsAccessible()
{
    return IsMaximiseAccessible() && !m_locked;
}

bool TVirtualTerminalMiniView::IsMaximiseAccessible()
{
    return m_userLevels && m_userLevels->IsControlAccessible(EControl(MiniViewControl));
}

bool TVirtualTerminalMiniView::CanMaximise()
{
    return SCREEN_HEIGHT > SmallestScreenHeight;
}

// The name depends on the working set shown: the class name, then the NAME as 16 hexadecimal
// digits. NAME 255 gives "[00000000000000ff]" after the class name, and the identifier changes
// when another set is shown.
QString TVirtualTerminalMiniView::GetIdentifier() const
{
    const char *name = metaObject() ? metaObject()->className() : "TVirtualTerminalMiniView";
    return QString::fromLatin1(name)
           + QStringLiteral("[%1]").arg(quint64(m_shownWorkingSet), 16, 16, QLatin1Char('0'));
}

void TVirtualTerminalMiniView::Setup()
{
    TMiniWindow::Setup();
    const TAppFeatures *features = IsobusControllerServices ? IsobusControllerServices->GetFeatures() : nullptr;
    // A local fallback for a console without brand data; it is used only inside this method, so
    // the pointer to it does not outlive it.
    const TBrandSpecifics generic(0, TBrandSpecifics::BrandGeneric, 0);
    const TBrandSpecifics *brand = features && features->GetBrandSpecifics() ? features->GetBrandSpecifics() : &generic;
    SetTitle(brand->GetVTName());

    if (TISO_Manager *iso = ConsoleIsoManager()) {
        // A manager that is already running may have sent Initialized before this view existed, so
        // one call is queued for it. The connection below covers later initialisations.
        if (iso->isRunning())
            QMetaObject::invokeMethod(this, "SetupCorlixVT", Qt::QueuedConnection);
        connect(iso, &TThreadedObject::Initialized, this, &TVirtualTerminalMiniView::SetupCorlixVT,
                Qt::QueuedConnection);
    }
    if (TWindow *terminal = TScreenNavigator::GetScreen(VirtualTerminalScreen))
        terminal->SetupIfRequired();
    m_zoomed = false;

    const QRect content = ContentRect();
    m_zoomHint = new TPushButton(this, 0, QString());
    m_zoomHint->setGeometry(content);
    m_zoomHint->SetToolTip(tr("Double-click this window to zoom in/out.  Window can be dragged when zoomed in to "
                              "change the visible region.",
                              "ToolTip"));
    // The hint only explains; the view itself takes the presses.
    m_zoomHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_zoomHint->hide();

    m_dataIndicator = new TPushButton(this, 1, QString());
    m_dataIndicator->SetIcon(QString::fromLatin1(DataIndicatorPixmap), QSize(TASK_TOOLBAR_ICON_SIZE, TASK_TOOLBAR_ICON_SIZE),
                             true);
    m_dataIndicator->setGeometry(QRect(content.topLeft(), QSize(TASK_TOOLBAR_ICON_SIZE, TASK_TOOLBAR_ICON_SIZE)));
    m_dataIndicator->hide();
    connect(m_dataIndicator, &QPushButton::clicked, this, &TVirtualTerminalMiniView::OnDataIndicatorClicked);

    // Created after the indicator and covering the whole content area, so the message lies on top
    // of it when both are visible.
    m_dataMessage = new TPushButton(this, 2, QString());
    m_dataMessage->SetIcon(QString::fromLatin1(DataIndicatorPixmap), QSize(TASK_TOOLBAR_ICON_SIZE, TASK_TOOLBAR_ICON_SIZE),
                           true);
    m_dataMessage->setGeometry(content);
    m_dataMessage->setText(tr("Warning:\nSome information on this page may not be up to date.  Do not rely upon it's "
                              "accuracy.\nClick to continue.",
                              "ToolTip"));
    QPalette black = m_dataMessage->palette();
    black.setColor(QPalette::Button, Qt::black);
    m_dataMessage->setPalette(black);
    m_dataMessage->setProperty("floatStyle", 0.5);
    m_dataMessage->hide();
    connect(m_dataMessage, &QPushButton::clicked, this, &TVirtualTerminalMiniView::OnDataMsgClicked);
}

// Connects the view to the VT interface once and tells whether it is available. Callers use it as
// a guard before touching m_vtInterface, so a view that was set up before the stack came up
// connects on its next refresh, show, hide or maximise.
bool TVirtualTerminalMiniView::SetupCorlixVT()
{
    // Also prevents a second set of connections, which would make each notice arrive twice.
    if (m_vtInterface)
        return true;
    TISO_Manager *iso = ConsoleIsoManager();
    Iso_manager *stack = iso ? iso->GetIsoManager() : nullptr;
    Iso::VT_Interface *vt = stack ? stack->get_vt_interface() : nullptr;
    if (!vt)
        return false;
    // Has to be set before OnRefresh below, which calls this method again and relies on the early
    // return above.
    m_vtInterface = vt;
    connect(vt, &Iso::VT_Interface::notify_wset_primary, this, &TVirtualTerminalMiniView::OnNotifyWorkingSetPrimary,
            Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_wset_visual_delta, this,
            &TVirtualTerminalMiniView::OnNotifyWorkingSetVisualDelta, Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_wset_disconnected, this,
            &TVirtualTerminalMiniView::OnNotifyWorkingSetDisconnected, Qt::QueuedConnection);
    connect(vt, &Iso::VT_Interface::notify_wset_mask_view_remote_updates_supported, this,
            &TVirtualTerminalMiniView::OnNotifyWorkingSetMaskViewRemoteUpdatesSupported, Qt::QueuedConnection);
    // A view that was shown before the interface existed has not been able to ask for updates, so
    // it catches up here.
    if (m_visible) {
        SetRemoteUpdates(true);
        OnRefresh();
    }
    return true;
}

void TVirtualTerminalMiniView::SetRemoteUpdates(bool on)
{
    // Queued, so the call runs in the interface's own thread. The NAME is copied when the call is
    // posted, so a later change of the shown set does not alter a request already on its way.
    if (m_vtInterface)
        QMetaObject::invokeMethod(m_vtInterface, "SetMaskViewRemoteUpdates", Qt::QueuedConnection,
                                  Q_ARG(Iso::rawname, m_shownWorkingSet), Q_ARG(bool, on));
}

void TVirtualTerminalMiniView::OnRefresh()
{
    if (!SetupCorlixVT())
        return;
    m_picture = m_vtInterface->GetMaskPixmap(m_shownWorkingSet);
    // Zoomed, the picture keeps its full size and paintEvent cuts out a part. Otherwise it is
    // stretched to the content area without regard to its proportions. A null picture is kept as
    // it is and paintEvent then draws nothing over the window.
    if (!m_zoomed && !m_picture.isNull())
        m_picture = m_picture.scaled(MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    repaint();
}

void TVirtualTerminalMiniView::paintEvent(QPaintEvent *event)
{
    TMiniWindow::paintEvent(event);
    if (m_zoomHint)
        m_zoomHint->setVisible(MainScreen && MainScreen->AreToolTipsShown());
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect content = ContentRect();
    // Copies a piece the size of the content area, starting at the pan offset, without scaling.
    if (m_zoomed)
        painter.drawPixmap(content.topLeft(), m_picture, QRect(m_panOffset, content.size()));
    else
        painter.drawPixmap(content.topLeft(), m_picture);
}

void TVirtualTerminalMiniView::ToggleZoom()
{
    m_zoomed = !m_zoomed;
    // A new fetch is needed because the unzoomed picture was scaled down and cannot be enlarged
    // without loss. The pan offset is kept, so zooming in again returns to the same region.
    OnRefresh();
}

void TVirtualTerminalMiniView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (MainScreen && MainScreen->GetSoundPlayer())
        MainScreen->GetSoundPlayer()->Play(ZoomSound, ZoomVolume);
    ToggleZoom();
    event->accept();
}

// Qt delivers the second press of its own double click to mouseDoubleClickEvent. This handler
// covers pairs that arrive as separate presses: the first only starts the timer and stores -1, and
// a second 200 ms later toggles the zoom.
void TVirtualTerminalMiniView::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = event->pos();
    const bool timed = m_pressTimer.isValid();
    m_msSincePreviousPress = timed ? int(m_pressTimer.restart()) : -1;
    if (!timed)
        m_pressTimer.start();
    if (timed && m_msSincePreviousPress <= ZoomPressMs)
        ToggleZoom();
    TMiniWindow::mousePressEvent(event);
}

void TVirtualTerminalMiniView::mouseMoveEvent(QMouseEvent *event)
{
    // Only the full-scale picture is larger than the view and can be dragged.
    if (!m_zoomed) {
        TMiniWindow::mouseMoveEvent(event);
        return;
    }
    // Measured from the press and the offset at the last release, not from the previous move, so
    // steps do not add up. With an offset of 20, a press at 100 and the pointer now at 70, x
    // becomes 50: the picture follows the finger.
    const int x = m_pressPosition.x() + m_releasedPanOffset.x() - event->pos().x();
    const int y = m_pressPosition.y() + m_releasedPanOffset.y() - event->pos().y();
    // The inner qMax keeps the upper limit from going below 0 should the view be larger than the
    // mask, as qBound needs its limits in order.
    m_panOffset = QPoint(qBound(0, x, qMax(0, MaskSize - MINI_WINDOW_CONTENT_WIDTH)),
                         qBound(0, y, qMax(0, MaskSize - MINI_WINDOW_CONTENT_HEIGHT)));
    repaint();
    TMiniWindow::mouseMoveEvent(event);
}

void TVirtualTerminalMiniView::mouseReleaseEvent(QMouseEvent *event)
{
    // Becomes the starting point of the next drag; without it the picture would jump back when
    // dragged again.
    m_releasedPanOffset = m_panOffset;
    TMiniWindow::mouseReleaseEvent(event);
}

void TVirtualTerminalMiniView::OnSetWorkingSet(Iso::rawname ws)
{
    m_shownWorkingSet = ws;
    OnRefresh();
}

void TVirtualTerminalMiniView::OnNotifyWorkingSetPrimary(Iso::rawname ws)
{
    m_primaryWorkingSet = ws;
}

void TVirtualTerminalMiniView::OnNotifyWorkingSetDisconnected(Iso::rawname ws)
{
    // NAME 0 stands for the terminal itself, so a view whose set has gone falls back to that. Both
    // tests are separate because the shown set need not be the primary one.
    if (ws == m_primaryWorkingSet)
        m_primaryWorkingSet = 0;
    if (ws == m_shownWorkingSet)
        m_shownWorkingSet = 0;
}

void TVirtualTerminalMiniView::OnNotifyWorkingSetVisualDelta(Iso::rawname ws)
{
    if (ws == m_shownWorkingSet)
        OnRefresh();
}

void TVirtualTerminalMiniView::OnNotifyWorkingSetMaskViewRemoteUpdatesSupported(Iso::rawname ws, bool supported)
{
    // The notice can arrive before Setup has created the buttons, since any refresh may already
    // have connected the interface.
    if (ws != m_shownWorkingSet || !m_dataMessage)
        return;
    if (supported) {
        m_dataMessage->hide();
        m_dataIndicator->hide();
    } else if (m_messageAcknowledged) {
        m_dataIndicator->show();
    } else {
        m_dataMessage->show();
    }
}

void TVirtualTerminalMiniView::OnDataMsgClicked()
{
    m_dataMessage->hide();
    m_dataIndicator->show();
    m_messageAcknowledged = true;
}

// Brings the full warning back; clicking that swaps to the indicator again.
void TVirtualTerminalMiniView::OnDataIndicatorClicked()
{
    m_dataMessage->show();
    m_dataIndicator->hide();
}

void TVirtualTerminalMiniView::OnFlashOn(bool FlashOn)
{
    if (!m_dataIndicator)
        return;
    // Changes only the icon, so the button's visibility stays as the notice handler left it.
    m_dataIndicator->SetIcon(FlashOn ? QString::fromLatin1(DataIndicatorPixmap) : QString(),
                             QSize(TASK_TOOLBAR_ICON_SIZE, TASK_TOOLBAR_ICON_SIZE), true);
}

void TVirtualTerminalMiniView::ShowWindow(bool modal)
{
    TMiniWindow::ShowWindow(modal);
    OnRefresh();
}

void TVirtualTerminalMiniView::ShowWindow()
{
    ShowWindow(false);
}

void TVirtualTerminalMiniView::HideWindow()
{
    TMiniWindow::HideWindow();
}

void TVirtualTerminalMiniView::showEvent(QShowEvent *event)
{
    TMiniWindow::showEvent(event);
    m_visible = true;
    if (SetupCorlixVT())
        SetRemoteUpdates(true);
}

void TVirtualTerminalMiniView::hideEvent(QHideEvent *event)
{
    // Cleared before SetupCorlixVT, so that a first connection made here does not request updates
    // for a view that is being hidden.
    m_visible = false;
    if (SetupCorlixVT())
        SetRemoteUpdates(false);
    TMiniWindow::hideEvent(event);
}

void TVirtualTerminalMiniView::OnMaximize()
{
    // Selects the set in the terminal only if it is not already primary. The request is queued, so
    // the window may maximise before the terminal has switched. Without an interface the window
    // still maximises.
    if (m_shownWorkingSet != m_primaryWorkingSet && SetupCorlixVT())
        QMetaObject::invokeMethod(m_vtInterface, "SelectWorkingSet", Qt::QueuedConnection,
                                  Q_ARG(Iso::rawname, m_shownWorkingSet));
    TMiniWindow::OnMaximize();
}
