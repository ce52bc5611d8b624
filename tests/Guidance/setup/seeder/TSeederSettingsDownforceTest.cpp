/*
 * Checks the down force page: which rows show, how the control type selects presets and units, and
 * when an edit reaches the parameters. Switches such as the sensor, the control type and the drive
 * are written as soon as they are edited, whereas presets and the map value wait for
 * SafeToCloseWindow. Tests set parameters first, then show the page, which reads them, and go
 * through the fixture's Edit helper. A fake seeder supplies the offered outputs and counts the
 * change notifications.
 */
#include "TSeederSettingsDownforce.h"

#include "SeederLogicFixture.h"
#include "TMessageDialog.h"

namespace seeder_settings_downforce_test {

namespace {

using Page = TSeederSettingsDownforce;

class TSeederSettingsDownforceTest : public SeederPageTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first; the parameters below are then set on top of what it
        // prepares.
        SeederPageTest::SetUp();
        // Down force on, hydraulic pressure presets 100/200/5, pack force presets 300/400/7.
        SetAll({{9588, true}, {9589, 1}, {9594, false}, {9616, 0}, {9596, 3}, {9597, 0}, {9609, 100.0},
                {9610, 200.0}, {9613, 5.0}, {9611, 300.0}, {9612, 400.0}, {9614, 7.0}});
    }
    void Open() { m_Page.show(); }
    double Value(int row) const { return m_Page.GetProperty(row)->Value; }
    bool Enabled(int row) const { return m_Page.GetProperty(row)->Enabled; }

    // Being a member, the page is constructed before SetUp stores any parameter; the values
    // asserted later are those it picks up when Open shows it.
    Page m_Page {nullptr, nullptr};
};

TEST_F(TSeederSettingsDownforceTest, RowsFollowTheControlAndThePackForceSensor)
{
    Set(9588, false);
    Open();
    EXPECT_TRUE(Shown(m_Page, Page::EnabledRow));
    // Relies on the enum order: EnabledRow comes before ChannelCountRow, and each row from there
    // to RowCount has to be hidden.
    for (int row = Page::ChannelCountRow; row < Page::RowCount; ++row)
        EXPECT_FALSE(Shown(m_Page, row)) << "control off, row " << row;

    Set(9588, true);
    // The page is already open, so it is told to read the changed parameter; showing it again is
    // not needed.
    m_Page.RestoreSettings();
    EXPECT_FALSE(Shown(m_Page, Page::ChannelCountRow));
    for (int row : {Page::ControlTypeRow, Page::SecondDisplayRow, Page::MapValueRow}) {
        EXPECT_TRUE(Shown(m_Page, row)) << row;
        // Shown but disabled: without the sensor the operator still sees these three rows and
        // cannot edit them. The edit of PackForceSensorRow further down enables them.
        EXPECT_FALSE(Enabled(row)) << "no pack force sensor, row " << row;
    }
    EXPECT_FALSE(Shown(m_Page, Page::CalibrationModeRow));
    EXPECT_FALSE(Shown(m_Page, Page::DriveRow)) << "not a PX-47 seeder";
    EXPECT_FALSE(m_Page.GetProperty(Page::SecondDisplayRow)->OptionsAvailable.value(Page::HydraulicPressure));

    ASSERT_TRUE(Edit(m_Page, Page::PackForceSensorRow, 1));
    EXPECT_EQ(Param(9616).toInt(), 1) << "written at once";
    for (int row : {Page::ControlTypeRow, Page::SecondDisplayRow, Page::MapValueRow})
        EXPECT_TRUE(Enabled(row)) << row;
    EXPECT_TRUE(Shown(m_Page, Page::CalibrationModeRow));
}

TEST_F(TSeederSettingsDownforceTest, TheControlTypeBringsItsOwnPresetsAndUnits)
{
    // With the sensor off the control type row is disabled, so the type could not be edited in
    // this test.
    Set(9616, 1);
    Open();
    EXPECT_EQ(Value(Page::Preset1Row), 100);
    // Unit type 82 goes with the hydraulic pressure presets and 95 with the pack force presets;
    // the rows are shared and change their unit with the type.
    EXPECT_EQ(int(m_Page.GetProperty(Page::Preset1Row)->UnitsType), 82);
    ASSERT_TRUE(Edit(m_Page, Page::Preset2Row, 250)); // dropped with the old type
    ASSERT_TRUE(Edit(m_Page, Page::ControlTypeRow, 1));
    EXPECT_TRUE(Param(9594).toBool()) << "written at once";
    EXPECT_EQ(Value(Page::Preset1Row), 300);
    EXPECT_EQ(Value(Page::Preset2Row), 400);
    EXPECT_EQ(Value(Page::IncrementRow), 7);
    for (int row : {Page::Preset1Row, Page::Preset2Row, Page::IncrementRow})
        EXPECT_EQ(int(m_Page.GetProperty(row)->UnitsType), 95) << row;
    EXPECT_EQ(m_Page.GetProperty(Page::IncrementRow)->Step, 1);
    EXPECT_EQ(m_Page.GetProperty(Page::Preset2Row)->Step, 5);
    // The 250 typed before the switch was discarded with the old type: the row now shows 400 from
    // 9612, and 9610 still holds its 200.
    EXPECT_DOUBLE_EQ(Param(9610).toDouble(), 200.0);
}

