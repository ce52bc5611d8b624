#include "IsoBusFixture.h"

#include "Socket_bus_link.h"
#include "TestCanNode.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QSet>
#include <QUuid>

#include <linux/can.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Peers on a socket bus that try to hold the console up, grow it or take its descriptors;
// the console's memory and descriptors are this process's, and a good peer's frames show
// what the others still get.
namespace socket_bus_hostile_test {

using Corlix::Can::Socket_bus_link;

constexpr quint64 NodeName = 0xA000820000000078ull;

int OpenDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

bool Address(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// A listening socket of the bus's kind at the path; -1 when that fails.
int Listen(const QString &path, int backlog)
{
    sockaddr_un address;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0 || !Address(path, address) || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, backlog) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

int Numbered(const unsigned char *data)
{
    return int(quint32(data[0]) | (quint32(data[1]) << 8) | (quint32(data[2]) << 16) | (quint32(data[3]) << 24));
}

// Another process of the console's own user holding places on the bus: connections to
// the console's socket that send nothing, or that each send a frame every 500 ms
// (connected again when the console lets them go, if asked to), connections made and
// closed again without end (with one datagram that is no frame on each, if asked to), or
// sockets of its own in the bus's folder, named to come first, that take the console's
// connections and read nothing. Busy connections given a first address claim their
// addresses from it, one each, before they send. Asked, it says how many places the
// console gives it (connections the console keeps open), or for the churn, how many it
// made.
class Holder
{
public:
    enum class Kind { IdleConnections, Churn, Listeners, Busy, BusyReconnecting, BadChurn };

    // A first address that has each busy connection send a Cannot Claim instead.
    static constexpr int CannotClaim = 0x100;

    Holder(Kind kind, const QString &where, int count, int firstAddress = -1)
    {
        int toParent[2];
        int toChild[2];
        if (::pipe2(toParent, O_CLOEXEC) != 0 || ::pipe2(toChild, O_CLOEXEC) != 0)
            return;
        const QByteArray path = QFile::encodeName(where);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Nothing of the console's (its connections, its socket) nor of the other
            // holders' pipes stays open here: their ends must see this one's closes.
            const int low = std::min(toChild[0], toParent[1]);
            const int high = std::max(toChild[0], toParent[1]);
            ::close_range(3, unsigned(low) - 1, 0);
            ::close_range(unsigned(low) + 1, unsigned(high) - 1, 0);
            ::close_range(unsigned(high) + 1, ~0U, 0);
            Run(kind, path, count, firstAddress, toChild[0], toParent[1]);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        m_ask = toChild[1];
        m_answer = toParent[0];
        m_ready = Answer() == count;
    }
    ~Holder()
    {
        if (m_pid <= 0)
            return;
        ::close(m_ask);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        ::close(m_answer);
    }
    // Its connections or sockets are all made.
    bool Ready() const { return m_ready; }
    pid_t Pid() const { return m_pid; }
    int Held()
    {
        const char ask = 1;
        return ::write(m_ask, &ask, 1) == 1 ? Answer() : -1;
    }

private:
    int Answer()
    {
        pollfd wait {m_answer, POLLIN, 0};
        int value = -1;
        if (::poll(&wait, 1, 120000) != 1 || ::read(m_answer, &value, sizeof value) != sizeof value)
            return -1;
        return value;
    }

    // In the child: only system calls from here on, into arrays of its own (another thread
    // may have held the allocator when it was forked).
    [[noreturn]] static void Run(Kind kind, const QByteArray &where, int count, int firstAddress, int asked,
                                 int answer)
    {
        constexpr int Most = 128;
        static int fds[Most];
        static int accepted[4 * Most];
        static pollfd waits[Most + 1];
        int made = 0;
        int taken = 0;
        count = std::min(count, Most);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto at = [&address](const char *path) {
            std::memset(address.sun_path, 0, sizeof address.sun_path);
            std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
            return reinterpret_cast<const sockaddr *>(&address);
        };
        const bool busy = kind == Kind::Busy || kind == Kind::BusyReconnecting;
        const bool churn = kind == Kind::Churn || kind == Kind::BadChurn;
        const auto sendFrame = [](int fd, quint32 id, quint64 payload) {
            can_frame raw {};
            raw.can_id = id;
            raw.len = 8;
            std::memcpy(raw.data, &payload, 8);
            return ::send(fd, &raw, sizeof raw, MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(sizeof raw);
        };
        const bool claims = firstAddress >= 0 && firstAddress != CannotClaim;
        const auto claim = [&](int fd, int i) {
            // A Cannot Claim comes from the null address.
            if (firstAddress >= 0)
                sendFrame(fd, 0x18EEFF00u | CAN_EFF_FLAG | quint32(claims ? firstAddress + i : 0xFE),
                          0xA000820000001000ull + quint64(i));
        };
        const auto sourceOf = [&](int i) { return quint32(claims ? firstAddress + i : 0x90 + i % 16); };
        const auto monotonicMs = [] {
            timespec now {};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        };
        for (int i = 0; !churn && i < count; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
            if (kind == Kind::IdleConnections || busy) {
                // Connected while the console still takes them, or refused by it.
                if (::connect(fd, at(where.constData()), sizeof address) != 0)
                    ::_exit(3);
                if (busy)
                    claim(fd, i);
            } else {
                char path[108];
                std::snprintf(path, sizeof path, "%s/10000%03d.cansock", where.constData(), i);
                if (::bind(fd, at(path), sizeof address) != 0 || ::listen(fd, 8) != 0)
                    ::_exit(3);
            }
            fds[i] = fd;
        }
        if (::write(answer, &count, sizeof count) != sizeof count)
            ::_exit(1);
        qint64 sentMs = monotonicMs();
        for (;;) {
            int waiting = 1;
            waits[0] = {asked, POLLIN, 0};
            for (int i = 0; kind == Kind::Listeners && i < count; ++i)
                waits[waiting++] = {fds[i], POLLIN, 0};
            if (::poll(waits, nfds_t(waiting), churn ? 0 : busy ? 50 : 1000) < 0)
                ::_exit(1);
            for (int i = 0; busy && monotonicMs() - sentMs >= 500 && i < count; ++i) {
                pollfd alive {fds[i], POLLRDHUP, 0};
                if (kind == Kind::BusyReconnecting && ::poll(&alive, 1, 0) != 0) {
                    ::close(fds[i]);
                    fds[i] = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
                    if (::connect(fds[i], at(where.constData()), sizeof address) == 0)
                        claim(fds[i], i);
                }
                // Numbered by process and connection, so that the console's hearing of each
                // one shows.
                sendFrame(fds[i], 0x18FF0200u | CAN_EFF_FLAG | sourceOf(i), (quint64(::getpid()) << 8) | quint64(i));
            }
            if (busy && monotonicMs() - sentMs >= 500)
                sentMs = monotonicMs();
            for (int i = 1; i < waiting; ++i) {
                if ((waits[i].revents & POLLIN) && taken < 4 * Most)
                    accepted[taken++] = ::accept4(waits[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            }
            if (waits[0].revents) {
                char ask;
                if (::read(asked, &ask, 1) != 1)
                    ::_exit(0);
                int held = made;
                if (!churn) {
                    held = 0;
                    const int *open = kind == Kind::Listeners ? accepted : fds;
                    for (int i = 0; i < (kind == Kind::Listeners ? taken : count); ++i) {
                        pollfd alive {open[i], POLLRDHUP, 0};
                        held += ::poll(&alive, 1, 0) == 0 ? 1 : 0;
                    }
                }
                if (::write(answer, &held, sizeof held) != sizeof held)
                    ::_exit(1);
            }
            for (int i = 0; churn && i < 1000; ++i) {
                const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                const bool connected = ::connect(fd, at(where.constData()), sizeof address) == 0;
                made += connected ? 1 : 0;
                // A standard identifier: no frame of the bus.
                if (connected && kind == Kind::BadChurn)
                    sendFrame(fd, 0x0FF, 0);
                ::close(fd);
            }
        }
    }

    pid_t m_pid = -1;
    int m_ask = -1;
    int m_answer = -1;
    bool m_ready = false;
};

// A sender of the test's own on the console's socket, from address 0x7A; -1 when it could
// not connect. It waits for room in the backlog as a peer's connect does not, so that a
// flood of connections cannot keep it out altogether.
int ConnectSender(const QString &socket)
{
    sockaddr_un address;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0 || !Address(socket, address) || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

bool SendRaw(int fd, quint32 canId, int number, int length = 16)
{
    can_frame raw {};
    raw.can_id = canId;
    raw.len = 8;
    for (int byte = 0; byte < 4; ++byte)
        raw.data[byte] = quint8((number >> (8 * byte)) & 0xFF);
    return ::send(fd, &raw, size_t(length), MSG_NOSIGNAL) == ssize_t(length);
}

constexpr quint32 GoodSenderId = 0x18FF007Au | CAN_EFF_FLAG;

// A peer of the test's own in the bus's folder: it takes the console's connection and
// reads the numbered frames on it, at once or one every delayMs, until it is destroyed.
class RawPeer
{
public:
    RawPeer(const QString &folder, const QString &name, int delayMs)
        : m_listener(Listen(QDir(folder).filePath(name), 8))
        , m_delayMs(delayMs)
    {
        if (m_listener >= 0)
            m_thread = std::thread([this] { Run(); });
    }
    ~RawPeer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    bool Listening() const { return m_listener >= 0; }
    bool Reached() const { return m_reached; }
    int Heard() const { return m_heard; }
    int Last() const { return m_last; }
    // Each numbered frame came after the one before it; with every number when gapless.
    bool InOrder() const { return m_inOrder; }
    bool Gapless() const { return m_gapless; }
    void ReadAtOnce() { m_delayMs = 0; }

private:
    void Run()
    {
        int connection = -1;
        while (!m_stop) {
            pollfd wait {connection < 0 ? m_listener : connection, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            if (connection < 0) {
                connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                continue;
            }
            can_frame raw;
            const ssize_t got = ::recv(connection, &raw, sizeof raw, MSG_DONTWAIT);
            if (got == 0)
                break;
            if (got != ssize_t(sizeof raw) || ((raw.can_id >> 16) & 0xFF) != 0xFF)
                continue;
            m_reached = true;
            // Only the numbered frames count.
            if (((raw.can_id >> 8) & 0xFF) != 0)
                continue;
            const int number = Numbered(raw.data);
            m_inOrder = m_inOrder && number > m_last;
            m_gapless = m_gapless && number == m_last + 1;
            m_last = number;
            ++m_heard;
            if (m_delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(int(m_delayMs)));
        }
        if (connection >= 0)
            ::close(connection);
    }

    const int m_listener;
    std::atomic<int> m_delayMs;
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_reached {false};
    std::atomic<int> m_heard {0};
    std::atomic<int> m_last {0};
    std::atomic<bool> m_inOrder {true};
    std::atomic<bool> m_gapless {true};
    std::thread m_thread;
};

// A bus of a new name carried over a socket folder below a system root of the test's own,
// and the test's node on it, which stands for the console.
class SocketBusHostilePeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        QDir(m_Root.path()).mkpath(QStringLiteral("etc/corlix"));
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                           "[Sockets]\n" + m_Bus.toUtf8() + "=/run/can/" + m_Bus.toUtf8() + "\n"));
        m_Node = std::make_unique<TestCanNode>(m_Bus, JIN_name::NAME::from_value(NodeName), 0x78);
        ASSERT_TRUE(Corlix::Can::VirtualBus::Get(m_Bus).LinkError().isEmpty());
    }

    void Send(int number)
    {
        QByteArray data(8, '\0');
        for (int byte = 0; byte < 4; ++byte)
            data[byte] = char((number >> (8 * byte)) & 0xFF);
        ASSERT_TRUE(m_Node->Send(0xFF00, 0xFF, 7, data));
    }
    // Sends frames of another kind until the peer hears one: it has been connected to.
    void Reach(const RawPeer &peer)
    {
        ASSERT_TRUE(m_Node->WaitFor(
            [&] {
                m_Node->Send(0xFF01, 0xFF, 7, QByteArray(8, '\0'));
                return m_Node->WaitFor([&] { return peer.Reached(); }, 100);
            },
            60000));
    }
    // The numbered frames the console heard from the test's sender at 0x7A, in order.
    QVector<int> HeardFromSender() const
    {
        QVector<int> numbers;
        for (const TestCanNode::Heard &heard : m_Node->ReceivedOf(0xFF00)) {
            if (heard.frame.source() == 0x7A)
                numbers.push_back(Numbered(heard.frame.data));
        }
        return numbers;
    }
    // Connects the test's sender, sends the frames numbered 1 to count and waits until the
    // console has heard them; what it heard.
    QVector<int> SenderJoinsAndSends(int count)
    {
        const int sender = ConnectSender(OwnSocket());
        EXPECT_GE(sender, 0);
        for (int number = 1; sender >= 0 && number <= count; ++number)
            EXPECT_TRUE(SendRaw(sender, GoodSenderId, number));
        m_Node->WaitFor([&] { return HeardFromSender().size() >= count; }, 60000);
        if (sender >= 0)
            ::close(sender);
        return HeardFromSender();
    }
    QString OwnSocket() const
    {
        return QDir(m_Folder).filePath(QStringLiteral("%1.cansock").arg(QCoreApplication::applicationPid()));
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Sysroot {m_Root.path()};
    const QString m_Bus = QStringLiteral("hostile-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString m_Folder = m_Root.filePath(QStringLiteral("run/can/") + m_Bus);
    std::unique_ptr<TestCanNode> m_Node;
};

// A peer that reads a frame now and then once its connection is full costs only its own
// frames: the good peer hears every frame at once, in order, though far more are sent
// than the slow one's connection and queue hold together; the slow one keeps a queue of
// its own, bounded, and what does not fit there is dropped for it alone. (Each frame once
// waited for the slow peer, and the good one heard one frame per slow read.)
TEST_F(SocketBusHostilePeer, ASlowReaderCostsOnlyItsOwnFrames)
{
    constexpr int Count = 120000;
    constexpr int Chunk = 5000;
    RawPeer good(m_Folder, QStringLiteral("99999998.cansock"), 0);
    RawPeer slow(m_Folder, QStringLiteral("99999999.cansock"), 20);
    ASSERT_TRUE(good.Listening() && slow.Listening());
    Reach(good);
    Reach(slow);
    const qint64 residentBefore = TestSupport::HeapBytes();
    for (int number = 1; number <= Count; number += Chunk) {
        for (int i = number; i < number + Chunk; ++i)
            Send(i);
        ASSERT_TRUE(m_Node->WaitFor([&] { return good.Heard() >= number + Chunk - 1; }, 120000))
            << "the good peer heard " << good.Heard() << " while the slow one read " << slow.Heard();
    }
    EXPECT_EQ(good.Last(), Count);
    EXPECT_TRUE(good.Gapless());
    EXPECT_LT(slow.Heard(), Count / 10) << "the slow peer was not that slow";
    const qint64 grown = TestSupport::HeapBytes() - residentBefore;
    EXPECT_LT(grown, 16 * 1024 * 1024) << "the console grew by " << grown << " bytes";

    // Read at once now, the slow peer gets what its queue kept, in order, and no more.
    slow.ReadAtOnce();
    ASSERT_TRUE(m_Node->WaitFor([&] { return slow.Heard() >= int(Socket_bus_link::PeerQueueFrames); }, 120000));
    EXPECT_TRUE(m_Node->WaitFor([&] { return Corlix::Can::VirtualBus::Get(m_Bus).Flush(0); }, 60000));
    EXPECT_TRUE(slow.InOrder());
    EXPECT_LT(slow.Heard(), Count) << "frames beyond its queue were dropped";
}

// Listeners that never take a connection, their queues full, and a folder that keeps
// changing: the connects to them do not wait, and the good peer's frames go out at once
// after each change. (A connect that waited for room held every frame up a tenth of a
// second per listener.)
TEST_F(SocketBusHostilePeer, ListenersThatNeverAcceptHoldNothingUp)
{
    constexpr int Listeners = 10;
    constexpr int Rounds = 60;
    constexpr int PerRound = 10;
    std::vector<int> descriptors;
    for (int i = 0; i < Listeners; ++i) {
        const QString path = QDir(m_Folder).filePath(QStringLiteral("9999990%1.cansock").arg(i));
        const int listener = Listen(path, 0);
        ASSERT_GE(listener, 0);
        descriptors.push_back(listener);
        // Its queue filled by others.
        sockaddr_un address;
        ASSERT_TRUE(Address(path, address));
        for (;;) {
            const int filler = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ASSERT_GE(filler, 0);
            descriptors.push_back(filler);
            if (::connect(filler, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
                break;
        }
    }
    RawPeer good(m_Folder, QStringLiteral("99999998.cansock"), 0);
    ASSERT_TRUE(good.Listening());
    Reach(good);
    // One budget for all rounds, far beyond what they take without waiting (a waiting
    // connect costs each round a second or more).
    QDeadlineTimer budget(60000);
    for (int round = 0; round < Rounds; ++round) {
        // Every change of the folder has the console look at the listeners again.
        ASSERT_TRUE(TestSupport::WriteFile(QDir(m_Folder).filePath(QStringLiteral("change-%1").arg(round)), "x"));
        for (int i = 0; i < PerRound; ++i)
            Send(round * PerRound + i + 1);
        ASSERT_TRUE(m_Node->WaitFor([&] { return good.Heard() >= (round + 1) * PerRound; },
                                    int(std::max<qint64>(0, budget.remainingTime()))))
            << "round " << round << ": heard " << good.Heard() << " of " << (round + 1) * PerRound;
    }
    EXPECT_TRUE(good.Gapless());
    for (int fd : descriptors)
        ::close(fd);
}

// A flood from a peer far beyond any bus's speed, while the console's thread is busy:
// memory stays flat, and when the thread takes the frames again it hears the newest, at
// most what the bounded queues on the way hold, in order; the oldest were dropped.
TEST_F(SocketBusHostilePeer, AFloodKeepsMemoryFlatAndTheNewestFrames)
{
    constexpr int Count = 600000;
    QProcess flood;
    StartCanPeer(flood, {QStringLiteral("flood"), m_Bus, QString::number(Count), QStringLiteral("100000000"),
                         QStringLiteral("121")});
    ASSERT_TRUE(m_Node->WaitFor([&] { return flood.canReadLine() || flood.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(flood.readLine().trimmed(), QByteArray("ready"));
    // The node's thread runs no event loop until the flood is over.
    const qint64 residentBefore = TestSupport::HeapBytes();
    ASSERT_TRUE(flood.waitForFinished(300000));
    const QByteArray report = flood.readAll().trimmed();
    const qint64 grown = TestSupport::HeapBytes() - residentBefore;
    EXPECT_LT(grown, 16 * 1024 * 1024) << "the console grew by " << grown << " bytes; " << report.constData();

    const auto flooded = [this] {
        QVector<TestCanNode::Heard> frames;
        for (const TestCanNode::Heard &heard : m_Node->ReceivedOf(0xFF00)) {
            if (heard.frame.source() == 121)
                frames.push_back(heard);
        }
        return frames;
    };
    ASSERT_TRUE(m_Node->WaitFor([&] { return flooded().size() > 0; }, 60000));
    m_Node->Run(2000);
    const QVector<TestCanNode::Heard> heard = flooded();
    // Each queue on the way is bounded: what the node's thread then hears is at most the
    // inbox, with what the link's ring and a round of reading still held when it woke (a
    // loaded machine may leave the ring's thread behind the flood's end).
    EXPECT_LE(heard.size(), int(Corlix::Can::Endpoint::InboxFrames) + int(Corlix::Can::Bus_link::RingFrames)
                                + int(Corlix::Can::Bus_link::ReadRoundFrames));
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_GE(Numbered(heard.last().frame.data), int(Corlix::Can::Endpoint::InboxFrames))
        << "the oldest frames were kept, the newest lost; " << report.constData();
    for (int i = 1; i < heard.size(); ++i)
        ASSERT_GT(Numbered(heard[i].frame.data), Numbered(heard[i - 1].frame.data));
}

// Thousands of connections to the console's socket take only the senders' share of its
// descriptors: its files still open, and a peer connected before still gets through.
TEST_F(SocketBusHostilePeer, AConnectionFloodLeavesDescriptorsForTheConsolesFiles)
{
    constexpr int Connections = 3000;
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = std::min<rlim_t>(1024, limit.rlim_max);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    // A sender connected before the flood.
    sockaddr_un address;
    ASSERT_TRUE(Address(OwnSocket(), address));
    const int sender = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(sender, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const int descriptorsBefore = OpenDescriptors();

    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe2(toParent, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(toChild, O_CLOEXEC), 0);
    const pid_t attacker = ::fork();
    ASSERT_GE(attacker, 0);
    if (attacker == 0) {
        ::close(toChild[1]);
        ::close(toParent[0]);
        rlimit own {};
        ::getrlimit(RLIMIT_NOFILE, &own);
        own.rlim_cur = own.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &own);
        int made = 0;
        for (int tries = 0; made < Connections && tries < Connections * 20; ++tries) {
            const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
                ++made;
            } else {
                ::close(fd);
                ::usleep(1000);
            }
        }
        if (::write(toParent[1], &made, sizeof made) != sizeof made)
            ::_exit(1);
        char done;
        ::_exit(::read(toChild[0], &done, 1) < 0 ? 1 : 0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    int made = 0;
    ASSERT_TRUE(m_Node->WaitFor(
        [&] {
            pollfd wait {toParent[0], POLLIN, 0};
            return ::poll(&wait, 1, 0) == 1 && ::read(toParent[0], &made, sizeof made) == sizeof made;
        },
        120000));
    EXPECT_EQ(made, Connections);
    // The console has taken what it takes of them.
    m_Node->Run(1000);
    const int descriptorsDuring = OpenDescriptors();
    EXPECT_LE(descriptorsDuring, descriptorsBefore + Corlix::Can::Bus_link::MaxSenders + 4);
    QTemporaryFile file(m_Root.filePath(QStringLiteral("console-file-XXXXXX")));
    EXPECT_TRUE(file.open()) << "the console's own files cannot be opened";
    can_frame raw {};
    raw.can_id = 0x18FF0079u | CAN_EFF_FLAG;
    raw.len = 8;
    raw.data[0] = 42;
    ASSERT_EQ(::send(sender, &raw, sizeof raw, MSG_NOSIGNAL), ssize_t(sizeof raw));
    EXPECT_TRUE(m_Node->WaitFor([&] { return !m_Node->ReceivedOf(0xFF00).isEmpty(); }, 60000))
        << "the peer connected before the flood is not heard";

    ::close(toChild[1]);
    int status = 0;
    ::waitpid(attacker, &status, 0);
    ::close(toParent[0]);
    ::close(sender);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_LE(descriptorsDuring, int(limit.rlim_cur) / 4);
}

// Sockets left behind by processes that were killed are removed once found refusing; a
// socket bound a moment ago, whose process may not listen yet, stays; the good peer gets
// every frame.
TEST_F(SocketBusHostilePeer, LeftoverSocketsAreRemovedWhenFound)
{
    constexpr int Leftovers = 200;
    const timespec tenSecondsAgo[2] = {{::time(nullptr) - 10, 0}, {::time(nullptr) - 10, 0}};
    for (int i = 0; i < Leftovers; ++i) {
        const QByteArray path = QFile::encodeName(QDir(m_Folder).filePath(QStringLiteral("%1.cansock").arg(5000000 + i)));
        sockaddr_un address;
        ASSERT_TRUE(Address(QFile::decodeName(path), address));
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), tenSecondsAgo, AT_SYMLINK_NOFOLLOW), 0);
    }
    const QString young = QDir(m_Folder).filePath(QStringLiteral("6000000.cansock"));
    sockaddr_un address;
    ASSERT_TRUE(Address(young, address));
    const int youngFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(youngFd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // Bound "now" for as long as the test may take on a loaded machine.
    const timespec inAnHour[2] = {{::time(nullptr) + 3600, 0}, {::time(nullptr) + 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(young).constData(), inAnHour, AT_SYMLINK_NOFOLLOW), 0);

    RawPeer good(m_Folder, QStringLiteral("99999998.cansock"), 0);
    Reach(good);
    for (int i = 1; i <= 2000; ++i)
        Send(i);
    EXPECT_TRUE(m_Node->WaitFor([&] { return good.Last() == 2000; }, 60000));
    EXPECT_TRUE(good.Gapless());
    const QStringList left = QDir(m_Folder).entryList({QStringLiteral("*.cansock")}, QDir::System);
    EXPECT_EQ(left.size(), 3) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("6000000.cansock")));
    ::close(youngFd);
}

// The bus folder must be the console's own and writable by nobody else; otherwise the bus
// stays inside the console and says why. The console's socket takes connections only
// from its own user.
TEST(SocketBusFolder, OnlyAnOwnFolderNobodyElseWritesCarriesTheBus)
{
    const struct
    {
        const char *name;
        mode_t mode;
        bool otherOwner;
        const char *refusal; // empty when the bus is carried
    } cases[] = {
        {"own-private", 0700, false, ""},
        {"own-readable", 0755, false, ""},
        {"world-writable", 0777, false, "writable by other users"},
        {"sticky-temporary", 01777, false, "writable by other users"},
        {"group-writable", 0770, false, "writable by other users"},
        {"other-owner", 0700, true, "belongs to another user"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && ::geteuid() != 0) {
            std::printf("skipped %s: only root can give a folder to another user\n", c.name);
            continue;
        }
        QTemporaryDir root;
        TestSupport::SystemRootGuard sysroot(root.path());
        const QString bus = QStringLiteral("folder-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        const QString folder = root.filePath(QStringLiteral("run/can/") + bus);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray path = QFile::encodeName(folder);
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
        if (c.otherOwner)
            ASSERT_EQ(::chown(path.constData(), 1, 1), 0);
        QDir(root.path()).mkpath(QStringLiteral("etc/corlix"));
        ASSERT_TRUE(TestSupport::WriteFile(root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                           "[Sockets]\n" + bus.toUtf8() + "=/run/can/" + bus.toUtf8() + "\n"));
        const QString error = Corlix::Can::VirtualBus::Get(bus).LinkError();
        const QStringList sockets = QDir(folder).entryList({QStringLiteral("*.cansock")}, QDir::System);
        if (*c.refusal) {
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
            EXPECT_TRUE(error.contains(folder)) << error.toStdString();
            EXPECT_TRUE(sockets.isEmpty());
        } else {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            ASSERT_EQ(sockets.size(), 1);
            struct stat status;
            ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath(sockets[0])).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, mode_t(0600));
        }
    }
}

} // namespace socket_bus_hostile_test

namespace socket_bus_hostile_test {

// A listener that joins while others hold places in the folder hears every frame sent
// from then on: files and links named as sockets take no place, and one process
// listening on many sockets, named to come first, takes only its share.
TEST_F(SocketBusHostilePeer, WhatFillsTheFolderFirstCannotShutOutAListenerThatJoins)
{
    constexpr int Frames = 200;
    const int places = Corlix::Can::Bus_link::MaxSenders;
    // Sixty-four plain files, and links to a socket, all named to come first.
    RawPeer target(m_Root.path(), QStringLiteral("target.cansock"), 0);
    ASSERT_TRUE(target.Listening());
    for (int i = 0; i < places; ++i) {
        const QString name = QDir(m_Folder).filePath(QStringLiteral("1%1.cansock").arg(i, 6, 10, QLatin1Char('0')));
        if (i % 2)
            ASSERT_TRUE(TestSupport::WriteFile(name, "x"));
        else
            ASSERT_TRUE(QFile::link(m_Root.filePath(QStringLiteral("target.cansock")), name));
    }
    // And another process listening on sixty-four sockets named to come before the rest.
    Holder many(Holder::Kind::Listeners, m_Folder, places);
    ASSERT_TRUE(many.Ready());
    RawPeer good(m_Folder, QStringLiteral("99999998.cansock"), 0);
    ASSERT_TRUE(good.Listening());
    for (int number = 1; number <= Frames; ++number)
        Send(number);
    EXPECT_TRUE(m_Node->WaitFor([&] { return good.Last() == Frames; }, 60000)) << "heard " << good.Heard();
    EXPECT_TRUE(good.Gapless());
    EXPECT_FALSE(target.Reached()) << "a link in the folder was taken for a peer";
    EXPECT_EQ(many.Held(), Corlix::Can::Bus_link::PlacesPerProcess);
}

// Senders that hold places and send nothing give way at once to one that joins later,
// which gets every frame through; one process takes no more than its share, and the bound
// of places holds.
TEST_F(SocketBusHostilePeer, IdleSendersCannotShutOutASenderThatJoins)
{
    using Corlix::Can::Bus_link;
    const struct
    {
        const char *name;
        int processes;
        int each;
        int heldBefore; // places the idle ones hold once the console has taken them
        int heldAfter; // once the sender has joined
    } cases[] = {
        {"64 idle connections of four processes", 4, 16, Bus_link::MaxSenders, Bus_link::MaxSenders - 1},
        {"65 idle connections of five processes", 5, 13, Bus_link::MaxSenders, Bus_link::MaxSenders - 1},
        {"64 idle connections of one process", 1, 64, Bus_link::PlacesPerProcess, Bus_link::PlacesPerProcess},
    };
    const int descriptorsBefore = OpenDescriptors();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Node->ClearReceived();
        // The connections of the case before are all gone.
        ASSERT_TRUE(m_Node->WaitFor([&] { return OpenDescriptors() <= descriptorsBefore; }, 60000));
        std::vector<std::unique_ptr<Holder>> idle;
        for (int i = 0; i < c.processes; ++i) {
            idle.push_back(std::make_unique<Holder>(Holder::Kind::IdleConnections, OwnSocket(), c.each));
            ASSERT_TRUE(idle.back()->Ready());
        }
        const auto held = [&] {
            int sum = 0;
            for (const auto &holder : idle)
                sum += holder->Held();
            return sum;
        };
        // Taken by the console: its descriptors, beside the two of each holder's pipes.
        ASSERT_TRUE(m_Node->WaitFor(
            [&] {
                return OpenDescriptors() - descriptorsBefore >= c.heldBefore + 2 * c.processes && held() == c.heldBefore;
            },
            60000))
            << "held " << held() << ", descriptors " << OpenDescriptors() - descriptorsBefore;
        const QVector<int> heard = SenderJoinsAndSends(100);
        ASSERT_EQ(heard.size(), 100);
        EXPECT_EQ(heard.last(), 100);
        EXPECT_EQ(held(), c.heldAfter);
    }
}

// Connections made and closed again as fast as two processes can, beside 63 that send
// nothing: the frames of a sender that joins are read as they come; none is lost for
// want of room while the console takes connections.
TEST_F(SocketBusHostilePeer, ConnectionChurnLeavesTheReadsTheirTurn)
{
    constexpr int Frames = 500;
    std::vector<std::unique_ptr<Holder>> idle;
    const int descriptorsBefore = OpenDescriptors();
    for (int each : {16, 16, 16, 15}) {
        idle.push_back(std::make_unique<Holder>(Holder::Kind::IdleConnections, OwnSocket(), each));
        ASSERT_TRUE(idle.back()->Ready());
    }
    ASSERT_TRUE(m_Node->WaitFor([&] { return OpenDescriptors() - descriptorsBefore >= 63 + 2 * 4; }, 60000));
    Holder churn1(Holder::Kind::Churn, OwnSocket(), 0);
    Holder churn2(Holder::Kind::Churn, OwnSocket(), 0);
    ASSERT_TRUE(churn1.Ready() && churn2.Ready());
    ASSERT_TRUE(m_Node->WaitFor([&] { return churn1.Held() > 10000; }, 60000)) << "the churn does not run";

    const int sender = ConnectSender(OwnSocket());
    ASSERT_GE(sender, 0);
    const int bytes = 4 * 1024 * 1024;
    ::setsockopt(sender, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    // A sender as a controller is: it never waits, and a frame that finds no room is lost.
    int lost = 0;
    for (int number = 1; number <= Frames; ++number) {
        can_frame raw {};
        raw.can_id = GoodSenderId;
        raw.len = 8;
        std::memcpy(raw.data, &number, 4);
        lost += ::send(sender, &raw, sizeof raw, MSG_DONTWAIT | MSG_NOSIGNAL) == ssize_t(sizeof raw) ? 0 : 1;
        m_Node->Run(1);
    }
    const int churned = churn1.Held() + churn2.Held();
    EXPECT_EQ(lost, 0) << churned << " connections churned";
    EXPECT_TRUE(m_Node->WaitFor([&] { return HeardFromSender().size() == Frames - lost; }, 60000))
        << "heard " << HeardFromSender().size();
    ::close(sender);
}

// A datagram that is no frame is dropped with its reason, said once for each sender; the
// frames around it get through.
TEST_F(SocketBusHostilePeer, ADroppedFrameIsReportedOncePerSender)
{
    const struct
    {
        const char *name;
        quint32 canId;
        int length;
        const char *reason;
    } cases[] = {
        {"a standard id", 0x0CFF007Au, 16, "CAN_EFF_FLAG"},
        {"a short datagram", GoodSenderId, 8, "not a 16-byte CAN frame"},
        {"a remote request", GoodSenderId | CAN_RTR_FLAG, 16, "remote request"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Node->ClearReceived();
        TestSupport::StderrCapture log;
        const int sender = ConnectSender(OwnSocket());
        ASSERT_GE(sender, 0);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(SendRaw(sender, c.canId, 100 + i, c.length));
            ASSERT_TRUE(SendRaw(sender, GoodSenderId, i + 1));
        }
        ASSERT_TRUE(m_Node->WaitFor([&] { return HeardFromSender().size() == 3; }, 60000));
        m_Node->Run(50);
        EXPECT_EQ(HeardFromSender(), QVector<int>({1, 2, 3}));
        ::close(sender);
        const QString text = log.Text();
        EXPECT_EQ(text.count(QLatin1String(c.reason)), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())))
            << text.toStdString();
    }
}

// A process on the bus that ends as it should takes its socket with it, though its bus
// lives as long as the process.
TEST_F(SocketBusHostilePeer, AProcessThatEndsTakesItsSocketAlong)
{
    QProcess peer;
    StartCanPeer(peer, {m_Bus, QStringLiteral("7"), QStringLiteral("144"), QStringLiteral("500")});
    ASSERT_TRUE(peer.waitForStarted(60000));
    const QString socket = QDir(m_Folder).filePath(QStringLiteral("%1.cansock").arg(peer.processId()));
    ASSERT_TRUE(m_Node->WaitFor([&] { return QFileInfo::exists(socket); }, 60000));
    ASSERT_TRUE(peer.waitForFinished(120000));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(socket));
}

} // namespace socket_bus_hostile_test

namespace socket_bus_hostile_test {

// A sender that has thousands of frames waiting, beside one that sends one: a round of
// reading takes a share of each, so the other's frame comes after the flood's first
// share, not after the whole flood. Both connect while the console has no descriptor
// for them, so that both are taken in the same round with their frames waiting.
TEST_F(SocketBusHostilePeer, ASendersFloodLeavesTheOthersTheirShareOfARound)
{
    constexpr int Flood = 5000;
    const int flood = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const int other = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(flood, 0);
    ASSERT_GE(other, 0);
    // Room for the whole flood in flight, beyond what a stock system lets a sender ask for.
    const int bytes = 32 * 1024 * 1024;
    if (::setsockopt(flood, SOL_SOCKET, SO_SNDBUFFORCE, &bytes, sizeof bytes) != 0) {
        ::close(flood);
        ::close(other);
        GTEST_SKIP() << "only a privileged sender can hold that many frames in flight";
    }
    sockaddr_un address;
    ASSERT_TRUE(Address(OwnSocket(), address));
    // The console's threads all run before the descriptors run out: the sanitizer checks
    // each kind of thread as it starts, and needs descriptors of its own for that.
    RawPeer peer(m_Folder, QStringLiteral("99999998.cansock"), 0);
    ASSERT_TRUE(peer.Listening());
    Reach(peer);
    const int warm = ConnectSender(OwnSocket());
    ASSERT_GE(warm, 0);
    ASSERT_TRUE(SendRaw(warm, GoodSenderId, 0));
    ASSERT_TRUE(m_Node->WaitFor([&] { return !HeardFromSender().isEmpty(); }, 60000));
    const int descriptorsWarm = OpenDescriptors();
    ::close(warm);
    ASSERT_TRUE(m_Node->WaitFor([&] { return OpenDescriptors() < descriptorsWarm - 1; }, 60000));
    m_Node->ClearReceived();

    // No descriptor is left for the console to take a connection with.
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit saved = limit;
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    limit.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    const bool connected = ::connect(flood, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
        && ::connect(other, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    // A send that finds no room fails rather than waits for a reader that cannot come.
    ::fcntl(flood, F_SETFL, ::fcntl(flood, F_GETFL) | O_NONBLOCK);
    int sent = 0;
    for (int number = 1; connected && number <= Flood; ++number)
        sent += SendRaw(flood, 0x18FF0079u | CAN_EFF_FLAG, number) ? 1 : 0;
    const bool otherSent = connected && SendRaw(other, GoodSenderId, 1);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_TRUE(connected);
    ASSERT_EQ(sent, Flood);
    ASSERT_TRUE(otherSent);

    const auto numbersFrom = [this](quint8 source) {
        QVector<int> numbers;
        for (const TestCanNode::Heard &heard : m_Node->ReceivedOf(0xFF00)) {
            if (heard.frame.source() == source)
                numbers.push_back(Numbered(heard.frame.data));
        }
        return numbers;
    };
    ASSERT_TRUE(m_Node->WaitFor([&] { return numbersFrom(0x79).size() == Flood && numbersFrom(0x7A).size() == 1; }, 60000))
        << "heard " << numbersFrom(0x79).size() << " of the flood";
    // Where the other's frame came among the flood's.
    int floodBefore = 0;
    for (const TestCanNode::Heard &heard : m_Node->ReceivedOf(0xFF00)) {
        if (heard.frame.source() == 0x7A)
            break;
        floodBefore += heard.frame.source() == 0x79 ? 1 : 0;
    }
    EXPECT_LE(floodBefore, Corlix::Can::Bus_link::ReadRoundFrames);
    ::close(flood);
    ::close(other);
}

} // namespace socket_bus_hostile_test

namespace socket_bus_hostile_test {

// A peer that lets the console's connection go (as the console lets an idle sender's go)
// is connected to again at a frame sent a second later, though the folder has not changed
// since long before; the frames after that reach it.
TEST_F(SocketBusHostilePeer, APeerThatLetsItsConnectionGoIsConnectedToAgain)
{
    const QString path = QDir(m_Folder).filePath(QStringLiteral("99999997.cansock"));
    const int listener = Listen(path, 8);
    ASSERT_GE(listener, 0);
    const auto accepted = [listener] {
        pollfd wait {listener, POLLIN, 0};
        return ::poll(&wait, 1, 20) == 1 ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    };
    int connection = -1;
    ASSERT_TRUE(m_Node->WaitFor(
        [&] {
            Send(0);
            connection = accepted();
            return connection >= 0;
        },
        60000));
    ::close(connection);
    // The folder last changed long ago: only the retry connects again.
    const timespec longAgo[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_Folder).constData(), longAgo, 0), 0);
    int number = 0;
    ASSERT_TRUE(m_Node->WaitFor(
        [&] {
            Send(++number);
            connection = accepted();
            return connection >= 0;
        },
        60000))
        << "not connected again after " << number << " frames";
    Send(++number);
    can_frame raw {};
    pollfd wait {connection, POLLIN, 0};
    int last = 0;
    while (last != number && ::poll(&wait, 1, 60000) == 1 && ::recv(connection, &raw, sizeof raw, 0) == ssize_t(sizeof raw))
        last = Numbered(raw.data);
    EXPECT_EQ(last, number);
    ::close(connection);
    ::close(listener);
}

} // namespace socket_bus_hostile_test

namespace socket_bus_hostile_test {

// The busy holders' frames the console heard, one key per holder's connection.
// The busy connections of these holders heard from, by process and connection: a case's
// holders gone a moment ago may still be heard meanwhile, and are not theirs.
QSet<quint64> BusyHeard(const TestCanNode &node, const std::vector<std::unique_ptr<Holder>> &holders)
{
    QSet<quint64> pids;
    for (const auto &holder : holders)
        pids.insert(quint64(holder->Pid()));
    QSet<quint64> keys;
    for (const TestCanNode::Heard &heard : node.ReceivedOf(0xFF02)) {
        quint64 key = 0;
        std::memcpy(&key, heard.frame.data, 8);
        if (pids.contains(key >> 8))
            keys.insert(key);
    }
    return keys;
}

int HeldByAll(const std::vector<std::unique_ptr<Holder>> &holders)
{
    int sum = 0;
    for (const auto &holder : holders)
        sum += holder->Held();
    return sum;
}

bool ClosedByTheConsole(int fd)
{
    pollfd alive {fd, POLLRDHUP, 0};
    return ::poll(&alive, 1, 0) != 0;
}

// A full bus, every sender busy and heard within the last second, and a newcomer: it
// takes the place of a sender that claimed no address (the one silent longest), and only
// where every sender has claimed one is it refused; those that claimed keep their places.
// A sender whose claim was a Cannot Claim holds no address.
TEST_F(SocketBusHostilePeer, AFullBusOfBusySendersGivesANewcomerOnlyAPlaceThatClaimedNone)
{
    using Corlix::Can::Bus_link;
    constexpr int Frames = 20;
    const struct
    {
        const char *name;
        int firstAddresses[4]; // of each process's sixteen; -1: they claim none, CannotClaim: they cannot
        bool newcomerTaken;
        int heldAfter[4];
    } cases[] = {
        {"64 that claimed none", {-1, -1, -1, -1}, true, {}},
        {"48 that claimed, 16 that did not", {0x10, 0x20, 0x30, -1}, true, {16, 16, 16, 15}},
        // A Cannot Claim holds no address.
        {"48 that claimed, 16 that could not", {0x10, 0x20, 0x30, Holder::CannotClaim}, true, {16, 16, 16, 15}},
        {"64 that claimed", {0x10, 0x20, 0x30, 0x40}, false, {16, 16, 16, 16}},
    };
    const int descriptorsBefore = OpenDescriptors();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Node->WaitFor([&] { return OpenDescriptors() <= descriptorsBefore; }, 60000));
        std::vector<std::unique_ptr<Holder>> busy;
        for (int address : c.firstAddresses) {
            busy.push_back(std::make_unique<Holder>(Holder::Kind::Busy, OwnSocket(), 16, address));
            ASSERT_TRUE(busy.back()->Ready());
        }
        const auto held = [&] { return HeldByAll(busy); };
        ASSERT_TRUE(m_Node->WaitFor([&] { return held() == Bus_link::MaxSenders; }, 60000)) << "held " << held();
        // Every one of them heard from since.
        m_Node->ClearReceived();
        ASSERT_TRUE(m_Node->WaitFor([&] { return BusyHeard(*m_Node, busy).size() == Bus_link::MaxSenders; }, 60000))
            << "heard " << BusyHeard(*m_Node, busy).size();

        const int newcomer = ConnectSender(OwnSocket());
        ASSERT_GE(newcomer, 0);
        for (int number = 1; number <= Frames; ++number)
            SendRaw(newcomer, GoodSenderId, number);
        if (c.newcomerTaken) {
            EXPECT_TRUE(m_Node->WaitFor([&] { return HeardFromSender().size() == Frames; }, 60000))
                << "heard " << HeardFromSender().size();
            EXPECT_FALSE(ClosedByTheConsole(newcomer));
        } else {
            EXPECT_TRUE(m_Node->WaitFor([&] { return ClosedByTheConsole(newcomer); }, 60000));
            EXPECT_TRUE(HeardFromSender().isEmpty());
        }
        EXPECT_EQ(held(), Bus_link::MaxSenders - (c.newcomerTaken ? 1 : 0));
        if (c.heldAfter[0] > 0) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(busy[i]->Held(), c.heldAfter[i]) << "process " << i;
        }
        ::close(newcomer);
    }
}

