#include "IsoBusFixture.h"

#include "TestCanNode.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <cstring>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace socket_bus_drain_test {

// A bus at 250 kbit/s carries about 1,900 extended frames a second.
constexpr int BusFramesPerSecond = 1900;

// A bus of that name carried over a socket folder below the system root.
QString ShareBus(const QTemporaryDir &root, const QString &prefix)
{
    const QString bus = prefix + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir(root.path()).mkpath(QStringLiteral("etc/corlix"));
    EXPECT_TRUE(TestSupport::WriteFile(root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                       "[Sockets]\n" + bus.toUtf8() + "=/run/can/" + bus.toUtf8() + "\n"));
    return bus;
}

int FrameNumber(const Corlix::Can::Frame &frame)
{
    return int(quint32(frame.data[0]) | (quint32(frame.data[1]) << 8) | (quint32(frame.data[2]) << 16)
               | (quint32(frame.data[3]) << 24));
}

bool WaitForLine(TestCanNode &node, QProcess &peer, int ms)
{
    return node.WaitFor([&] { return peer.canReadLine() || peer.state() == QProcess::NotRunning; }, ms);
}

class SocketBusDrain : public ::testing::TestWithParam<int>
{
};

// Peers of another make send at the bus's full speed and, as CAN controllers do, never
// wait for the receiver: none of their frames is refused, and every one reaches the bus's
// users, each sender's in order. A datagram socket, queueing only 10 frames for its
// reader (some 5 ms of traffic), refused hundreds a minute on a loaded machine; a reader
// that only kept up on average, or read from the event loop, loses a large share. Two
// senders share the bus's speed, each on a connection of its own.
TEST_P(SocketBusDrain, SendersAtBusSpeedThatNeverWaitLoseNoFrame)
{
    const int senders = GetParam();
    const int count = 10000 / senders;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    const QString bus = ShareBus(root, QStringLiteral("flood-"));
    TestCanNode node(bus, JIN_name::NAME::from_value(0xA000820000000078ull), 0x78);

    std::vector<std::unique_ptr<QProcess>> peers;
    for (int sender = 0; sender < senders; ++sender) {
        peers.push_back(std::make_unique<QProcess>());
        StartCanPeer(*peers.back(), {QStringLiteral("flood"), bus, QString::number(count),
                                     QString::number(BusFramesPerSecond / senders), QString::number(0x79 + sender)});
        ASSERT_TRUE(peers.back()->waitForStarted());
    }
    for (const auto &peer : peers) {
        ASSERT_TRUE(WaitForLine(node, *peer, 60000));
        ASSERT_EQ(peer->readLine().trimmed().toStdString(), "ready");
    }
    for (const auto &peer : peers) {
        ASSERT_TRUE(WaitForLine(node, *peer, 120000));
        EXPECT_EQ(peer->readLine().trimmed().toStdString(), "sent " + std::to_string(count) + ", lost 0")
            << "frames refused to a sender that does not wait";
    }

    const auto heardFrom = [&node](int sender) {
        QVector<Corlix::Can::Frame> frames;
        for (const TestCanNode::Heard &heard : node.ReceivedOf(0xFF00)) {
            if (heard.frame.source() == 0x79 + sender)
                frames.push_back(heard.frame);
        }
        return frames;
    };
    EXPECT_TRUE(node.WaitFor([&] { return node.ReceivedOf(0xFF00).size() >= senders * count; }, 60000));
    for (int sender = 0; sender < senders; ++sender) {
        const QVector<Corlix::Can::Frame> heard = heardFrom(sender);
        EXPECT_EQ(heard.size(), count) << "sender " << sender;
        for (int i = 0; i < heard.size(); ++i) {
            ASSERT_EQ(FrameNumber(heard[i]), i) << "sender " << sender << ": a frame lost or out of order";
        }
    }
    for (const auto &peer : peers)
        peer->waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Senders, SocketBusDrain, ::testing::Values(1, 2));

