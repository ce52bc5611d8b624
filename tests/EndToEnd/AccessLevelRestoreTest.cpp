#include "ConsoleDrive.h"
#include "ConsoleProcess.h"
#include "PseudoTerminal.h"
#include "TAppUserLevels.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace access_level_restore_test {

namespace {

using L = TAppUserLevels;

constexpr int DealerControl = 110;

QByteArray Hostile(const char *name)
{
    return TestSupport::ReadFile(TestSupport::TestDataFile(QStringLiteral("hostile/") + QLatin1String(name)));
}

// The test reads and writes the levels of the console's drive as the console does.
class DriveLevels
{
public:
    explicit DriveLevels(const QString &drive) { qputenv("AGTERM_INTERNAL_DRIVE", QFile::encodeName(drive)); }
    ~DriveLevels() { qunsetenv("AGTERM_INTERNAL_DRIVE"); }
    DriveLevels(const DriveLevels &) = delete;
    DriveLevels &operator=(const DriveLevels &) = delete;
};

// The console's own levels: a dealer's password provisioned into its file (moved there
// from an operator level's record, which has the same form), an Expert password, and the
// dealer's control at the dealer's level.
void ProvisionOwnLevels(const QString &drive)
{
    const DriveLevels levels(drive);
    {
        L own(nullptr);
        ASSERT_TRUE(own.SetPassword(L::Expert, QStringLiteral("our-dealer"), QString()));
        own.GetUserLevelManager()->SetControlUserLevel(DealerControl, L::GetID(L::DealerLevel));
        own.SaveControls();
    }
    {
        QSettings store(L::GetStoreFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("Passwords/3"), store.value(QStringLiteral("Passwords/2")));
    }
    L own(nullptr);
    ASSERT_TRUE(own.SetPassword(L::Expert, QStringLiteral("our-expert"), QStringLiteral("our-dealer")));
}

// Starts the real program on the drive, lets it get as far as marking the drive in use
// (past the restore and the reading of the levels), and stops it in order.
void StartAndStop(const QString &drive, QString *log)
{
    QTemporaryDir sysroot;
    PseudoTerminal receiver;
    ASSERT_TRUE(sysroot.isValid() && receiver.IsValid());
    ConsoleProcess agterm(drive, sysroot.path(), receiver);
    ASSERT_TRUE(agterm.IsValid());
    ASSERT_TRUE(agterm.Start()) << agterm.UserLog().toStdString();
    EXPECT_EQ(agterm.Process().state(), QProcess::Running);
    ASSERT_TRUE(agterm.Signal(SIGTERM));
    EXPECT_EQ(agterm.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agterm.Process().exitCode(), 6);
    *log = agterm.UserLog();
}

} // namespace

// A backup written off the console (records of a plain PBKDF2 tool for the dealer and the
// technician, every control offered from the lowest level), in the staging folder as a
// restore of the user settings leaves it: the next start takes none of its records and
// lowers no control, so the dealer's level opens with the console's own password only.
TEST(AgtermAccessLevels, ACraftedRestoreOpensNoProtectedLevelAtTheNextStart)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    ASSERT_TRUE(ConsoleDrive::WriteForTheProgram(drive.path()));
    ProvisionOwnLevels(drive.path());
    const QString pending = drive.filePath(QStringLiteral("PendingInventoryOverwrites"));
    ASSERT_TRUE(TestSupport::WriteFile(pending + QStringLiteral("/UserLevels.ini"),
                                       Hostile("UserLevels-written-off-console.ini") + "[Controls]\n110=1\n"));

    QString log;
    StartAndStop(drive.path(), &log);
    EXPECT_FALSE(QFileInfo::exists(pending));

    const DriveLevels levels(drive.path());
    L next(nullptr);
    for (L::EUserLevel level : {L::DealerLevel, L::TechnicianLevel})
        EXPECT_FALSE(next.SetCurrentUserLevel(level, QStringLiteral("open-sesame"))) << level;
    EXPECT_TRUE(next.PasswordMatches(L::Expert, QStringLiteral("our-expert")));
    EXPECT_FALSE(next.GetUserLevelManager()->IsOfferedAt(DealerControl, L::GetID(L::Expert)));
    EXPECT_TRUE(next.SetCurrentUserLevel(L::DealerLevel, QStringLiteral("our-dealer")));
    EXPECT_EQ(QFileInfo(L::GetStoreFile()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// One damaged value in the levels' file, on the drive or restored into it, once aborted
// every start: the console starts, drops that value and keeps the rest.
TEST(AgtermAccessLevels, ADamagedFileOfTheLevelsStopsNoStart)
{
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored);
        QTemporaryDir drive;
        ASSERT_TRUE(drive.isValid());
        ASSERT_TRUE(ConsoleDrive::WriteForTheProgram(drive.path()));
        const QByteArray damaged = Hostile("UserLevels-damaged-variant.ini");
        const QString target = restored ? drive.filePath(QStringLiteral("PendingInventoryOverwrites/UserLevels.ini"))
                                        : drive.filePath(QStringLiteral("UserLevels.ini"));
        ASSERT_TRUE(TestSupport::WriteFile(target, damaged + "2=\n[Levels]\nCurrent=1\n"));

        QString log;
        StartAndStop(drive.path(), &log);
        // A restore is applied before the user log is open: its damage goes to the
        // program's warnings.
        if (!restored)
            EXPECT_TRUE(log.contains(QStringLiteral("Damaged value of Passwords/1 in "))) << log.toStdString();
        const QByteArray stored = TestSupport::ReadFile(drive.filePath(QStringLiteral("UserLevels.ini")));
        EXPECT_FALSE(stored.contains("@Variant(")) << stored.toStdString();
        EXPECT_TRUE(stored.contains("Current=1")) << stored.toStdString();
    }
}

} // namespace access_level_restore_test
