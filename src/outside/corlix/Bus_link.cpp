#include "Bus_link.h"

#include "Log_budget.h"

#include "TCheckedSettings.h"
#include "TSystemRoot.h"

#include <QFile>

#include <linux/can.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <map>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Corlix::Can {

namespace {

// Without the wake-up counters the system refused, the threads look now and then.
constexpr int WakeLessPollMs = 100;
// How long connections wait to be taken while the process has no descriptor free.
constexpr int AcceptRetryMs = 1000;
// How long frames still held for a receiver that reads may delay a link that stops.
constexpr int CloseWaitMs = 2000;
constexpr quint32 AddressClaimedPgn = 0xEE00;
constexpr quint8 NullAddress = 0xFE;

void Signal(int eventFd)
{
    const quint64 one = 1;
    if (eventFd >= 0 && ::write(eventFd, &one, sizeof one) < 0) {
        // The counter is full: whoever waits on it is woken already.
    }
}

// The kernel's count of the frames it dropped for want of room on the socket, as the
// datagram carries it; -1 when it carries none.
qint64 OverflowOf(msghdr &header)
{
    for (cmsghdr *control = CMSG_FIRSTHDR(&header); control; control = CMSG_NXTHDR(&header, control)) {
        if (control->cmsg_level == SOL_SOCKET && control->cmsg_type == SO_RXQ_OVFL) {
            quint32 count = 0;
            std::memcpy(&count, CMSG_DATA(control), sizeof count);
            return count;
        }
    }
    return -1;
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

void AskForStamps(int fd)
{
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on);
}

// A frame read, when it came, and where it falls among the frames of one round.
struct Arrival
{
    Frame frame;
    qint64 stampUs;
    qint64 order;
};

qint64 SteadyMs()
{
    return Bus_link::NowMs();
}

// What a link says about the senders it refuses or whose frames it drops is bounded by
// process (Log_budget).
using LogBudget = Log_budget;

// Takes the frames the descriptor holds now, in batches, up to a round's share: a sender
// that floods is read again on the next round, after the others. A datagram that is no
// frame is dropped; the first one of each sender is logged, with why, under the sender's
// name, as far as the log's budget for its process lets it.
// A reader of an interface's own descriptor also takes its error frames (special) and
// the kernel's count of the frames it dropped (overflow, the last one seen).
struct DescriptorHooks
{
    std::function<void(const unsigned char *datagram)> errorFrame;
    qint64 overflow = -1;
};

void Drain(int fd, std::vector<Arrival> &arrived, bool &toldDropped, const char *sender, LogBudget *budget = nullptr,
           pid_t pid = 0, DescriptorHooks *hooks = nullptr)
{
    int taken = 0;
    constexpr int Batch = 64;
    unsigned char datagrams[Batch][64];
    union {
        char bytes[CMSG_SPACE(sizeof(timeval)) + CMSG_SPACE(sizeof(quint32))];
        cmsghdr align;
    } controls[Batch];
    iovec vectors[Batch];
    mmsghdr messages[Batch];
    // The kernel's stamps keep the frames of several senders in the order they came;
    // a clock set back must not turn one sender's frames around.
    qint64 order = std::numeric_limits<qint64>::min();
    for (;;) {
        for (int i = 0; i < Batch; ++i) {
            vectors[i] = {datagrams[i], sizeof datagrams[i]};
            std::memset(&messages[i], 0, sizeof messages[i]);
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_control = controls[i].bytes;
            messages[i].msg_hdr.msg_controllen = sizeof controls[i].bytes;
        }
        const int count = ::recvmmsg(fd, messages, Batch, MSG_DONTWAIT, nullptr);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        for (int i = 0; i < count; ++i) {
            // A sender that has gone reads as an empty record, which is no frame either.
            const long length = long(messages[i].msg_len);
            if (length == 0)
                continue;
            if (hooks) {
                hooks->overflow = std::max(hooks->overflow, OverflowOf(messages[i].msg_hdr));
                can_frame raw;
                if (length == long(sizeof raw)) {
                    std::memcpy(&raw, datagrams[i], sizeof raw);
                    if ((raw.can_id & CAN_ERR_FLAG) && hooks->errorFrame) {
                        hooks->errorFrame(datagrams[i]);
                        continue;
                    }
                }
            }
            const char *refusal = Bus_link::Refusal(datagrams[i], length);
            if (refusal) {
                if (!toldDropped && (!budget || budget->Allow(pid))) {
                    char line[160];
                    std::snprintf(line, sizeof line, "CAN link: frames from %s dropped: %s", sender, refusal);
                    if (budget)
                        budget->Write(line);
                    else
                        std::fprintf(stderr, "%s\n", line);
                }
                toldDropped = true;
                continue;
            }
            Frame frame;
            Bus_link::Decode(datagrams[i], length, frame);
            const qint64 stamp = StampOf(messages[i].msg_hdr);
            order = std::max(order, stamp);
            arrived.push_back({frame, stamp, order});
        }
        // A connection whose sender has gone reads as empty records without end.
        if (messages[count - 1].msg_len == 0)
            return;
        taken += count;
        if (taken >= Bus_link::ReadRoundFrames)
            return;
    }
}

// How many senders a listening link serves: a sender beyond that is refused, and every
// sender's descriptor is one that the process's own files cannot have.
std::size_t SenderLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return Bus_link::MaxSenders;
    return std::size_t(std::max<rlim_t>(1, std::min<rlim_t>(Bus_link::MaxSenders, limit.rlim_cur / 16)));
}

