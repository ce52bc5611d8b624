#include "TVncClientThread.h"

#include "TRemoteViewScheme.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"
#include "ThreadNaming.h"

#include <QFile>
#include <QMutexLocker>

#include <rfb/rfbclient.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int FirstDisplayPort = 5900;
constexpr int HighestDisplayNumber = 99;
constexpr unsigned int MessageWaitMicroseconds = 500;
constexpr unsigned long StopWaitMs = 1000;
constexpr int BytesPerPixel = 4;

// The client data tag the thread is stored under.
void *const ThreadTag = nullptr;

// A server the client refuses ends the connection with a line in the user log, so that
// whoever set up the display finds why the remote views stay empty.
constexpr int RefusedServerLogCode = 20204;

void LogRefusal(const QString &message)
{
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, 2, RefusedServerLogCode, message, QStringLiteral("Remote view"));
}

void FreeFrameBuffer(void *buffer)
{
    delete[] static_cast<unsigned char *>(buffer);
}

} // namespace

TVncClientThread::TVncClientThread(QObject *parent, const QUrl &url)
    : TRemoteViewClientThread(parent, VncClientKind)
{
    QMutexLocker locker(&m_Mutex);
    m_Host = url.host();
    m_Port = url.port();
}

TVncClientThread::~TVncClientThread()
{
    if (isRunning()) {
        quit();
        Stop();
        // The loop notices the request within one wait; only a thread stuck inside the
        // library is ended by force.
        if (!wait(StopWaitMs)) {
            terminate();
            wait(StopWaitMs);
        }
    }
    if (m_Client) {
        // The pixels belong to the image, not to the client.
        m_Client->frameBuffer = nullptr;
        rfbClientCleanup(m_Client);
        m_Client = nullptr;
    }
}

int TVncClientThread::TcpPortOf(int urlPort)
{
    if (urlPort < 1)
        return FirstDisplayPort;
    if (urlPort <= HighestDisplayNumber)
        return FirstDisplayPort + urlPort;
    return urlPort;
}

QSize TVncClientThread::LargestDesktop()
{
    using namespace RemoteViewScheme;
    QRect region;
    for (EArea area : {FullViewArea, MiniViewArea, BlockStripArea, PopupArea})
        region |= AreaOf(area, 0);
    return QSize(MaxApplications * (region.right() + 1), region.bottom() + 1);
}

bool TVncClientThread::IsAcceptableDesktop(int width, int height)
{
    const QSize largest = LargestDesktop();
    return width > 0 && height > 0 && width <= largest.width() && height <= largest.height();
}

QString TVncClientThread::PasswordPath()
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    return drive.isEmpty() ? QString() : drive + QStringLiteral("RemoteViewPassword");
}

void TVncClientThread::Stop()
{
    QMutexLocker locker(&m_Mutex);
    m_Finishing = true;
}

bool TVncClientThread::IsFinishing() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Finishing;
}

QString TVncClientThread::GetHost() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Host;
}

int TVncClientThread::GetPort() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Port;
}

void TVncClientThread::MouseEvent(int x, int y, int buttonMask)
{
    QMutexLocker locker(&m_Mutex);
    if (!m_Finishing)
        m_PendingEvents.append(SPointerEvent {x, y, buttonMask});
}

QImage TVncClientThread::GetImage(int x, int y, int w, int h) const
{
    QMutexLocker locker(&m_Mutex);
    if (w == 0)
        return m_CurrentFrame;
    return m_CurrentFrame.copy(x, y, w, h);
}

void TVncClientThread::SetImage(const QImage &image)
{
    QMutexLocker locker(&m_Mutex);
    m_CurrentFrame = image;
}

TVncClientThread *TVncClientThread::ThreadOf(_rfbClient *client)
{
    return static_cast<TVncClientThread *>(rfbClientGetClientData(client, ThreadTag));
}

