#include "FsyncSpy.h"
#include "TLocalTime.h"
#include "TRegionSettingsProxy.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Keeps the console clock's offset as the test found it, without a local time of the
// operator's.
class TRegionSettingsProxyTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        TRegionSettingsProxy::SetUTCTimeAndDate(now.time(), now.date(), false);
        TLocalTime::SetOffset(m_Saved);
    }

    const int m_Saved = TLocalTime::GetOffset();
};

// The operator's time of day is kept with the system's clock: the console started again
// shows it moved on, and the receiver's UTC then keeps the operator's distance from UTC. A
// system without the clock's folder keeps nothing. The time kept is on the medium once set.
TEST_F(TRegionSettingsProxyTest, TheOperatorsTimeHoldsAtTheNextStartAndUnderTheReceiversTime)
{
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "the system keeps the clock" : "no folder for the clock");
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        if (folder)
            ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("var/lib/agterm"))));
        const TestSupport::SystemRootGuard system(root.path());
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        TRegionSettingsProxy::SetUTCTimeAndDate(utc.time(), utc.date(), true);
        const QTime set = utc.time().addSecs(2 * 3600 + 1800);
        FsyncSpy::Reset();
        TRegionSettingsProxy::SetUserTime(set.hour(), set.minute(), 0);
        const auto shownNear = [](const QTime &expected) {
            return std::abs(TLocalTime::currentTime().secsTo(expected)) <= 5
                || std::abs(TLocalTime::currentTime().secsTo(expected)) >= 24 * 3600 - 5;
        };
        EXPECT_TRUE(shownNear(QTime(set.hour(), set.minute(), 0)));
        EXPECT_EQ(QFileInfo::exists(root.filePath(QStringLiteral("var/lib/agterm/clock.ini"))), folder);
        EXPECT_EQ(FsyncSpy::WasSynced(root.filePath(QStringLiteral("var/lib/agterm/clock.ini"))), folder)
            << "the kept time never reached the medium";
        EXPECT_EQ(FsyncSpy::WasSynced(root.filePath(QStringLiteral("var/lib/agterm"))), folder);

        // A new start: the clock is the system's until the kept one is applied.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        TRegionSettingsProxy::SetUTCTimeAndDate(now.time(), now.date(), false);
        TRegionSettingsProxy::Restore();
        const QTime expected = folder ? QTime(set.hour(), set.minute(), 0) : now.time();
        EXPECT_TRUE(shownNear(expected)) << TLocalTime::currentTime().toString().toStdString();
        const QDateTime received = QDateTime::currentDateTimeUtc();
        TRegionSettingsProxy::SetUTCTimeAndDate(received.time(), received.date(), true);
        EXPECT_TRUE(shownNear(expected)) << "the receiver's time set the clock back to UTC";
    }
}

TEST_F(TRegionSettingsProxyTest, UTCMomentMovesOnlyTheConsoleClock)
{
    const QDateTime before = TLocalTime::systemDateTime();
    TRegionSettingsProxy::SetUTCTimeAndDate(QTime(12, 30, 15), QDate(2007, 3, 4), true);

    const QDateTime console = TLocalTime::currentDateTime().toUTC();
    const QDateTime expected(QDate(2007, 3, 4), QTime(12, 30, 15), Qt::UTC);
    EXPECT_LE(std::llabs(console.secsTo(expected)), 2);
    // The system clock has not jumped back to 2007.
    EXPECT_GE(TLocalTime::systemDateTime().toSecsSinceEpoch(), before.toSecsSinceEpoch());
}

TEST_F(TRegionSettingsProxyTest, InvalidMomentLeavesTheClock)
{
    TLocalTime::SetOffset(42);
    TRegionSettingsProxy::SetUTCTimeAndDate(QTime(25, 0, 0), QDate(2007, 3, 4), true);
    TRegionSettingsProxy::SetUTCTimeAndDate(QTime(12, 0, 0), QDate(2007, 13, 1), true);
    EXPECT_EQ(TLocalTime::GetOffset(), 42);
}
