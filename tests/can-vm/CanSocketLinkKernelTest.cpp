#include "Can_socket_link.h"
#include "RawCanSocket.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QVector>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>

namespace can_socket_link_kernel_test {

using Corlix::Can::Can_socket_link;
using Corlix::Can::Frame;

namespace {

// The console's link on vcan0 of a real kernel, a raw socket of the test on the other side.
class CanSocketLinkKernelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = CanMachineMissing();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        QString error;
        m_Link = Can_socket_link::Open(
            QStringLiteral("vcan0"),
            [this](const Frame &frame, qint64 us) {
                QMutexLocker locker(&m_Mutex);
                m_Heard.append({frame, us});
            },
            &error,
            [this](const QString &reason) {
                QMutexLocker locker(&m_Mutex);
                m_States.append(reason);
            });
        ASSERT_TRUE(m_Link) << error.toStdString();
        ASSERT_TRUE(m_Wire.IsValid());
    }
    QVector<QPair<Frame, qint64>> Heard()
    {
        QMutexLocker locker(&m_Mutex);
        return m_Heard;
    }
    QStringList States()
    {
        QMutexLocker locker(&m_Mutex);
        return m_States;
    }
    // The link's frames and the wire's cross: each side hears the other.
    void ExpectBothWays(quint8 number)
    {
        const quint8 bytes[2] = {0xA5, number};
        m_Link->Transmit(Frame::make(6, 0xFF10, 0xFF, 0x86, bytes, 2));
        std::optional<can_frame> sent;
        while ((sent = m_Wire.Receive()) && !(sent->can_id == (0x18FF1086u | CAN_EFF_FLAG) && sent->data[1] == number)) {
        }
        EXPECT_TRUE(sent) << "the link's frame " << int(number) << " did not reach the wire";
        const int before = Heard().size();
        ASSERT_TRUE(m_Wire.Send(0x18FF2087u | CAN_EFF_FLAG, bytes, 2));
        EXPECT_TRUE(TestSupport::WaitUntil([&] {
            const auto heard = Heard();
            return heard.size() > before && heard.back().first.id == 0x18FF2087u && heard.back().first.data[1] == number;
        })) << "the wire's frame " << int(number) << " did not reach the link";
    }

    std::unique_ptr<Can_socket_link> m_Link;
    RawCanSocket m_Wire;
    QMutex m_Mutex;
    QVector<QPair<Frame, qint64>> m_Heard;
    QStringList m_States;
};

} // namespace

// A frame the console sends is a 29-bit data frame on the wire: its priority, parameter
// group, destination and source in the identifier, the extended flag, its length and data.
TEST_F(CanSocketLinkKernelTest, AFrameSentIsAnExtendedFrameOnTheWire)
{
    const Frame frame = Frame::make(3, 0xCB00, 0x86, 0xF7, reinterpret_cast<const quint8 *>("\x03\x20\x22\x01"), 4);
    m_Link->Transmit(frame);
    const std::optional<can_frame> raw = m_Wire.Receive();
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->can_id, 0x0CCB86F7u | CAN_EFF_FLAG);
    EXPECT_EQ(raw->len, 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(raw->data), 4), QByteArray("\x03\x20\x22\x01", 4));
}

// What the wire carries reaches the console with the kernel's stamp of its receipt:
// extended data frames of any length; standard, remote and error frames are filtered out.
TEST_F(CanSocketLinkKernelTest, ExtendedDataFramesAreHeardAndOthersFilteredOut)
{
    struct SCase
    {
        const char *what;
        canid_t canId;
        quint8 length;
        bool heard;
    };
    const SCase cases[] = {
        {"an extended data frame", 0x18EEFF86u | CAN_EFF_FLAG, 8, true},
        {"a standard frame", 0x123u, 8, false},
        {"a standard frame of the highest id", 0x7FFu, 8, false},
        {"an extended remote frame", 0x18EA0086u | CAN_EFF_FLAG | CAN_RTR_FLAG, 0, false},
        {"a standard remote frame", 0x321u | CAN_RTR_FLAG, 0, false},
        {"an extended frame of a short length", 0x0CCB86F7u | CAN_EFF_FLAG, 3, true},
        {"an extended frame with no data", 0x1CECFF80u | CAN_EFF_FLAG, 0, true},
    };
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    QVector<const SCase *> expected;
    for (const SCase &c : cases) {
        ASSERT_TRUE(m_Wire.Send(c.canId, "ABCDEFGH", c.length)) << c.what;
        if (c.heard)
            expected.append(&c);
    }
    // A last frame marks the end: whatever was to be heard has been by then.
    ASSERT_TRUE(m_Wire.Send(0x18FFFF80u | CAN_EFF_FLAG, "END", 3));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Heard().isEmpty() && Heard().back().first.id == 0x18FFFF80u; }));
    const QVector<QPair<Frame, qint64>> heard = Heard();
    ASSERT_EQ(heard.size(), expected.size() + 1);
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]->what);
        EXPECT_EQ(heard[i].first.id, expected[i]->canId & CAN_EFF_MASK);
        EXPECT_EQ(heard[i].first.dlc, expected[i]->length);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(heard[i].first.data), expected[i]->length),
                  QByteArray("ABCDEFGH", expected[i]->length));
        EXPECT_GE(heard[i].second, before - 1000);
        EXPECT_LE(heard[i].second, QDateTime::currentMSecsSinceEpoch() * 1000 + 1000);
    }
}