// A sender connected to a listening link.
struct Sender
{
    int fd;
    // The process that connected, as the kernel knows it; 0 when it does not say.
    pid_t pid;
    // When its last frame came (or it connected), on the steady clock.
    qint64 heardMs;
    bool toldDropped = false;
    char name[32];
    // Its last address claim held an address: a node working on the bus, which keeps
    // its place against senders that claimed none.
    bool claimed = false;
};

// A sender's place, when every one is taken: a newcomer takes the place of the sender
// that claimed no address and was silent longest; only when every sender has claimed
// one does it take the place of the one silent longest, once that one has been silent
// for ClaimedIdlePlaceMs. Null when the newcomer is refused.
std::vector<Sender>::iterator PlaceToGive(std::vector<Sender> &senders, qint64 now)
{
    const auto silentLongest = [&senders](bool claimed) {
        auto found = senders.end();
        for (auto it = senders.begin(); it != senders.end(); ++it) {
            if (it->claimed == claimed && (found == senders.end() || it->heardMs < found->heardMs))
                found = it;
        }
        return found;
    };
    const auto unclaimed = silentLongest(false);
    if (unclaimed != senders.end())
        return unclaimed;
    const auto claimed = silentLongest(true);
    if (claimed != senders.end() && now - claimed->heardMs >= Bus_link::ClaimedIdlePlaceMs)
        return claimed;
    return senders.end();
}

// Takes up to AcceptRoundConnections of the connections waiting on the listening socket,
// without waiting, so that a flood of connections leaves the reading of frames its turn;
// false when the process has no descriptor left for them. Only the senders' places are
// bounded: a process takes at most PlacesPerProcess of them, and a newcomer finding every
// place taken takes one as PlaceToGive says; otherwise the newcomer is refused.
bool AcceptSome(int listener, std::vector<Sender> &senders, LogBudget &budget)
{
    const std::size_t limit = SenderLimit();
    for (int round = 0; round < Bus_link::AcceptRoundConnections; ++round) {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return errno != EMFILE && errno != ENFILE;
        }
        const pid_t pid = Bus_link::PeerProcess(connection);
        const qint64 now = SteadyMs();
        const auto held = std::count_if(senders.begin(), senders.end(),
                                        [pid](const Sender &sender) { return pid != 0 && sender.pid == pid; });
        char line[160];
        // Refused ones are closed at once, so that they wait on neither side.
        if (held >= Bus_link::PlacesPerProcess) {
            ::close(connection);
            if (budget.Allow(pid)) {
                std::snprintf(line, sizeof line,
                              "CAN socket bus: process %d holds %d senders' places, a newcomer of it is refused",
                              int(pid), Bus_link::PlacesPerProcess);
                budget.Write(line);
            }
            continue;
        }
        if (senders.size() >= limit) {
            const auto given = PlaceToGive(senders, now);
            if (given == senders.end()) {
                ::close(connection);
                if (budget.Allow(pid)) {
                    std::snprintf(line, sizeof line,
                                  "CAN socket bus: %zu senders that claimed addresses all sending, a newcomer of "
                                  "process %d is refused",
                                  limit, int(pid));
                    budget.Write(line);
                }
                continue;
            }
            if (budget.Allow(given->pid)) {
                std::snprintf(line, sizeof line,
                              "CAN socket bus: %zu senders, a newcomer of process %d takes the place of %s, silent "
                              "%lld ms%s",
                              limit, int(pid), given->name, static_cast<long long>(now - given->heardMs),
                              given->claimed ? "" : " (no address claimed)");
                budget.Write(line);
            }
            ::close(given->fd);
            senders.erase(given);
        }
        AskForStamps(connection);
        Sender sender {connection, pid, now, false, {}};
        std::snprintf(sender.name, sizeof sender.name, "process %d", int(pid));
        senders.push_back(sender);
    }
    return true;
}

} // namespace

