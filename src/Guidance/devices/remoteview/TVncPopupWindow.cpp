/*
 * Keeps a private copy of one application's popup area and paints it inside the pop-up's content.
 * Setup subscribes once to the client thread, whose updates reach UpdateScreen; that copies the
 * area into m_Picture and asks for a repaint. m_PictureState links the steps: a show sets it to
 * waiting, the next update takes the whole area and sets it to showing, and paintEvent draws the
 * picture in that state alone. The window does not own the client and forgets it when the thread
 * finishes.
 */
#include "TVncPopupWindow.h"

#include "TVncViewCore.h"

#include "PopupWindowGlobals.h"
#include "ScreenGlobals.h"
#include "TDeviceControllerServices.h"
#include "TRemoteViewManager.h"
#include "TRemoteViewScheme.h"
#include "TVncClientThread.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Looked up at each use instead of being kept; callers have to allow for null.
TRemoteViewManager *Manager()
{
    return DeviceControllerServices ? DeviceControllerServices->GetRemoteViewManager() : nullptr;
}

} // namespace

TVncPopupWindow::TVncPopupWindow(QWidget *parent)
    : TRemoteViewPopupWindow(parent)
    , m_Picture(REMOTEVIEW_POPUP_WINDOW_WIDTH, REMOTEVIEW_POPUP_WINDOW_HEIGHT, QImage::Format_RGB32)
{
}

TVncPopupWindow::~TVncPopupWindow()
{
    m_PictureState = TVncViewCore::Detached;
    m_Client = nullptr;
}

// The popup area in frame-buffer pixels. It is worked out anew on each call, so a changed view
// position counts from the next update or touch.
QRect TVncPopupWindow::Area() const
{
    TRemoteViewManager *manager = Manager();
    return RemoteViewScheme::AreaOf(RemoteViewScheme::PopupArea, manager ? manager->GetViewPosition(GetNumber()) : 0);
}

QPoint TVncPopupWindow::Origin() const
{
    return ContentOrigin();
}

// Needs a client, which UpdateScreen checks first. The whole area is copied even for a small
// change.
void TVncPopupWindow::CopyArea()
{
    const QRect area = Area();
    const QImage copy = m_Client->GetImage(area.x(), area.y(), area.width(), area.height());
    // Before the first update the client returns a null image, whose size of 0 by 0 does not
    // match, so the picture stays as it was.
    if (copy.size() == m_Picture.size())
        m_Picture = copy.convertToFormat(QImage::Format_RGB32);
}

void TVncPopupWindow::Setup()
{
    TRemoteViewPopupWindow::Setup();
    if (m_SetUp)
        return;
    // Set before the client is looked up: a repeated Setup runs the base part again but makes no
    // second set of connections.
    m_SetUp = true;
    TVncClientThread *client = RemoteViewScheme::AttachableClient();
    if (!client)
        return;
    m_Client = client;
    connect(client, &QThread::finished, this, &TVncPopupWindow::OnTVncClientThreadFinishing, Qt::QueuedConnection);
    // The client thread waits until UpdateScreen has returned, so the frame does not move on
    // during the copy. The window's thread must therefore not wait for the client thread while an
    // update is pending, or both would stand still.
    connect(client, &TVncClientThread::ScreenUpdated, this, &TVncPopupWindow::UpdateScreen,
            Qt::BlockingQueuedConnection);
    if (TRemoteViewManager *manager = Manager()) {
        connect(manager, &TRemoteViewManager::RemoteViewValidationWarning, this,
                &TVncPopupWindow::OnValidationWarning);
        connect(manager, &TRemoteViewManager::RemoteViewValidationCaution, this,
                &TVncPopupWindow::OnValidationCaution);
    }
    TVncViewCore::FollowConnection(client, this, &m_PictureState);
    setAttribute(Qt::WA_StaticContents);
    installEventFilter(this);
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::WheelFocus);
    // FollowConnection was given the state's address, so a state other than Detached is left
    // alone.
    if (m_PictureState == TVncViewCore::Detached)
        m_PictureState = TVncViewCore::Attached;
}

void TVncPopupWindow::ShowWindow(bool modal)
{
    // The window has to be visible first, since UpdateScreen ignores a hidden one.
    TRemoteViewPopupWindow::ShowWindow(modal);
    m_PictureState = TVncViewCore::WaitingForRedraw;
    const QRect area = Area();
    UpdateScreen(area.x(), area.y(), area.width(), area.height());
}

void TVncPopupWindow::HideWindow()
{
    TPopupWindow::HideWindow();
}

void TVncPopupWindow::UpdateScreen(int x, int y, int w, int h)
{
    if (!isVisible())
        return;
    const QRect area = Area();
    m_LastUpdate = RemoteViewScheme::RelativeUpdate(area, x, y, w, h);
    if (!m_Client)
        return;
    // The first update after a show takes and repaints everything, whichever rectangle it names,
    // because the old copy may be out of date.
    if (m_PictureState != TVncViewCore::Showing) {
        CopyArea();
        m_PictureState = TVncViewCore::Showing;
        update();
        return;
    }
    if (!RemoteViewScheme::IsUpdateTaken(m_LastUpdate, area.size()))
        return;
    CopyArea();
    // The update is relative to the popup area; adding the content origin turns it into window
    // coordinates for the repaint.
    update(m_LastUpdate.translated(Origin()));
}

void TVncPopupWindow::OnTVncClientThreadFinishing()
{
    m_PictureState = TVncViewCore::Detached;
    m_Client = nullptr;
    update();
}

void TVncPopupWindow::OnValidationWarning(int number, bool valid)
{
    if (number == GetNumber())
        OnValidationCaution(valid);
}

// The flag is ignored and the manager asked instead; having no manager counts as not valid.
void TVncPopupWindow::OnValidationCaution(bool)
{
    TRemoteViewManager *manager = Manager();
    // The picture stays as it was; the application asks anew for its pop-up.
    if (!(manager && manager->IsRemoteViewValid(GetNumber())) && isVisible())
        HideWindow();
}

bool TVncPopupWindow::event(QEvent *event)
{
    // The pop-up keeps its own reactions to a touch.
    RemoteViewScheme::ForwardPointer(event, m_ButtonMask, m_Client, Area().topLeft(), Origin());
    return TRemoteViewPopupWindow::event(event);
}

void TVncPopupWindow::paintEvent(QPaintEvent *event)
{
    TPopupWindow::paintEvent(event);
    event->accept();
    const QRect content(Origin(), QSize(GetContentWidth(), GetContentHeight()));
    RemoteViewScheme::TellFace(this, content, m_Client);
    // Checked before the picture state, so the connecting text replaces even a picture already
    // copied. The return ends this painter before another is opened on the window.
    if (RemoteViewScheme::IsConnecting(m_Client)) {
        QPainter painter(this);
        RemoteViewScheme::PaintConnecting(painter, content, this, m_Client);
        return;
    }
    if (m_PictureState != TVncViewCore::Showing)
        return;
    QPainter painter(this);
    // Keeps the picture off the window's frame around the content.
    painter.setClipRect(content);
    RemoteViewScheme::PaintPicture(painter, m_Picture, Origin(), event->rect());
}
