#include "TLocalTime.h"
#include "TRegionSettingsProxy.h"

#include <gtest/gtest.h>

// Keeps the console clock's offset as the test found it.
class TRegionSettingsProxyTest : public ::testing::Test
{
protected:
    void TearDown() override { TLocalTime::SetOffset(m_Saved); }

    const int m_Saved = TLocalTime::GetOffset();
};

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