// The interface goes down and comes back, or is removed while the console runs and made
// again: the link says why it cannot reach it, and once it is back, that it is, and its
// frames cross both ways again without the link being opened anew.
TEST_F(CanSocketLinkKernelTest, AnInterfaceThatGoesAndComesBackIsReachedAgain)
{
    struct SCase
    {
        const char *what;
        const char *away;
        const char *back;
        const char *reason;
    };
    const SCase cases[] = {
        {"down and up", "ip link set vcan0 down", "ip link set vcan0 up", "interface down: Network is down"},
        {"removed and made again", "ip link del dev vcan0", "ip link add dev vcan0 type vcan && ip link set vcan0 up",
         "interface removed: No such device"},
    };
    quint8 number = 0;
    ExpectBothWays(number++);
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = States().size();
        ASSERT_TRUE(RunShell(QString::fromLatin1(c.away)));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return States().size() > before && States().last() == c.reason; }))
            << States().join(" | ").toStdString();
        // Frames for the interface meanwhile are dropped, not kept: the link does not hang.
        const quint8 bytes[1] = {0};
        m_Link->Transmit(Frame::make(6, 0xFF30, 0xFF, 0x86, bytes, 1));
        EXPECT_TRUE(m_Link->Flush(30000));
        ASSERT_TRUE(RunShell(QString::fromLatin1(c.back)));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return States().last().isEmpty(); })) << States().join(" | ").toStdString();
        // The wire's side: a socket of the interface that is there now.
        ASSERT_TRUE(m_Wire.Reopen());
        ExpectBothWays(number++);
    }
}

// cangen floods the interface with extended frames as fast as the kernel takes them while
// nothing takes the link's frames (the bus's thread is held): the link stays bounded, and
// each frame of its own still leaves among the flood before the next is sent.
TEST(CanSocketLinkKernelFlood, AFloodKeepsTheLinkBoundedAndItsOwnFramesLeave)
{
    const QString missing = CanMachineMissing();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    std::mutex held;
    std::atomic<int> heard {0};
    QString error;
    auto link = Can_socket_link::Open(QStringLiteral("vcan0"), [&](const Frame &, qint64) {
        std::lock_guard<std::mutex> wait(held);
        ++heard;
    }, &error);
    ASSERT_TRUE(link) << error.toStdString();
    // Let go before the link ends, also when the test stops early: the link's end waits
    // for its thread.
    std::unique_lock<std::mutex> holding(held);
    TestSupport::StderrCapture log;
    ASSERT_TRUE(log.IsValid());
    RawCanSocket own;
    own.Only(0x18FF4086u | CAN_EFF_FLAG);
    RawCanSocket flooded;
    flooded.Only(0x18EFFF80u | CAN_EFF_FLAG);
    const qint64 heapBefore = TestSupport::HeapBytes();
    QProcess cangen;
    cangen.start(QStringLiteral("cangen"), {QStringLiteral("vcan0"), QStringLiteral("-g"), QStringLiteral("0"),
                                            QStringLiteral("-e"), QStringLiteral("-I"), QStringLiteral("18EFFF80"),
                                            QStringLiteral("-L"), QStringLiteral("8")});
    ASSERT_TRUE(cangen.waitForStarted());
    // The flood runs, its frames are on the wire, and it has filled the link's ring: the
    // link says it lost frames. How many frames that takes is the machine's affair: a
    // reader kept from its processor finds its socket's queue overflowed by the kernel,
    // as a slow controller misses frames, and the flood goes on until the ring is full. A
    // link that keeps what does not fit, never losing, grows instead.
    int floodSeen = 0;
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        while (flooded.Receive(0))
            ++floodSeen;
        const bool grown = TestSupport::HeapBytes() - heapBefore >= 16 * 1024 * 1024;
        return floodSeen > 0 && (log.Text().contains(QLatin1String("CAN link: frames from outside lost")) || grown);
    }, 300000)) << floodSeen << " frames of the flood seen, the link lost none";
    for (quint8 number = 0; number < 50; ++number) {
        const quint8 bytes[1] = {number};
        link->Transmit(Frame::make(6, 0xFF40, 0xFF, 0x86, bytes, 1));
        std::optional<can_frame> sent;
        while ((sent = own.Receive(30000)) && sent->data[0] != number) {
        }
        ASSERT_TRUE(sent) << "frame " << int(number) << " did not leave during the flood";
        ASSERT_EQ(cangen.state(), QProcess::Running);
    }
    const qint64 grown = TestSupport::HeapBytes() - heapBefore;
    EXPECT_LT(grown, 16 * 1024 * 1024) << "the link grew by " << grown << " bytes";
    cangen.kill();
    cangen.waitForFinished();
    // Held all along, the bus's thread then takes the full ring and no more: the rest was
    // lost, not queued.
    holding.unlock();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return heard >= int(Corlix::Can::Bus_link::RingFrames); }, 120000));
    TestSupport::WaitUntil([&] { return heard > int(Corlix::Can::Bus_link::RingFrames) + 1; }, 500);
    EXPECT_LE(heard.load(), int(Corlix::Can::Bus_link::RingFrames) + 1);
    link.reset();
}

