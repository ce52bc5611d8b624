#include "IsoBusFixture.h"

#include "TestCanNode.h"
#include "TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

namespace socket_bus_drain_test {

// A bus at 250 kbit/s carries about 1,900 extended frames a second.
constexpr int BusFramesPerSecond = 1900;

// A peer of another make sends at the bus's full speed and, as a CAN controller does,
// never waits for the receiver: none of its frames is refused, and every one reaches the
// bus's users, in order. A datagram socket, queueing only 10 frames for its reader (some
// 5 ms of traffic), refused hundreds a minute on a loaded machine; a reader that only
// kept up on average, or read from the event loop, loses a large share.
TEST(SocketBusDrain, ASenderAtBusSpeedThatNeverWaitsLosesNoFrame)
{
    constexpr int Count = 10000;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    const QString bus = QStringLiteral("flood-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir(root.path()).mkpath(QStringLiteral("etc/corlix"));
    ASSERT_TRUE(TestSupport::WriteFile(root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                       "[Sockets]\n" + bus.toUtf8() + "=/run/can/" + bus.toUtf8() + "\n"));
    TestCanNode node(bus, JIN_name::NAME::from_value(0xA000820000000078ull), 0x78);

    QProcess peer;
    StartCanPeer(peer, {QStringLiteral("flood"), bus, QString::number(Count), QString::number(BusFramesPerSecond)});
    ASSERT_TRUE(peer.waitForStarted());
    ASSERT_TRUE(node.WaitFor([&] { return peer.canReadLine() || peer.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(peer.readLine().trimmed().toStdString(), "ready");
    ASSERT_TRUE(node.WaitFor([&] { return peer.canReadLine() || peer.state() == QProcess::NotRunning; }, 120000));
    const QByteArray report = peer.readLine().trimmed();
    const QList<QByteArray> words = report.split(' ');
    ASSERT_EQ(words.size(), 4) << report.toStdString();
    ASSERT_EQ(words[0] + ' ' + words[1] + ' ' + words[2], "sent " + QByteArray::number(Count) + ", lost");
    EXPECT_EQ(words[3].toInt(), 0) << "frames refused to a sender that does not wait";

    const auto flood = [&node] { return node.ReceivedOf(0xFF00); };
    EXPECT_TRUE(node.WaitFor([&] { return flood().size() >= Count; }, 60000));
    const QVector<TestCanNode::Heard> heard = flood();
    EXPECT_EQ(heard.size(), Count);
    for (int i = 0; i < heard.size(); ++i) {
        const Corlix::Can::Frame &frame = heard[i].frame;
        const int number = int(quint32(frame.data[0]) | (quint32(frame.data[1]) << 8)
                               | (quint32(frame.data[2]) << 16) | (quint32(frame.data[3]) << 24));
        ASSERT_EQ(number, i) << "a frame lost or out of order";
    }
    peer.waitForFinished();
}

} // namespace socket_bus_drain_test
