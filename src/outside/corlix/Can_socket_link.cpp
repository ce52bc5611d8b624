#include "Can_socket_link.h"

#include <QElapsedTimer>

#include <linux/can.h>
#include <linux/can/raw.h>
#include <net/if.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Corlix::Can {

namespace {

// A controller whose queue stays full this long is off the bus or has no bus: the
// frame is dropped, as its own queue would drop it.
constexpr int SendWaitMs = 1000;

QString Failure(const char *call)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

QString Can_socket_link::ConfiguredInterface(const QString &busName)
{
    return Setting(QStringLiteral("Interfaces"), busName);
}

std::unique_ptr<Can_socket_link> Can_socket_link::Open(const QString &interface, Receiver receiver, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return nullptr;
    };
    const QByteArray name = interface.toLocal8Bit();
    if (name.isEmpty() || name.size() >= IFNAMSIZ)
        return fail(QStringLiteral("no such interface name"));
    const int fd = ::socket(PF_CAN, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, CAN_RAW);
    if (fd < 0)
        return fail(Failure("socket"));
    ifreq request {};
    std::memcpy(request.ifr_name, name.constData(), size_t(name.size()));
    if (::ioctl(fd, SIOCGIFINDEX, &request) < 0) {
        const QString reason = Failure("ioctl SIOCGIFINDEX");
        ::close(fd);
        return fail(reason);
    }
    sockaddr_can address {};
    address.can_family = AF_CAN;
    address.can_ifindex = request.ifr_ifindex;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) < 0) {
        const QString reason = Failure("bind");
        ::close(fd);
        return fail(reason);
    }
    // ISOBUS frames only: 29-bit identifiers, no remote or error frames.
    const can_filter extended {CAN_EFF_FLAG, CAN_EFF_FLAG | CAN_RTR_FLAG};
    ::setsockopt(fd, SOL_CAN_RAW, CAN_RAW_FILTER, &extended, sizeof extended);
    return Adopt(fd, interface, std::move(receiver));
}

std::unique_ptr<Can_socket_link> Can_socket_link::Adopt(int descriptor, const QString &interface, Receiver receiver)
{
    if (descriptor < 0)
        return nullptr;
    return std::unique_ptr<Can_socket_link>(new Can_socket_link(descriptor, interface, std::move(receiver)));
}

Can_socket_link::Can_socket_link(int descriptor, const QString &interface, Receiver receiver)
    : Bus_link(std::move(receiver))
    , m_socket(descriptor)
    , m_interface(interface)
{
    Start(m_socket);
}

Can_socket_link::~Can_socket_link()
{
    Stop();
    ::close(m_socket);
}

void Can_socket_link::SendFrame(const Frame &frame)
{
    unsigned char raw[16];
    Encode(frame, raw);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::send(m_socket, raw, sizeof raw, MSG_NOSIGNAL) == ssize_t(sizeof raw)) {
            m_reportedSendError = false;
            return;
        }
        if (errno == EINTR)
            continue;
        // The controller's queue is full: wait for room, a while. A raw CAN socket
        // reports a full queue of the interface as ENOBUFS and is writable all the same,
        // so that case waits a little instead.
        const bool full = errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS;
        if (full && waited.elapsed() < SendWaitMs) {
            pollfd room {m_socket, POLLOUT, 0};
            ::poll(errno == ENOBUFS ? nullptr : &room, errno == ENOBUFS ? 0 : 1, errno == ENOBUFS ? 2 : 10);
            continue;
        }
        if (!m_reportedSendError) {
            m_reportedSendError = true;
            std::fprintf(stderr, "CAN interface %s: a frame could not be sent (%s)\n", qPrintable(m_interface),
                         std::strerror(errno));
        }
        return;
    }
}

} // namespace Corlix::Can