// Frames the kernel dropped because the console's socket had no room (its reader held
// up): the link reads the kernel's count with the frames that were kept, counts the drops
// and says so, and the frames kept still arrive.
TEST(CanSocketLinkKernelDrops, FramesTheKernelDroppedUnreadAreCountedAndTold)
{
    const QString missing = CanMachineMissing();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    // The console's socket, with the kernel's counts asked for as the link asks, and
    // room for only a few frames: nothing reads it yet.
    RawCanSocket console;
    ASSERT_TRUE(console.IsValid());
    console.Only(0x18EFFF80u | CAN_EFF_FLAG);
    const int on = 1;
    const int small = 1;
    ASSERT_EQ(::setsockopt(console.Descriptor(), SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on), 0);
    ASSERT_EQ(::setsockopt(console.Descriptor(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    RawCanSocket wire;
    constexpr int Sent = 2000;
    for (int number = 0; number < Sent; ++number) {
        const quint8 bytes[2] = {quint8(number), quint8(number >> 8)};
        ASSERT_TRUE(wire.Send(0x18EFFF80u | CAN_EFF_FLAG, bytes, 2));
    }
    TestSupport::StderrCapture log;
    ASSERT_TRUE(log.IsValid());
    std::atomic<int> heard {0};
    std::atomic<int> lastAfter {-1};
    const int fd = ::dup(console.Descriptor());
    ASSERT_GE(fd, 0);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto link = Can_socket_link::Adopt(fd, QStringLiteral("vcan0"), [&](const Frame &frame, qint64) {
        // The frames after the drops are the three-byte ones.
        if (frame.dlc == 3)
            lastAfter = frame.data[1];
        ++heard;
    });
    ASSERT_TRUE(link);
    // The kernel stamps its count on the frames it queues after the drops: a few more, each
    // sent once the one before was read, so that none of them is dropped in turn (a drop
    // after the last frame would be told only with a frame that never comes).
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return heard > 0; }, 60000));
    constexpr int After = 10;
    for (int number = 0; number < After; ++number) {
        const quint8 bytes[3] = {0xFF, quint8(number), 0xFF};
        ASSERT_TRUE(wire.Send(0x18EFFF80u | CAN_EFF_FLAG, bytes, 3));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return lastAfter == number; }, 60000)) << "frame " << number << " after";
    }
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return link->KernelDrops() > 0; }, 60000));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return heard + int(link->KernelDrops()) == Sent + After; }, 60000))
        << heard << " heard, " << link->KernelDrops() << " dropped";
    EXPECT_TRUE(log.Text().contains(QStringLiteral("frames dropped by the kernel before the console could read them")))
        << log.Text().toStdString();
    link.reset();
}

} // namespace can_socket_link_kernel_test