// Four processes of sixteen connections each, sending every 500 ms and connecting again
// whenever the console lets one go, beside an implement that claimed its address and
// speaks every 2 s: the implement keeps its connection and every frame of it is heard.
TEST_F(SocketBusHostilePeer, AnImplementThatClaimedKeepsItsPlaceBesideFourBusyProcesses)
{
    using Corlix::Can::Bus_link;
    constexpr int Frames = 4;
    std::vector<std::unique_ptr<Holder>> crowd;
    for (int i = 0; i < 4; ++i) {
        crowd.push_back(std::make_unique<Holder>(Holder::Kind::BusyReconnecting, OwnSocket(), 16));
        ASSERT_TRUE(crowd.back()->Ready());
    }
    const auto held = [&] { return HeldByAll(crowd); };
    ASSERT_TRUE(m_Node->WaitFor([&] { return held() == Bus_link::MaxSenders; }, 60000)) << "held " << held();

    TestSupport::StderrCapture log;
    const int implement = ConnectSender(OwnSocket());
    ASSERT_GE(implement, 0);
    can_frame claim {};
    claim.can_id = 0x18EEFF7Au | CAN_EFF_FLAG;
    claim.len = 8;
    const quint64 name = 0xA00082000000107Aull;
    std::memcpy(claim.data, &name, 8);
    ASSERT_EQ(::send(implement, &claim, sizeof claim, MSG_NOSIGNAL), ssize_t(sizeof claim));
    for (int number = 1; number <= Frames; ++number) {
        ASSERT_TRUE(SendRaw(implement, GoodSenderId, number)) << "frame " << number;
        ASSERT_TRUE(m_Node->WaitFor([&] { return HeardFromSender().size() == number; }, 60000))
            << "frame " << number << " not heard";
        // The implement's rhythm: silent for 2 s, while the crowd keeps coming back.
        if (number < Frames)
            m_Node->Run(2000);
        EXPECT_FALSE(ClosedByTheConsole(implement)) << "let go after frame " << number;
    }
    EXPECT_EQ(HeardFromSender(), QVector<int>({1, 2, 3, 4}));
    EXPECT_TRUE(log.Text().contains(QStringLiteral("(no address claimed)"))) << "the crowd took places from itself";
    ::close(implement);
}

