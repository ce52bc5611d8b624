#include "TVerdaEventManagerFixture.h"

#include "RecordingStorage.h"
#include "TSystemSettingsProxy.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <thread>

namespace {

// The file system reading the test substitutes: blocks in all and free.
quint32 FlashTotal = 0;
quint32 FlashFree = 0;

int ReadFlash(const QString &, quint32 &total, quint32 &free)
{
    total = FlashTotal;
    free = FlashFree;
    return total ? 0 : -1;
}

// RAM and flash filled to the percentages a test sets, read by the manager's check.
class ResourcesTest : public EventManagerTest
{
protected:
    void SetUp() override
    {
        EventManagerTest::SetUp();
        ASSERT_TRUE(m_Root.isValid());
        QDir(m_Root.path()).mkpath(QStringLiteral("proc"));
        qputenv("AGTERM_SYSROOT", m_Root.path().toLocal8Bit());
        TSystemSettingsProxy::SetFileSystemReader(&ReadFlash);
        TSystemSettingsProxy settings;
        settings.UpdateLowRAMRecordingOff(false);
        settings.UpdateLowFlashRecordingOff(false);
    }

    void TearDown() override
    {
        // The warnings are the run's: a check with both resources low on space clears them
        // for the next test.
        Fill(10, 10);
        Manager().CheckStorageAndMemory();
        TSystemSettingsProxy::SetFileSystemReader(nullptr);
        qunsetenv("AGTERM_SYSROOT");
        EventManagerTest::TearDown();
    }

    // Percent used of RAM and of flash, exactly.
    void Fill(int ramUsed, int flashUsed)
    {
        const quint64 totalKb = 1024ULL * 1000;
        const quint64 freeKb = 1024ULL * 10 * (100 - ramUsed);
        QFile meminfo(m_Root.path() + QStringLiteral("/proc/meminfo"));
        ASSERT_TRUE(meminfo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        meminfo.write(QStringLiteral("MemTotal:       %1 kB\nMemFree:          1000 kB\nMemAvailable:   %2 kB\n")
                          .arg(totalKb)
                          .arg(freeKb)
                          .toLatin1());
        FlashTotal = 4000000000U; // free x 100 passes 32 bits
        FlashFree = FlashTotal / 100 * quint32(100 - flashUsed);
    }

    int Logged(const QString &entry, const QString &value) const
    {
        int count = 0;
        for (const SUserLogEntry &e : m_Log.GetEntries())
            count += e.source == entry && e.message == value;
        return count;
    }

    int Reported(const QString &text) const
    {
        int count = 0;
        for (const STroubleCodeReport &report : m_Codes.GetReports())
            count += report.text == text;
        return count;
    }

    QTemporaryDir m_Root;
};

} // namespace

TEST_F(ResourcesTest, TheWarningAndRecordingOffThresholdsRaiseAndClearTheTwoAlarms)
{
    struct SStep
    {
        int ram;
        int flash;
        bool low;
        bool exhausted;
        bool slow;
    };
    // Each row follows the one before it.
    const SStep steps[] = {
        {91, 50, true, false, false},  // the RAM warning raises Low Resources
        {91, 50, true, false, false},  // nothing new
        {93, 50, true, true, false},   // recording off raises Resources Exhausted
        {88, 50, true, false, true},   // Resources Exhausted clears at 89, Low Resources only at 87
        {87, 50, false, false, true},  // both clear
        {50, 94, true, false, false},  // the flash warning; nothing clears at 94
        {50, 96, true, true, false},   // flash full
        {50, 92, true, false, false},  // below 93 Resources Exhausted clears, Low Resources stays
        {50, 87, false, false, true},
    };
    for (const SStep &step : steps) {
        SCOPED_TRACE(testing::Message() << step.ram << "% RAM, " << step.flash << "% flash");
        Fill(step.ram, step.flash);
        Manager().CheckStorageAndMemory();
        EXPECT_EQ(IsRaised(13051), step.low);
        EXPECT_EQ(IsRaised(13042), step.exhausted);
        EXPECT_EQ(Manager().IsMemoryCheckSlow(), step.slow);
    }
    EXPECT_EQ(Logged(QStringLiteral("LowRAMWarning flag changed"), QStringLiteral("true")), 1);
    EXPECT_EQ(Logged(QStringLiteral("LowRAMWarning flag changed"), QStringLiteral("false")), 1);
    EXPECT_EQ(Logged(QStringLiteral("LowRAMRecordingOff flag changed"), QStringLiteral("true")), 1);
    EXPECT_EQ(Logged(QStringLiteral("LowRAMRecordingOff flag changed"), QStringLiteral("false")), 1);
    EXPECT_EQ(Logged(QStringLiteral("LowFlashWarning flag changed"), QStringLiteral("true")), 1);
    EXPECT_EQ(Logged(QStringLiteral("LowFlashRecordingOff flag changed"), QStringLiteral("true")), 1);
    EXPECT_EQ(Reported(QStringLiteral("System is almost out of memory.")), 1);
    EXPECT_EQ(Reported(QStringLiteral("System is out of memory, turning off recording.")), 1);
    EXPECT_EQ(Reported(QStringLiteral("Filesystem is almost full.")), 1);
    EXPECT_EQ(Reported(QStringLiteral("Filesystem is full, turning off recording.")), 1);
    EXPECT_FALSE(TSystemSettingsProxy().IsLowRAMRecordingOff());
    EXPECT_FALSE(TSystemSettingsProxy().IsLowFlashRecordingOff());
}

TEST_F(ResourcesTest, AFailedMemoryReadingBlocksEveryClearing)
{
    Fill(91, 50);
    Manager().CheckStorageAndMemory();
    ASSERT_TRUE(IsRaised(13051));
    QFile::remove(m_Root.path() + QStringLiteral("/proc/meminfo"));
    FlashFree = FlashTotal; // flash empty
    Manager().CheckStorageAndMemory();
    EXPECT_TRUE(IsRaised(13051));
}

TEST_F(ResourcesTest, ARecordingOffFlagTurningOffIsLoggedAndRaisesNothing)
{
    Fill(50, 50);
    TSystemSettingsProxy().UpdateLowFlashRecordingOff(true);
    Manager().CheckStorageAndMemory();
    EXPECT_EQ(Logged(QStringLiteral("LowFlashRecordingOff flag changed"), QStringLiteral("false")), 1);
    EXPECT_TRUE(m_Codes.GetReports().isEmpty());
    EXPECT_FALSE(IsRaised(13042));
    EXPECT_FALSE(IsRaised(13051));
}

// The alarm comes with the first write that fails, from the recorder's own thread, not
// with the next periodic check a minute later.
TEST_F(ResourcesTest, TheFirstFailedWriteRaisesResourcesExhaustedAtOnce)
{
    Fill(50, 50);
    Manager().CheckStorageAndMemory();
    ASSERT_FALSE(IsRaised(13042));
    bool failing = false;
    std::thread recorder([&failing] { RecordingStorage::NoteWriteResult(false, failing); });
    recorder.join();
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return IsRaised(13042); }));
    RecordingStorage::NoteWriteResult(true, failing);
    Manager().CheckStorageAndMemory();
    EXPECT_FALSE(IsRaised(13042));
}