Bus_link::Bus_link(Receiver receiver)
    : m_receiver(std::move(receiver))
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_readWake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_ring(RingFrames)
    , m_ringTimes(RingFrames)
    , m_sendWake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

Bus_link::~Bus_link()
{
    Stop();
    for (int fd : {m_wake, m_readWake, m_sendWake}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void Bus_link::Start(int readFd, Reading reading)
{
    m_readFd = readFd;
    m_reading = reading;
    AskForStamps(readFd);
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
    Signal(m_sendWake);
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

    // The senders connected to a listening link, each on a connection of its own, served
    // in the order they connected; each round reads a share of every one that has frames.
    std::vector<Sender> senders;
    std::vector<pollfd> waits;
    std::vector<Arrival> arrived;
    quint64 lost = 0;
    bool reportedLoss = false;
    bool toldDropped = false;
    LogBudget budget;
    bool acceptBlocked = false;
    for (;;) {
        // Connections that cannot be taken for want of descriptors are tried again once
        // one ends, or after a while, rather than waking the reader again and again.
        waits.assign({{m_wake, POLLIN, 0}, {m_readFd, short(acceptBlocked ? 0 : POLLIN), 0}});
        for (const Sender &sender : senders)
            waits.push_back({sender.fd, POLLIN, 0});
        if (m_reading == Reading::Descriptor)
            ReadWaits(waits);
        const int waitMs = acceptBlocked ? AcceptRetryMs : m_wake >= 0 ? -1 : WakeLessPollMs;
        const int ready = ::poll(waits.data(), nfds_t(waits.size()), waitMs);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready == 0)
            acceptBlocked = false;
        if ((waits[0].revents & POLLIN) || m_stopping)
            break;
        // An error on a descriptor of its own is the link's to handle: reading it clears
        // it, and the frames behind it are read on.
        if (m_reading == Reading::Descriptor && (waits[1].revents & POLLERR)) {
            if (!ReadFault())
                break;
        } else if (waits[1].revents & (POLLERR | POLLHUP | POLLNVAL) && !(waits[1].revents & POLLIN)) {
            break;
        }
        arrived.clear();
        int heard = 0;
        if (m_reading == Reading::Descriptor) {
            if (waits[1].revents & POLLIN) {
                DescriptorHooks hooks;
                hooks.errorFrame = [this](const unsigned char *datagram) { ErrorFrame(datagram); };
                Drain(m_readFd, arrived, toldDropped, "the interface", nullptr, 0, &hooks);
                if (hooks.overflow >= 0)
                    KernelDropped(quint32(hooks.overflow));
                if (!arrived.empty())
                    FramesRead();
            }
            if (waits.size() > 2)
                ReadWoken(waits.data() + 2, waits.size() - 2);
        } else {
            const qint64 now = SteadyMs();
            std::vector<int> ended;
            for (std::size_t i = 2; i < waits.size(); ++i) {
                if (!waits[i].revents)
                    continue;
                Sender &sender = senders[i - 2];
                // What a sender sent before it closed its end is still read.
                const std::size_t had = arrived.size();
                Drain(sender.fd, arrived, sender.toldDropped, sender.name, &budget, sender.pid);
                if (arrived.size() > had) {
                    ++heard;
                    sender.heardMs = now;
                }
                for (std::size_t frame = had; frame < arrived.size(); ++frame) {
                    if (arrived[frame].frame.pgn() == AddressClaimedPgn && arrived[frame].frame.dlc == 8)
                        sender.claimed = arrived[frame].frame.source() < NullAddress;
                }
                if (waits[i].revents & (POLLERR | POLLHUP | POLLNVAL))
                    ended.push_back(sender.fd);
            }
            for (int connection : ended) {
                ::close(connection);
                senders.erase(std::find_if(senders.begin(), senders.end(),
                                           [connection](const Sender &sender) { return sender.fd == connection; }));
                acceptBlocked = false;
            }
            // A sender that has just connected may have sent already: it is read on the
            // next round, at once.
            if (waits[1].revents & POLLIN)
                acceptBlocked = !AcceptSome(m_readFd, senders, budget);
        }
        // Frames from several senders in the kernel's order of their arrival, as they
        // would have followed each other on the wire; each sender's own stay in order.
        if (heard > 1)
            std::stable_sort(arrived.begin(), arrived.end(),
                             [](const Arrival &a, const Arrival &b) { return a.order < b.order; });
        std::size_t head = m_ringHead.load(std::memory_order_relaxed);
        const std::size_t before = head;
        for (const Arrival &arrival : arrived) {
            // A full ring means nobody has taken frames for half a minute: what does
            // not fit is lost, as on a controller whose buffer is full.
            if (head - m_ringTail.load(std::memory_order_acquire) >= RingFrames) {
                ++lost;
                continue;
            }
            m_ring[head % RingFrames] = arrival.frame;
            m_ringTimes[head % RingFrames] = arrival.stampUs;
            ++head;
        }
        if (head != before) {
            m_ringHead.store(head, std::memory_order_release);
            Signal(m_readWake);
        }
        if (lost && !reportedLoss) {
            reportedLoss = true;
            std::fprintf(stderr, "CAN link: frames from outside lost, nobody took them\n");
        }
    }
    for (const Sender &sender : senders)
        ::close(sender.fd);
    if (lost)
        std::fprintf(stderr, "CAN link: %llu frames from outside lost in all\n", static_cast<unsigned long long>(lost));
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
        // Only a bus that has stopped taking frames for half a minute gets here.
        if (m_outgoing.size() >= OutgoingFrames) {
            if (m_outgoingDropped++ == 0)
                std::fprintf(stderr, "CAN link: the bus takes no frames, frames to send are dropped\n");
            return;
        }
        m_outgoing.push_back({frame, NowMs()});
    }
    Signal(m_sendWake);
}

