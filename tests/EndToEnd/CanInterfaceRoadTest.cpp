#include "ConsoleCore.h"
#include "ConsoleDrive.h"
#include "ConsoleProcess.h"
#include "IsobusPeer.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

#include <net/if.h>
#include <unistd.h>

namespace can_interface_road_test {

namespace {

constexpr quint8 TaskController = 0xF7;

bool Shell(const char *command)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(command)}) == 0;
}

} // namespace

// The real program set up for an ISOBUS implement, its ISO bus on the kernel's virtual CAN
// interface vcan0 as the bus settings name it, and the implement's test peer on the same
// interface: the console claims its addresses, takes the sprayer's device description by
// the kernel's frames, adopts it and switches its sections with the master switch. The
// interface removed while it runs is told in the user log and by the alarm, as one that
// cannot be opened; once it is back the console reaches the implement again.
// Only where vcan0 exists and may be changed: in the CAN machine (tests/can-vm).
TEST(CanInterfaceRoadTest, TheConsoleOnVcanAdoptsTheImplementAndOutlivesTheInterfaceGoing)
{
    if (::if_nametoindex("vcan0") == 0 || ::geteuid() != 0)
        GTEST_SKIP() << "no CAN interface vcan0 to change: runs in the CAN machine (tests/can-vm/run-in-can-vm)";
    QTemporaryDir drive;
    QTemporaryDir sysroot;
    PseudoTerminal receiver;
    const RecordedDrive track(ConsoleCore::DefaultDrive());
    ASSERT_TRUE(drive.isValid() && sysroot.isValid() && receiver.IsValid() && track.IsValid());
    ASSERT_TRUE(ConsoleDrive::WriteForTheProgram(drive.path()));
    ASSERT_TRUE(IsobusPeer::MakeIsobusImplement(ConsoleDrive::ImplementProfile(drive.path())));
    ASSERT_TRUE(QDir().mkpath(sysroot.filePath(QStringLiteral("etc/corlix"))));
    ASSERT_TRUE(TestSupport::WriteFile(sysroot.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                       "[Interfaces]\ncan0=vcan0\n"));
    ConsoleProcess agterm(drive.path(), sysroot.path(), receiver);
    ASSERT_TRUE(agterm.IsValid());
    ASSERT_TRUE(agterm.Start());

    // The receiver plays at its own pace, ten epochs a second, again from the start once
    // the drive has ended.
    int epoch = 0;
    const auto play = [&](const std::function<bool()> &until, int most) {
        for (int played = 0; played < most; ++played, ++epoch) {
            if (until())
                return true;
            if (!receiver.WriteToMaster(
                    QByteArray(track.Epochs()[epoch % track.Epochs().size()].bytes).replace("\n", "\r\n")))
                return false;
            TestSupport::WaitUntil([] { return false; }, 100);
        }
        return until();
    };
    const auto logged = [&](const char *line) { return agterm.UserLog().contains(QLatin1String(line)); };
    ASSERT_TRUE(play([&] { return logged("1st GPS Position"); }, 600)) << agterm.UserLog().toStdString();
    agterm.Service().SendChanged(true);
    ASSERT_TRUE(play([&] { return logged("RestoreJob: "); }, 600)) << agterm.UserLog().toStdString();
    EXPECT_FALSE(logged("CAN bus can0 cannot be opened")) << agterm.UserLog().toStdString();

    IsobusPeer peer({QStringLiteral("implement"), QStringLiteral("can0"), QString::number(TaskController),
                     QStringLiteral("600000")},
                    sysroot.path(), true);
    ASSERT_TRUE(play([&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("activated transferred")); },
                     600))
        << peer.Lines().join(" | ").toStdString();
    // Both booms' sections are set (where the drive then runs decides which are on).
    const auto set = [&] {
        peer.Heard();
        return !peer.Set(1, 290).empty() && !peer.Set(2, 290).empty();
    };
    ASSERT_TRUE(play(set, 300)) << peer.Lines().join(" | ").toStdString() << agterm.UserLog().toStdString();

    ASSERT_TRUE(Shell("ip link del dev vcan0"));
    EXPECT_TRUE(play([&] { return logged("CAN bus can0 cannot be opened (interface vcan0: interface "); }, 300))
        << agterm.UserLog().toStdString();
    EXPECT_TRUE(play([&] { return logged("Alarm DTC activated: CAN bus can0 cannot be opened"); }, 300))
        << agterm.UserLog().toStdString();
    ASSERT_TRUE(Shell("ip link add dev vcan0 type vcan && ip link set vcan0 up"));
    EXPECT_TRUE(play([&] { return logged("CAN bus can0 is reached again"); }, 300)) << agterm.UserLog().toStdString();
    // The task controller's status, every 2 s to all, is on the new interface's wire.
    EXPECT_TRUE(Shell("timeout 120 candump -n 1 vcan0,00CBFFF7:03FFFFFF"));
    EXPECT_EQ(agterm.Process().state(), QProcess::Running);
    ASSERT_TRUE(agterm.Signal(SIGTERM));
}

} // namespace can_interface_road_test
