/*
 * Checks the time and date page against the console clock in TLocalTime and the format parameters
 * 12825 and 12826. Tests set the clock or the parameters first, then edit rows through the helpers
 * of SystemPageTest and read the result back. The later tests cover the refresh timer, which
 * pauses while an editor is open, and the notice sent to the virtual terminal after an edit.
 */
#include "TTimeDateSetup.h"

#include "SystemPageFixture.h"
#include "TestSupport.h"

#include <QDate>
#include <QTimer>

namespace {

class TTimeDateSetupTest : public SystemPageTest
{
};

} // namespace

TEST_F(TTimeDateSetupTest, TheTimeAndDateRowsSetTheConsoleClock)
{
    TTimeDateSetup page(nullptr);
    page.show();
    // The time row holds decimal hours: 7.75 is 7 hours and 0.75 * 60 = 45 minutes.
    const struct
    {
        double hours;
        int hour;
        int minute;
    } times[] = {{10.5, 10, 30}, {10.25, 10, 15}, {7.75, 7, 45}, {0, 0, 0}};
    for (const auto &t : times) {
        SCOPED_TRACE(t.hours);
        // Starting at second 35 makes the check below meaningful: a value under 30 shows the
        // seconds were reset, with room for a slow run.
        TLocalTime::SetDateTime(2025, 6, 1, 3, 4, 35);
        ASSERT_TRUE(Edit(page, TTimeDateSetup::TimeRow, t.hours));
        const QTime now = TLocalTime::currentTime();
        EXPECT_EQ(now.hour(), t.hour);
        EXPECT_EQ(now.minute(), t.minute);
        // The seconds start again from 0.
        EXPECT_LT(now.second(), 30);
    }
    TLocalTime::SetDateTime(2025, 6, 1, 3, 4, 35);
    // The date row holds a Julian day number. Setting it must leave the time of day alone, so the
    // hour stays 3.
    ASSERT_TRUE(Edit(page, TTimeDateSetup::DateRow, double(QDate(2024, 2, 29).toJulianDay())));
    EXPECT_EQ(TLocalTime::currentDate(), QDate(2024, 2, 29));
    EXPECT_EQ(TLocalTime::currentTime().hour(), 3);
    // The editor keeps the date within its bounds.
    ASSERT_TRUE(Edit(page, TTimeDateSetup::DateRow, double(QDate(2050, 1, 1).toJulianDay())));
    // 31 December 2037 is the latest date the editor accepts, so 2050 ends there.
    EXPECT_EQ(TLocalTime::currentDate(), QDate(2037, 12, 31));
}

TEST_F(TTimeDateSetupTest, TheFormatRowsStoreTheirFlagsAndTheSamplesLeaveTheDateOrderAsItWas)
{
    // On 4 March day and month differ, so the two samples can be told apart.
    TLocalTime::SetDateTime(2026, 3, 4, 12, 0, 0);
    Set(12826, true);
    // Listening starts after the seed is written, which keeps that write out of the recorder.
    Listen({12826});
    TTimeDateSetup page(nullptr);
    page.setProperties();
    EXPECT_EQ(Options(page, TTimeDateSetup::DateFormatRow), (QStringList {"04/03/2026", "03/04/2026"}));
    // Each order is stored in turn; the last write, back to the operator's order,
    // changes nothing.
    ASSERT_EQ(m_Recorder.writes.size(), 2);
    EXPECT_EQ(m_Recorder.writes[0].second, QVariant(false));
    EXPECT_EQ(m_Recorder.writes[1].second, QVariant(true));
    EXPECT_EQ(Param(12826), QVariant(true));
    EXPECT_EQ(page.GetProperty(TTimeDateSetup::DateFormatRow)->Value, 1);

    page.show();
    for (const bool twentyFour : {true, false}) {
        ASSERT_TRUE(Edit(page, TTimeDateSetup::TimeFormatRow, twentyFour ? 1 : 0));
        EXPECT_EQ(Param(12825), QVariant(twentyFour));
    }
    ASSERT_TRUE(Edit(page, TTimeDateSetup::DateFormatRow, 0));
    EXPECT_EQ(Param(12826), QVariant(false));
}

TEST_F(TTimeDateSetupTest, TheDateRowIsOnlyForAConsoleWithoutTheCoreFeature)
{
    for (const bool core : {false, true}) {
        // Feature 0 takes away the third row and leaves the other three shown.
        m_Features.SetAvailable(core ? std::set<int> {0} : std::set<int> {});
        TTimeDateSetup page(nullptr);
        page.show();
        EXPECT_EQ(ShownRows(page), (QList<bool> {true, true, !core, true})) << core;
    }
}

TEST_F(TTimeDateSetupTest, AnOpenEditorStopsTheRefreshUntilItCloses)
{
    TTimeDateSetup page(nullptr);
    page.Setup();
    page.show();
    QTimer *timer = page.GetTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    TLocalTime::SetDateTime(2025, 6, 1, 8, 0, 0);
    page.OnEditOption(TTimeDateSetup::TimeRow);
    // A refresh during editing could replace the value being entered, so the timer rests until the
    // editor is cancelled or finished. Cancelling leaves the clock at 8; finishing sets it to 15.
    EXPECT_FALSE(timer->isActive());
    page.SetEditedValue(15.0);
    page.OnCancelEditing();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(TLocalTime::currentTime().hour(), 8);
    page.OnEditOption(TTimeDateSetup::TimeRow);
    EXPECT_FALSE(timer->isActive());
    page.SetEditedValue(15.0);
    page.OnFinishedEditing();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(TLocalTime::currentTime().hour(), 15);
}

TEST_F(TTimeDateSetupTest, AcrossMidnightTheDateRowAndTheSamplesMoveOnTheNextTick)
{
    // One second before midnight, so the running clock crosses into the new year during the wait.
    TLocalTime::SetDateTime(2025, 12, 31, 23, 59, 59);
    TTimeDateSetup page(nullptr);
    page.Setup();
    page.show();
    const double newYear = double(QDate(2026, 1, 1).toJulianDay());
    EXPECT_TRUE(TestSupport::WaitUntil([&page, newYear] {
        return page.GetProperty(TTimeDateSetup::DateRow)->Value == newYear;
    }));
    // On 1 January both orders give the same text.
    EXPECT_EQ(Options(page, TTimeDateSetup::DateFormatRow), (QStringList {"01/01/2026", "01/01/2026"}));
    // The time row has wrapped from almost 24 to just past 0.
    EXPECT_LT(page.GetProperty(TTimeDateSetup::TimeRow)->Value, 1.0);
}

TEST_F(TTimeDateSetupTest, EachFinishedEditTellsTheEnabledVirtualTerminal)
{
    const auto spy = RegisterTerminal();
    m_Features.SetAvailable({15});
    TTimeDateSetup page(nullptr);
    page.show();
    ASSERT_TRUE(Edit(page, TTimeDateSetup::TimeFormatRow, 1));
    // An available feature is not enough; edits are reported once 15 is enabled as well, one
    // notice for each of the three edits below.
    EXPECT_EQ(spy->count(), 0);
    m_Features.SetEnabledSet({15});
    ASSERT_TRUE(Edit(page, TTimeDateSetup::TimeFormatRow, 0));
    ASSERT_TRUE(Edit(page, TTimeDateSetup::TimeRow, 9.5));
    ASSERT_TRUE(Edit(page, TTimeDateSetup::DateRow, double(QDate(2026, 5, 1).toJulianDay())));
    EXPECT_EQ(spy->count(), 3);
}