TEST_F(TSeederSettingsDownforceTest, SwitchingThePackForceSensorOffFallsBackToHydraulicPressure)
{
    const struct
    {
        const char *name;
        bool jobInProgress;
        int mapValueAfter;
    } cases[] = {
        {"no job", false, 0},
        {"job in progress: the map value stays", true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to start from pack force control again, because the previous one left
        // 9616, 9594 and 9596 at their fallback values.
        SetAll({{9616, 1}, {9594, true}, {9596, 1}, {9597, 1}});
        SetJob(QString(), c.jobInProgress);
        Open();
        ASSERT_EQ(m_Page.GetMapValue(), 1);
        ASSERT_TRUE(Edit(m_Page, Page::PackForceSensorRow, 0));
        EXPECT_FALSE(Param(9594).toBool());
        EXPECT_EQ(Param(9596).toInt(), 3);
        // During a job the map value must not change even as a side effect, so 9597 keeps 1
        // although the control type it belonged to is gone.
        EXPECT_EQ(Param(9597).toInt(), c.mapValueAfter);
        EXPECT_EQ(Value(Page::Preset1Row), 100);
        EXPECT_EQ(int(m_Page.GetProperty(Page::Preset1Row)->UnitsType), 82);
        // The job dialog is created only when an edit is refused, so a null pointer proves that
        // the fallback ran silently.
        EXPECT_EQ(m_Page.GetJobDialog(), nullptr) << "no message";
        // Hiding lets the Open of the next case show the page anew and read the parameters set for
        // it.
        m_Page.hide();
    }
}

TEST_F(TSeederSettingsDownforceTest, AVezirorevSeedersPackForceSensorFollowsTheControl)
{
    // With 9186 at 1 the sensor is tied to the control: switching the control off also clears 9616
    // and 9594, and switching it on sets 9616 again without an edit of the sensor row.
    SetAll({{9186, 1}, {9616, 1}, {9594, true}});
    Open();
    ASSERT_TRUE(Edit(m_Page, Page::EnabledRow, 0));
    EXPECT_FALSE(Param(9588).toBool());
    EXPECT_EQ(Param(9616).toInt(), 0);
    EXPECT_FALSE(Param(9594).toBool());
    ASSERT_TRUE(Edit(m_Page, Page::EnabledRow, 1));
    EXPECT_EQ(Param(9616).toInt(), 1);
}

TEST_F(TSeederSettingsDownforceTest, AMapValueChangeDuringAJobIsRefused)
{
    Set(9616, 1);
    SetJob(QStringLiteral("North"), true);
    Open();
    // Edit reports success although the page refuses the value, so the refusal is checked through
    // the dialog and the row's value.
    ASSERT_TRUE(Edit(m_Page, Page::MapValueRow, 1));
    ASSERT_NE(m_Page.GetJobDialog(), nullptr);
    EXPECT_TRUE(m_Page.GetJobDialog()->isVisible());
    EXPECT_EQ(m_Page.GetJobDialog()->GetMessage(),
              QStringLiteral("The parameter is not allowed to be changed whilst a job is in progress."));
    EXPECT_EQ(Value(Page::MapValueRow), 0) << "the row shows the previous value again";

    // The job stays open under its name but is no longer in progress, which is enough for the map
    // value to be editable.
    SetJob(QStringLiteral("North"), false);
    ASSERT_TRUE(Edit(m_Page, Page::MapValueRow, 1));
    // Reset first, so that the 1 found afterwards can only come from the store. With a job open
    // the map value goes to 14351 as well as to 9597.
    Set(14351, 0);
    ASSERT_TRUE(m_Page.SafeToCloseWindow());
    EXPECT_EQ(Param(9597).toInt(), 1);
    EXPECT_EQ(Param(14351).toInt(), 1) << "kept for the open job";
}

TEST_F(TSeederSettingsDownforceTest, StoringWritesTheValuesOfTheTypeInForceAndTellsTheSeederOnce)
{
    SetAll({{9589, 3}, {9615, false}});
    Open();
    ASSERT_TRUE(Edit(m_Page, Page::Preset1Row, 150));
    ASSERT_TRUE(Edit(m_Page, Page::IncrementRow, 8));
    Set(9588, false); // the stored switch is written back too
    // A marker: no job is open in this test, so storing must leave this 5 alone.
    Set(14351, 5);
    ASSERT_TRUE(m_Page.SafeToCloseWindow());
    EXPECT_TRUE(Param(9588).toBool());
    EXPECT_EQ(Param(9589).toInt(), 3) << "the hidden channel count round-trips";
    EXPECT_DOUBLE_EQ(Param(9609).toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(Param(9613).toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(Param(9611).toDouble(), 300.0) << "the other type's presets stay";
    EXPECT_EQ(Param(14351).toInt(), 5) << "no job: only the implement's map value";
    // Several parameters were written, yet the seeder hears of it once per store and not once per
    // value.
    EXPECT_EQ(m_Seeder.seeder.settingsChanged, 1);
    m_Seeder.withSeeder = false;
    ASSERT_TRUE(m_Page.SafeToCloseWindow()) << "without a seeder logic the store still runs";
}

TEST_F(TSeederSettingsDownforceTest, TheDriveRowOffersTheImplementsOutputs)
{
    // Shows the drive row, which the first test expects to be hidden while this parameter is not
    // set.
    Set(6568, 1);
    const struct
    {
        const char *name;
        QList<int> offered;
        int assigned;
        // The value is an index into the offered outputs, not an output number: 7 in {4, 7} gives
        // 1, and 9 gives -1 because it is not in the list. The maximum is the list size minus one,
        // so an empty list gives -1.
        int value, maximum;
    } cases[] = {
        {"assigned output offered", {4, 7}, 7, 1, 1},
        {"assigned output not offered", {4, 7}, 9, -1, 1},
        {"nothing offered", {}, 4, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Seeder.Offer(1, c.offered);
        m_Seeder.device.SetSetting(1, c.assigned);
        Open();
        EXPECT_TRUE(Shown(m_Page, Page::DriveRow));
        EXPECT_EQ(Value(Page::DriveRow), c.value);
        EXPECT_EQ(m_Page.GetProperty(Page::DriveRow)->Maximum, c.maximum);
        m_Page.hide();
    }
    m_Seeder.Offer(1, {4, 7});
    Open();
    EXPECT_EQ(Options(m_Page, Page::DriveRow), QStringList({"Output 4", "Output 7"}));
    ASSERT_TRUE(Edit(m_Page, Page::DriveRow, 0));
    EXPECT_EQ(m_Seeder.device.GetSetting(1), 4) << "assigned at once";
}

TEST_F(TSeederSettingsDownforceTest, SwitchingOnAPx47SeedersControlNeedsASpareDrive)
{
    SetAll({{6568, 1}, {9588, false}});
    m_Seeder.Offer(1, {4});
    Open();
    // Calls the page directly, since Edit expects an editor to open and here it must stay closed.
    m_Page.OnEditOption(Page::EnabledRow);
    EXPECT_FALSE(m_Page.IsEditing()) << "one drive: refused";
    ASSERT_NE(m_Page.GetInfoDialog(), nullptr);
    EXPECT_TRUE(m_Page.GetInfoDialog()->isVisible());
    EXPECT_EQ(m_Page.GetInfoDialog()->GetMessage(),
              QStringLiteral(
                  "There are no spare drives available for down force control, so this function cannot be enabled."));
    EXPECT_FALSE(Param(9588).toBool());
    m_Page.GetInfoDialog()->hide();

    // One offered output is not enough, two are. The count is taken at the moment of the edit, so
    // the open page needs no refresh after Offer.
    m_Seeder.Offer(1, {4, 7});
    ASSERT_TRUE(Edit(m_Page, Page::EnabledRow, 1)) << "two drives";
    EXPECT_TRUE(Param(9588).toBool());
    // Even with no output left the row must open while control is on, otherwise it could not be
    // switched off again.
    m_Seeder.Offer(1, {});
    m_Page.OnEditOption(Page::EnabledRow);
    EXPECT_TRUE(m_Page.IsEditing()) << "already on: no check";
}

} // namespace

} // namespace seeder_settings_downforce_test
