/*
 * Gives the CAN tests a raw view of the wire beside the stack under test, and checks that the
 * machine can run them. One descriptor carries the state: Reopen replaces it, and Only, Send and
 * Receive work on whatever it then holds. A filter belongs to the socket it was set on, so Only
 * has to be called again after Reopen.
 */
#include "RawCanSocket.h"

#include <QProcess>

#include <linux/can/raw.h>
#include <net/if.h>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

QString CanMachineMissing()
{
    if (::if_nametoindex("vcan0") == 0 || ::if_nametoindex("vcan1") == 0)
        return QStringLiteral("no CAN interfaces vcan0 and vcan1: these tests run in the CAN machine (tests/can-vm/run-in-can-vm)");
    if (::geteuid() != 0)
        return QStringLiteral("not root: the tests take vcan0 down and remove it");
    return QString();
}

bool RunShell(const QString &command)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}) == 0;
}

RawCanSocket::RawCanSocket(const char *interface)
{
    Reopen(interface);
}

bool RawCanSocket::Reopen(const char *interface)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = ::socket(PF_CAN, SOCK_RAW | SOCK_CLOEXEC, CAN_RAW);
    if (m_fd < 0)
        return false;
    sockaddr_can address {};
    address.can_family = AF_CAN;
    address.can_ifindex = int(::if_nametoindex(interface));
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on);
    // Index 0 means no such interface; binding to it would succeed and listen on all CAN
    // interfaces, so it counts as a failure.
    if (address.can_ifindex == 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return m_fd >= 0;
}

RawCanSocket::~RawCanSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RawCanSocket::Only(canid_t canId, canid_t mask)
{
    // The flag bits are always compared: without CAN_EFF_FLAG in canId only 11-bit frames pass,
    // and remote frames need CAN_RTR_FLAG there. With mask 0x03FF00FF, identifier 0x1CC78090
    // reduces to 0x00C70090, so priority and destination are ignored.
    const can_filter filter {canId, CAN_EFF_FLAG | CAN_RTR_FLAG | mask};
    ::setsockopt(m_fd, SOL_CAN_RAW, CAN_RAW_FILTER, &filter, sizeof filter);
}

bool RawCanSocket::Send(canid_t canId, const void *data, int length)
{
    can_frame frame {};
    frame.can_id = canId;
    frame.len = quint8(length);
    std::memcpy(frame.data, data, size_t(length));
    return ::send(m_fd, &frame, sizeof frame, 0) == ssize_t(sizeof frame);
}

std::optional<can_frame> RawCanSocket::Receive(int ms, qint64 *stampUs)
{
    pollfd ready {m_fd, POLLIN, 0};
    if (::poll(&ready, 1, ms) != 1)
        return std::nullopt;
    can_frame frame {};
    iovec vector {&frame, sizeof frame};
    // The cmsghdr member gives the byte buffer the alignment that the control message macros rely
    // on.
    union {
        char bytes[CMSG_SPACE(sizeof(timeval))];
        cmsghdr align;
    } control;
    msghdr header {};
    header.msg_iov = &vector;
    header.msg_iovlen = 1;
    header.msg_control = control.bytes;
    header.msg_controllen = sizeof control.bytes;
    if (::recvmsg(m_fd, &header, MSG_DONTWAIT) != ssize_t(sizeof frame))
        return std::nullopt;
    // Seconds and microseconds become one count: 3 s and 250000 us give 3250000. Without a
    // timestamp message the caller's value stays as it was.
    if (stampUs) {
        for (cmsghdr *item = CMSG_FIRSTHDR(&header); item; item = CMSG_NXTHDR(&header, item)) {
            if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_TIMESTAMP) {
                timeval stamp;
                std::memcpy(&stamp, CMSG_DATA(item), sizeof stamp);
                *stampUs = qint64(stamp.tv_sec) * 1000000 + stamp.tv_usec;
            }
        }
    }
    return frame;
}
