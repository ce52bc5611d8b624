#include "Can_socket_link.h"
#include "Virtual_bus.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QUuid>
#include <QVector>

#include <gtest/gtest.h>

#include <linux/can.h>
#include <linux/can/error.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace can_socket_link_test {

using Corlix::Can::Can_socket_link;
using Corlix::Can::Frame;

namespace {

// The link over one end of a socket pair, which reads and writes whole datagrams as a
// raw CAN socket does; the test plays the interface at the other end.
class CanSocketLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends), 0);
        // Non-blocking, as the link opens a raw CAN socket.
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        m_Interface = ends[1];
        m_Link = Can_socket_link::Adopt(
            ends[0], QStringLiteral("can0"),
            [this](const Frame &frame, qint64 us) {
                QMutexLocker locker(&m_Mutex);
                m_Heard.append({frame, us});
            },
            [this](const QString &reason) {
                QMutexLocker locker(&m_Mutex);
                m_States.append(reason);
            });
        ASSERT_TRUE(m_Link);
    }
    void TearDown() override
    {
        m_Link.reset();
        ::close(m_Interface);
    }
    // What the interface delivers.
    void Deliver(quint32 canId, quint8 length, const char *bytes, int size = sizeof(can_frame))
    {
        can_frame raw {};
        raw.can_id = canId;
        raw.len = length;
        std::memcpy(raw.data, bytes, std::min<size_t>(8, std::strlen(bytes)));
        ASSERT_EQ(::send(m_Interface, &raw, size_t(size), 0), size);
    }
    QVector<QPair<Frame, qint64>> Heard()
    {
        QMutexLocker locker(&m_Mutex);
        return m_Heard;
    }
    // What the state receiver heard, in order.
    QStringList States()
    {
        QMutexLocker locker(&m_Mutex);
        return m_States;
    }
    // The numbered frames the interface holds now, taken.
    QVector<int> Take()
    {
        QVector<int> numbers;
        can_frame raw {};
        while (::recv(m_Interface, &raw, sizeof raw, MSG_DONTWAIT) == ssize_t(sizeof raw)) {
            int number = 0;
            std::memcpy(&number, raw.data, sizeof number);
            numbers.append(number);
        }
        return numbers;
    }
    void TransmitNumbered(int number)
    {
        quint8 bytes[8] = {};
        std::memcpy(bytes, &number, sizeof number);
        m_Link->Transmit(Frame::make(6, 0xFF00, 0xFF, 0x86, bytes, 8));
    }

    int m_Interface = -1;
    std::unique_ptr<Can_socket_link> m_Link;
    QMutex m_Mutex;
    QVector<QPair<Frame, qint64>> m_Heard;
    QStringList m_States;
};

} // namespace

// A frame sent goes to the interface as a struct can_frame: the 29-bit identifier with
// the extended flag, the length and the data.
TEST_F(CanSocketLinkTest, AFrameSentLeavesInTheKernelsLayout)
{
    const Frame frame = Frame::make(3, 0xCB00, 0x86, 0xF7, reinterpret_cast<const quint8 *>("\x03\x20\x22\x01"), 4);
    m_Link->Transmit(frame);
    ASSERT_TRUE(m_Link->Flush(10000));
    can_frame raw {};
    ASSERT_EQ(::recv(m_Interface, &raw, sizeof raw, 0), ssize_t(sizeof raw));
    EXPECT_EQ(raw.can_id, 0x0CCB86F7u | CAN_EFF_FLAG);
    EXPECT_EQ(raw.len, 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(raw.data), 4), QByteArray("\x03\x20\x22\x01", 4));
}

