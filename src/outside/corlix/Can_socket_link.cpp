#include "Can_socket_link.h"

#include <QElapsedTimer>

#include <linux/can.h>
#include <linux/can/raw.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

#include <algorithm>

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

QString Failure(const char *call, int error = errno)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call), QString::fromLocal8Bit(std::strerror(error)));
}

// ISOBUS frames only: 29-bit identifiers, no remote or error frames. A socket whose
// interface went away has lost its filter with its binding.
void FilterFrames(int fd)
{
    const can_filter extended {CAN_EFF_FLAG, CAN_EFF_FLAG | CAN_RTR_FLAG};
    ::setsockopt(fd, SOL_CAN_RAW, CAN_RAW_FILTER, &extended, sizeof extended);
}

} // namespace

QString Can_socket_link::ConfiguredInterface(const QString &busName)
{
    return Setting(QStringLiteral("Interfaces"), busName);
}

std::unique_ptr<Can_socket_link> Can_socket_link::Open(const QString &interface, Receiver receiver, QString *error,
                                                       StateReceiver state)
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
    FilterFrames(fd);
    return Adopt(fd, interface, std::move(receiver), std::move(state));
}

std::unique_ptr<Can_socket_link> Can_socket_link::Adopt(int descriptor, const QString &interface, Receiver receiver,
                                                        StateReceiver state)
{
    if (descriptor < 0)
        return nullptr;
    return std::unique_ptr<Can_socket_link>(
        new Can_socket_link(descriptor, interface, std::move(receiver), std::move(state)));
}

Can_socket_link::Can_socket_link(int descriptor, const QString &interface, Receiver receiver, StateReceiver state)
    : Bus_link(std::move(receiver))
    , m_socket(descriptor)
    , m_interface(interface)
    , m_state(std::move(state))
{
    Start(m_socket);
}

Can_socket_link::~Can_socket_link()
{
    Stop();
    ::close(m_socket);
    if (m_notices >= 0)
        ::close(m_notices);
}

bool Can_socket_link::ReadFault()
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return false;
    // The kernel tells a raw CAN socket that its interface went down (ENETDOWN) or away
    // (ENODEV, the socket unbound). Anything else passes.
    if (error != ENETDOWN && error != ENODEV)
        return true;
    m_unbound = m_unbound || error == ENODEV;
    // An interface removed while up goes down first.
    if (!m_faulted || error != m_faultError) {
        m_faulted = true;
        m_faultError = error;
        const QString reason = Failure(error == ENODEV ? "interface removed" : "interface down", error);
        std::fprintf(stderr, "CAN interface %s: %s\n", qPrintable(m_interface), qPrintable(reason));
        if (m_state)
            m_state(reason);
    }
    if (m_notices < 0) {
        m_notices = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
        sockaddr_nl address {};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK;
        if (m_notices >= 0 && ::bind(m_notices, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            ::close(m_notices);
            m_notices = -1;
        }
        if (m_notices < 0)
            std::fprintf(stderr, "CAN interface %s: its return cannot be watched (%s)\n", qPrintable(m_interface),
                         std::strerror(errno));
    }
    // It may be back already.
    Recover();
    return true;
}

void Can_socket_link::ReadWaits(std::vector<pollfd> &waits)
{
    if (m_notices >= 0)
        waits.push_back({m_notices, POLLIN, 0});
}

void Can_socket_link::ReadWoken(const pollfd *ready, std::size_t count)
{
    if (count == 0 || !(ready[0].revents & POLLIN))
        return;
    char notice[8192];
    while (::recv(m_notices, notice, sizeof notice, MSG_DONTWAIT) > 0) {
    }
    Recover();
}

void Can_socket_link::Recover()
{
    if (!m_faulted)
        return;
    const QByteArray name = m_interface.toLocal8Bit();
    ifreq request {};
    std::memcpy(request.ifr_name, name.constData(), size_t(std::min<int>(name.size(), IFNAMSIZ - 1)));
    if (::ioctl(m_socket, SIOCGIFFLAGS, &request) < 0 || !(request.ifr_flags & IFF_UP))
        return;
    if (m_unbound) {
        sockaddr_can address {};
        address.can_family = AF_CAN;
        address.can_ifindex = int(::if_nametoindex(name.constData()));
        FilterFrames(m_socket);
        if (address.can_ifindex == 0
            || ::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) < 0)
            return;
        m_unbound = false;
    }
    m_faulted = false;
    if (m_notices >= 0) {
        ::close(m_notices);
        m_notices = -1;
    }
    std::fprintf(stderr, "CAN interface %s: reached again\n", qPrintable(m_interface));
    if (m_state)
        m_state(QString());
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
