/*
 * Opens a datagram socket of the kernel's J1939 stack, bound to one address on one interface: a
 * message goes out in one send and comes in as one receive, while the kernel runs the transport
 * sessions. A send does not tell how a long message ended. TellEnds, called before it, has the
 * kernel report that on the socket's error queue, which End reads apart from the messages Receive
 * takes.
 */
#include "J1939Socket.h"

#include <linux/errqueue.h>
#include <linux/net_tstamp.h>
#include <net/if.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_can Address(int ifindex, quint8 address, quint32 pgn)
{
    sockaddr_can result {};
    result.can_family = AF_CAN;
    result.can_ifindex = ifindex;
    result.can_addr.j1939.name = J1939_NO_NAME;
    result.can_addr.j1939.addr = address;
    result.can_addr.j1939.pgn = pgn;
    return result;
}

} // namespace

J1939Socket::J1939Socket(quint8 address, const char *interface)
    : m_ifindex(int(::if_nametoindex(interface)))
{
    m_fd = ::socket(PF_CAN, SOCK_DGRAM | SOCK_CLOEXEC, CAN_J1939);
    if (m_fd < 0)
        return;
    // A whole pool in one send.
    const int bytes = 4 * 1024 * 1024;
    // SO_BROADCAST is needed both ways: without it the kernel refuses sends to the global address
    // 0xFF and delivers no broadcasts to this socket.
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const sockaddr_can own = Address(m_ifindex, address, J1939_NO_PGN);
    // An unknown interface has index 0. After a failure the descriptor is -1, which poll passes
    // over, so Receive then waits out its ms and returns an empty message.
    if (m_ifindex == 0 || ::bind(m_fd, reinterpret_cast<const sockaddr *>(&own), sizeof own) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

J1939Socket::~J1939Socket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void J1939Socket::Only(quint32 pgn)
{
    j1939_filter filter {};
    if (pgn == J1939_NO_PGN) {
        // A sender of a NAME nobody has: nothing matches.
        filter.name = 1;
        filter.name_mask = ~quint64(0);
    } else {
        // The mask covers all 18 bits of a PGN, so only this one passes; the zero masks of name
        // and address match every sender.
        filter.pgn = pgn;
        filter.pgn_mask = J1939_PGN_MAX;
    }
    ::setsockopt(m_fd, SOL_CAN_J1939, SO_J1939_FILTER, &filter, sizeof filter);
}

// True means that the kernel took every byte, not that the receiver has them.
bool J1939Socket::Send(quint8 to, quint32 pgn, const QByteArray &data)
{
    const sockaddr_can peer = Address(m_ifindex, to, pgn);
    const ssize_t sent = ::sendto(m_fd, data.constData(), size_t(data.size()), 0,
                                  reinterpret_cast<const sockaddr *>(&peer), sizeof peer);
    if (sent != data.size())
        std::fprintf(stderr, "J1939 send of %d bytes: %zd (%s)\n", int(data.size()), sent, std::strerror(errno));
    return sent == data.size();
}

J1939Socket::SMessage J1939Socket::Receive(int ms)
{
    SMessage message;
    pollfd ready {m_fd, POLLIN, 0};
    if (::poll(&ready, 1, ms) != 1 || !(ready.revents & POLLIN))
        return message;
    QByteArray buffer(1 << 20, '\0');
    sockaddr_can from {};
    socklen_t length = sizeof from;
    msghdr header {};
    iovec vector {buffer.data(), size_t(buffer.size())};
    header.msg_name = &from;
    header.msg_namelen = length;
    header.msg_iov = &vector;
    header.msg_iovlen = 1;
    // The union aligns the byte buffer as the control message headers need.
    union {
        char bytes[CMSG_SPACE(sizeof(quint8)) + CMSG_SPACE(sizeof(quint64)) + CMSG_SPACE(sizeof(quint8)) + 64];
        cmsghdr align;
    } control;
    header.msg_control = control.bytes;
    header.msg_controllen = sizeof control.bytes;
    const ssize_t size = ::recvmsg(m_fd, &header, MSG_DONTWAIT);
    if (size < 0)
        return message;
    message.source = from.can_addr.j1939.addr;
    message.pgn = from.can_addr.j1939.pgn;
    // The destination is not part of the sender's address but comes as a control message; without
    // one, the field keeps its initial value.
    for (cmsghdr *item = CMSG_FIRSTHDR(&header); item; item = CMSG_NXTHDR(&header, item)) {
        if (item->cmsg_level == SOL_CAN_J1939 && item->cmsg_type == SCM_J1939_DEST_ADDR)
            std::memcpy(&message.destination, CMSG_DATA(item), sizeof message.destination);
    }
    message.data = buffer.left(int(size));
    return message;
}

// Messages of other PGNs are dropped, and each starts the wait anew: with ms 100, one dropped
// after 80 ms allows another 100.
QByteArray J1939Socket::Receive(quint32 pgn, int ms)
{
    for (;;) {
        const SMessage message = Receive(ms);
        if (message.pgn == J1939_NO_PGN)
            return QByteArray();
        if (message.pgn == pgn)
            return message.data;
    }
}

bool J1939Socket::TellEnds()
{
    const int on = 1;
    // The acknowledgement of a whole message is told as a time stamp of its own kind.
    const unsigned int stamps = SOF_TIMESTAMPING_TX_ACK | SOF_TIMESTAMPING_SOFTWARE | SOF_TIMESTAMPING_OPT_CMSG;
    return ::setsockopt(m_fd, SOL_CAN_J1939, SO_J1939_ERRQUEUE, &on, sizeof on) == 0
        && ::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMPING, &stamps, sizeof stamps) == 0;
}

J1939Socket::EEnd J1939Socket::End(int ms, QString *why)
{
    // No events are asked for, as POLLERR is reported regardless; incoming messages thus do not
    // end the wait.
    pollfd ready {m_fd, 0, 0};
    while (::poll(&ready, 1, ms) == 1 && (ready.revents & POLLERR)) {
        char data[64];
        iovec vector {data, sizeof data};
        union {
            char bytes[1024];
            cmsghdr align;
        } control;
        msghdr header {};
        header.msg_iov = &vector;
        header.msg_iovlen = 1;
        header.msg_control = control.bytes;
        header.msg_controllen = sizeof control.bytes;
        if (::recvmsg(m_fd, &header, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
            return EEnd::Unknown;
        for (cmsghdr *item = CMSG_FIRSTHDR(&header); item; item = CMSG_NXTHDR(&header, item)) {
            if (item->cmsg_level != SOL_CAN_J1939 || item->cmsg_type != SCM_J1939_ERRQUEUE)
                continue;
            sock_extended_err error;
            std::memcpy(&error, CMSG_DATA(item), sizeof error);
            // The report is not matched to a particular message, so only one should be under way
            // when its end is asked for.
            if (error.ee_origin == SO_EE_ORIGIN_TIMESTAMPING && error.ee_info == SCM_TSTAMP_ACK)
                return EEnd::Acknowledged;
            if (error.ee_origin == SO_EE_ORIGIN_LOCAL && error.ee_info == J1939_EE_INFO_TX_ABORT) {
                if (why)
                    *why = QString::fromLocal8Bit(std::strerror(int(error.ee_errno)));
                return EEnd::Aborted;
            }
        }
    }
    // Nothing is decided yet, and the caller may ask again, as SendLong does until its own time
    // runs out.
    return EEnd::Unknown;
}
