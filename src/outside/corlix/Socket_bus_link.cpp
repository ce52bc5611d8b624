#include "Socket_bus_link.h"

#include "TSystemRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSocketNotifier>
#include <QThread>

#include <linux/can.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Corlix::Can {

namespace {

constexpr const char *SettingsFile = "/etc/corlix/can-sockets.ini";
constexpr const char *SocketSuffix = ".cansock";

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
    const QString file = TSystemRoot::Resolve(QString::fromLatin1(SettingsFile));
    if (busName.isEmpty() || !QFile::exists(file))
        return QString();
    QSettings settings(file, QSettings::IniFormat);
    const QString folder = settings.value(QStringLiteral("Sockets/") + busName).toString();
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
    QFile::remove(ownPath);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<Socket_bus_link>(new Socket_bus_link(fd, folder, ownPath, std::move(receiver)));
}

Socket_bus_link::Socket_bus_link(int socket, const QString &folder, const QString &ownPath, Receiver receiver)
    : m_socket(socket)
    , m_folder(folder)
    , m_ownPath(ownPath)
    , m_receiver(std::move(receiver))
    , m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("CanSocketLink"));
    auto *notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read);
    notifier->moveToThread(m_thread.get());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { ReadPending(); });
    QObject::connect(m_thread.get(), &QThread::finished, notifier, &QObject::deleteLater);
    m_thread->start();
}

Socket_bus_link::~Socket_bus_link()
{
    m_thread->quit();
    m_thread->wait();
    ::close(m_socket);
    QFile::remove(m_ownPath);
}

void Socket_bus_link::ReadPending()
{
    unsigned char datagram[64];
    for (;;) {
        const ssize_t length = ::recv(m_socket, datagram, sizeof datagram, 0);
        if (length < 0)
            return;
        Frame frame;
        if (Decode(datagram, long(length), frame))
            m_receiver(frame);
    }
}

void Socket_bus_link::Transmit(const Frame &frame)
{
    unsigned char datagram[16];
    Encode(frame, datagram);
    const QStringList peers =
        QDir(m_folder).entryList({QStringLiteral("*") + SocketSuffix}, QDir::System | QDir::Files);
    for (const QString &peer : peers) {
        const QString path = QDir(m_folder).filePath(peer);
        sockaddr_un address;
        if (path == m_ownPath || !FillAddress(path, address))
            continue;
        // A peer that left, or cannot keep up, misses the frame, as on a real bus.
        ::sendto(m_socket, datagram, sizeof datagram, MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&address),
                 sizeof address);
    }
}

void Socket_bus_link::Encode(const Frame &frame, unsigned char out[16])
{
    can_frame raw;
    static_assert(sizeof raw == 16, "the kernel's classic CAN frame");
    std::memset(&raw, 0, sizeof raw);
    raw.can_id = (frame.id & CAN_EFF_MASK) | CAN_EFF_FLAG;
    raw.len = frame.dlc;
    std::memcpy(raw.data, frame.data, 8);
    std::memcpy(out, &raw, sizeof raw);
}

bool Socket_bus_link::Decode(const unsigned char *datagram, long length, Frame &frame)
{
    if (length != long(sizeof(can_frame)))
        return false;
    can_frame raw;
    std::memcpy(&raw, datagram, sizeof raw);
    if (!(raw.can_id & CAN_EFF_FLAG) || (raw.can_id & (CAN_RTR_FLAG | CAN_ERR_FLAG)) || raw.len > 8)
        return false;
    frame.id = raw.can_id & CAN_EFF_MASK;
    frame.dlc = raw.len;
    std::memset(frame.data, 0, 8);
    std::memcpy(frame.data, raw.data, raw.len);
    return true;
}

} // namespace Corlix::Can