// What the interface hears reaches the bus with the kernel's stamp of its receipt;
// frames that are no ISOBUS frames are left out.
TEST_F(CanSocketLinkTest, FramesHeardReachTheBusAndOthersAreLeftOut)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    struct SCase
    {
        const char *what;
        quint32 canId;
        quint8 length;
        int size;
        bool heard;
    };
    const SCase cases[] = {
        {"an extended data frame", 0x18EEFF86u | CAN_EFF_FLAG, 8, int(sizeof(can_frame)), true},
        {"a standard frame", 0x123u, 8, int(sizeof(can_frame)), false},
        {"a remote frame", 0x18EA0086u | CAN_EFF_FLAG | CAN_RTR_FLAG, 0, int(sizeof(can_frame)), false},
        {"an error frame", CAN_ERR_FLAG | 0x40u, 8, int(sizeof(can_frame)), false},
        {"a datagram shorter than a frame", 0x18EEFF87u | CAN_EFF_FLAG, 8, 12, false},
        {"a frame of a short length", 0x0CCB86F7u | CAN_EFF_FLAG, 3, int(sizeof(can_frame)), true},
    };
    int expected = 0;
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        Deliver(c.canId, c.length, "ABCDEFGH", c.size);
        expected += c.heard ? 1 : 0;
    }
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Heard().size() >= expected; }));
    TestSupport::WaitUntil([&] { return Heard().size() > expected; }, 200);
    const QVector<QPair<Frame, qint64>> heard = Heard();
    ASSERT_EQ(heard.size(), expected);
    EXPECT_EQ(heard[0].first.id, 0x18EEFF86u);
    EXPECT_EQ(heard[0].first.dlc, 8);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(heard[0].first.data), 8), QByteArray("ABCDEFGH"));
    EXPECT_EQ(heard[1].first.pgn(), 0xCB00u);
    EXPECT_EQ(heard[1].first.dlc, 3);
    for (const auto &frame : heard) {
        EXPECT_GE(frame.second, before - 1000);
        EXPECT_LE(frame.second, QDateTime::currentMSecsSinceEpoch() * 1000 + 1000);
    }
}

// An interface that takes no frames (its controller's queue full, the bus gone) while the
// console sends on: what waits to be sent is bounded, the newest beyond it are dropped, and
// once the interface takes frames again the ones kept leave in order.
TEST_F(CanSocketLinkTest, FramesForAnInterfaceThatTakesNoneWaitBounded)
{
    constexpr int Count = 1000000;
    const qint64 heapBefore = TestSupport::HeapBytes();
    for (int number = 0; number < Count; ++number) {
        quint8 bytes[8] = {};
        std::memcpy(bytes, &number, sizeof number);
        m_Link->Transmit(Frame::make(6, 0xFF00, 0xFF, 0x86, bytes, 8));
    }
    const qint64 grown = TestSupport::HeapBytes() - heapBefore;
    EXPECT_LT(grown, 4 * 1024 * 1024) << "the queue grew by " << grown << " bytes";

    int taken = 0;
    int last = -1;
    bool inOrder = true;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            can_frame raw {};
            while (::recv(m_Interface, &raw, sizeof raw, MSG_DONTWAIT) == ssize_t(sizeof raw)) {
                int number = 0;
                std::memcpy(&number, raw.data, sizeof number);
                inOrder = inOrder && number > last;
                last = number;
                ++taken;
            }
            return m_Link->Flush(0) && taken > 0;
        },
        120000));
    EXPECT_TRUE(inOrder);
    // Each kept one left, or was dropped when it had waited too long.
    EXPECT_GE(taken + qint64(m_Link->StaleDrops()), qint64(Corlix::Can::Bus_link::OutgoingFrames));
    EXPECT_LT(taken, Count) << "nothing was dropped";
}

// An interface whose queue stays full: frames that have waited a second are dropped,
// counted and logged, not sent stale once there is room, and the bus's state says the
// bus takes no frames; a frame sent once there is room again leaves, and the state clears
// once frames have gone on leaving for a while, not at the first.
TEST_F(CanSocketLinkTest, FramesThatWaitedTooLongAreDroppedNotSentStale)
{
    constexpr int Count = 5000;
    TestSupport::StderrCapture log;
    for (int number = 0; number < Count; ++number)
        TransmitNumbered(number);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Link->StaleDrops() > 0 && m_Link->Flush(0); }, 60000));
    EXPECT_EQ(States().value(0), QStringLiteral("the bus takes no frames, frames older than 1000 ms are dropped"));
    // What the interface took before its queue was full, in order, and nothing after.
    const QVector<int> taken = Take();
    for (int i = 0; i < taken.size(); ++i)
        ASSERT_EQ(taken[i], i);
    EXPECT_EQ(taken.size() + qint64(m_Link->StaleDrops()), Count);
    EXPECT_TRUE(log.Text().contains(QStringLiteral("older than 1000 ms dropped unsent"))) << log.Text().toStdString();
    EXPECT_LE(log.Text().count(QStringLiteral("dropped unsent")), 2) << "not a line a frame";

    TransmitNumbered(Count);
    QVector<int> fresh;
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        fresh += Take();
        return !fresh.isEmpty();
    }));
    EXPECT_EQ(fresh, QVector<int>({Count}));
    ASSERT_TRUE(m_Link->Flush(10000));
    EXPECT_EQ(States().size(), 1) << "one frame through is no return";
    int next = Count + 1;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            TransmitNumbered(next++);
            Take();
            return States().size() >= 2;
        },
        60000));
    EXPECT_EQ(States().last(), QString());
    EXPECT_EQ(States().size(), 2);
}

