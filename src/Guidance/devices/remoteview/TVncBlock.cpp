#include "TVncBlock.h"

#include "DevicesNumbers.h"
#include "TVncViewCore.h"

#include "TRemoteViewManager.h"
#include "TRemoteViewScheme.h"
#include "TVncClientThread.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int InitialRedrawMs = 3000;
const QPoint PictureOrigin(1, 7);

} // namespace

TVncBlock::TVncBlock()
    : m_Picture(RemoteViewScheme::SizeOfCode(RemoteViewScheme::DashboardSize), QImage::Format_RGB32)
    , m_RedrawTimer(new QTimer(this))
{
    m_Picture.fill(0);
    m_RedrawTimer->setSingleShot(true);
    connect(m_RedrawTimer, &QTimer::timeout, this, &TVncBlock::OnRedrawTimeout);
    QTimer::singleShot(InitialRedrawMs, this, &TVncBlock::OnInitialRedrawTimeout);
}

TVncBlock::~TVncBlock()
{
    m_PictureState = TVncViewCore::Detached;
    m_Client = nullptr;
}

QRect TVncBlock::Strip() const
{
    TRemoteViewManager *manager = Manager();
    return RemoteViewScheme::AreaOf(RemoteViewScheme::BlockStripArea,
                                    manager ? manager->GetViewPosition(GetNumber()) : 0);
}

void TVncBlock::CopyStrip()
{
    if (!m_Client)
        return;
    const QRect strip = Strip();
    const QImage copy = m_Client->GetImage(strip.x(), strip.y(), strip.width(), strip.height());
    // Before the first frame there is nothing to copy; the picture keeps its size.
    if (copy.size() == m_Picture.size())
        m_Picture = copy.convertToFormat(QImage::Format_RGB32);
}

void TVncBlock::ConnectClient()
{
    if (m_Client)
        return;
    TVncClientThread *client = RemoteViewScheme::AttachableClient();
    if (!client)
        return;
    m_Client = client;
    // The thread ends in its own thread; the block hears it in the GUI thread.
    connect(client, &QThread::finished, this, &TVncBlock::OnTVncClientThreadFinishing, Qt::QueuedConnection);
    // The client waits until the block has copied what changed.
    connect(client, &TVncClientThread::ScreenUpdated, this, &TVncBlock::UpdateScreen, Qt::BlockingQueuedConnection);
    if (TRemoteViewManager *manager = Manager()) {
        connect(manager, &TRemoteViewManager::RemoteViewValidationWarning, this, &TVncBlock::OnValidationWarning);
        connect(manager, &TRemoteViewManager::RemoteViewValidationCaution, this, &TVncBlock::OnValidationCaution);
    }
    TVncViewCore::FollowConnection(client, this, &m_PictureState);
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_PictureState == TVncViewCore::Detached)
        m_PictureState = TVncViewCore::Attached;
}

void TVncBlock::UpdateScreen(int x, int y, int w, int h)
{
    if (!isVisible() || m_PictureState == TVncViewCore::WaitingForRedraw || !m_Valid)
        return;
    const QRect strip = Strip();
    m_LastUpdate = RemoteViewScheme::RelativeUpdate(strip, x, y, w, h);
    if (m_PictureState == TVncViewCore::Showing) {
        const int rx = m_LastUpdate.x();
        if (rx < 0 || rx > strip.width() || m_LastUpdate.y() > strip.height())
            return;
        CopyStrip();
        update(m_LastUpdate.translated(PictureOrigin));
        return;
    }
    CopyStrip();
    m_PictureState = TVncViewCore::Showing;
    update();
}

void TVncBlock::OnTVncClientThreadFinishing()
{
    m_PictureState = TVncViewCore::Detached;
    m_Client = nullptr;
    // What the block showed of the application is no longer current.
    update();
}

void TVncBlock::OnRedrawTimeout()
{
    m_PictureState = TVncViewCore::Showing;
    if (!m_Valid) {
        update();
        return;
    }
    if (isVisible() && m_Client) {
        CopyStrip();
        update();
    }
}

void TVncBlock::OnInitialRedrawTimeout()
{
    m_InitialRedraw = false;
}

void TVncBlock::OnValidationWarning(int number, bool valid)
{
    if (number == GetNumber())
        OnValidationCaution(valid);
}

void TVncBlock::OnValidationCaution(bool)
{
    TRemoteViewManager *manager = Manager();
    const bool valid = manager && manager->IsRemoteViewValid(GetNumber());
    if (valid) {
        if (m_Valid)
            return;
        m_Valid = true;
        m_PictureState = TVncViewCore::WaitingForRedraw;
        m_RedrawTimer->start(RedrawAfterValidMs);
        return;
    }
    if (m_Valid) {
        m_Picture.fill(0);
        update();
        m_Valid = false;
    }
}

void TVncBlock::paintEvent(QPaintEvent *event)
{
    TRemoteViewBlock::paintEvent(event);
    event->accept();
    // Without a picture the words take the whole block inside its frame: the strip's
    // picture area is taller than the block and narrower than the dashboard may make it.
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    RemoteViewScheme::TellFace(this, inside, m_Client);
    if (RemoteViewScheme::IsConnecting(m_Client)) {
        QPainter painter(this);
        RemoteViewScheme::PaintConnecting(painter, inside, this, m_Client);
        return;
    }
    if (m_PictureState != TVncViewCore::Showing && !m_InitialRedraw)
        return;
    QPainter painter(this);
    RemoteViewScheme::PaintPicture(painter, m_Picture, PictureOrigin, event->rect());
}

void TVncBlock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void TVncBlock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Updates that came while the block was hidden were not taken: the block shows the
    // whole strip as it stands, not only what changes after.
    if (m_Client && m_Valid && m_PictureState == TVncViewCore::Showing) {
        CopyStrip();
        update();
    }
}
