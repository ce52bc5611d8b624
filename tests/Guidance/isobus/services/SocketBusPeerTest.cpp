/*
 * Exercises a CAN bus carried over a folder of sockets, from its configuration to traffic between
 * two processes. The tests that need a bus point the system root at a temporary directory and
 * write can-sockets.ini there before anything opens the bus, because the folder is looked up by
 * bus name in that file. A second process then plays the peer and reports over its standard
 * output, which the tests read to know when to go on. The codec test works on one 16-byte datagram
 * in memory and needs neither root nor peer.
 */
#include "IsoBusFixture.h"

#include "SectionRateEcuSim.h"
#include "TestCanNode.h"
#include "Socket_bus_link.h"
#include "TJIN_Client.h"
#include "TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

// The ECU bus is carried over a socket folder; the section/rate ECU is another process.
TEST_F(IsoBusFixture, AnEcuInAnotherProcessIsClaimedAgainstAndDiscovered)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("etc/corlix"));
    {
        // The inner block matters: QSettings writes the ini at the latest in its destructor, so
        // the file is on disk before ConfiguredFolder looks for it.
        QSettings settings(root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Sockets/") + ecuBus, QStringLiteral("/run/can/ecu"));
    }
    EXPECT_EQ(Corlix::Can::Socket_bus_link::ConfiguredFolder(ecuBus), root.filePath(QStringLiteral("run/can/ecu")));
    EXPECT_TRUE(Corlix::Can::Socket_bus_link::ConfiguredFolder(isoBus).isEmpty());

    QProcess peer;
    StartCanPeer(peer, {ecuBus, QStringLiteral("77"), QStringLiteral("129"), QStringLiteral("8000")});
    ASSERT_TRUE(peer.waitForReadyRead(60000));
    EXPECT_EQ(peer.readLine().trimmed(), QByteArray("claimed"));

    SetConfig(6565, 0);
    ASSERT_TRUE(StartManager());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Manager->IsLinkReady(0); }));
    TISO_Manager_client *link = m_Manager->GetJINClient(0);
    link->StartDiscovery(0);
    const QString peerName = QString("%1").arg(SectionRateEcuSim::FamilyName(77).value(), 0, 16);
    QStringList found;
    // The condition never holds, so this is a fixed 300 ms window for answers to discovery.
    TestSupport::WaitUntil([] { return false; }, 300);
    found = link->FinishDiscovery(0);
    EXPECT_EQ(found, QStringList({peerName}));

    peer.kill();
    peer.waitForFinished();
}

TEST(Socket_bus_link, FramesTravelInTheKernelsLayoutAndOthersAreRefused)
{
    Corlix::Can::Frame frame = Corlix::Can::Frame::make(6, 0xEF00, 0x81, 0x9A,
                                                        reinterpret_cast<const quint8 *>("abc"), 3);
    unsigned char datagram[16];
    Corlix::Can::Socket_bus_link::Encode(frame, datagram);
    // Priority 6, 0xEF00, destination 0x81 and source 0x9A give the identifier 0x18EF819A. The
    // flag is bit 31, so on a little-endian host byte 3 becomes 0x18 | 0x80 = 0x98.
    EXPECT_EQ(datagram[3] & 0x80, 0x80) << "extended-id flag";
    EXPECT_EQ(datagram[4], 3);
    Corlix::Can::Frame back;
    ASSERT_TRUE(Corlix::Can::Socket_bus_link::Decode(datagram, 16, back));
    EXPECT_EQ(back.id, frame.id);
    EXPECT_EQ(back.destination(), 0x81);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(back.data), back.dlc), QByteArray("abc"));

    EXPECT_FALSE(Corlix::Can::Socket_bus_link::Decode(datagram, 15, back));
    unsigned char standard[16];
    std::memcpy(standard, datagram, 16);
    standard[3] &= 0x7F;
    EXPECT_FALSE(Corlix::Can::Socket_bus_link::Decode(standard, 16, back)) << "11-bit frames are no ISOBUS";
    unsigned char tooLong[16];
    std::memcpy(tooLong, datagram, 16);
    // A classic CAN frame holds at most 8 data bytes, at offsets 8 to 15; a length of 9 would
    // reach past the datagram.
    tooLong[4] = 9;
    EXPECT_FALSE(Corlix::Can::Socket_bus_link::Decode(tooLong, 16, back));
}

