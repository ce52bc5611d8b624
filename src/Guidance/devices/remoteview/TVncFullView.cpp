/*
 * Shows one application's picture at full size and turns the console's hard keys into key presses
 * for it. The picture and its state are left to a TVncViewCore: slots hand it the view's number,
 * and where it answers, the answer decides whether the tool tips are switched. Setup attaches the
 * view, ShowWindow prepares the core before the window appears, and paintEvent lets it draw over
 * the plain window.
 */
#include "TVncFullView.h"

#include "ScreenGlobals.h"

#include <QPaintEvent>
#include <QTimer>

namespace {

TVncViewCore::SFigures FullViewFigures()
{
    // The values fill SFigures by position, so their order has to follow its declaration.
    return {RemoteViewScheme::FullViewArea, QPoint(0, 0), RemoteViewScheme::FullViewSize, 1000, 500, 1000};
}

// The behaviour of a widget that takes the hard keys for itself.
constexpr int OwnHardKeys = 1;

} // namespace

// Members are initialised in the order the class declares them: m_RedrawTimer has to stay declared
// before m_Core, or the core would be handed a pointer not yet set.
TVncFullView::TVncFullView(QWidget *parent)
    : TRemoteViewFullView(parent)
    , m_RedrawTimer(new QTimer)
    , m_Core(this, FullViewFigures(), m_RedrawTimer)
{
    // A child announces itself to the view's event handler, which needs the core.
    m_RedrawTimer->setParent(this);
    connect(m_RedrawTimer, &QTimer::timeout, this, &TVncFullView::OnRedrawTimeout);
    QTimer::singleShot(m_Core.Figures().initialRedrawMs, this, &TVncFullView::OnInitialRedrawTimeout);
}

TVncFullView::~TVncFullView()
{
    m_Core.Detach();
}

void TVncFullView::Setup()
{
    AttachVncView(this, m_Core);
    TRemoteViewFullView::Setup();
}

void TVncFullView::ShowWindow(bool modal)
{
    const TVncViewCore::EShow show = m_Core.PrepareShow(GetNumber());
    if (show == TVncViewCore::ShowAndWait)
        SetToolTipsVisible(false);
    TRemoteViewFullView::ShowWindow(modal);
    if (show == TVncViewCore::ShowAndFetch) {
        TRemoteViewManager *manager = TVncViewCore::Manager();
        // Fetches the view's own area as if the server had just reported it changed. The x is the
        // view's position in the frame buffer, not in the window; without a manager it falls back
        // to 0.
        UpdateScreen(manager ? manager->GetViewPosition(GetNumber()) : 0, 0, FULL_WINDOW_WIDTH, FULL_WINDOW_HEIGHT);
    }
    if (m_Core.IsInitialRedraw() || show == TVncViewCore::ShowAndFetch)
        update();
}

void TVncFullView::HideWindow()
{
    TRemoteViewFullView::HideWindow();
}

void TVncFullView::OnRemoteViewResizeReady(int number, int size)
{
    if (m_Core.OnResizeReady(number, GetNumber(), size))
        SetToolTipsVisible(false);
}

void TVncFullView::OnInitialRedrawTimeout()
{
    m_Core.OnInitialRedrawTimeout();
}

void TVncFullView::OnValidationWarning(int number, bool valid)
{
    if (number == GetNumber())
        OnValidationCaution(valid);
}

void TVncFullView::OnValidationCaution(bool)
{
    // The flag is ignored: the core decides from the view's number, so a caution that names no
    // view can be passed to it as well.
    if (m_Core.OnValidity(GetNumber()))
        SetToolTipsVisible(false);
}

void TVncFullView::UpdateScreen(int x, int y, int w, int h)
{
    m_Core.UpdateScreen(GetNumber(), x, y, w, h);
}

void TVncFullView::OnTVncClientThreadFinishing()
{
    m_Core.Detach();
    update();
}

void TVncFullView::OnRedrawTimeout()
{
    // The only place that shows the tool tips again after a show, a resize or a change of validity
    // has hidden them.
    if (m_Core.OnRedrawTimeout(GetNumber()))
        SetToolTipsVisible(true);
}

int TVncFullView::GetMMIBehaviour() const
{
    return OwnHardKeys;
}

void TVncFullView::OnMMIEnter()
{
    if (TRemoteViewManager *manager = TVncViewCore::Manager())
        manager->SendKeyPress(GetNumber(), Qt::Key_Enter);
    // Enter also keeps the base class's handling, which back and the wheel leave out.
    TMMICapableWidget::OnMMIEnter();
}

// The application's own back: the key is not taken from the console.
void TVncFullView::OnMMIBack()
{
    if (TRemoteViewManager *manager = TVncViewCore::Manager())
        manager->SendKeyPress(GetNumber(), Qt::Key_Escape);
}

void TVncFullView::OnMMIWheelLeft()
{
    if (TRemoteViewManager *manager = TVncViewCore::Manager())
        manager->SendKeyPress(GetNumber(), Qt::Key_Up);
}

void TVncFullView::OnMMIWheelRight()
{
    if (TRemoteViewManager *manager = TVncViewCore::Manager())
        manager->SendKeyPress(GetNumber(), Qt::Key_Down);
}

// Qt delivers events here before handlers such as paintEvent, so what the core takes reaches
// neither those nor the base classes.
bool TVncFullView::event(QEvent *event)
{
    // Touches belong to the application.
    if (m_Core.ForwardPointer(event, GetNumber()))
        return true;
    return TRemoteViewFullView::event(event);
}

bool TVncFullView::eventFilter(QObject *watched, QEvent *event)
{
    return TWindow::eventFilter(watched, event);
}

void TVncFullView::paintEvent(QPaintEvent *event)
{
    // Calls TWindow directly, so any painting of the classes between is left out.
    TWindow::paintEvent(event);
    m_Core.Paint(event);
}

void TVncFullView::resizeEvent(QResizeEvent *event)
{
    TFullWindow::resizeEvent(event);
}
