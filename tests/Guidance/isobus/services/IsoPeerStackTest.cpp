#include "IsoBusFixture.h"

#include "IsoLocale.h"
#include "Isoman_own_names.h"
#include "StandardStackPeer.h"
#include "TestCanNode.h"
#include "FeatureNumbers.h"

#include <QDir>
#include <QtEndian>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace iso_peer_stack_test {

namespace {


} // namespace

// Another maker's ISOBUS stack in a process of its own, as an implement with a 16-section
// sprayer's device description (over 2 KB, so by the extended transport protocol):
// claims, requests, the task controller's version, the language and the upload to
// activation all go as ISO 11783 says.
TEST_F(IsoBusFixture, AStandardStackInAnotherProcessConnectsToTheTaskController)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("etc/corlix"));
    ASSERT_TRUE(TestSupport::WriteFile(root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                       "[Sockets]\n" + isoBus.toUtf8() + "=/run/can/iso\n"));

    ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
    Stack()->set_id_presence_period(1000);
    const quint64 taskController =
        Isoman::Own_names::task_controller(Stack()->get_isobus_identity_number()).value();

    const int poolBytes = 2300;
    ASSERT_GT(StandardStackPeer::SprayerPool(poolBytes).size(), 1785);
    QProcess peer;
    StartCanPeer(peer, {QStringLiteral("stack"), isoBus, QString::number(Isoman::Own_names::TaskControllerAddress),
                        QString::number(poolBytes), QStringLiteral("60000")});
    QMap<QByteArray, QByteArray> steps;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            while (peer.canReadLine()) {
                const QByteArray line = peer.readLine().trimmed();
                const int space = line.indexOf(' ');
                steps.insert(line.left(space < 0 ? line.size() : space), space < 0 ? QByteArray() : line.mid(space + 1));
            }
            return steps.contains("done") || peer.state() == QProcess::NotRunning;
        },
        60000));

    EXPECT_TRUE(steps.value("claims").contains(
        QStringLiteral("%1:%2").arg(Isoman::Own_names::TaskControllerAddress, 2, 16).arg(taskController, 16, 16,
                                                                                          QLatin1Char('0')).toLatin1()))
        << steps.value("claims").constData();
    EXPECT_EQ(steps.value("own-request").toStdString(), "answered");
    EXPECT_EQ(steps.value("nack").toStdString(), "yes");
    // Version 2 as the console sets it, boot time not known, documentation and section
    // control, a reserved byte, 6 booms, 200 sections, no position-based control.
    EXPECT_EQ(steps.value("version").toStdString(), "02ff110006c800");
    unsigned char label[7];
    IsoLocaleToLabel(GetIsoLocale(), label);
    EXPECT_EQ(steps.value("language").toStdString(),
              (QByteArray(reinterpret_cast<const char *>(label), 7).toHex() + "ff").toStdString());
    EXPECT_EQ(steps.value("tp").toStdString(), "ok");
    EXPECT_EQ(steps.value("pool-transfer").toStdString(), "00");
    EXPECT_EQ(steps.value("etp").toStdString(), "ok");
    EXPECT_EQ(steps.value("pool").toStdString(), "00");
    EXPECT_EQ(steps.value("activated").toStdString(), "00");
    EXPECT_TRUE(TestSupport::WaitUntil([&] {
        // The server keeps NAMEs with the first transmitted byte most significant.
        return Stack()->tcsrv().get_connected_devices().contains(
            qbswap(JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 4711, true).value()));
    }));
    peer.kill();
    peer.waitForFinished();
}

// The console's servers send the language command again when the region settings change.
TEST_F(IsoBusFixture, TheLanguageCommandFollowsTheRegionSettings)
{
    SetConfig(12742, true);
    ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
    TestCanNode implement(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 4712, true), 0x86);
    implement.Claim();
    // The task controller's claim is settled once it answers a request for claims.
    implement.Send(0xEA00, 0xF7, 6, QByteArray::fromHex("00EE00"));
    ASSERT_TRUE(implement.WaitFor([&] { return !implement.ReceivedOf(0xEE00).isEmpty(); }));
    implement.Run(300);
    implement.ClearReceived();
    const auto languageFrom = [&](quint8 source) {
        QByteArray last;
        for (const TestCanNode::Heard &heard : implement.ReceivedOf(0xFE0F)) {
            if (heard.frame.source() == source)
                last = heard.data();
        }
        return last;
    };

    SetConfig(12742, false, true); // imperial units
    ASSERT_TRUE(implement.WaitFor([&] { return !languageFrom(Isoman::Own_names::TaskControllerAddress).isEmpty(); }));
    unsigned char label[7];
    IsoLocaleToLabel(GetIsoLocale(), label);
    EXPECT_EQ(languageFrom(Isoman::Own_names::TaskControllerAddress).toHex(),
              QByteArray(reinterpret_cast<const char *>(label), 7).toHex() + "ff");
    EXPECT_EQ(label[4] >> 6, 1) << "distance in imperial units";
}

} // namespace iso_peer_stack_test
