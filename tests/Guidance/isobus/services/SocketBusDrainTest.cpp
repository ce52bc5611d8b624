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

// A bus of a new name, carried over a socket folder below the system root.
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

INSTANTIATE_TEST_SUITE_P(Senders, SocketBusDrain, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == 1 ? std::string("OneSender") : std::to_string(info.param) + "Senders";
                         });

// A bus carried over a socket folder below a system root of the test's own, and the
// test's node on it.
class SocketBusPeerGone : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Root.isValid()); }

    // Frames of PGN 0xFF00 numbered from 0, back to back.
    void SendNumbered(int count)
    {
        for (int number = 0; number < count; ++number) {
            QByteArray data(8, '\0');
            for (int byte = 0; byte < 4; ++byte)
                data[byte] = char((number >> (8 * byte)) & 0xFF);
            ASSERT_TRUE(m_Node.Send(0xFF00, 0xFF, 7, data));
        }
    }
    // The burst peer, listening and ready.
    void StartBurstPeer(QProcess &peer, int count)
    {
        StartCanPeer(peer, {QStringLiteral("burst"), m_Bus, QString::number(count), QStringLiteral("600000")});
        ASSERT_TRUE(WaitForLine(m_Node, peer, 60000));
        ASSERT_EQ(peer.readLine().trimmed(), QByteArray("ready"));
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Sysroot {m_Root.path()};
    const QString m_Bus = ShareBus(m_Root, QStringLiteral("peer-"));
    const QString m_Folder = m_Root.filePath(QStringLiteral("run/can/") + m_Bus);
    TestCanNode m_Node {m_Bus, JIN_name::NAME::from_value(0xA000820000000078ull), 0x78};
};

// A peer killed while connected both ways, and the socket it left behind in the folder,
// hold up neither the frames to a peer that joins afterwards nor those from it.
TEST_F(SocketBusPeerGone, AKilledPeerAndItsLeftoverSocketHoldNothingUp)
{
    constexpr int Count = 2000;
    // Frames flow both ways with an ECU in another process; then it is killed, which
    // removes nothing.
    QProcess ecu;
    StartCanPeer(ecu, {m_Bus, QStringLiteral("77"), QStringLiteral("129"), QStringLiteral("600000")});
    ASSERT_TRUE(WaitForLine(m_Node, ecu, 60000));
    ASSERT_EQ(ecu.readLine().trimmed(), QByteArray("claimed"));
    m_Node.Claim();
    ASSERT_TRUE(m_Node.WaitFor([&] { return !m_Node.ReceivedOf(0xEE00).isEmpty(); }, 60000)) << "the ECU's claim";
    ecu.kill();
    ASSERT_TRUE(ecu.waitForFinished());
    ASSERT_EQ(QDir(m_Folder).entryList({QStringLiteral("*.cansock")}, QDir::System).size(), 2)
        << "the killed ECU's socket stays behind";

    QProcess peer;
    StartBurstPeer(peer, Count);
    // The peer answers the first frame it hears with its own numbered frames.
    const auto peerFrames = [this] { return m_Node.ReceivedOf(0xFF00); };
    ASSERT_TRUE(m_Node.WaitFor(
        [&] {
            m_Node.Send(0xEF00, 0x77, 6, QByteArray("start", 5));
            return m_Node.WaitFor([&] { return !peerFrames().isEmpty(); }, 200);
        },
        60000));
    SendNumbered(Count);
    EXPECT_TRUE(m_Node.WaitFor([&] { return peerFrames().size() >= Count; }, 120000));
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
TEST_F(SocketBusPeerGone, APeerThatStopsReadingHoldsTheOthersUpOnlyOnce)
{
    constexpr int Count = 30000;
    // Above any process number the system hands out.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(QDir(m_Folder).filePath(QStringLiteral("99999999.cansock")));
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int stuck = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(stuck, 0);
    ASSERT_EQ(::bind(stuck, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(stuck, 8), 0);

    QProcess peer;
    StartBurstPeer(peer, Count);
    m_Node.Claim();
    SendNumbered(Count);
    // Waiting out the stuck peer for each frame beyond its connection's room would take
    // hours.
    EXPECT_TRUE(WaitForLine(m_Node, peer, 600000));
    EXPECT_EQ(peer.readLine().trimmed(), "heard " + QByteArray::number(Count) + " in order");
    peer.waitForFinished();
    ::close(stuck);
}

} // namespace socket_bus_drain_test