namespace {

// A bus of that name carried over a socket folder below the system root.
void ShareBus(const QTemporaryDir &root, const QString &bus, const QByteArray &extraLines = QByteArray())
{
    QDir(root.path()).mkpath(QStringLiteral("etc/corlix"));
    // extraLines lands inside [Sockets] ahead of the bus's entry, so it must end with its own
    // newline. A failed ASSERT here leaves just this helper, and the calling test runs on.
    ASSERT_TRUE(TestSupport::WriteFile(root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                       "[Sockets]\n" + extraLines + bus.toUtf8() + "=/run/can/" + bus.toUtf8() + "\n"));
}

int FrameNumber(const Corlix::Can::Frame &frame)
{
    // Reads the first four data bytes as a little-endian number: 87 13 00 00 gives 0x1387 = 4999.
    return int(quint32(frame.data[0]) | (quint32(frame.data[1]) << 8) | (quint32(frame.data[2]) << 16)
               | (quint32(frame.data[3]) << 24));
}

} // namespace

// A damaged value elsewhere in the file neither aborts the console nor hides the bus's folder.
TEST(Socket_bus_link, ADamagedSettingsFileIsReadGuarded)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    ShareBus(root, QStringLiteral("can7"), "broken=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n");
    EXPECT_EQ(Corlix::Can::Socket_bus_link::ConfiguredFolder(QStringLiteral("can7")),
              root.filePath(QStringLiteral("run/can/can7")));
    EXPECT_TRUE(Corlix::Can::Socket_bus_link::ConfiguredFolder(QStringLiteral("broken")).isEmpty());
}

// Two processes send 5,000 frames to each other back to back, while each also reads the
// other's: each hears all of the other's, in order.
TEST(Socket_bus_link, ABurstBetweenTwoProcessesLosesAndReordersNothing)
{
    constexpr int Count = 5000;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    const QString bus = QStringLiteral("burst-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    ShareBus(root, bus);

    TestCanNode node(bus, JIN_name::NAME::from_value(0xA000820000000078ull), 0x78);
    QProcess peer;
    StartCanPeer(peer, {QStringLiteral("burst"), bus, QString::number(Count), QStringLiteral("120000")});
    ASSERT_TRUE(peer.waitForReadyRead(10000));
    ASSERT_EQ(peer.readLine().trimmed(), QByteArray("ready"));
    node.Claim();

    // The peer starts on the first frame it hears from here: both bursts overlap.
    const auto peerFrames = [&node] { return node.ReceivedOf(0xFF00); };
    // A start frame sent before the peer listens may go unheard, so it is repeated about every 200
    // ms until a peer frame arrives, for up to 20 seconds.
    ASSERT_TRUE(node.WaitFor(
        [&] {
            node.Send(0xEF00, 0x77, 6, QByteArray("start", 5));
            return node.WaitFor([&] { return !peerFrames().isEmpty(); }, 200);
        },
        20000));
    for (int number = 0; number < Count; ++number) {
        QByteArray data(8, '\0');
        for (int byte = 0; byte < 4; ++byte)
            data[byte] = char((number >> (8 * byte)) & 0xFF);
        ASSERT_TRUE(node.Send(0xFF00, 0xFF, 7, data));
    }

    // Waiting for at least Count ends the wait even with surplus frames; the exact comparison
    // below then catches duplicates.
    EXPECT_TRUE(node.WaitFor([&] { return peerFrames().size() >= Count; }, 120000));
    const QVector<TestCanNode::Heard> heard = peerFrames();
    EXPECT_EQ(heard.size(), Count);
    for (int i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(FrameNumber(heard[i].frame), i) << "the peer's frames came out of order or with a gap";
    }
    // waitForFinished returns false for a process that has already ended, hence the state check
    // first.
    ASSERT_TRUE(peer.state() == QProcess::NotRunning || peer.waitForFinished(120000));
    // The peer's verdict covers the opposite direction. Its 5000 is spelled out and must change
    // together with Count.
    EXPECT_EQ(peer.readAll().trimmed(), QByteArray("heard 5000 in order"));
}