void TVncClientThread::run()
{
    m_Mutex.lock();
    NameCurrentThread(QStringLiteral("TVncClientThread"));
    if (!m_Finishing) {
        QFile passwordFile(PasswordPath());
        m_Password = passwordFile.open(QIODevice::ReadOnly) ? passwordFile.readLine().trimmed() : QByteArray();
        rfbClientLog = &TVncClientThread::OnClientLog;
        rfbClientErr = &TVncClientThread::OnClientLog;
        m_Client = rfbGetClient(8, 3, BytesPerPixel);
        m_Client->MallocFrameBuffer = &TVncClientThread::OnMallocFrameBuffer;
        m_Client->GotFrameBufferUpdate = &TVncClientThread::OnGotFrameBufferUpdate;
        // The library's own would read a password from the terminal and block the thread.
        m_Client->GetPassword = &TVncClientThread::OnGetPassword;
        m_Client->canHandleNewFBSize = TRUE;
        rfbClientSetClientData(m_Client, ThreadTag, this);
        std::free(m_Client->serverHost);
        m_Client->serverHost = strdup(m_Host.toUtf8().constData());
        m_Port = TcpPortOf(m_Port);
        m_Client->serverPort = m_Port;
        m_Mutex.unlock();
        if (!rfbInitClient(m_Client, nullptr, nullptr)) {
            // The library has released the client; nothing is retried.
            m_Client = nullptr;
            return;
        }
        m_Mutex.lock();
        while (!m_Finishing) {
            m_Mutex.unlock();
            // The library reads ahead: a message that came in with the tail of the last one
            // already sits in its buffer, where the socket wait cannot see it and the server,
            // waiting for our next request, will not send anything that would wake it.
            const int waited = m_Client->buffered > 0 ? 1 : WaitForMessage(m_Client, MessageWaitMicroseconds);
            if (waited < 0 || (waited > 0 && !HandleRFBServerMessage(m_Client))) {
                m_Mutex.lock();
                break;
            }
            m_Mutex.lock();
            while (!m_PendingEvents.isEmpty() && !m_Finishing) {
                const SPointerEvent event = m_PendingEvents.takeFirst();
                m_Mutex.unlock();
                SendPointerEvent(m_Client, event.x, event.y, event.buttonMask);
                m_Mutex.lock();
            }
        }
    }
    m_Finishing = true;
    m_Mutex.unlock();
    quit();
}

signed char TVncClientThread::OnMallocFrameBuffer(_rfbClient *client)
{
    TVncClientThread *const thread = ThreadOf(client);
    const int width = client->width;
    const int height = client->height;
    const int bytesPerPixel = client->format.bitsPerPixel / 8;
    // The desktop size comes from the server: one larger than the console shows ends the
    // connection instead of an allocation of up to gigabytes.
    if (!IsAcceptableDesktop(width, height)) {
        const QSize largest = LargestDesktop();
        LogRefusal(QStringLiteral("VNC server at %1:%2 refused: its desktop of %3 x %4 pixels is larger than the "
                                  "%5 x %6 the console shows")
                       .arg(thread->GetHost())
                       .arg(thread->GetPort())
                       .arg(width)
                       .arg(height)
                       .arg(largest.width())
                       .arg(largest.height()));
        return FALSE;
    }
    if (bytesPerPixel != BytesPerPixel)
        return FALSE;

    client->format.bitsPerPixel = 32;
    client->format.depth = 24;
    client->format.redMax = 255;
    client->format.greenMax = 255;
    client->format.blueMax = 255;
    client->format.redShift = 16;
    client->format.greenShift = 8;
    client->format.blueShift = 0;

    const qint64 bytes = qint64(width) * height * bytesPerPixel;
    auto *pixels = new unsigned char[size_t(bytes)];
    std::memset(pixels, 0, size_t(bytes));
    const QImage frameBuffer(pixels, width, height, width * BytesPerPixel, QImage::Format_RGB32, &FreeFrameBuffer,
                             pixels);
    {
        // The current frame still shares the old pixels, which therefore stay alive
        // until it is replaced by the next update.
        QMutexLocker locker(&thread->m_Mutex);
        thread->m_FrameBuffer = frameBuffer;
    }
    client->frameBuffer = pixels;

    client->appData.encodingsString = "copyrect hextile raw";
    client->appData.compressLevel = 0;
    client->appData.qualityLevel = 9;
    SetFormatAndEncodings(client);
    return TRUE;
}

char *TVncClientThread::OnGetPassword(_rfbClient *client)
{
    TVncClientThread *const thread = ThreadOf(client);
    QByteArray password;
    {
        QMutexLocker locker(&thread->m_Mutex);
        password = thread->m_Password;
    }
    if (password.isEmpty()) {
        LogRefusal(QStringLiteral("VNC server at %1:%2 refused: it asks for a password, and none is set")
                       .arg(thread->GetHost())
                       .arg(thread->GetPort()));
        return nullptr;
    }
    // The library frees it.
    return strdup(password.constData());
}

void TVncClientThread::OnGotFrameBufferUpdate(_rfbClient *client, int x, int y, int w, int h)
{
    TVncClientThread *const thread = ThreadOf(client);
    QImage frame;
    {
        QMutexLocker locker(&thread->m_Mutex);
        frame = thread->m_FrameBuffer;
    }
    thread->SetImage(frame);
    emit thread->ScreenUpdated(x, y, w, h);
}

void TVncClientThread::OnClientLog(const char *, ...)
{
    // What the library reports means nothing to the operator and would only fill the
    // console's output: it is dropped unread.
}
