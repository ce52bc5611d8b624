/*
 * Checks the drill control page, whose switch has effects well beyond its own parameter: it sets
 * up the down-force boom, takes over the master switch and saves or restores the lift/lower
 * output. Those effects happen at the edit, while the two times are written only by
 * SafeToCloseWindow. Per-boom parameters are addressed as a base number plus the boom, such as 66
 * + 1 for boom 1, or through the indexed calls. The fake seeder's device holds the assigned output
 * as setting 0.
 */
#include "TSeederSettingsDrillControl.h"

#include "SeederLogicFixture.h"
#include "TMessageDialog.h"

namespace seeder_settings_drill_control_test {

namespace {

using Page = TSeederSettingsDrillControl;

class TSeederSettingsDrillControlTest : public SeederPageTest
{
protected:
    void SetUp() override
    {
        SeederPageTest::SetUp();
        // A granular boom 0 and the down-force boom 1 of down-force channel 8; drill
        // control off.
        SetAll({{6572, 2}, {6433, 1}, {6434, 3}, {9589, 1}, {6851, 1}, {9580, false}, {9186, 0}, {6639, true}});
        m_Config.SetParamIndexed(EParamID(1633), 0, 0, 0.75, false);
        // The lift/lower row shows an index into this list, so output 5 appears as 1 and output 6
        // as 2.
        m_Seeder.Offer(0, {2, 5, 6});
    }
    void Open() { m_Page.show(); }
    double Value(int row) const { return m_Page.GetProperty(row)->Value; }
    QVariant Indexed(int id, int boom) const { return m_Config.GetParamIndexed2(EParamID(id), boom, 0); }

