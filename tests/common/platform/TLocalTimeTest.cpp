/*
 * Checks console time as the system clock plus an offset in seconds, the monotonic clock, and the
 * file stamps made from console time. The offset is shared by the whole process, so the fixture
 * sets it to zero around each test. Comparisons of clock readings allow a second, or a minute for
 * stamps, because time passes between two readings.
 */
#include "TLocalTime.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace local_time_test {

namespace {

// Leaves the process-wide offset as it found it.
class TLocalTimeTest : public ::testing::Test
{
protected:
    void SetUp() override { TLocalTime::SetOffset(0); }
    void TearDown() override { TLocalTime::SetOffset(0); }
};

// Whole seconds since the epoch, or -1 when the file cannot be read. As -1 % 60 is -1, the
// whole-minute check below fails for a missing file too.
qint64 ModificationTime(const QString &path)
{
    struct stat info {};
    if (stat(path.toUtf8().constData(), &info) != 0)
        return -1;
    return info.st_mtime;
}

} // namespace

TEST_F(TLocalTimeTest, WithoutOffsetTheConsoleReadsTheSystemClockInUtc)
{
    const QDateTime console = TLocalTime::currentDateTime();
    EXPECT_EQ(console.timeSpec(), Qt::UTC);
    EXPECT_LE(qAbs(console.secsTo(TLocalTime::systemDateTime())), 1);
}

TEST_F(TLocalTimeTest, SetDateTimeMovesOnlyTheOffset)
{
    const QDateTime ahead = TLocalTime::systemDateTime().addSecs(3600);
    const QDate date = ahead.date();
    const QTime time = ahead.time();

    // The fields carry no milliseconds and the clock may tick before the call, so an hour ahead
    // can come out as 3599.
    const int offset = TLocalTime::SetDateTime(date.year(), date.month(), date.day(), time.hour(),
                                               time.minute(), time.second());
    EXPECT_NEAR(offset, 3600, 1);
    EXPECT_EQ(TLocalTime::GetOffset(), offset);
    EXPECT_NEAR(TLocalTime::systemDateTime().secsTo(TLocalTime::currentDateTime()), 3600, 1);
    // The system clock did not move with it.
    EXPECT_LE(qAbs(QDateTime::currentDateTimeUtc().secsTo(TLocalTime::systemDateTime())), 1);
}

TEST_F(TLocalTimeTest, MonotonicClockCountsUpwards)
{
    const qint64 first = TLocalTime::getCurrentTime();
    QThread::msleep(20);
    const qint64 second = TLocalTime::getCurrentTime();
    EXPECT_GT(first, 0);
    EXPECT_GE(second - first, 20);
}

TEST_F(TLocalTimeTest, FileTimesAreStampedToTheMinuteInLocalTime)
{
    // In a zone equal to UTC, reading the console's fields as UTC or as local time would give the
    // same stamp, and the test could not tell them apart.
    TestSupport::SetTimeZone("Europe/Amsterdam");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString first = folder.path() + "/first.txt";
    const QString second = folder.path() + "/second.txt";
    ASSERT_TRUE(TestSupport::WriteFile(first, "a"));
    ASSERT_TRUE(TestSupport::WriteFile(second, "b"));

    // Two hours ahead, so the stamp is plainly the console's and not the system's time.
    TLocalTime::SetOffset(7200);
    TLocalTime::setFileTime(first);
    TLocalTime::setFileTime(second);

    const qint64 stamped = ModificationTime(first);
    EXPECT_EQ(stamped % 60, 0);
    // The two calls may fall on either side of a full minute, which puts their stamps 60 seconds
    // apart.
    EXPECT_LE(qAbs(ModificationTime(second) - stamped), 60);

    // The console's wall-clock fields are read as local time when stamped.
    const QDateTime console = TLocalTime::currentDateTime();
    // With the system at 10:15:42 UTC the console shows 12:15:42; 12:15 read as Amsterdam time is
    // 10:15 UTC in summer and 11:15 UTC in winter.
    const QDateTime asLocal(console.date(), QTime(console.time().hour(), console.time().minute()),
                            Qt::LocalTime);
    EXPECT_LE(qAbs(asLocal.toSecsSinceEpoch() - stamped), 60);

    TLocalTime::setFileTime(folder.path() + "/missing.txt"); // ignored, no crash
}

} // namespace local_time_test
