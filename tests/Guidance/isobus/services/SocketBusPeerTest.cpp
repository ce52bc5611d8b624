#include "IsoBusFixture.h"

#include "SectionRateEcuSim.h"
#include "Socket_bus_link.h"
#include "TJIN_Client.h"
#include "TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

// The ECU bus is carried over a socket folder; the section/rate ECU is another process.
TEST_F(IsoBusFixture, AnEcuInAnotherProcessIsClaimedAgainstAndDiscovered)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("etc/corlix"));
    {
        QSettings settings(root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Sockets/") + ecuBus, QStringLiteral("/run/can/ecu"));
    }
    EXPECT_EQ(Corlix::Can::Socket_bus_link::ConfiguredFolder(ecuBus), root.filePath(QStringLiteral("run/can/ecu")));
    EXPECT_TRUE(Corlix::Can::Socket_bus_link::ConfiguredFolder(isoBus).isEmpty());

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QString::fromUtf8(TestSupport::TestPath("CanPeer")), {ecuBus, QStringLiteral("77"), QStringLiteral("129"),
                                                 QStringLiteral("8000")});
    ASSERT_TRUE(peer.waitForReadyRead(5000));
    EXPECT_EQ(peer.readLine().trimmed(), QByteArray("claimed"));

    SetConfig(6565, 0);
    ASSERT_TRUE(StartManager());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Manager->IsLinkReady(0); }));
    TISO_Manager_client *link = m_Manager->GetJINClient(0);
    link->StartDiscovery(0);
    const QString peerName = QString("%1").arg(SectionRateEcuSim::FamilyName(77).value(), 0, 16);
    QStringList found;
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
    tooLong[4] = 9;
    EXPECT_FALSE(Corlix::Can::Socket_bus_link::Decode(tooLong, 16, back));
}