// Buses whose interfaces take only so many frames a second (0: every frame as it comes)
// while the console sends; what each bus's state said while the rate held, then what it
// said once every frame was taken again, and the lines the link wrote about each.
struct SSlowRun
{
    int rate;
    QStringList whileSlow;
    QStringList after;
    int lines;
};
// sendsAt: how many frames the console queues at that millisecond of the run.
std::vector<SSlowRun> RunSlowBuses(const std::vector<int> &rates, const std::function<int(qint64 ms)> &sendsAt,
                                   qint64 slowForMs)
{
    struct SBus
    {
        int rate;
        int interface = -1;
        std::unique_ptr<Can_socket_link> link;
        QMutex mutex;
        QStringList states;
        qint64 nextTakeMs = 0;
        QStringList States()
        {
            QMutexLocker locker(&mutex);
            return states;
        }
    };
    std::vector<std::unique_ptr<SBus>> buses;
    std::vector<SSlowRun> runs;
    TestSupport::StderrCapture log;
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(6);
    for (const int rate : rates) {
        auto bus = std::make_unique<SBus>();
        bus->rate = rate;
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends) != 0) {
            ADD_FAILURE() << "socketpair";
            return runs;
        }
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        // A queue of a few frames, as a controller's: what the bus does not take waits in
        // the link.
        const int small = 1;
        ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        bus->interface = ends[1];
        SBus *raw = bus.get();
        bus->link = Can_socket_link::Adopt(ends[0], QStringLiteral("can%1x%2").arg(rate).arg(tag), {},
                                           [raw](const QString &reason) {
                                               QMutexLocker locker(&raw->mutex);
                                               raw->states.append(reason);
                                           });
        if (!bus->link) {
            ADD_FAILURE() << "no link";
            return runs;
        }
        buses.push_back(std::move(bus));
    }
    // A healthy bus's interface reads every frame the moment it comes, on a thread of its own.
    std::vector<std::thread> readers;
    for (const auto &bus : buses) {
        if (bus->rate != 0)
            continue;
        const int fd = bus->interface;
        readers.emplace_back([fd] {
            can_frame raw {};
            while (::recv(fd, &raw, sizeof raw, 0) > 0) {
            }
        });
    }
    const auto takeOne = [](int fd) {
        can_frame raw {};
        ::recv(fd, &raw, sizeof raw, MSG_DONTWAIT);
    };
    const auto drain = [](int fd) {
        can_frame raw {};
        while (::recv(fd, &raw, sizeof raw, MSG_DONTWAIT) == ssize_t(sizeof raw)) {
        }
    };
    const quint8 bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Frame frame = Frame::make(6, 0xFF00, 0xFF, 0x86, bytes, 8);
    QElapsedTimer clock;
    clock.start();
    qint64 sentUpTo = -1;
    const auto paceSending = [&] {
        for (; sentUpTo < clock.elapsed(); ++sentUpTo) {
            for (int n = sendsAt(sentUpTo + 1); n > 0; --n) {
                for (const auto &bus : buses)
                    bus->link->Transmit(frame);
            }
        }
    };
    while (clock.elapsed() < slowForMs) {
        paceSending();
        for (const auto &bus : buses) {
            if (bus->rate == 0 || bus->nextTakeMs > clock.elapsed())
                continue;
            takeOne(bus->interface);
            bus->nextTakeMs = clock.elapsed() + 1000 / bus->rate;
        }
        QThread::msleep(2);
    }
    for (const auto &bus : buses)
        runs.push_back({bus->rate, bus->States(), {}, 0});
    // Every bus takes every frame again, until each bus told slow is told fit.
    const bool cleared = TestSupport::WaitUntil(
        [&] {
            paceSending();
            bool all = true;
            for (const auto &bus : buses) {
                drain(bus->interface);
                const QStringList states = bus->States();
                all = all && (states.isEmpty() || states.last().isEmpty());
            }
            return all;
        },
        120000);
    EXPECT_TRUE(cleared) << "a bus is still told slow";
    for (size_t i = 0; i < buses.size(); ++i) {
        runs[i].after = buses[i]->States().mid(runs[i].whileSlow.size());
        const QString name = QStringLiteral("CAN interface can%1x%2: ").arg(buses[i]->rate).arg(tag);
        for (const QString &line : log.Text().split(QLatin1Char('\n')))
            runs[i].lines += line.startsWith(name) ? 1 : 0;
    }
    for (const auto &bus : buses)
        bus->link.reset();
    for (const auto &bus : buses) {
        if (bus->rate == 0)
            ::shutdown(bus->interface, SHUT_RDWR);
    }
    for (std::thread &reader : readers)
        reader.join();
    for (const auto &bus : buses)
        ::close(bus->interface);
    return runs;
}

