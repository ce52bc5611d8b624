#include "TVncClientThread.h"

#include "TRemoteViewScheme.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"
#include "TVncServerStream.h"
#include "ThreadNaming.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>

#include <rfb/rfbclient.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr int FirstDisplayPort = 5900;
constexpr int HighestDisplayNumber = 99;
constexpr unsigned long StopWaitMs = 1000;
constexpr int BytesPerPixel = 4;
// The waits between two attempts to reach the display server: the first, doubled after
// each failed attempt up to the last.
constexpr int FirstRetryMs = 1000;
constexpr int LastRetryMs = 30000;
// How long the server may be silent before it is asked for a pixel, and how long it then
// has to answer before it counts as stalled.
constexpr int SilenceBeforeAskingMs = 2000;
constexpr int StallMs = 5000;
// A touch acts on the picture the operator saw: it goes to the server only while the
// server has answered since, this soon after the touch; later the picture may be gone.
constexpr qint64 TouchLifetimeMs = 500;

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

// seconds: how long the server has not answered, as the line tells it.
QString StallLine(const QString &host, int port, const QString &seconds)
{
    return QStringLiteral("VNC server at %1:%2 stalled: no answer for %3 s; touches are dropped until it answers")
        .arg(host)
        .arg(port)
        .arg(seconds);
}

// Ends the connection's wait on the server early.
void Nudge(int pipeInput)
{
    const char nudge = 0;
    (void)!::write(pipeInput, &nudge, 1);
}

