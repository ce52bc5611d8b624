#include "Socket_bus_link.h"

#include "TSystemRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace Corlix::Can {

namespace {

constexpr const char *SocketSuffix = ".cansock";
// Room for a long burst in the kernel's queues: the kernel caps it at its maximum.
constexpr int SocketBufferBytes = 4 * 1024 * 1024;
// The folder's modification time: it changes as peers bind their sockets and leave.
bool FolderTime(const QByteArray &folder, timespec &time)
{
    struct stat status;
    if (::stat(folder.constData(), &status) != 0)
        return false;
    time = status.st_mtim;
    return true;
}
// Each wait for a full peer queue, repeated until SendWaitMs have passed.
constexpr int SendTimeoutSliceMs = 100;

void SetBuffers(int fd)
{
    const int bytes = SocketBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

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

} // namespace

QString Socket_bus_link::ConfiguredFolder(const QString &busName)
{
    const QString folder = Setting(QStringLiteral("Sockets"), busName);
    return folder.isEmpty() ? QString() : TSystemRoot::Resolve(folder);
}

std::unique_ptr<Socket_bus_link> Socket_bus_link::Open(const QString &folder, Receiver receiver)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return nullptr;
    const QString ownPath =
        QDir(folder).filePath(QStringLiteral("%1%2").arg(QCoreApplication::applicationPid()).arg(SocketSuffix));
    sockaddr_un address;
    if (!FillAddress(ownPath, address))
        return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    // Sends go out on a blocking socket of their own, so that a full peer queue can be
    // waited for (with a time-out) while reads stay non-blocking.
    const int sendFd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sendFd < 0) {
        ::close(fd);
        return nullptr;
    }
    SetBuffers(fd);
    SetBuffers(sendFd);
    const timeval slice {0, SendTimeoutSliceMs * 1000};
    ::setsockopt(sendFd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
    QFile::remove(ownPath);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        ::close(sendFd);
        return nullptr;
    }
    return std::unique_ptr<Socket_bus_link>(new Socket_bus_link(fd, sendFd, folder, ownPath, std::move(receiver)));
}

struct Socket_bus_link::Peer
{
    QString path;
    sockaddr_un address;
    // A peer that once made a frame wait the whole SendWaitMs is not waited for again
    // until a frame reaches it at once.
    bool stuck = false;
};

Socket_bus_link::Socket_bus_link(int socket, int sendSocket, const QString &folder, const QString &ownPath,
                                 Receiver receiver)
    : Bus_link(std::move(receiver))
    , m_socket(socket)
    , m_sendSocket(sendSocket)
    , m_folder(folder)
    , m_ownPath(ownPath)
{
    Start(m_socket);
}

Socket_bus_link::~Socket_bus_link()
{
    Stop();
    ::close(m_socket);
    ::close(m_sendSocket);
    QFile::remove(m_ownPath);
}

void Socket_bus_link::SendFrame(const Frame &frame)
{
    // A process that joins hears every frame sent after it bound its socket. The
    // folder's time has the kernel's coarse resolution: while it is recent, a socket
    // bound within the same tick may not have moved it, so the folder is read anew.
    timespec changed {0, 0};
    timespec clock {0, 0};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    if (!FolderTime(QFile::encodeName(m_folder), changed) || changed.tv_sec != m_listed.tv_sec
        || changed.tv_nsec != m_listed.tv_nsec || clock.tv_sec - changed.tv_sec < 2) {
        RefreshPeers();
        m_listed = changed;
    }
    unsigned char datagram[16];
    Encode(frame, datagram);
    SendToPeers(datagram);
}

void Socket_bus_link::RefreshPeers()
{
    const QStringList names =
        QDir(m_folder).entryList({QStringLiteral("*") + SocketSuffix}, QDir::System | QDir::Files);
    std::vector<Peer> fresh;
    for (const QString &name : names) {
        Peer peer;
        peer.path = QDir(m_folder).filePath(name);
        if (peer.path == m_ownPath || !FillAddress(peer.path, peer.address))
            continue;
        for (const Peer &known : m_peers) {
            if (known.path == peer.path)
                peer.stuck = known.stuck;
        }
        fresh.push_back(peer);
    }
    m_peers.swap(fresh);
}

void Socket_bus_link::SendToPeers(const unsigned char datagram[16])
{
    for (Peer &peer : m_peers) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const int flags = peer.stuck ? MSG_DONTWAIT : 0;
            const ssize_t sent = ::sendto(m_sendSocket, datagram, 16, flags | MSG_NOSIGNAL,
                                          reinterpret_cast<const sockaddr *>(&peer.address), sizeof peer.address);
            if (sent >= 0) {
                peer.stuck = false;
                break;
            }
            if (errno == EINTR)
                continue;
            // A full queue: wait on while the bound allows; a peer that left (no
            // socket, nobody reading it) misses the frame, as on a real bus.
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || peer.stuck)
                break;
            if (waited.elapsed() >= SendWaitMs) {
                peer.stuck = true;
                break;
            }
        }
    }
}

} // namespace Corlix::Can