const QString SlowState = QStringLiteral("the bus takes no frames, frames older than 1000 ms are dropped");

// A bus told slow stays so while a frame still waits a quarter of a second for room in the
// controller's queue, though none is dropped: it is told fit only once frames have left
// for a while after that wait, not after the last drop alone.
TEST_F(CanSocketLinkTest, AFrameThatWaitedForRoomKeepsTheBusSlow)
{
    using Corlix::Can::Bus_link;
    // How long frames must leave freely, the last of them unhurried, before the bus is fit.
    constexpr qint64 FlowAgainMs = 15000;
    // How long after the last drop the test makes a frame wait: the wait must come well
    // after the drops for the two to tell apart.
    constexpr qint64 AfterDropsMs = 3000;
    constexpr qint64 HoldMs = 400;
    constexpr int Count = 5000;
    TestSupport::StderrCapture log;
    for (int number = 0; number < Count; ++number)
        TransmitNumbered(number);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Link->StaleDrops() > 0 && m_Link->Flush(0); }, 60000));
    ASSERT_EQ(States(), QStringList({SlowState}));
    // What the interface took before its queue was full: its room.
    const int room = Take().size();
    ASSERT_GT(room, 0);
    const qint64 dropsEndedMs = Bus_link::NowMs();
    const quint64 dropped = m_Link->StaleDrops();

    // The queue full again, well after the drops, and one more frame that waits for room
    // longer than a quarter of a second but is not stale; a frame held up too long by a
    // loaded machine is dropped, and the wait is made again.
    qint64 roomMs = -1;
    int next = Count;
    for (int attempt = 0; attempt < 10 && roomMs < 0; ++attempt) {
        while (Bus_link::NowMs() - dropsEndedMs < AfterDropsMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < room; ++i)
            TransmitNumbered(next++);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Link->Flush(0); }, 60000));
        const qint64 waitFromMs = Bus_link::NowMs();
        TransmitNumbered(next++);
        while (Bus_link::NowMs() - waitFromMs < HoldMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Still waiting when the room comes: it waited at least the hold.
        const bool waited = !m_Link->Flush(0);
        const qint64 freedMs = Bus_link::NowMs();
        Take();
        ASSERT_TRUE(m_Link->Flush(60000));
        Take();
        if (waited && m_Link->StaleDrops() == dropped && freedMs - waitFromMs < 900)
            roomMs = freedMs;
    }
    ASSERT_GE(roomMs, 0) << "no frame could be made to wait for room without going stale";
    EXPECT_EQ(States(), QStringList({SlowState})) << "told fit at once";

    // Every frame leaves at once from here; the bus is told fit, but not before frames have
    // left for the while after that wait.
    qint64 fitMs = -1;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            TransmitNumbered(next++);
            Take();
            if (States().size() >= 2)
                fitMs = Bus_link::NowMs();
            return fitMs >= 0;
        },
        120000));
    EXPECT_EQ(States(), QStringList({SlowState, QString()}));
    EXPECT_GE(fitMs - roomMs, FlowAgainMs) << "told fit " << fitMs - dropsEndedMs << " ms after the last drop";
}

