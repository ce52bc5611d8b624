/*
 * Checks the sprayer alarm page against parameters stored through the fixture. A test stores its
 * values, opens a page on them, clicks a table row to bring up that alarm's properties, edits one
 * and then compares the shown property with the stored parameter. Parameters are set before the
 * page opens, since the page is expected to show what was stored by then. Where a test must prove
 * that something is not written, it listens to those parameters before the edit.
 */
#include "SetupPageFixture.h"
#include "TMessageDialog.h"
#include "TSprayerAlarmSetup.h"
#include "TTableWidget.h"

#include <memory>

namespace sprayer_alarm_setup_test {

namespace {

// Rows as they fall in the fourteen-row list of controller 0, so TankLow = 11 is the twelfth name.
// A row added or moved on the page shifts these values, and the clicks below would then select
// another alarm.
enum ETableRow
{
    AllAlarms = 0,
    IncorrectRate = 1,
    FlowSensorFail = 3,
    HighPumpSpeed = 5,
    LowPumpSpeed = 7,
    TankLow = 11,
};

// A Tarkel sprayer with two tanks; pump speed is in use on the second only.
class SprayerAlarmSetupTest : public SetupPageTest
{
protected:
    void SetUp() override
    {
        SetupPageTest::SetUp();
        Set(6565, 0);
        Set(6571, 2);
        Set(6825, QStringLiteral("Main"));
        Set(6826, QStringLiteral("Flush"));
        Set(6924, 10.0);
        Set(6925, 25.0);
        Set(13000, 20.0);
        // Both tanks start with a maximum of 3000 and a minimum of 500, but only tank 1 has the
        // limits in use. That lets the same out-of-order entry be refused on one tank and taken on
        // the other.
        for (int tank = 0; tank < 2; ++tank) {
            Set(7208 + tank, tank == 1);
            Set(7235 + tank, 3000);
            Set(7262 + tank, 500);
        }
    }
    std::unique_ptr<TSprayerAlarmSetup> OpenPage()
    {
        auto page = std::make_unique<TSprayerAlarmSetup>(nullptr);
        page->ShowWindow(true);
        return page;
    }
    static QStringList Listed(const TSprayerAlarmSetup &page)
    {
        QStringList names;
        for (int row = 0; row < page.GetTable()->rowCount(); ++row)
            names << page.GetTableStringValue(row, 0);
        return names;
    }
};

// Controllers 4 and 13 share a short list and controller 1 keeps only the all-alarms row. The
// names are compared in order, so a reordered table fails as well.
TEST_F(SprayerAlarmSetupTest, TheAlarmsListedFollowTheController)
{
    const QStringList tarkel {"All Sprayer Alarms", "Incorrect Rate",  "Flow Confirmation", "Flow Sensor Fail",
                              "Pressure High",      "High Pump Speed", "Pressure Low",      "Low Pump Speed",
                              "No Comms",           "No Ground Speed", "Tank Empty",        "Tank Low",
                              "Zero Rate",          "Speed Source Fallback"};
    const struct
    {
        int controller;
        QStringList listed;
    } cases[] = {
        {0, tarkel},
        {4, {"All Sprayer Alarms", "Incorrect Rate", "No Comms"}},
        {13, {"All Sprayer Alarms", "Incorrect Rate", "No Comms"}},
        {1, {"All Sprayer Alarms"}},
    };
    for (const auto &c : cases) {
        Set(6565, c.controller);
        auto page = OpenPage();
        EXPECT_EQ(Listed(*page), c.listed) << "controller " << c.controller;
        EXPECT_EQ(page->windowTitle(), QStringLiteral("Sprayer Alarm Setup"));
    }
    // The loop ends on controller 1, whose list holds no single alarm, so the full list has to be
    // brought back before the ids are compared.
    Set(6565, 0);
    auto page = OpenPage();
    const QVector<int> ids {13108, 13099, 13096, 13102, 13117, 13105, 13120, 13132, 13138, 13111, 13114, 13135, 13093};
    // Thirteen ids stand against fourteen table rows because the all-alarms row has no entry of
    // its own. The size is asserted first so that the loop can't index past the end.
    ASSERT_EQ(page->GetAlarmList().size(), ids.size());
    for (int index = 0; index < ids.size(); ++index)
        EXPECT_EQ(int(page->GetAlarmList()[index].ParamID), ids[index]);
}

TEST_F(SprayerAlarmSetupTest, ATankChoiceShowsThatTanksThresholdWithoutWritingIt)
{
    auto page = OpenPage();
    page->OnItemClicked(TankLow, 0);
    ASSERT_EQ(page->GetPropertyCount(), 3);
    EXPECT_EQ(Options(*page, 1), (QStringList {"Main", "Flush"}));
    EXPECT_EQ(page->GetProperty(2)->Label, QStringLiteral("Threshold"));
    EXPECT_EQ(page->GetProperty(2)->Value, 10.0);
    // Listening starts after the page is open, so only writes caused by the edits below count.
    Listen({6924, 6925});
    // Choosing tank 1 swaps the shown threshold from 10 to 25 with no write. The later entry of 40
    // must then reach 6925 and leave 6924 at 10.
    ASSERT_TRUE(Edit(*page, 1, 1));
    EXPECT_EQ(page->GetProperty(2)->Value, 25.0);
    EXPECT_TRUE(m_Recorder.writes.isEmpty());
    ASSERT_TRUE(Edit(*page, 2, 40));
    EXPECT_EQ(Param(6925).toDouble(), 40.0);
    EXPECT_EQ(Param(6924).toDouble(), 10.0);

    page->OnItemClicked(FlowSensorFail, 0);
    EXPECT_FALSE(Shown(*page, 1));
    EXPECT_FALSE(Shown(*page, 2));
    page->OnItemClicked(TankLow, 0);
    EXPECT_EQ(page->GetProperty(1)->Value, 1) << "the tank chosen last is kept";
}

TEST_F(SprayerAlarmSetupTest, TheIncorrectRateThresholdIsWrittenAtOnce)
{
    auto page = OpenPage();
    page->OnItemClicked(IncorrectRate, 0);
    ASSERT_EQ(page->GetPropertyCount(), 2);
    EXPECT_EQ(page->GetProperty(1)->Value, 20.0);
    EXPECT_EQ(page->GetProperty(1)->UnitText, QStringLiteral("%"));
    // An entry of 2 is accepted as an edit but raised to the row's lower bound, so 5 is stored.
    ASSERT_TRUE(Edit(*page, 1, 2));
    EXPECT_EQ(Param(13000).toDouble(), 5.0) << "kept inside the row's range";
}

TEST_F(SprayerAlarmSetupTest, PumpSpeedLimitsMustKeepTheMinimumBelowTheMaximumOfTheChosenTank)
{
    const struct
    {
        const char *name;
        int alarm;
        int tank;
        double entered;
        bool taken;
    } cases[] = {
        {"maximum above the minimum", HighPumpSpeed, 1, 2000, true},
        {"maximum equal to the minimum", HighPumpSpeed, 1, 500, false},
        {"maximum below the minimum", HighPumpSpeed, 1, 100, false},
        {"minimum below the maximum", LowPumpSpeed, 1, 2999, true},
        {"minimum equal to the maximum", LowPumpSpeed, 1, 3000, false},
        {"pump speed not in use on the tank", HighPumpSpeed, 0, 100, true},
        {"pump speed not in use, minimum", LowPumpSpeed, 0, 5000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The parameter is the limit's base plus the tank: the maximum of tank 1 is 7236, the
        // minimum of tank 0 is 7262.
        const int param = (c.alarm == HighPumpSpeed ? 7235 : 7262) + c.tank;
        const double stored = Param(param).toDouble();
        auto page = OpenPage();
        page->OnItemClicked(c.alarm, 0);
        ASSERT_TRUE(Edit(*page, 1, c.tank));
        // The edit itself succeeds even when the limit is refused; refusal shows in the dialog and
        // in the row going back to the stored value.
        ASSERT_TRUE(Edit(*page, 2, c.entered));
        EXPECT_EQ(Param(param).toDouble(), c.taken ? c.entered : stored);
        EXPECT_EQ(page->GetProperty(2)->Value, c.taken ? c.entered : stored);
        TMessageDialog *dialog = page->GetInvalidSpeedRangeDialog();
        EXPECT_EQ(dialog->isVisible(), !c.taken);
        if (!c.taken) {
            EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Invalid Speed Range"));
            EXPECT_EQ(dialog->GetMessage(),
                      QStringLiteral("Minimum speed must be less than maximum speed. Please ensure setup is correct."));
        }
        // Puts the limit back for the next case. A maximum left at 2000 would make the later
        // minimum of 2999 wrongly refused.
        Set(param, stored);
    }
}

TEST_F(SprayerAlarmSetupTest, AnAlarmSwitchedOffStaysOffAndTheAllAlarmsRowSwitchesEveryAlarm)
{
    {
        // This page lives only inside the block, so the page opened after it has to get the off
        // state from the configuration.
        auto page = OpenPage();
        page->OnItemClicked(FlowSensorFail, 0);
        ASSERT_TRUE(Edit(*page, 0, 0));
        EXPECT_FALSE(Param(13096).toBool());
    }
    auto page = OpenPage();
    page->OnItemClicked(FlowSensorFail, 0);
    EXPECT_EQ(page->GetProperty(0)->Value, 0) << "reopened, the alarm is still off";

    page->OnItemClicked(AllAlarms, 0);
    Listen({13000, 6924, 6925, 7235, 7236, 7262, 7263});
    ASSERT_TRUE(Edit(*page, 0, 1));
    for (const auto &alarm : page->GetAlarmList())
        EXPECT_TRUE(Param(alarm.ParamID).toBool()) << alarm.Name.toStdString();
    EXPECT_TRUE(m_Recorder.writes.isEmpty()) << "the all-alarms row touches no threshold";
}

TEST_F(SprayerAlarmSetupTest, WithoutTanksTheTankRowOffersNothing)
{
    Set(6571, 0);
    auto page = OpenPage();
    page->OnItemClicked(TankLow, 0);
    const TEditProperty *tank = page->GetProperty(1);
    EXPECT_TRUE(Options(*page, 1).isEmpty());
    EXPECT_EQ(tank->Minimum, 0);
    // No tanks gives a last index of -1, below the minimum of 0, which makes the range empty.
    EXPECT_EQ(tank->Maximum, -1);
    EXPECT_EQ(page->GetProperty(2)->Value, 10.0) << "tank 0's threshold";
}

TEST_F(SprayerAlarmSetupTest, AnEditWithoutASelectedAlarmAppliesNothing)
{
    auto page = OpenPage();
    page->OnItemClicked(IncorrectRate, 0);
    page->OnEditOption(1);
    ASSERT_TRUE(page->IsEditing());
    // The selection is dropped while the edit is under way, so finishing it finds no alarm to
    // apply 50 to: it returns 0 and the stored 20 stays.
    page->GetTable()->clearSelection();
    page->SetEditedValue(50);
    EXPECT_EQ(page->OnFinishedEditing(), 0.0);
    EXPECT_EQ(Param(13000).toDouble(), 20.0);
}

} // namespace

} // namespace sprayer_alarm_setup_test
