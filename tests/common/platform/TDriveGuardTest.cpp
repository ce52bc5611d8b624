#include "TDriveReader.h"
#include "TFileSystemHelper.h"

#include "DriveGuard.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace drive_guard_test {

// The guard of the tests itself: it must end the program at a by-path call on a watched
// drive, whoever makes it, and let the walk from the drive's root through.
class TDriveGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        ASSERT_TRUE(TestSupport::WriteFile(Stick("Diagnostics/Log.csv"), "a,b\n"));
        ASSERT_TRUE(QDir().mkpath(Stick("Spare")));
    }

    QString Stick(const QString &relative = QString()) const { return m_Folder.path() + "/media/usb/" + relative; }
    QString Root() const { return m_Folder.path() + "/media/usb"; }

    QTemporaryDir m_Folder;
};

using TDriveGuardDeathTest = TDriveGuardTest;

// A console that opens, lists, makes, renames or removes on the stick by a path, as the
// by-path code did before the walk: each ends the program, naming the call and the path.
TEST_F(TDriveGuardDeathTest, EndsTheProgramAtEveryByPathCallOnTheDrive)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const QByteArray file = QFile::encodeName(Stick("Diagnostics/Log.csv"));
    const QByteArray folder = QFile::encodeName(Stick("Diagnostics"));
    const QByteArray spare = QFile::encodeName(Stick("Spare"));
    const struct
    {
        const char *call;
        std::function<void()> breach;
    } breaches[] = {
        {"open", [&] { QFile log(QString::fromLocal8Bit(file)); log.open(QIODevice::Append); }},
        {"open", [&] { ::close(::open(file.constData(), O_RDONLY)); }},
        {"openat", [&] { ::close(::openat(AT_FDCWD, file.constData(), O_RDONLY)); }},
        {"fopen", [&] { std::fclose(std::fopen(file.constData(), "a")); }},
        {"opendir", [&] { QDir(QString::fromLocal8Bit(folder)).entryList(); }},
        {"rename", [&] { QFile::rename(QString::fromLocal8Bit(file), QString::fromLocal8Bit(file) + ".old"); }},
        {"unlink", [&] { QFile::remove(QString::fromLocal8Bit(file)); }},
        {"mkdir", [&] { QDir().mkpath(QString::fromLocal8Bit(folder) + "/New"); }},
        {"rmdir", [&] { ::rmdir(spare.constData()); }},
        {"truncate", [&] { ::truncate(file.constData(), 0); }},
        // A file from off the drive renamed onto it by its path: only the name it takes is
        // on the drive.
        {"renameat",
         [&] {
             const QByteArray outside = QFile::encodeName(m_Folder.path() + "/outside.txt");
             TestSupport::WriteFile(QString::fromLocal8Bit(outside), "from elsewhere");
             ::renameat(AT_FDCWD, outside.constData(), AT_FDCWD, file.constData());
         }},
        // The by-path copy of the platform library, the mutant of a walked copy.
        {"open", [&] { TFileSystemHelper::FileCopy(QString::fromLocal8Bit(file), m_Folder.path() + "/copy", false); }},
    };
    for (const auto &breach : breaches) {
        SCOPED_TRACE(breach.call);
        EXPECT_DEATH(
            {
                agterm_drive_guard_judge_test_code(1);
                TestSupport::DriveWatch watch({Root()});
                breach.breach();
            },
            std::string("Drive guard: ") + breach.call + "[a-z0-9]*\\(\".*/media/usb/");
    }
    // Nothing of it reached the drive.
    EXPECT_EQ(TestSupport::ReadFile(Stick("Diagnostics/Log.csv")), QByteArray("a,b\n"));
}