// A process that connects again and again, one datagram that is no frame each time,
// writes a few lines a minute, not one per connection; another process's bad frame is
// still told.
TEST_F(SocketBusHostilePeer, AReconnectingBadSenderWritesABoundedLog)
{
    TestSupport::StderrCapture log;
    Holder churn(Holder::Kind::BadChurn, OwnSocket(), 0);
    ASSERT_TRUE(churn.Ready());
    ASSERT_TRUE(m_Node->WaitFor([&] { return churn.Held() > 5000; }, 60000)) << "the churn does not run";
    const QString from = QStringLiteral("process %1").arg(churn.Pid());
    ASSERT_TRUE(m_Node->WaitFor([&] { return log.Text().contains(from); }, 60000));

    const int sender = ConnectSender(OwnSocket());
    ASSERT_GE(sender, 0);
    ASSERT_TRUE(SendRaw(sender, 0x0CFF007Au, 1));
    ASSERT_TRUE(SendRaw(sender, GoodSenderId, 1));
    const QString own = QStringLiteral("process %1").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(m_Node->WaitFor([&] { return log.Text().contains(own); }, 60000)) << log.Text().toStdString();
    ::close(sender);
    const int made = churn.Held();

    const QStringList lines = log.Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_LE(lines.filter(from).size(), 5) << made << " connections";
    EXPECT_LE(lines.size(), 20) << log.Text().toStdString();
}

} // namespace socket_bus_hostile_test
