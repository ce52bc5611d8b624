#include "ConsoleCore.h"
#include "ConsoleDrive.h"
#include "ConsoleProcess.h"
#include "ConsoleSystemService.h"
#include "IsobusPeer.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include <vector>

namespace isobus_adoption_road_test {

namespace {

constexpr quint8 TaskController = 0xF7;
constexpr qint32 AllOn = qint32(0xFFFF5555u);

// The drive of the real program set up for an ISOBUS implement (controller type 1), its
// master switch on the console's input 1, its ISO bus shared through the system root's
// socket folder.
bool PrepareIsobusProgram(const QString &drive, const QString &sysroot)
{
    return ConsoleDrive::WriteForTheProgram(drive)
        && IsobusPeer::MakeIsobusImplement(ConsoleDrive::ImplementProfile(drive)) && IsobusPeer::ShareBus(sysroot, QStringLiteral("can0"));
}

} // namespace

// The operator switched the master switch on before the implement was plugged in, while
// the console could not apply yet: the implement adopted later is worked at once, as the
// drive goes on over bare ground, without the switch going off and on again.
TEST(IsobusAdoptionRoadTest, AnImplementAdoptedWhileTheMasterSwitchIsOnIsSwitchedAtOnce)
{
    QTemporaryDir drive;
    QTemporaryDir sysroot;
    PseudoTerminal receiver;
    const RecordedDrive track(ConsoleCore::DefaultDrive());
    ASSERT_TRUE(drive.isValid() && sysroot.isValid() && receiver.IsValid() && track.IsValid());
    ASSERT_TRUE(PrepareIsobusProgram(drive.path(), sysroot.path()));
    ConsoleProcess agterm(drive.path(), sysroot.path(), receiver);
    ASSERT_TRUE(agterm.IsValid());
    ASSERT_TRUE(agterm.Start());

    // The receiver plays at its own pace, ten epochs a second.
    int epoch = 0;
    const auto play = [&](const std::function<bool()> &until, int most) {
        for (const int last = epoch + most; epoch < last && epoch < track.Epochs().size(); ++epoch) {
            if (until())
                return true;
            if (!receiver.WriteToMaster(QByteArray(track.Epochs()[epoch].bytes).replace("\n", "\r\n")))
                return false;
            TestSupport::WaitUntil([] { return false; }, 100);
        }
        return until();
    };
    ASSERT_TRUE(play([&] { return agterm.UserLog().contains(QStringLiteral("1st GPS Position")); }, 100))
        << agterm.UserLog().toStdString();
    // The job is back before the implement comes: the console could apply but for the
    // implement. The switch goes on once the job is back, as the session switches it: on a
    // loaded machine the fix can come long before the legal notice is acknowledged, and a
    // switch moved that early never started the task.
    ASSERT_TRUE(play([&] { return agterm.UserLog().contains(QStringLiteral("RestoreJob: ")); }, 300))
        << agterm.UserLog().toStdString();
    agterm.Service().SendChanged(true);

    IsobusPeer peer({QStringLiteral("implement"), QStringLiteral("can0"), QString::number(TaskController),
                     QStringLiteral("300000")},
                    sysroot.path());
    ASSERT_TRUE(play([&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("activated transferred")); },
                     400))
        << peer.Lines().join(" | ").toStdString();
    // Over the first pass's bare ground every section of both booms works.
    EXPECT_TRUE(play(
        [&] {
            peer.Heard();
            const std::vector<qint32> left = peer.Set(1, 290);
            const std::vector<qint32> right = peer.Set(2, 290);
            return !left.empty() && left.back() == AllOn && !right.empty() && right.back() == AllOn;
        },
        100))
        << peer.Lines().join(" | ").toStdString() << agterm.UserLog().toStdString();
    ASSERT_TRUE(agterm.Signal(SIGTERM));
}

} // namespace isobus_adoption_road_test
