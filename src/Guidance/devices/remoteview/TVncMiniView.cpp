/*
 * Shows one application's picture in the content area of a mini window. As in the full view, a
 * TVncViewCore keeps the picture and decides, while this class supplies the view's number, the
 * window calls and the tool tips. It differs in two ways: the picture starts at a content origin
 * that can move, which the core has to be told, and a touch goes both to the application and to
 * the window itself.
 */
#include "TVncMiniView.h"

#include "ScreenGlobals.h"

#include <QPaintEvent>
#include <QTimer>

namespace {

TVncViewCore::SFigures MiniViewFigures()
{
    // The offset is only the core's starting value; the constructor passes the window's actual
    // content origin right afterwards.
    return {RemoteViewScheme::MiniViewArea, QPoint(MINI_WINDOW_CONTENT_X_OFFSET, MINI_WINDOW_CONTENT_Y_OFFSET),
            RemoteViewScheme::MiniViewSize, 500, 300, 500};
}

} // namespace

TVncMiniView::TVncMiniView(QWidget *parent)
    : TRemoteViewMiniView(parent)
    , m_RedrawTimer(new QTimer)
    , m_Core(this, MiniViewFigures(), m_RedrawTimer)
{
    // A child announces itself to the view's event handler, which needs the core.
    m_RedrawTimer->setParent(this);
    // While the base class is constructed, a virtual call cannot reach this class's
    // OnContentOriginChanged, so the origin is fetched once here.
    m_Core.SetOrigin(ContentOrigin());
    connect(m_RedrawTimer, &QTimer::timeout, this, &TVncMiniView::OnRedrawTimeout);
    QTimer::singleShot(m_Core.Figures().initialRedrawMs, this, &TVncMiniView::OnInitialRedrawTimeout);
}

TVncMiniView::~TVncMiniView()
{
    // The core is destroyed before the timer, which as a child lives until the base destructor
    // deletes it.
    m_Core.Detach();
}

void TVncMiniView::Setup()
{
    AttachVncView(this, m_Core);
    TRemoteViewMiniView::Setup();
}

void TVncMiniView::ShowWindow(bool modal)
{
    const TVncViewCore::EShow show = m_Core.PrepareShow(GetNumber());
    if (show == TVncViewCore::ShowAndWait)
        SetToolTipsVisible(false);
    TRemoteViewMiniView::ShowWindow(modal);
    if (show == TVncViewCore::ShowAndFetch) {
        TRemoteViewManager *manager = TVncViewCore::Manager();
        // Only the content's width and height are fetched, not the whole window's, starting at the
        // view's position in the frame buffer.
        UpdateScreen(manager ? manager->GetViewPosition(GetNumber()) : 0, 0, MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT);
    }
    if (m_Core.IsInitialRedraw() || show == TVncViewCore::ShowAndFetch)
        update();
}

void TVncMiniView::HideWindow()
{
    TRemoteViewMiniView::HideWindow();
}

void TVncMiniView::OnRemoteViewResizeReady(int number, int size)
{
    if (m_Core.OnResizeReady(number, GetNumber(), size))
        SetToolTipsVisible(false);
}

void TVncMiniView::OnInitialRedrawTimeout()
{
    m_Core.OnInitialRedrawTimeout();
}

void TVncMiniView::OnValidationWarning(int number, bool valid)
{
    // The warning is sent for a numbered view, so those for other views are dropped here.
    if (number == GetNumber())
        OnValidationCaution(valid);
}

void TVncMiniView::OnValidationCaution(bool)
{
    if (m_Core.OnValidity(GetNumber()))
        SetToolTipsVisible(false);
}

void TVncMiniView::UpdateScreen(int x, int y, int w, int h)
{
    m_Core.UpdateScreen(GetNumber(), x, y, w, h);
}

void TVncMiniView::OnTVncClientThreadFinishing()
{
    m_Core.Detach();
    // Without this repaint the last picture would stay on the screen until something else caused
    // one.
    update();
}

void TVncMiniView::OnRedrawTimeout()
{
    if (m_Core.OnRedrawTimeout(GetNumber()))
        SetToolTipsVisible(true);
}

bool TVncMiniView::event(QEvent *event)
{
    // The mini window keeps its own reactions to a touch.
    m_Core.ForwardPointer(event, GetNumber());
    return TRemoteViewMiniView::event(event);
}

bool TVncMiniView::eventFilter(QObject *watched, QEvent *event)
{
    return TWindow::eventFilter(watched, event);
}

void TVncMiniView::paintEvent(QPaintEvent *event)
{
    TMiniWindow::paintEvent(event);
    m_Core.Paint(event);
}

void TVncMiniView::OnContentOriginChanged(QPoint origin)
{
    TRemoteViewMiniView::OnContentOriginChanged(origin);
    // Later paints and touches go by the core's origin, so it has to follow each move of the
    // content.
    m_Core.SetOrigin(origin);
}

void TVncMiniView::resizeEvent(QResizeEvent *event)
{
    TWindow::resizeEvent(event);
}