TEST_F(ResourcesTest, ARecordingThatCannotBeStoredRaisesResourcesExhaustedWhileItLasts)
{
    Fill(50, 50);
    Manager().CheckStorageAndMemory();
    ASSERT_FALSE(IsRaised(13042));
    bool failing = false;
    ASSERT_TRUE(RecordingStorage::NoteWriteResult(false, failing));
    Manager().CheckStorageAndMemory();
    EXPECT_TRUE(IsRaised(13042));
    EXPECT_FALSE(Manager().IsMemoryCheckSlow()) << "watched closely while it lasts";
    Manager().CheckStorageAndMemory();
    EXPECT_TRUE(IsRaised(13042)) << "not cleared by plenty of space";

    RecordingStorage::NoteWriteResult(true, failing);
    Manager().CheckStorageAndMemory();
    EXPECT_FALSE(IsRaised(13042));
}

// Under a system root of its own the console takes the drive a test gives it for its own,
// whatever the disk it runs on holds; a value it cannot read is no reading, not the host's.
// A real console (no system root) reads its file system only.
TEST_F(ResourcesTest, ADriveGivenUnderASystemRootStandsForTheFileSystem)
{
    struct SCase
    {
        const char *name;
        bool sysroot;
        const char *given;
        int hostUsed;
        // Low Resources or Resources Exhausted.
        bool alarm;
        bool recordingOff;
    };
    const SCase cases[] = {
        {"a full drive on a roomy host", true, "1000 40", 50, true, true},
        {"an almost full drive", true, "1000 95", 50, true, false},
        {"a roomy drive on a full host", true, "1000 900", 96, false, false},
        {"spaces around", true, "  1000   900 ", 96, false, false},
        {"one count", true, "1000", 96, false, false},
        {"not a count", true, "ten 1", 96, false, false},
        {"more free than in all", true, "100 200", 96, false, false},
        {"no blocks", true, "0 0", 96, false, false},
        {"empty", true, "", 96, false, false},
        {"a real console", false, "1000 900", 96, false, true},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        Fill(50, c.hostUsed);
        qputenv("AGTERM_DRIVE_SPACE", c.given);
        if (!c.sysroot)
            qunsetenv("AGTERM_SYSROOT");
        Manager().CheckStorageAndMemory();
        EXPECT_EQ(TSystemSettingsProxy().IsLowFlashRecordingOff(), c.recordingOff);
        // The main memory is read under the system root: without one it is the host's.
        if (c.sysroot)
            EXPECT_EQ(IsRaised(13051) || IsRaised(13042), c.alarm);
        qputenv("AGTERM_SYSROOT", m_Root.path().toLocal8Bit());
        qunsetenv("AGTERM_DRIVE_SPACE");
        Fill(10, 10);
        Manager().CheckStorageAndMemory();
    }
}