// 1 once the server's end has something to read (or has gone), 0 when the time ran out or
// the wait was nudged, -1 when the wait failed. timeoutMs -1 waits without end.
int WaitForServer(int server, int nudges, int timeoutMs)
{
    pollfd waits[2] = {{server, POLLIN, 0}, {nudges, POLLIN, 0}};
    if (::poll(waits, 2, timeoutMs) < 0)
        return errno == EINTR ? 0 : -1;
    if (waits[1].revents & POLLIN) {
        char drained[64];
        while (::read(nudges, drained, sizeof drained) > 0) {
        }
    }
    return (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
}

// What is left of a span begun elapsedMs ago, as a wait's time-out.
int Remaining(qint64 spanMs, qint64 elapsedMs)
{
    return int(std::max<qint64>(0, spanMs - elapsedMs));
}

void FreeFrameBuffer(void *buffer)
{
    std::free(buffer);
}

// Stands between the server's connection and the library once the handshake is done: the
// library reads from one end of a socket pair, to which only the server's units that pass
// the stream check are written; what the library writes goes to the server as it is. A
// unit that fails the check ends both connections, so the library sees the server gone.
class TServerRelay
{
public:
    TServerRelay(int server, int library, const QByteArray &readAhead)
        : m_Server(server)
        , m_Library(library)
        , m_Stream(TVncClientThread::LargestDesktop())
        , m_Pending(readAhead)
    {
        m_Clock.start();
        for (int fd : {m_Server, m_Library})
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        if (::pipe2(m_Wake, O_CLOEXEC) == 0)
            m_Thread = std::thread([this] { Run(); });
    }
    ~TServerRelay()
    {
        if (m_Thread.joinable()) {
            const char stop = 0;
            (void)!::write(m_Wake[1], &stop, 1);
            m_Thread.join();
        }
        for (int fd : {m_Server, m_Library, m_Wake[0], m_Wake[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    TServerRelay(const TServerRelay &) = delete;
    TServerRelay &operator=(const TServerRelay &) = delete;

    bool IsRunning() const { return m_Thread.joinable(); }
    // Whether the server sent something the client does not take.
    bool Refused() const { return m_Refused; }

private:
    // Both sockets are non-blocking, so that a peer that reads nothing never keeps the
    // relay from its end.
    bool WriteAll(int fd, const char *data, long size)
    {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
            if (n > 0) {
                data += n;
                size -= n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || errno != EAGAIN)
                return false;
            // While the library's end is full, what the library writes is still taken to
            // the server: it may be waiting to write before it reads again.
            const bool toLibrary = fd == m_Library;
            pollfd waits[2] = {{fd, short(POLLOUT | (toLibrary ? POLLIN : 0)), 0}, {m_Wake[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN))
                return false;
            if (toLibrary && (waits[0].revents & POLLIN) && !ForwardFromLibrary())
                return false;
        }
        return true;
    }

    // One read of what the library wrote, sent on to the server.
    bool ForwardFromLibrary()
    {
        char buffer[4096];
        const ssize_t n = ::recv(m_Library, buffer, sizeof buffer, 0);
        return (n < 0 && errno == EAGAIN) || (n > 0 && WriteAll(m_Server, buffer, n));
    }

    // Passes on every whole unit that waits; false when the stream is broken or the
    // library is gone.
    bool PassUnits()
    {
        long at = 0;
        for (;;) {
            const long unit = m_Stream.NextUnit(reinterpret_cast<const unsigned char *>(m_Pending.constData()) + at,
                                                m_Pending.size() - at, m_Clock.elapsed());
            if (unit < 0) {
                m_Refused = true;
                return false;
            }
            if (unit == 0)
                break;
            const unsigned char *start = reinterpret_cast<const unsigned char *>(m_Pending.constData()) + at;
            const QByteArray emptied = m_Stream.IsSurplusShape() ? TVncServerStream::EmptyShapeHead(start) : QByteArray();
            const bool written = emptied.isEmpty() ? WriteAll(m_Library, m_Pending.constData() + at, unit)
                                                   : WriteAll(m_Library, emptied.constData(), emptied.size());
            if (!written)
                return false;
            at += unit;
        }
        m_Pending.remove(0, int(at));
        return true;
    }

    void Run()
    {
        char buffer[64 * 1024];
        pollfd waits[3] = {{m_Server, POLLIN, 0}, {m_Library, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
        bool open = PassUnits();
        while (open && ::poll(waits, 3, -1) >= 0 && !(waits[2].revents & POLLIN)) {
            if (waits[1].revents & (POLLIN | POLLHUP | POLLERR))
                open = ForwardFromLibrary();
            if (open && (waits[0].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(m_Server, buffer, sizeof buffer, 0);
                if (n > 0)
                    m_Pending.append(buffer, int(n));
                open = (n < 0 && errno == EAGAIN) || (n > 0 && PassUnits());
            }
        }
        // The library reads the end of the server. What it still writes, answering what it
        // had been passed, is read and dropped until it lets go of its end or the relay is
        // ended: a full pair would leave it waiting for good.
        ::shutdown(m_Library, SHUT_WR);
        ::shutdown(m_Server, SHUT_RDWR);
        pollfd rest[2] = {{m_Library, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
        while (::poll(rest, 2, -1) >= 0 && !(rest[1].revents & POLLIN)) {
            const ssize_t n = ::recv(m_Library, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                break;
        }
    }

    const int m_Server;
    const int m_Library;
    int m_Wake[2] = {-1, -1};
    TVncServerStream m_Stream;
    QByteArray m_Pending;
    std::atomic<bool> m_Refused {false};
    // Counts the pointer shapes' seconds.
    QElapsedTimer m_Clock;
    std::thread m_Thread;
};

} // namespace

TVncClientThread::TVncClientThread(QObject *parent, const QUrl &url)
    : TRemoteViewClientThread(parent, VncClientKind)
{
    QMutexLocker locker(&m_Mutex);
    m_Host = url.host();
    m_Port = url.port();
    m_TouchClock.start();
    if (::pipe2(m_Nudges, O_CLOEXEC | O_NONBLOCK) != 0)
        m_Nudges[0] = m_Nudges[1] = -1;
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
    ReleaseClient();
    for (int fd : m_Nudges) {
        if (fd >= 0)
            ::close(fd);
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
    m_Wake.wakeAll();
    Nudge(m_Nudges[1]);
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
    if (!m_Finishing) {
        m_PendingEvents.append(SPointerEvent {x, y, buttonMask, m_TouchClock.elapsed()});
        Nudge(m_Nudges[1]);
    }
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
    // The library writes to the server with plain writes: a server that went away would
    // end the whole console with the broken-pipe signal. Held back in this thread, the
    // write just fails.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);

    m_Mutex.lock();
    NameCurrentThread(QStringLiteral("TVncClientThread"));
    m_Port = TcpPortOf(m_Port);
    // The display server may start after the console, or restart under it: the thread
    // tries again, sooner after a connection that worked, until it is stopped.
    int retryMs = FirstRetryMs;
    while (!m_Finishing) {
        m_Mutex.unlock();
        m_Delivered = false;
        m_Refusal.clear();
        m_PasswordOffered = false;
        const bool connected = Connect();
        if (connected)
            RunConnection();
        ReleaseClient();
        if (m_Refusal.isEmpty())
            SetStateText(ConnectingText());
        m_Mutex.lock();
        m_Connected = false;
        if (m_Finishing)
            break;
        m_Mutex.unlock();
        emit ConnectionChanged(false);
        if (m_Delivered)
            retryMs = FirstRetryMs;
        if (m_Refusal.isEmpty()) {
            const QString outage = m_Delivered ? QStringLiteral("VNC server at %1:%2 lost; the remote views connect "
                                                                "again when it answers")
                                               : QStringLiteral("VNC server at %1:%2 not reached; the remote views "
                                                                "connect when it answers");
            NoteOutage(outage.arg(GetHost()).arg(GetPort()));
        }
        m_Mutex.lock();
        const QDeadlineTimer retry(retryMs);
        while (!m_Finishing && !retry.hasExpired())
            m_Wake.wait(&m_Mutex, retry);
        retryMs = std::min(2 * retryMs, LastRetryMs);
    }
    m_Finishing = true;
    m_Mutex.unlock();
    quit();
}

void TVncClientThread::ServeConnection(int socket)
{
    m_Delivered = false;
    m_Refusal.clear();
    m_PasswordOffered = false;
    if (Connect(socket))
        RunConnection();
    ReleaseClient();
    QMutexLocker locker(&m_Mutex);
    m_Connected = false;
}

bool TVncClientThread::InitialiseOn(int socket)
{
    m_Client->sock = socket;
    bool started = InitialiseRFBConnection(m_Client);
    if (started) {
        m_Client->width = m_Client->si.framebufferWidth;
        m_Client->height = m_Client->si.framebufferHeight;
        started = m_Client->MallocFrameBuffer(m_Client) && SetFormatAndEncodings(m_Client)
            && SendFramebufferUpdateRequest(m_Client, 0, 0, m_Client->width, m_Client->height, FALSE);
    }
    // As the library's start does when it fails: the client goes, and the socket with it.
    if (!started)
        ReleaseClient();
    return started;
}

bool TVncClientThread::Connect(int socket)
{
    QMutexLocker locker(&m_Mutex);
    QFile passwordFile(PasswordPath());
    m_Password = passwordFile.open(QIODevice::ReadOnly) ? passwordFile.readLine().trimmed() : QByteArray();
    rfbClientLog = &TVncClientThread::OnClientLog;
    rfbClientErr = &TVncClientThread::OnClientLog;
    m_Client = rfbGetClient(8, 3, BytesPerPixel);
    m_Client->MallocFrameBuffer = &TVncClientThread::OnMallocFrameBuffer;
    m_Client->GotFrameBufferUpdate = &TVncClientThread::OnGotFrameBufferUpdate;
    m_Client->GotCursorShape = &TVncClientThread::OnGotCursorShape;
    // The library's own would read a password from the terminal and block the thread.
    m_Client->GetPassword = &TVncClientThread::OnGetPassword;
    m_Client->canHandleNewFBSize = TRUE;
    // The server sends its pointer's shape instead of painting the pointer into the
    // picture; the console shows no pointer of its own on the picture.
    m_Client->appData.useRemoteCursor = TRUE;
    rfbClientSetClientData(m_Client, ThreadTag, this);
    std::free(m_Client->serverHost);
    m_Client->serverHost = strdup(m_Host.toUtf8().constData());
    m_Client->serverPort = m_Port;
    locker.unlock();
    if (!(socket < 0 ? rfbInitClient(m_Client, nullptr, nullptr) : InitialiseOn(socket))) {
        // The library has released the client. A handshake that fails after the password
        // was given, for no reason of the console's own, fails on the password.
        m_Client = nullptr;
        if (m_Refusal.isEmpty() && m_PasswordOffered)
            NoteRefusal(QStringLiteral("Refused: the server does not take the console's remote-view password"),
                        QStringLiteral("VNC server at %1:%2 refused the password the console holds")
                            .arg(GetHost())
                            .arg(GetPort()));
        return false;
    }
    SetStateText(QString());
    locker.relock();
    m_Connected = true;
    locker.unlock();
    emit ConnectionChanged(true);
    return true;
}

void TVncClientThread::RunConnection()
{
    // From here on the library reads the server only through the relay's check; what it
    // read ahead in the handshake is checked first.
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    const int server = m_Client->sock;
    TServerRelay relay(server, pair[1], QByteArray(m_Client->bufoutptr, int(m_Client->buffered)));
    m_Client->buffered = 0;
    m_Client->sock = pair[0];
    if (!relay.IsRunning())
        return;
    // A server silent for a while, or silent while touches wait, is asked for one pixel,
    // which it must send at once whatever changed; one that does not answer has stalled.
    // Touches go with the server's next message, and those made while it stalls, or not
    // answered for soon enough, are dropped: delivered when it wakes, they would act on a
    // screen the operator no longer sees.
    QElapsedTimer heard;
    heard.start();
    QElapsedTimer asked;
    bool asking = false;
    bool stalled = false;
    bool lateTold = false;
    m_Mutex.lock();
    while (!m_Finishing) {
        const bool touchesWaiting = !m_PendingEvents.isEmpty();
        const qint64 oldestTouchAgeMs = touchesWaiting ? m_TouchClock.elapsed() - m_PendingEvents.first().madeMs : 0;
        m_Mutex.unlock();
        // The wait ends with the server's next message or when the next thing is due: asking
        // a silent server, finding it stalled, dropping the oldest touch; a touch queued or
        // a stop ends it at once. A connection at rest so sleeps between the server's
        // messages instead of waking every half millisecond.
        int timeoutMs = -1;
        if (!asking)
            timeoutMs = touchesWaiting ? 0 : Remaining(SilenceBeforeAskingMs, heard.elapsed());
        else if (!stalled)
            timeoutMs = Remaining(StallMs, asked.elapsed());
        if (touchesWaiting && !stalled) {
            const int touchDueMs = Remaining(TouchLifetimeMs + 1, oldestTouchAgeMs);
            timeoutMs = timeoutMs < 0 ? touchDueMs : std::min(timeoutMs, touchDueMs);
        }
        // The library reads ahead: a message that came in with the tail of the last one
        // already sits in its buffer, where the socket wait cannot see it and the server,
        // waiting for our next request, will not send anything that would wake it.
        const int waited = m_Client->buffered > 0 ? 1 : WaitForServer(m_Client->sock, m_Nudges[0], timeoutMs);
        if (waited < 0 || (waited > 0 && !HandleRFBServerMessage(m_Client))) {
            m_Mutex.lock();
            break;
        }
        if (waited > 0) {
            heard.restart();
            asking = false;
            if (stalled) {
                stalled = false;
                SetStateText(QString());
                emit ServerStalled(false);
            }
        } else if (!asking && (touchesWaiting || heard.elapsed() >= SilenceBeforeAskingMs)) {
            SendFramebufferUpdateRequest(m_Client, 0, 0, 1, 1, FALSE);
            asked.start();
            asking = true;
        } else if (asking && !stalled && asked.elapsed() >= StallMs) {
            stalled = true;
            SetStateText(QStringLiteral("Stalled: the application's display does not answer; touches are "
                                        "dropped until it does"));
            LogRefusal(StallLine(GetHost(), GetPort(), QString::number(StallMs / 1000)));
            emit ServerStalled(true);
        }
        m_Mutex.lock();
        if (stalled)
            m_PendingEvents.clear();
        // A touch the server has not answered for within its lifetime is dropped, told
        // once for each spell of silence.
        const qint64 now = m_TouchClock.elapsed();
        const auto late = [now](const SPointerEvent &event) { return now - event.madeMs > TouchLifetimeMs; };
        const int waitingTouches = m_PendingEvents.size();
        m_PendingEvents.erase(std::remove_if(m_PendingEvents.begin(), m_PendingEvents.end(), late),
                              m_PendingEvents.end());
        if (m_PendingEvents.size() < waitingTouches && !lateTold) {
            lateTold = true;
            m_Mutex.unlock();
            LogRefusal(StallLine(GetHost(), GetPort(), QString::number(double(TouchLifetimeMs) / 1000.0)));
            m_Mutex.lock();
        }
        if (waited > 0)
            lateTold = false;
        // Touches go only to a server just heard from: one that is silent has been asked.
        while (waited > 0 && !m_PendingEvents.isEmpty() && !m_Finishing) {
            const SPointerEvent event = m_PendingEvents.takeFirst();
            m_Mutex.unlock();
            SendPointerEvent(m_Client, event.x, event.y, event.buttonMask);
            m_Mutex.lock();
        }
    }
    // Touches made while no server listens would reach the next one out of place.
    m_PendingEvents.clear();
    m_Mutex.unlock();
    if (relay.Refused() && m_Refusal.isEmpty())
        NoteRefusal(QStringLiteral("Refused: the server sent what the console did not ask for"),
                    QStringLiteral("VNC server at %1:%2 refused: it sent a message or an encoding the console "
                                   "did not ask for")
                        .arg(GetHost())
                        .arg(GetPort()));
}

void TVncClientThread::ReleaseClient()
{
    if (!m_Client)
        return;
    // The pixels belong to the image, not to the client.
    m_Client->frameBuffer = nullptr;
    // The last cursor shape the server sent is the library's own allocation, which its
    // clean-up leaves behind.
    std::free(m_Client->rcSource);
    std::free(m_Client->rcMask);
    m_Client->rcSource = nullptr;
    m_Client->rcMask = nullptr;
    rfbClientCleanup(m_Client);
    m_Client = nullptr;
}

void TVncClientThread::NoteRefusal(const QString &words, const QString &message)
{
    m_Refusal = message;
    SetStateText(words);
    if (m_LoggedRefusal == message)
        return;
    m_LoggedRefusal = message;
    // A server that refused and then goes away is an outage of its own.
    m_OutageLogged = false;
    LogRefusal(message);
}

void TVncClientThread::NoteOutage(const QString &message)
{
    if (m_OutageLogged)
        return;
    m_OutageLogged = true;
    // The same refusal after the outage is told again.
    m_LoggedRefusal.clear();
    LogRefusal(message);
}

void TVncClientThread::SetStateText(const QString &text)
{
    QMutexLocker locker(&m_Mutex);
    m_StateText = text;
}

QString TVncClientThread::GetStateText() const
{
    QMutexLocker locker(&m_Mutex);
    return m_StateText;
}

QString TVncClientThread::ConnectingText()
{
    return QStringLiteral("Connecting ...");
}

bool TVncClientThread::IsConnected() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Connected;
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
        const QString host = QStringLiteral("VNC server at %1:%2").arg(thread->GetHost()).arg(thread->GetPort());
        if (width <= 0 || height <= 0)
            thread->NoteRefusal(QStringLiteral("Refused: the server's desktop is empty"),
                                QStringLiteral("%1 refused: its desktop of %2 x %3 pixels is empty")
                                    .arg(host)
                                    .arg(width)
                                    .arg(height));
        else
            thread->NoteRefusal(QStringLiteral("Refused: the server's desktop of %1 x %2 is larger than the %3 x %4 "
                                               "the console shows")
                                    .arg(width)
                                    .arg(height)
                                    .arg(largest.width())
                                    .arg(largest.height()),
                                QStringLiteral("%1 refused: its desktop of %2 x %3 pixels is larger than the %4 x %5 "
                                               "the console shows")
                                    .arg(host)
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
    // Cleared pages straight from the system: a server that changes its size over and over
    // costs no clearing of megabytes at each change.
    auto *pixels = static_cast<unsigned char *>(std::calloc(size_t(bytes), 1));
    if (!pixels)
        return FALSE;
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
        thread->NoteRefusal(QStringLiteral("Refused: the server asks for a password the console does not hold"),
                            QStringLiteral("VNC server at %1:%2 refused: it asks for a password, and none is set")
                                .arg(thread->GetHost())
                                .arg(thread->GetPort()));
        return nullptr;
    }
    thread->m_PasswordOffered = true;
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
    // A server that delivers pictures ends the outage: the next one is told again.
    thread->m_Delivered = true;
    thread->m_OutageLogged = false;
    thread->m_LoggedRefusal.clear();
    emit thread->ScreenUpdated(x, y, w, h);
}

void TVncClientThread::OnGotCursorShape(_rfbClient *client, int, int, int, int, int)
{
    // The console draws no pointer of its own, and the library frees only the shape's
    // pixels before it takes the next shape, never its mask: each shape is let go as it
    // comes.
    std::free(client->rcSource);
    std::free(client->rcMask);
    client->rcSource = nullptr;
    client->rcMask = nullptr;
}

void TVncClientThread::OnClientLog(const char *, ...)
{
    // What the library reports means nothing to the operator and would only fill the
    // console's output: it is dropped unread.
}
