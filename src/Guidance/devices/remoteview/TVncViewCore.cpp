#include "TVncViewCore.h"

#include "DevicesNumbers.h"

#include "ScreenGlobals.h"
#include "TDeviceControllerServices.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>


TVncViewCore::TVncViewCore(QWidget *window, const SFigures &figures, QTimer *redrawTimer)
    : m_Window(window)
    , m_Figures(figures)
    , m_RedrawTimer(redrawTimer)
    , m_Picture(RemoteViewScheme::AreaOf(figures.area, 0).size(), QImage::Format_RGB32)
{
    m_Picture.fill(0);
    m_RedrawTimer->setSingleShot(true);
}

void TVncViewCore::FollowConnection(TVncClientThread *client, QWidget *window, int *pictureState)
{
    QObject::connect(
        client, &TVncClientThread::ConnectionChanged, window,
        [window, pictureState] {
            if (*pictureState == Showing)
                *pictureState = Attached;
            window->update();
        },
        Qt::QueuedConnection);
    QObject::connect(client, &TVncClientThread::ServerStalled, window, [window] { window->update(); },
                     Qt::QueuedConnection);
}

TRemoteViewManager *TVncViewCore::Manager()
{
    return DeviceControllerServices ? DeviceControllerServices->GetRemoteViewManager() : nullptr;
}

TVncClientThread *TVncViewCore::ClientToAttach() const
{
    return m_Client ? nullptr : RemoteViewScheme::AttachableClient();
}

void TVncViewCore::AttachTo(TVncClientThread *client)
{
    m_Client = client;
    if (m_PictureState == Detached)
        m_PictureState = Attached;
}

void TVncViewCore::Detach()
{
    m_PictureState = Detached;
    m_Client = nullptr;
}

QRect TVncViewCore::Area(int number) const
{
    TRemoteViewManager *manager = Manager();
    return RemoteViewScheme::AreaOf(m_Figures.area, manager ? manager->GetViewPosition(number) : 0);
}

void TVncViewCore::CopyArea(int number)
{
    const QRect area = Area(number);
    const QImage copy = m_Client->GetImage(area.x(), area.y(), area.width(), area.height());
    // Before the first frame there is nothing to copy; the picture keeps its size.
    if (copy.size() == m_Picture.size())
        m_Picture = copy.convertToFormat(QImage::Format_RGB32);
}

TVncViewCore::EShow TVncViewCore::PrepareShow(int number)
{
    if (m_PictureState == WaitingForRedraw)
        return ShowOnly;
    TRemoteViewManager *manager = Manager();
    if (manager && manager->GetViewSize(number) == m_Figures.sizeCode)
        return ShowAndFetch;
    // The application draws at the other size: nothing of it shows until it has redrawn
    // at this view's size, or the wait is over.
    m_PictureState = WaitingForRedraw;
    m_RedrawTimer->start(m_Figures.showWaitMs);
    m_Picture.fill(0);
    if (manager)
        manager->SetViewSize(number, m_Figures.sizeCode);
    return ShowAndWait;
}

void TVncViewCore::UpdateScreen(int number, int x, int y, int w, int h)
{
    if (!m_Window->isVisible() || m_PictureState == WaitingForRedraw || !m_Valid)
        return;
    const QRect area = Area(number);
    m_LastUpdate = RemoteViewScheme::RelativeUpdate(area, x, y, w, h);
    if (!m_Client)
        return;
    if (m_PictureState != Showing) {
        CopyArea(number);
        m_PictureState = Showing;
        m_Window->update();
        return;
    }
    if (!RemoteViewScheme::IsUpdateTaken(m_LastUpdate, area.size()))
        return;
    CopyArea(number);
    m_Window->update(m_LastUpdate.translated(m_Figures.origin));
}

bool TVncViewCore::OnResizeReady(int number, int viewNumber, int size)
{
    if (number != viewNumber || size != m_Figures.sizeCode)
        return false;
    m_RedrawTimer->start(m_Figures.resizeReadyWaitMs);
    return true;
}

bool TVncViewCore::OnRedrawTimeout(int number)
{
    m_PictureState = Showing;
    if (!m_Valid) {
        m_Window->update();
        return false;
    }
    if (!m_Window->isVisible() || !m_Client)
        return false;
    CopyArea(number);
    m_Window->update();
    return true;
}

bool TVncViewCore::OnValidity(int number)
{
    TRemoteViewManager *manager = Manager();
    const bool valid = manager && manager->IsRemoteViewValid(number);
    if (valid) {
        if (m_Valid)
            return false;
        m_Valid = true;
        m_PictureState = WaitingForRedraw;
        m_RedrawTimer->start(RedrawAfterValidMs);
        return true;
    }
    if (m_Valid) {
        m_Picture.fill(0);
        m_Window->update();
        m_Valid = false;
    }
    return false;
}

void TVncViewCore::Paint(QPaintEvent *event)
{
    event->accept();
    QPainter painter(m_Window);
    RemoteViewScheme::TellFace(m_Window, QRect(m_Figures.origin, m_Picture.size()), m_Client);
    if (RemoteViewScheme::IsConnecting(m_Client)) {
        RemoteViewScheme::PaintConnecting(painter, QRect(m_Figures.origin, m_Picture.size()), m_Window, m_Client);
        return;
    }
    if (m_PictureState != Showing && !m_InitialRedraw) {
        // The view paints opaquely: without a picture, the picture's place shows the
        // view's own face, never what lay beneath it.
        painter.fillRect(event->rect() & QRect(m_Figures.origin, m_Picture.size()), m_Window->palette().window());
        return;
    }
    RemoteViewScheme::PaintPicture(painter, m_Picture, m_Figures.origin, event->rect());
}

bool TVncViewCore::ForwardPointer(QEvent *event, int number)
{
    return RemoteViewScheme::ForwardPointer(event, m_ButtonMask, m_Client, Area(number).topLeft(), m_Figures.origin);
}