// A bus that takes only a few frames a second while the console sends more (from one a
// second to fifty): the bus's state says so once and stays so while it lasts, whatever
// passes between the drops, with a few lines about it; once the bus takes every frame again
// it clears once. A bus that takes every frame never says so.
TEST(CanSocketLinkSlowBus, ASlowBusIsToldOnceAndAHealthyOneNever)
{
    // The console's frames go out at a hundred a second throughout.
    const std::vector<SSlowRun> runs =
        RunSlowBuses({1, 2, 3, 4, 5, 8, 20, 50, 0}, [](qint64 ms) { return ms % 10 == 0 ? 1 : 0; }, 10000);
    for (const SSlowRun &run : runs) {
        SCOPED_TRACE(run.rate);
        EXPECT_EQ(run.whileSlow.join(QLatin1Char('|')).toStdString(), run.rate == 0 ? "" : SlowState.toStdString());
        EXPECT_EQ(run.after, run.rate == 0 ? QStringList() : QStringList({QString()}));
        // The first drop, one line each ten seconds while they go on, and the return.
        EXPECT_LE(run.lines, run.rate == 0 ? 0 : 2 + 10000 / 10000 + 1);
    }
}

// The console's own traffic is uneven: a status each second, another each two, a round
// each five seconds, and now and then a few frames at once. On a bus that passes from one to
// fifty frames a second the state is told slow at most once while the rate holds and told
// fit at most once, never raised and cleared by turns.
TEST(CanSocketLinkSlowBus, UnevenTrafficOnASlowBusIsToldAtMostOnceWhileTheRateHolds)
{
    const auto consoleTraffic = [](qint64 ms) {
        // The interface's queue full from the start, as on a bus others keep busy.
        int frames = ms == 0 ? 20 : 0;
        frames += ms % 1000 == 0 ? 1 : 0;
        frames += ms % 2000 == 500 ? 1 : 0;
        frames += ms % 5000 == 0 ? 1 : 0;
        // A few frames at once: an answer to a request, a round's questions.
        frames += ms % 10000 == 300 ? 4 : 0;
        return frames;
    };
    const std::vector<SSlowRun> runs = RunSlowBuses({1, 2, 3, 4, 5, 50, 0}, consoleTraffic, 25000);
    for (const SSlowRun &run : runs) {
        SCOPED_TRACE(run.rate);
        EXPECT_LE(run.whileSlow.count(SlowState), 1) << run.whileSlow.join(QLatin1Char('|')).toStdString();
        EXPECT_LE(run.whileSlow.count(QString()), 1) << run.whileSlow.join(QLatin1Char('|')).toStdString();
        EXPECT_LE(run.whileSlow.size() + run.after.size(), 2);
        if (run.rate >= 50 || run.rate == 0)
            EXPECT_TRUE(run.whileSlow.isEmpty());
    }
}

// The controller's error frames: bus-off and error-passive reach the bus's state by their
// names, a restart, error-active again or frames again after bus-off clear it; warnings
// change nothing, and no error frame reaches the bus as a frame.
TEST_F(CanSocketLinkTest, ControllerErrorFramesTellTheBusState)
{
    const struct
    {
        const char *what;
        quint32 canId;
        quint8 controller; // data byte 1
        QStringList states; // all the state receiver heard after it
    } steps[] = {
        {"bus-off", CAN_ERR_FLAG | CAN_ERR_BUSOFF, 0, {"bus-off"}},
        {"restarted", CAN_ERR_FLAG | CAN_ERR_RESTARTED, 0, {"bus-off", ""}},
        {"receive error-passive", CAN_ERR_FLAG | CAN_ERR_CRTL, CAN_ERR_CRTL_RX_PASSIVE, {"bus-off", "", "error-passive"}},
        {"a warning", CAN_ERR_FLAG | CAN_ERR_CRTL, CAN_ERR_CRTL_TX_WARNING, {"bus-off", "", "error-passive"}},
        {"a data frame while error-passive", 0x18EEFF86u | CAN_EFF_FLAG, 0, {"bus-off", "", "error-passive"}},
        {"error-active", CAN_ERR_FLAG | CAN_ERR_CRTL, CAN_ERR_CRTL_ACTIVE, {"bus-off", "", "error-passive", ""}},
        {"transmit error-passive", CAN_ERR_FLAG | CAN_ERR_CRTL, CAN_ERR_CRTL_TX_PASSIVE,
         {"bus-off", "", "error-passive", "", "error-passive"}},
        {"bus-off again", CAN_ERR_FLAG | CAN_ERR_BUSOFF, 0, {"bus-off", "", "error-passive", "", "error-passive", "bus-off"}},
        {"a data frame after bus-off", 0x18EEFF87u | CAN_EFF_FLAG, 0,
         {"bus-off", "", "error-passive", "", "error-passive", "bus-off", ""}},
    };
    int frames = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        const char bytes[9] = {'\x01', char(step.controller), 0, 0, 0, 0, 0, 0, 0};
        can_frame raw {};
        raw.can_id = step.canId;
        raw.len = 8;
        std::memcpy(raw.data, bytes, 8);
        ASSERT_EQ(::send(m_Interface, &raw, sizeof raw, 0), ssize_t(sizeof raw));
        frames += (step.canId & CAN_ERR_FLAG) ? 0 : 1;
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return States() == step.states && Heard().size() == frames; }))
            << States().join(QLatin1Char('|')).toStdString();
    }
    // Nothing more came of the last one.
    TestSupport::WaitUntil([&] { return States().size() > steps[8].states.size(); }, 200);
    EXPECT_EQ(States(), steps[8].states);
}

