#include "Can_socket_link.h"

#include <linux/can.h>
#include <linux/can/error.h>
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

// A frame queued this long ago is stale (a position, a command, a reply long overdue):
// it is dropped, not sent; a controller whose queue stays full is off the bus or has no
// bus.
constexpr int MaxFrameAgeMs = 1000;
// Lines about frames dropped come at most this often while the drops go on.
constexpr qint64 DropLogPeriodMs = 10000;
// A bus that took too few frames is told fit again only once frames have left for this
// long with none dropped: a slow bus passes a frame now and then between its drops, and
// each of those is no return; nor is a pause between the console's bursts (its rounds of
// a few seconds, a status every second or two), which a slow bus would drop again.
constexpr qint64 FlowAgainMs = 15000;
// Nor is a frame that waited this long for room in the controller's queue: a healthy bus
// passes hundreds of frames meanwhile, a slow one passes the console's sparse frames between
// its bursts and drops the next burst again.
constexpr qint64 SlowSendMs = 250;
// Room for about a second of a full 250 kbit/s bus, and more, in the kernel's buffer for
// the socket: a reader held up a while loses nothing.
constexpr int ReceiveBufferBytes = 4 * 1024 * 1024;

QString Failure(const char *call, int error = errno)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call), QString::fromLocal8Bit(std::strerror(error)));
}

// ISOBUS frames only: 29-bit identifiers, no remote frames; and the controller's error
// frames of bus-off, its error states and its restart. A socket whose interface went
// away has lost its filter with its binding. Empty, or why the kernel refused it.
QString FilterFrames(int fd)
{
    const can_filter extended {CAN_EFF_FLAG, CAN_EFF_FLAG | CAN_RTR_FLAG};
    if (::setsockopt(fd, SOL_CAN_RAW, CAN_RAW_FILTER, &extended, sizeof extended) != 0)
        return Failure("setsockopt CAN_RAW_FILTER");
    const can_err_mask_t errors = CAN_ERR_BUSOFF | CAN_ERR_CRTL | CAN_ERR_RESTARTED;
    if (::setsockopt(fd, SOL_CAN_RAW, CAN_RAW_ERR_FILTER, &errors, sizeof errors) != 0)
        return Failure("setsockopt CAN_RAW_ERR_FILTER");
    return QString();
}

// The kernel's count of frames it dropped for want of room, with each frame read, and
// room for more. Empty, or why the kernel refused the count.
QString AskForDropCounts(int fd)
{
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on) != 0)
        return Failure("setsockopt SO_RXQ_OVFL");
    // Beyond the system's bound only with privilege; the bound otherwise.
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &ReceiveBufferBytes, sizeof ReceiveBufferBytes) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof ReceiveBufferBytes);
    return QString();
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
    // A socket that would take every frame of the bus, or would hide its drops, is not
    // one to steer implements by.
    QString refused = FilterFrames(fd);
    if (refused.isEmpty())
        refused = AskForDropCounts(fd);
    if (!refused.isEmpty()) {
        ::close(fd);
        return fail(refused);
    }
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
    if (m_kernelDrops || m_staleDrops)
        std::fprintf(stderr,
                     "CAN interface %s: %llu frames dropped by the kernel unread, %llu stale frames unsent in all\n",
                     qPrintable(m_interface), static_cast<unsigned long long>(m_kernelDrops.load()),
                     static_cast<unsigned long long>(m_staleDrops.load()));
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
        SetCondition(Condition::Interface, reason);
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
        const QString refused = FilterFrames(m_socket);
        if (!refused.isEmpty()) {
            // Tried again at the next notice of the interface.
            std::fprintf(stderr, "CAN interface %s: back, but %s\n", qPrintable(m_interface), qPrintable(refused));
            return;
        }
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
    SetCondition(Condition::Interface, QString());
}

void Can_socket_link::SetCondition(Condition condition, const QString &reason)
{
    QString told;
    {
        std::lock_guard<std::mutex> lock(m_conditionMutex);
        m_conditions[int(condition)] = reason;
        // The interface's own state first: a bus-off of an interface that is down says
        // nothing more.
        QString now;
        for (const QString &held : m_conditions) {
            if (now.isEmpty())
                now = held;
        }
        if (now == m_told)
            return;
        m_told = now;
        told = now;
    }
    if (m_state)
        m_state(told);
}

void Can_socket_link::ErrorFrame(const unsigned char *datagram)
{
    can_frame raw;
    std::memcpy(&raw, datagram, sizeof raw);
    const quint8 controller = raw.len >= 2 ? raw.data[1] : 0;
    QString reason;
    if (raw.can_id & CAN_ERR_BUSOFF) {
        reason = QStringLiteral("bus-off");
    } else if ((raw.can_id & CAN_ERR_CRTL) && (controller & (CAN_ERR_CRTL_RX_PASSIVE | CAN_ERR_CRTL_TX_PASSIVE))) {
        reason = QStringLiteral("error-passive");
    } else if ((raw.can_id & CAN_ERR_RESTARTED)
               || ((raw.can_id & CAN_ERR_CRTL) && (controller & CAN_ERR_CRTL_ACTIVE))) {
        reason = QString();
    } else {
        return; // a warning level, an overflow of the controller's own: not a state of the bus
    }
    {
        std::lock_guard<std::mutex> lock(m_conditionMutex);
        if (m_conditions[int(Condition::Controller)] == reason)
            return;
    }
    std::fprintf(stderr, "CAN interface %s: %s\n", qPrintable(m_interface),
                 reason.isEmpty() ? "the controller is error-active again" : qPrintable(reason));
    SetCondition(Condition::Controller, reason);
}

