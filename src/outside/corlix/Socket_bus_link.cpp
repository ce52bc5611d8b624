#include "Socket_bus_link.h"

#include "TSystemRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace Corlix::Can {

namespace {

constexpr const char *SocketSuffix = ".cansock";
// Room for a long burst on each connection: the kernel doubles it and caps it at twice
// net.core.wmem_max. Each frame in flight takes some 770 bytes of it: 8 MiB hold about
// 10,000 frames (five seconds of a busy bus), the 416 KiB of a stock system about 550.
constexpr int SendBufferBytes = 4 * 1024 * 1024;
// The folder's modification time: it changes as peers bind their sockets and leave.
bool FolderTime(const QByteArray &folder, timespec &time)
{
    struct stat status;
    if (::stat(folder.constData(), &status) != 0)
        return false;
    time = status.st_mtim;
    return true;
}
// A socket that refuses connections this long after it was bound is left behind; a younger
// one may belong to a process between binding and listening.
constexpr int StaleSocketSeconds = 2;

using Record = std::array<unsigned char, 16>;

bool FillAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= int(sizeof address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// A socket file found refusing connections, when it is old enough to be left behind.
bool RemoveIfStale(const QByteArray &path)
{
    struct stat status;
    if (::lstat(path.constData(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return false;
    timespec now {0, 0};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - status.st_mtim.tv_sec >= StaleSocketSeconds && ::unlink(path.constData()) == 0;
}

// A connection to the peer listening at the path; -1 while nobody listens there (a
// socket left behind by a process that was killed, which goes, or one not listening
// yet) or while its listener has no room for another connection. Neither the connect
// nor later sends wait.
int ConnectTo(const QString &path, int &removed)
{
    sockaddr_un address;
    if (!FillAddress(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const int bytes = SendBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == ECONNREFUSED && RemoveIfStale(QFile::encodeName(path)))
            ++removed;
        return -1;
    }
    return fd;
}

// The sockets this process listens on. A bus lives as long as the process, and so does
// its link: the process's own socket goes when it ends, not left behind for the others
// to find refusing.
std::mutex ownSocketsMutex;

std::vector<QByteArray> &OwnSockets()
{
    // Never destroyed: it is read when the process ends.
    static auto *paths = new std::vector<QByteArray>;
    return *paths;
}

void RemoveOwnSockets()
{
    std::lock_guard<std::mutex> lock(ownSocketsMutex);
    for (const QByteArray &path : OwnSockets())
        ::unlink(path.constData());
}

void ListOwnSocket(const QByteArray &path, bool listed)
{
    std::lock_guard<std::mutex> lock(ownSocketsMutex);
    static const bool removedAtExit = std::atexit(RemoveOwnSockets) == 0;
    (void)removedAtExit;
    std::vector<QByteArray> &paths = OwnSockets();
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    if (listed)
        paths.push_back(path);
}

// Why the folder may not carry the bus; empty when it may.
QString FolderRefusal(const QString &folder)
{
    struct stat status;
    const QByteArray path = QFile::encodeName(folder);
    if (::stat(path.constData(), &status) != 0)
        return QStringLiteral("socket folder %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("socket folder %1 is not a folder").arg(folder);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("socket folder %1 belongs to another user").arg(folder);
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("socket folder %1 is writable by other users").arg(folder);
    return QString();
}

} // namespace

QString Socket_bus_link::ConfiguredFolder(const QString &busName)
{
    const QString folder = Setting(QStringLiteral("Sockets"), busName);
    return folder.isEmpty() ? QString() : TSystemRoot::Resolve(folder);
}

std::unique_ptr<Socket_bus_link> Socket_bus_link::Open(const QString &folder, Receiver receiver, QString *error)
{
    if (folder.isEmpty())
        return nullptr;
    // A folder made here is the process's alone, whatever the umask.
    if (!QFileInfo::exists(folder) && QDir().mkpath(QFileInfo(folder).absolutePath()))
        ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    const QString refusal = FolderRefusal(folder);
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "CAN socket bus refused: %s\n", qPrintable(refusal));
        if (error)
            *error = refusal;
        return nullptr;
    }
    const QString ownPath =
        QDir(folder).filePath(QStringLiteral("%1%2").arg(QCoreApplication::applicationPid()).arg(SocketSuffix));
    sockaddr_un address;
    if (!FillAddress(ownPath, address))
        return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    QFile::remove(ownPath);
    // Owner-only before it listens: nobody else ever connects.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        QFile::remove(ownPath);
        return nullptr;
    }
    ListOwnSocket(QFile::encodeName(ownPath), true);
    return std::unique_ptr<Socket_bus_link>(new Socket_bus_link(fd, folder, ownPath, std::move(receiver)));
}

struct Socket_bus_link::Peer
{
    QString path;
    // This process's connection to the peer; -1 while there is none.
    int connection = -1;
    // The process listening there, as the kernel names it; 0 when it does not say.
    pid_t process = 0;
    // Frames that found its connection full, oldest first.
    std::deque<Record> queue;
    // Its queue was full since it last emptied: frames to it are being dropped.
    bool dropping = false;
    quint64 dropped = 0;
};

Socket_bus_link::Socket_bus_link(int listener, const QString &folder, const QString &ownPath, Receiver receiver)
    : Bus_link(std::move(receiver))
    , m_listener(listener)
    , m_folder(folder)
    , m_ownPath(ownPath)
{
    Start(m_listener, Reading::Connections);
}

Socket_bus_link::~Socket_bus_link()
{
    Stop();
    for (const Peer &peer : m_peers) {
        if (peer.connection >= 0)
            ::close(peer.connection);
    }
    ::close(m_listener);
    QFile::remove(m_ownPath);
    ListOwnSocket(QFile::encodeName(m_ownPath), false);
}

void Socket_bus_link::SendFrame(const Frame &frame, qint64)
{
    // A process that joins hears every frame sent after it listened on its socket. The
    // folder's time has the kernel's coarse resolution: while it is recent, a socket
    // bound within the same tick may not have moved it, so the folder is read anew.
    timespec changed {0, 0};
    timespec clock {0, 0};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    // A peer that has no connection (it let this one go, or had no room) is connected to
    // again at the first frame a second after the last try.
    timespec steady {0, 0};
    ::clock_gettime(CLOCK_MONOTONIC, &steady);
    const qint64 nowMs = qint64(steady.tv_sec) * 1000 + steady.tv_nsec / 1000000;
    const bool retry = nowMs >= m_retryMs && std::any_of(m_peers.begin(), m_peers.end(), [](const Peer &peer) {
                           return peer.connection < 0;
                       });
    if (!FolderTime(QFile::encodeName(m_folder), changed) || changed.tv_sec != m_listed.tv_sec
        || changed.tv_nsec != m_listed.tv_nsec || clock.tv_sec - changed.tv_sec < 2 || retry) {
        RefreshPeers();
        m_listed = changed;
        m_retryMs = nowMs + ReconnectMs;
    }
    unsigned char record[16];
    Encode(frame, record);
    SendToPeers(record);
}

void Socket_bus_link::RefreshPeers()
{
    const QStringList names =
        QDir(m_folder).entryList({QStringLiteral("*") + SocketSuffix}, QDir::System | QDir::Files);
    std::vector<Peer> fresh;
    int removed = 0;
    int connected = 0;
    int waiting = 0;
    bool refusedProcess = false;
    for (const QString &name : names) {
        if (connected >= MaxSenders)
            break;
        Peer peer;
        peer.path = QDir(m_folder).filePath(name);
        if (peer.path == m_ownPath)
            continue;
        // Only a socket is a peer: a file or a link of that name takes no place.
        struct stat status;
        if (::lstat(QFile::encodeName(peer.path).constData(), &status) != 0 || !S_ISSOCK(status.st_mode))
            continue;
        for (Peer &known : m_peers) {
            if (known.path == peer.path) {
                peer = std::move(known);
                known.connection = -1;
            }
        }
        // Bound but not listening yet, or with no room for a connection: tried again
        // when the folder is read anew, or a second later.
        if (peer.connection < 0) {
            peer.connection = ConnectTo(peer.path, removed);
            peer.queue.clear();
            peer.process = peer.connection >= 0 ? PeerProcess(peer.connection) : 0;
        }
        // One process listening on many sockets is one peer, whose other sockets take
        // no more than its share of the places.
        const pid_t process = peer.process;
        if (peer.connection >= 0 && process != 0
            && std::count_if(fresh.begin(), fresh.end(),
                             [process](const Peer &other) { return other.connection >= 0 && other.process == process; })
                >= PlacesPerProcess) {
            if (!refusedProcess && !m_toldProcessBound)
                std::fprintf(stderr, "CAN socket bus: process %d listens on more than %d sockets in %s, its others are skipped\n",
                             int(process), PlacesPerProcess, qPrintable(m_folder));
            refusedProcess = true;
            ::close(peer.connection);
            continue;
        }
        if (peer.connection >= 0) {
            ++connected;
            fresh.push_back(std::move(peer));
        } else if (waiting < MaxSenders && QFile::exists(peer.path)) {
            ++waiting;
            fresh.push_back(std::move(peer));
        }
    }
    m_toldProcessBound = m_toldProcessBound || refusedProcess;
    if (removed)
        std::fprintf(stderr, "CAN socket bus: removed %d sockets left behind by processes that ended in %s\n", removed,
                     qPrintable(m_folder));
    // Peers whose sockets went.
    for (const Peer &gone : m_peers) {
        if (gone.connection >= 0)
            ::close(gone.connection);
    }
    m_peers.swap(fresh);
}

namespace {

// Sends what the peer's queue holds while its connection has room; false when the peer
// has gone.
bool SendQueued(int connection, std::deque<Record> &queue)
{
    while (!queue.empty()) {
        const ssize_t sent = ::send(connection, queue.front().data(), 16, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0) {
            queue.pop_front();
            continue;
        }
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    return true;
}

} // namespace

void Socket_bus_link::SendToPeers(const unsigned char record[16])
{
    for (Peer &peer : m_peers) {
        if (peer.connection < 0)
            continue;
        if (peer.queue.size() >= PeerQueueFrames) {
            if (peer.dropped++ == 0)
                std::fprintf(stderr, "CAN socket bus: %s does not keep up, frames to it are dropped\n",
                             qPrintable(peer.path));
            peer.dropping = true;
            continue;
        }
        Record queued;
        std::memcpy(queued.data(), record, 16);
        peer.queue.push_back(queued);
        if (peer.queue.size() == 1 && !SendQueued(peer.connection, peer.queue)) {
            // The peer closed its end (it left): it misses the frame, as on a real bus,
            // and is connected to anew should its socket be there when the folder is
            // read again.
            ::close(peer.connection);
            peer.connection = -1;
            peer.queue.clear();
        }
        if (peer.queue.empty())
            peer.dropping = false;
    }
}

void Socket_bus_link::RoomWaits(std::vector<pollfd> &waits)
{
    for (const Peer &peer : m_peers) {
        if (peer.connection >= 0 && !peer.queue.empty())
            waits.push_back({peer.connection, POLLOUT, 0});
    }
}

void Socket_bus_link::Resume()
{
    for (Peer &peer : m_peers) {
        if (peer.connection < 0 || peer.queue.empty())
            continue;
        if (!SendQueued(peer.connection, peer.queue)) {
            ::close(peer.connection);
            peer.connection = -1;
            peer.queue.clear();
        }
        if (peer.queue.empty())
            peer.dropping = false;
    }
}

bool Socket_bus_link::Backlogged() const
{
    for (const Peer &peer : m_peers) {
        if (peer.connection >= 0 && !peer.queue.empty() && !peer.dropping)
            return true;
    }
    return false;
}

} // namespace Corlix::Can