// A flood on the interface while nothing takes the frames (the bus's thread is held):
// the link reads on, memory stays flat, and once the frames are taken again at most a
// ring's worth of them arrive, the first ones in order; the rest were lost, not queued.
TEST(CanSocketLinkFlood, AFloodWhileNothingTakesFramesKeepsMemoryFlat)
{
    constexpr int Count = 300000;
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends), 0);
    std::mutex held;
    std::unique_lock<std::mutex> holding(held);
    std::atomic<int> heard {0};
    std::atomic<int> last {-1};
    std::atomic<bool> inOrder {true};
    auto link = Can_socket_link::Adopt(ends[0], QStringLiteral("can0"), [&](const Frame &frame, qint64) {
        std::lock_guard<std::mutex> wait(held);
        int number = 0;
        std::memcpy(&number, frame.data, sizeof number);
        inOrder = inOrder && number > last;
        last = number;
        ++heard;
    });
    ASSERT_TRUE(link);
    const qint64 heapBefore = TestSupport::HeapBytes();
    int sent = 0;
    for (int number = 0; number < Count; ++number) {
        can_frame raw {};
        raw.can_id = 0x18FF0086u | CAN_EFF_FLAG;
        raw.len = 8;
        std::memcpy(raw.data, &number, sizeof number);
        // The reader takes them as fast as they come; a moment's full buffer is waited out.
        pollfd room {ends[1], POLLOUT, 0};
        ::poll(&room, 1, 1000);
        sent += ::send(ends[1], &raw, sizeof raw, MSG_DONTWAIT) == ssize_t(sizeof raw) ? 1 : 0;
    }
    EXPECT_GT(sent, int(Corlix::Can::Bus_link::RingFrames) * 2);
    // The last datagrams sent are read: nothing more is waiting on the interface.
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            int queued = 0;
            return ::ioctl(ends[0], SIOCINQ, &queued) == 0 && queued == 0;
        },
        60000));
    const qint64 grown = TestSupport::HeapBytes() - heapBefore;
    EXPECT_LT(grown, 16 * 1024 * 1024) << "the link grew by " << grown << " bytes";
    holding.unlock();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return heard >= int(Corlix::Can::Bus_link::RingFrames); }, 60000));
    TestSupport::WaitUntil([&] { return heard > int(Corlix::Can::Bus_link::RingFrames) + 1; }, 500);
    EXPECT_LE(heard.load(), int(Corlix::Can::Bus_link::RingFrames) + 1);
    EXPECT_TRUE(inOrder);
    link.reset();
    ::close(ends[1]);
}

// A bus whose interface cannot be opened (this kernel may have no CAN family, and no
// interface has this name) says why and stays in-process.
TEST(CanSocketLinkOpen, AnInterfaceThatCannotBeOpenedIsReportedAndTheBusStaysInProcess)
{
    QString error;
    EXPECT_FALSE(Can_socket_link::Open(QStringLiteral("agterm-none"), {}, &error));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    const QString bus = QStringLiteral("can-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir(root.path()).mkpath(QStringLiteral("etc/corlix"));
    ASSERT_TRUE(TestSupport::WriteFile(root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                       "[Interfaces]\n" + bus.toUtf8() + "=agterm-none\n"));
    EXPECT_EQ(Can_socket_link::ConfiguredInterface(bus), QStringLiteral("agterm-none"));
    const QString reason = Corlix::Can::VirtualBus::Get(bus).LinkError();
    EXPECT_TRUE(reason.startsWith(QStringLiteral("interface agterm-none: "))) << reason.toStdString();
    EXPECT_EQ(reason.mid(23), error);
}

} // namespace can_socket_link_test