void Can_socket_link::FramesRead()
{
    // A controller that is bus-off takes no frames: one that does is back on the bus.
    bool busOff = false;
    {
        std::lock_guard<std::mutex> lock(m_conditionMutex);
        busOff = m_conditions[int(Condition::Controller)] == QLatin1String("bus-off");
    }
    if (!busOff)
        return;
    std::fprintf(stderr, "CAN interface %s: frames come again after bus-off\n", qPrintable(m_interface));
    SetCondition(Condition::Controller, QString());
}

void Can_socket_link::KernelDropped(quint32 counter)
{
    // The count is the socket's since it was opened, and wraps.
    const quint32 dropped = counter - m_lastOverflow;
    m_lastOverflow = counter;
    if (dropped == 0)
        return;
    m_kernelDrops += dropped;
    m_kernelDropsUntold += dropped;
    const qint64 now = NowMs();
    if (m_kernelDropsToldMs != 0 && now - m_kernelDropsToldMs < DropLogPeriodMs)
        return;
    m_kernelDropsToldMs = now;
    std::fprintf(stderr,
                 "CAN interface %s: %llu frames dropped by the kernel before the console could read them (%llu in "
                 "all)\n",
                 qPrintable(m_interface), static_cast<unsigned long long>(m_kernelDropsUntold),
                 static_cast<unsigned long long>(m_kernelDrops.load()));
    m_kernelDropsUntold = 0;
}

void Can_socket_link::DropStale()
{
    ++m_staleDrops;
    ++m_staleDropsUntold;
    const qint64 now = NowMs();
    m_lastStaleDropMs = now;
    const bool first = !m_stalled;
    m_stalled = true;
    if (!first && now - m_staleDropsToldMs < DropLogPeriodMs)
        return;
    m_staleDropsToldMs = now;
    std::fprintf(stderr,
                 "CAN interface %s: %llu frames older than %d ms dropped unsent, the bus takes none (%llu in all)\n",
                 qPrintable(m_interface), static_cast<unsigned long long>(m_staleDropsUntold), MaxFrameAgeMs,
                 static_cast<unsigned long long>(m_staleDrops.load()));
    m_staleDropsUntold = 0;
    if (first)
        SetCondition(Condition::Sending, QStringLiteral("%1, frames older than %2 ms are dropped")
                                             .arg(QLatin1String(SlowBusReason))
                                             .arg(MaxFrameAgeMs));
}

void Can_socket_link::SendFrame(const Frame &frame, qint64 queuedMs)
{
    if (NowMs() - queuedMs >= MaxFrameAgeMs) {
        DropStale();
        return;
    }
    unsigned char raw[16];
    Encode(frame, raw);
    qint64 fullSinceMs = 0;
    for (;;) {
        if (::send(m_socket, raw, sizeof raw, MSG_NOSIGNAL) == ssize_t(sizeof raw)) {
            m_reportedSendError = false;
            const qint64 now = NowMs();
            if (fullSinceMs != 0 && now - fullSinceMs >= SlowSendMs)
                m_lastSlowSendMs = now;
            if (m_stalled && now - std::max(m_lastStaleDropMs, m_lastSlowSendMs) >= FlowAgainMs) {
                m_stalled = false;
                std::fprintf(stderr, "CAN interface %s: frames are sent again, %llu stale ones were dropped\n",
                             qPrintable(m_interface), static_cast<unsigned long long>(m_staleDrops.load()));
                m_staleDropsUntold = 0;
                SetCondition(Condition::Sending, QString());
            }
            return;
        }
        if (errno == EINTR)
            continue;
        // The controller's queue is full: wait for room while the frame is fresh. A raw
        // CAN socket reports a full queue of the interface as ENOBUFS and is writable all
        // the same, so that case waits a little instead.
        const int error = errno;
        const bool full = error == EAGAIN || error == EWOULDBLOCK || error == ENOBUFS;
        if (full && NowMs() - queuedMs >= MaxFrameAgeMs) {
            DropStale();
            return;
        }
        if (full) {
            if (fullSinceMs == 0)
                fullSinceMs = NowMs();
            pollfd room {m_socket, POLLOUT, 0};
            ::poll(error == ENOBUFS ? nullptr : &room, error == ENOBUFS ? 0 : 1, error == ENOBUFS ? 2 : 10);
            continue;
        }
        if (!m_reportedSendError) {
            m_reportedSendError = true;
            std::fprintf(stderr, "CAN interface %s: a frame could not be sent (%s)\n", qPrintable(m_interface),
                         std::strerror(error));
        }
        return;
    }
}

} // namespace Corlix::Can