    Page m_Page {nullptr, nullptr};
};

TEST_F(TSeederSettingsDrillControlTest, SwitchingOnAlignsTheDownForceBoomWithTheMainBoom)
{
    // Starts away from the main boom's 0.75, so that the alignment has something to change.
    Set(12 + 1, 0.5);
    Open();
    ASSERT_TRUE(Edit(m_Page, Page::DrillControlRow, 1));
    EXPECT_TRUE(Param(9580).toBool());
    EXPECT_TRUE(Param(66 + 1).toBool()) << "the down-force boom is enabled";
    EXPECT_EQ(Param(6824).toInt(), 10);
    // A single channel gets the plain name; with three channels the next test expects a trailing
    // number.
    EXPECT_EQ(Param(6833).toString(), QStringLiteral("Down Force"));
    EXPECT_DOUBLE_EQ(Indexed(1633, 1).toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(Param(12 + 1).toDouble(), 0.75) << "the swath width follows";
    EXPECT_EQ(m_Page.GetMasterSwitchDialog()->isVisible(), false) << "not a Vezirorev seeder";

    ASSERT_TRUE(Edit(m_Page, Page::DrillControlRow, 0));
    EXPECT_FALSE(Param(66 + 1).toBool());
}

TEST_F(TSeederSettingsDrillControlTest, SeveralDownForceChannelsTouchOnlyTheirOwnParameters)
{
    // Beyond the first down-force channel the numbers are the rate channels'.
    SetAll({{9589, 3}, {6825, QStringLiteral("Wheat")}, {6852, 0}, {6834, QStringLiteral("Canola")}, {66, true}});
    Open();
    ASSERT_TRUE(Edit(m_Page, Page::DrillControlRow, 1));
    EXPECT_EQ(Param(6833).toString(), QStringLiteral("Down Force 1"));
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Wheat"));
    EXPECT_EQ(Param(6834).toString(), QStringLiteral("Canola"));
    EXPECT_EQ(Param(6852).toInt(), 0);
    ASSERT_TRUE(Edit(m_Page, Page::DrillControlRow, 0));
    EXPECT_TRUE(Param(66).toBool()) << "boom 0 is not a down-force boom";

    Set(6851, 7); // no such boom
    ASSERT_TRUE(Edit(m_Page, Page::DrillControlRow, 1));
    // Accepts a parameter that does not exist as well as one that is false; only an enabled boom 7
    // would be an error.
    EXPECT_FALSE(Param(66 + 7).isValid() && Param(66 + 7).toBool());
}

TEST_F(TSeederSettingsDrillControlTest, AVezirorevSeederHandsTheMasterSwitchToTheVirtualOne)
{
    const struct
    {
        bool implementSwitch;
        int switchType;
        const char *message;
    } cases[] = {
        {true, 3, "Implement Master Switch has been disabled. Master Switch Source has been changed to Virtual."},
        {true, 0, "Implement Master Switch has been disabled. "},
        {false, 3, "Master Switch Source has been changed to Virtual."},
        {false, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message ? c.message : "no dialog");
        SetAll({{9186, 1}, {9580, false}, {9635, c.implementSwitch}, {12151, c.switchType}});
        // The fake device collects calls across the cases, so the list is emptied before each one.
        m_Seeder.device.masterSwitchCalls.clear();
        Open();
        ASSERT_TRUE(Edit(m_Page, Page::DrillControlRow, 1));
        EXPECT_FALSE(Param(9635).toBool());
        EXPECT_EQ(Param(12151).toInt(), 0);
        TMessageDialog *dialog = m_Page.GetMasterSwitchDialog();
        EXPECT_EQ(dialog->isVisible(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(dialog->GetMessage(), QLatin1String(c.message));
        }
        // The device is told only if the source really changes, from 3 to 0, and then exactly once
        // with false.
        EXPECT_EQ(m_Seeder.device.masterSwitchCalls, c.switchType == 3 ? QList<bool>({false}) : QList<bool>());
        dialog->hide();
        m_Page.hide();
    }
}

TEST_F(TSeederSettingsDrillControlTest, TheLiftLowerOutputIsKeptPerRelayModeWhileDrillControlIsOff)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Each relay mode has its own parameter for the output. Both start at -1, so the 5 found
        // later was saved by switching off.
        const int kept = mode ? 9585 : 9584;
        SetAll({{9580, true}, {9586, mode}, {9584, -1}, {9585, -1}});
        m_Seeder.device.SetSetting(0, 5);
        Open();
        EXPECT_EQ(Value(Page::LiftLowerRow), 1);
        ASSERT_TRUE(Edit(m_Page, Page::DrillControlRow, 0));
        EXPECT_EQ(Param(kept).toInt(), 5);
        EXPECT_EQ(m_Seeder.device.GetSetting(0), -1) << "cleared";
        EXPECT_FALSE(Shown(m_Page, Page::LiftLowerRow));
        ASSERT_TRUE(Edit(m_Page, Page::DrillControlRow, 1));
        EXPECT_EQ(m_Seeder.device.GetSetting(0), 5) << "restored from the mode's parameter";
        EXPECT_EQ(Value(Page::LiftLowerRow), 1);
        m_Page.hide();
    }
}

TEST_F(TSeederSettingsDrillControlTest, RelayModeAndOutputEditsTakeEffectAtOnce)
{
    SetAll({{9580, true}, {9586, 0}, {9582, 7}});
    m_Seeder.device.SetSetting(0, 2);
    Open();
    ASSERT_TRUE(Shown(m_Page, Page::RelayModeRow));
    // Choosing the mode already in force must not count as a change, or it would clear the
    // assigned output.
    ASSERT_TRUE(Edit(m_Page, Page::RelayModeRow, 0));
    EXPECT_EQ(m_Seeder.device.GetSetting(0), 2) << "the same mode changes nothing";
    ASSERT_TRUE(Edit(m_Page, Page::RelayModeRow, 1));
    EXPECT_EQ(Param(9586).toInt(), 1);
    EXPECT_EQ(m_Seeder.device.GetSetting(0), -1) << "a relay check of 5 to 10 clears the output";
    ASSERT_TRUE(Edit(m_Page, Page::LiftLowerRow, 2));
    EXPECT_EQ(m_Seeder.device.GetSetting(0), 6);
    // The mode is now 1, yet an edit of the row goes to 9584; only switching drill control off
    // picks the parameter by mode.
    EXPECT_EQ(Param(9584).toInt(), 6) << "in either relay mode";

    Set(6639, false);
    m_Page.RefreshProperties();
    EXPECT_FALSE(Shown(m_Page, Page::RelayModeRow)) << "no PX-47 relay module";
}

TEST_F(TSeederSettingsDrillControlTest, TheTimesAreTheDownForceBoomsFirstSection)
{
    // Both times are stored under boom 1, section 0: 5233 is the lift time and 4033 the lower
    // time.
    m_Config.SetParamIndexed(EParamID(5233), 1, 0, 2.5, false);
    m_Config.SetParamIndexed(EParamID(4033), 1, 0, 3.5, false);
    Set(9580, true);
    Open();
    EXPECT_TRUE(Shown(m_Page, Page::LowerTimeRow));
    EXPECT_EQ(Value(Page::LowerTimeRow), 3.5);
    EXPECT_FALSE(Shown(m_Page, Page::LiftTimeRow)) << "an operator level";
    ASSERT_TRUE(Edit(m_Page, Page::LowerTimeRow, 4.2));
    EXPECT_DOUBLE_EQ(Indexed(4033, 1).toDouble(), 3.5) << "written when the page is left";
    ASSERT_TRUE(m_Page.SafeToCloseWindow());
    EXPECT_NEAR(Indexed(4033, 1).toDouble(), 4.2, 1e-6);
    // The lift time is hidden at this level and still has to survive the store unchanged.
    EXPECT_DOUBLE_EQ(Indexed(5233, 1).toDouble(), 2.5);

    // Without a down-force boom no time is offered: one typed would be kept nowhere.
    Set(6434, 1);
    m_Page.hide();
    Open();
    EXPECT_FALSE(Shown(m_Page, Page::LowerTimeRow));
    EXPECT_FALSE(Shown(m_Page, Page::LiftTimeRow));
    ASSERT_TRUE(m_Page.SafeToCloseWindow());
    // The store without a down-force boom must not touch the time saved before.
    EXPECT_NEAR(Indexed(4033, 1).toDouble(), 4.2, 1e-6);
}

} // namespace

} // namespace seeder_settings_drill_control_test