// The stick of the system root a test hands the console is watched without the test
// asking, however the root is set, and from the moment it is set, made or not; on any
// thread but one that is in the test's own hand.
TEST_F(TDriveGuardDeathTest, WatchesTheStickOfTheSystemRootUnasked)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const QString file = Stick("Diagnostics/Log.csv");
    const QString unmade = m_Folder.path() + "/later";
    const struct
    {
        const char *name;
        std::function<void()> breach;
    } breaches[] = {
        {"the root's guard", [&] {
             const TestSupport::SystemRootGuard root(m_Folder.path());
             QFile log(file);
             log.open(QIODevice::Append);
         }},
        {"the root set by hand", [&] {
             qputenv("AGTERM_SYSROOT", QFile::encodeName(m_Folder.path()));
             QFile::remove(file);
         }},
        {"a stick made after its root was set", [&] {
             const TestSupport::SystemRootGuard root(unmade);
             {
                 const TestSupport::OwnHand hand;
                 TestSupport::WriteFile(unmade + "/media/usb/Diagnostics/Log.csv", "a");
             }
             QDir(unmade + "/media/usb/Diagnostics").entryList();
         }},
        {"another thread while the test's is in its own hand", [&] {
             const TestSupport::SystemRootGuard root(m_Folder.path());
             const TestSupport::OwnHand hand;
             std::thread([&] {
                 agterm_drive_guard_judge_test_code(1);
                 QFile::rename(file, file + ".old");
             }).join();
         }},
    };
    for (const auto &breach : breaches) {
        SCOPED_TRACE(breach.name);
        EXPECT_DEATH(
            {
                agterm_drive_guard_judge_test_code(1);
                breach.breach();
            }, "Drive guard: [a-z0-9]+\\(\".*/media/usb/.*TestSupport::OwnHand");
    }
    // The console's by-path code fails whichever test calls it, the test's own code around
    // it judged or not.
    EXPECT_DEATH(
        {
            const TestSupport::SystemRootGuard root(m_Folder.path());
            TFileSystemHelper::FileCopy(file, m_Folder.path() + "/copy", false);
        },
        "Drive guard: open[a-z0-9]*\\(\".*/media/usb/Diagnostics");
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("a,b\n"));
}

// The test's own code lays out and checks its fixtures on the system root's stick by path,
// and its own hand through the console's code too; once the root is gone again, nothing
// there is watched.
TEST_F(TDriveGuardTest, LetsTheTestsOwnHandAndAnUnsetRootThrough)
{
    {
        const TestSupport::SystemRootGuard root(m_Folder.path());
        EXPECT_EQ(agterm_drive_guard_breach_at(QFile::encodeName(Stick("Spare")).constData()), 1);
        // Straight from the test's code.
        QFile log(Stick("Diagnostics/Log.csv"));
        EXPECT_TRUE(log.open(QIODevice::Append));
        log.close();
        // Through the console's code, for the test.
        const TestSupport::OwnHand hand;
        EXPECT_TRUE(TFileSystemHelper::RemoveFileBelow(m_Folder.path(), Stick("Diagnostics/Log.csv")));
        EXPECT_TRUE(TestSupport::WriteFile(Stick("Diagnostics/Log.csv"), "c"));
        EXPECT_TRUE(QFile::rename(Stick("Diagnostics/Log.csv"), Stick("Spare/Log.csv")));
        EXPECT_TRUE(QDir(Stick("Spare")).removeRecursively());
    }
    EXPECT_EQ(agterm_drive_guard_breach_at(QFile::encodeName(Stick("Diagnostics")).constData()), 0);
    EXPECT_FALSE(QFile::exists(Stick("Diagnostics/Log.csv")));
    EXPECT_TRUE(QDir().mkpath(Stick("Spare")));
}

// The walk from the drive's root reads, writes, lists and removes below it; what the test
// does by path outside the watch, and what lies off the drive, is not judged.
TEST_F(TDriveGuardTest, LetsTheWalkAndEverythingOffTheDriveThrough)
{
    QString refusal;
    QByteArray bytes;
    {
        TestSupport::DriveWatch watch({Root()});
        EXPECT_TRUE(TFileSystemHelper::WriteFileBelow(Root(), Stick("Nested/Ölsaat Frühjahr/set.ini"), "[a]\n"));
        EXPECT_TRUE(TDriveReader::ReadAllBelow(Root(), Stick("Diagnostics/Log.csv"), 1024, bytes, refusal));
        EXPECT_TRUE(TFileSystemHelper::FileCopyBelow(Root(), Stick("Diagnostics/Log.csv"), m_Folder.path(),
                                                     m_Folder.path() + "/internal/Log.csv", -1));
        EXPECT_TRUE(TFileSystemHelper::RemoveFileBelow(Root(), Stick("Nested/Ölsaat Frühjahr/set.ini")));
        EXPECT_TRUE(TestSupport::WriteFile(m_Folder.path() + "/internal/other", "off the drive"));
        EXPECT_EQ(agterm_drive_guard_breach_at(QFile::encodeName(Stick("Spare")).constData()), 1);
        EXPECT_EQ(agterm_drive_guard_breach_at(QFile::encodeName(m_Folder.path() + "/media/usb2").constData()), 0);
    }
    EXPECT_EQ(bytes, QByteArray("a,b\n"));
    EXPECT_EQ(TestSupport::ReadFile(m_Folder.path() + "/internal/Log.csv"), QByteArray("a,b\n"));
    EXPECT_FALSE(QFile::exists(Stick("Nested/Ölsaat Frühjahr/set.ini")));
    // Out of the watch, the test's own by-path writes pass.
    EXPECT_TRUE(TestSupport::WriteFile(Stick("Diagnostics/Log.csv"), "b"));
}

} // namespace drive_guard_test
