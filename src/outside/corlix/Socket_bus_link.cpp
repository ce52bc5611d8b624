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
// Each wait for room on a full connection, repeated until SendWaitMs have passed.
constexpr int SendTimeoutSliceMs = 100;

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

// A connection to the peer listening at the path; -1 while nobody listens there (a
// socket left behind by a process that was killed, or one not listening yet). Sends on
// it block, so that a full connection can be waited for with a time-out.
int ConnectTo(const QString &path)
{
    sockaddr_un address;
    if (!FillAddress(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int bytes = SendBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    const timeval slice {0, SendTimeoutSliceMs * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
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
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    QFile::remove(ownPath);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        QFile::remove(ownPath);
        return nullptr;
    }
    return std::unique_ptr<Socket_bus_link>(new Socket_bus_link(fd, folder, ownPath, std::move(receiver)));
}

struct Socket_bus_link::Peer
{
    QString path;
    // This process's connection to the peer; -1 while there is none.
    int connection = -1;
    // A peer that once made a frame wait the whole SendWaitMs is not waited for again
    // until a frame reaches it at once.
    bool stuck = false;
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
}

void Socket_bus_link::SendFrame(const Frame &frame)
{
    // A process that joins hears every frame sent after it listened on its socket. The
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
    unsigned char record[16];
    Encode(frame, record);
    SendToPeers(record);
}

void Socket_bus_link::RefreshPeers()
{
    const QStringList names =
        QDir(m_folder).entryList({QStringLiteral("*") + SocketSuffix}, QDir::System | QDir::Files);
    std::vector<Peer> fresh;
    for (const QString &name : names) {
        Peer peer;
        peer.path = QDir(m_folder).filePath(name);
        if (peer.path == m_ownPath)
            continue;
        for (Peer &known : m_peers) {
            if (known.path == peer.path) {
                peer = known;
                known.connection = -1;
            }
        }
        // Bound but not listening yet, or left behind by a process that was killed:
        // tried again when the folder is read anew.
        if (peer.connection < 0)
            peer.connection = ConnectTo(peer.path);
        fresh.push_back(peer);
    }
    // Peers whose sockets went.
    for (const Peer &gone : m_peers) {
        if (gone.connection >= 0)
            ::close(gone.connection);
    }
    m_peers.swap(fresh);
}

void Socket_bus_link::SendToPeers(const unsigned char record[16])
{
    for (Peer &peer : m_peers) {
        QElapsedTimer waited;
        waited.start();
        while (peer.connection >= 0) {
            const int flags = peer.stuck ? MSG_DONTWAIT : 0;
            const ssize_t sent = ::send(peer.connection, record, 16, flags | MSG_NOSIGNAL);
            if (sent >= 0) {
                peer.stuck = false;
                break;
            }
            if (errno == EINTR)
                continue;
            // A full connection: wait on while the bound allows.
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && !peer.stuck) {
                if (waited.elapsed() < SendWaitMs)
                    continue;
                peer.stuck = true;
                break;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            // The peer closed its end (it left): it misses the frame, as on a real bus,
            // and is connected to anew should its socket be there when the folder is
            // read again.
            ::close(peer.connection);
            peer.connection = -1;
            peer.stuck = false;
        }
    }
}

} // namespace Corlix::Can