// A peer killed while connected both ways, and the socket it left behind in the folder,
// hold up neither the frames to a peer that joins afterwards nor those from it.
TEST(SocketBusPeerGone, AKilledPeerAndItsLeftoverSocketHoldNothingUp)
{
    constexpr int Count = 2000;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    const QString bus = ShareBus(root, QStringLiteral("gone-"));
    TestCanNode node(bus, JIN_name::NAME::from_value(0xA000820000000078ull), 0x78);
    const QString folder = root.filePath(QStringLiteral("run/can/") + bus);

    // Frames flow both ways with an ECU in another process; then it is killed, which
    // removes nothing.
    QProcess ecu;
    StartCanPeer(ecu, {bus, QStringLiteral("77"), QStringLiteral("129"), QStringLiteral("600000")});
    ASSERT_TRUE(WaitForLine(node, ecu, 60000));
    ASSERT_EQ(ecu.readLine().trimmed(), QByteArray("claimed"));
    node.Claim();
    ASSERT_TRUE(node.WaitFor([&] { return !node.ReceivedOf(0xEE00).isEmpty(); }, 60000)) << "the ECU's claim";
    ecu.kill();
    ASSERT_TRUE(ecu.waitForFinished());
    ASSERT_EQ(QDir(folder).entryList({QStringLiteral("*.cansock")}, QDir::System).size(), 2)
        << "the killed ECU's socket stays behind";

    QProcess peer;
    StartCanPeer(peer, {QStringLiteral("burst"), bus, QString::number(Count), QStringLiteral("120000")});
    ASSERT_TRUE(WaitForLine(node, peer, 60000));
    ASSERT_EQ(peer.readLine().trimmed(), QByteArray("ready"));
    const auto peerFrames = [&node] { return node.ReceivedOf(0xFF00); };
    ASSERT_TRUE(node.WaitFor(
        [&] {
            node.Send(0xEF00, 0x77, 6, QByteArray("start", 5));
            return node.WaitFor([&] { return !peerFrames().isEmpty(); }, 200);
        },
        60000));
    for (int number = 0; number < Count; ++number) {
        QByteArray data(8, '\0');
        for (int byte = 0; byte < 4; ++byte)
            data[byte] = char((number >> (8 * byte)) & 0xFF);
        ASSERT_TRUE(node.Send(0xFF00, 0xFF, 7, data));
    }
    EXPECT_TRUE(node.WaitFor([&] { return peerFrames().size() >= Count; }, 120000));
    const QVector<TestCanNode::Heard> heard = peerFrames();
    EXPECT_EQ(heard.size(), Count);
    for (int i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(FrameNumber(heard[i].frame), i) << "the peer's frames came out of order or with a gap";
    }
    ASSERT_TRUE(peer.state() == QProcess::NotRunning || peer.waitForFinished(120000));
    EXPECT_EQ(peer.readAll().trimmed(), "heard " + QByteArray::number(Count) + " in order");
}

// A peer that stops reading (here: one that listens but never takes its connections)
// holds the sender up once, for the bounded wait, when its connection is full; after
// that the frames to it that find no room are dropped at once, and a peer that reads
// gets every frame, in order. Far more frames than a connection holds.
TEST(SocketBusPeerGone, APeerThatStopsReadingHoldsTheOthersUpOnlyOnce)
{
    constexpr int Count = 30000;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    const QString bus = ShareBus(root, QStringLiteral("stuck-"));
    TestCanNode node(bus, JIN_name::NAME::from_value(0xA000820000000078ull), 0x78);
    const QString folder = root.filePath(QStringLiteral("run/can/") + bus);

    // Above any process number the system hands out.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("99999999.cansock")));
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int stuck = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(stuck, 0);
    ASSERT_EQ(::bind(stuck, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(stuck, 8), 0);

    QProcess peer;
    StartCanPeer(peer, {QStringLiteral("burst"), bus, QString::number(Count), QStringLiteral("600000")});
    ASSERT_TRUE(WaitForLine(node, peer, 60000));
    ASSERT_EQ(peer.readLine().trimmed(), QByteArray("ready"));
    node.Claim();
    for (int number = 0; number < Count; ++number) {
        QByteArray data(8, '\0');
        for (int byte = 0; byte < 4; ++byte)
            data[byte] = char((number >> (8 * byte)) & 0xFF);
        ASSERT_TRUE(node.Send(0xFF00, 0xFF, 7, data));
    }
    // Waiting out the stuck peer for each frame beyond its connection's room would take
    // hours.
    EXPECT_TRUE(WaitForLine(node, peer, 600000));
    EXPECT_EQ(peer.readLine().trimmed(), "heard " + QByteArray::number(Count) + " in order");
    peer.waitForFinished();
    ::close(stuck);
}

} // namespace socket_bus_drain_test
