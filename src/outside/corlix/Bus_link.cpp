#include "Bus_link.h"

#include "TCheckedSettings.h"
#include "TSystemRoot.h"

#include <QFile>

#include <linux/can.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Corlix::Can {

namespace {

// Without the wake-up counters the system refused, the threads look now and then.
constexpr int WakeLessPollMs = 100;

void Signal(int eventFd)
{
    const quint64 one = 1;
    if (eventFd >= 0 && ::write(eventFd, &one, sizeof one) < 0) {
        // The counter is full: whoever waits on it is woken already.
    }
}

qint64 StampOf(msghdr &header)
{
    for (cmsghdr *control = CMSG_FIRSTHDR(&header); control; control = CMSG_NXTHDR(&header, control)) {
        if (control->cmsg_level == SOL_SOCKET && control->cmsg_type == SCM_TIMESTAMP) {
            timeval stamp;
            std::memcpy(&stamp, CMSG_DATA(control), sizeof stamp);
            return qint64(stamp.tv_sec) * 1000000 + stamp.tv_usec;
        }
    }
    timeval now;
    ::gettimeofday(&now, nullptr);
    return qint64(now.tv_sec) * 1000000 + now.tv_usec;
}

} // namespace

Bus_link::Bus_link(Receiver receiver)
    : m_receiver(std::move(receiver))
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_readWake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_ring(RingFrames)
    , m_ringTimes(RingFrames)
{
}

Bus_link::~Bus_link()
{
    Stop();
    for (int fd : {m_wake, m_readWake}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void Bus_link::Start(int readFd)
{
    m_readFd = readFd;
    const int on = 1;
    ::setsockopt(readFd, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on);
    m_reader = std::thread([this] { ReadLoop(); });
    m_dispatcher = std::thread([this] { DispatchLoop(); });
    m_sender = std::thread([this] { SendLoop(); });
}

void Bus_link::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_closing = true;
    }
    m_queued.notify_all();
    if (m_sender.joinable())
        m_sender.join();
    m_stopping = true;
    Signal(m_wake);
    if (m_reader.joinable())
        m_reader.join();
    if (m_dispatcher.joinable())
        m_dispatcher.join();
}

void Bus_link::ReadLoop()
{
    sched_param priority {};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);

    constexpr int Batch = 64;
    unsigned char datagrams[Batch][64];
    union {
        char bytes[CMSG_SPACE(sizeof(timeval))];
        cmsghdr align;
    } controls[Batch];
    iovec vectors[Batch];
    mmsghdr messages[Batch];
    bool overflowed = false;
    for (;;) {
        pollfd waits[2] = {{m_readFd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(waits, 2, m_wake >= 0 ? -1 : WakeLessPollMs) < 0 && errno != EINTR)
            break;
        if ((waits[1].revents & POLLIN) || m_stopping)
            break;
        if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL) && !(waits[0].revents & POLLIN))
            break;
        // Everything queued, in batches, before the next wait.
        std::size_t head = m_ringHead.load(std::memory_order_relaxed);
        const std::size_t before = head;
        for (;;) {
            for (int i = 0; i < Batch; ++i) {
                vectors[i] = {datagrams[i], sizeof datagrams[i]};
                std::memset(&messages[i], 0, sizeof messages[i]);
                messages[i].msg_hdr.msg_iov = &vectors[i];
                messages[i].msg_hdr.msg_iovlen = 1;
                messages[i].msg_hdr.msg_control = controls[i].bytes;
                messages[i].msg_hdr.msg_controllen = sizeof controls[i].bytes;
            }
            const int count = ::recvmmsg(m_readFd, messages, Batch, MSG_DONTWAIT, nullptr);
            if (count <= 0)
                break;
            for (int i = 0; i < count; ++i) {
                Frame frame;
                if (!Decode(datagrams[i], long(messages[i].msg_len), frame))
                    continue;
                // A full ring means nobody has taken frames for half a minute: what does
                // not fit is lost, as on a controller whose buffer is full.
                if (head - m_ringTail.load(std::memory_order_acquire) >= RingFrames) {
                    overflowed = true;
                    continue;
                }
                m_ring[head % RingFrames] = frame;
                m_ringTimes[head % RingFrames] = StampOf(messages[i].msg_hdr);
                ++head;
            }
        }
        if (head != before) {
            m_ringHead.store(head, std::memory_order_release);
            Signal(m_readWake);
        }
        if (overflowed) {
            overflowed = false;
            std::fprintf(stderr, "CAN link: frames from outside lost, nobody took them\n");
        }
    }
    m_readerDone = true;
    Signal(m_readWake);
}

void Bus_link::DispatchLoop()
{
    for (;;) {
        pollfd wait {m_readWake, POLLIN, 0};
        if (::poll(&wait, 1, m_readWake >= 0 ? -1 : WakeLessPollMs) < 0 && errno != EINTR)
            return;
        quint64 signalled = 0;
        if (m_readWake >= 0 && ::read(m_readWake, &signalled, sizeof signalled) < 0 && errno != EAGAIN)
            return;
        const std::size_t head = m_ringHead.load(std::memory_order_acquire);
        for (std::size_t tail = m_ringTail.load(std::memory_order_relaxed); tail != head; ++tail) {
            const Frame frame = m_ring[tail % RingFrames];
            const qint64 stamp = m_ringTimes[tail % RingFrames];
            m_ringTail.store(tail + 1, std::memory_order_release);
            m_receiver(frame, stamp);
        }
        if (m_readerDone && m_ringTail.load() == m_ringHead.load())
            return;
    }
}

void Bus_link::Transmit(const Frame &frame)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_outgoing.push_back(frame);
    }
    m_queued.notify_one();
}

bool Bus_link::Flush(int ms)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    return m_drained.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return m_outgoing.empty() && !m_sending; });
}

void Bus_link::SendLoop()
{
    for (;;) {
        Frame frame;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_sending = false;
            if (m_outgoing.empty())
                m_drained.notify_all();
            m_queued.wait(lock, [this] { return m_closing || !m_outgoing.empty(); });
            // What was queued before the link stops still leaves.
            if (m_outgoing.empty())
                return;
            frame = m_outgoing.front();
            m_outgoing.pop_front();
            m_sending = true;
        }
        SendFrame(frame);
    }
}

QString Bus_link::Setting(const QString &group, const QString &busName)
{
    const QString file = TSystemRoot::Resolve(QStringLiteral("/etc/corlix/can-sockets.ini"));
    if (busName.isEmpty() || !QFile::exists(file))
        return QString();
    // Read as every settings file is: a damaged value is logged and dropped, not read.
    TCheckedSettings settings(file);
    return settings.value(group + QLatin1Char('/') + busName).toString();
}

void Bus_link::Encode(const Frame &frame, unsigned char out[16])
{
    can_frame raw;
    static_assert(sizeof raw == 16, "the kernel's classic CAN frame");
    std::memset(&raw, 0, sizeof raw);
    raw.can_id = (frame.id & CAN_EFF_MASK) | CAN_EFF_FLAG;
    raw.len = frame.dlc;
    std::memcpy(raw.data, frame.data, 8);
    std::memcpy(out, &raw, sizeof raw);
}

bool Bus_link::Decode(const unsigned char *datagram, long length, Frame &frame)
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