bool Bus_link::Flush(int ms)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    return m_drained.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return m_outgoing.empty() && !m_sending; });
}

void Bus_link::SendLoop()
{
    std::deque<Queued> batch;
    std::vector<pollfd> waits;
    std::chrono::steady_clock::time_point closedAt {};
    bool closing = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            batch.clear();
            batch.swap(m_outgoing);
            m_sending = !batch.empty() || Backlogged();
            if (!m_sending)
                m_drained.notify_all();
            if (m_closing && !closing) {
                closing = true;
                closedAt = std::chrono::steady_clock::now();
            }
        }
        for (const Queued &queued : batch)
            SendFrame(queued.frame, queued.ms);
        if (!batch.empty())
            continue;
        // What was queued before the link stops still leaves, to receivers that read, for
        // as long as a sender on the bus would wait for one.
        int waitMs = m_sendWake >= 0 ? -1 : WakeLessPollMs;
        if (closing) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - closedAt);
            if (!Backlogged() || waited.count() >= CloseWaitMs)
                return;
            waitMs = int(CloseWaitMs - waited.count());
        }
        waits.assign({{m_sendWake, POLLIN, 0}});
        RoomWaits(waits);
        if (::poll(waits.data(), nfds_t(waits.size()), waitMs) < 0 && errno != EINTR)
            return;
        quint64 signalled = 0;
        if (m_sendWake >= 0 && ::read(m_sendWake, &signalled, sizeof signalled) < 0) {
            // Nothing new: a receiver got room.
        }
        Resume();
    }
}

qint64 Bus_link::NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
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

pid_t Bus_link::PeerProcess(int fd)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return 0;
    return credentials.pid;
}

const char *Bus_link::Refusal(const unsigned char *datagram, long length)
{
    if (length != long(sizeof(can_frame)))
        return "not a 16-byte CAN frame";
    can_frame raw;
    std::memcpy(&raw, datagram, sizeof raw);
    if (!(raw.can_id & CAN_EFF_FLAG))
        return "the extended-id flag (CAN_EFF_FLAG) is not set";
    if (raw.can_id & CAN_RTR_FLAG)
        return "a remote request";
    if (raw.can_id & CAN_ERR_FLAG)
        return "an error frame";
    if (raw.len > 8)
        return "more than 8 data bytes";
    return nullptr;
}

bool Bus_link::Decode(const unsigned char *datagram, long length, Frame &frame)
{
    if (Refusal(datagram, length))
        return false;
    can_frame raw;
    std::memcpy(&raw, datagram, sizeof raw);
    frame.id = raw.can_id & CAN_EFF_MASK;
    frame.dlc = raw.len;
    std::memset(frame.data, 0, 8);
    std::memcpy(frame.data, raw.data, raw.len);
    return true;
}

} // namespace Corlix::Can
