// The seeder fan page: its tabs by controller and maker, the pressure sensor's rows and
// inputs, the case drain alarm's refusals and what is stored per fan.
#include "TAppUserLevels.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TSeederSettingsFan.h"
#include "TSystemSettingsProxy.h"

#include "SetupPageFixture.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// The three set-ups the page tells apart. The enumerators are not parameter values; Seeder
// translates them.
enum ESeeder
{
    OwnController,
    ZephonController,
    VezirorevSeeder,
};

class SeederFanTest : public SetupPageTest
{
protected:
    // Turns a set-up into parameters: 6565 is 3 for the second kind and 4 for the others, and 9186
    // is 1 for the third kind and 2 for the others. The first and the third kind therefore differ
    // in 9186 alone. Has to run before Open, since the page chooses its tabs from these values.
    void Seeder(ESeeder seeder, int fans)
    {
        Set(9183, fans);
        Set(6565, seeder == ZephonController ? 3 : 4);
        Set(6568, 1);
        Set(9186, seeder == VezirorevSeeder ? 1 : 2);
    }
    // Builds a new page on each call and destroys the one before, so a reference from an earlier
    // Open must not be used afterwards. Parameters set before the call are the ones the page
    // starts with.
    TSeederSettingsFan &Open()
    {
        m_Page = std::make_unique<TSeederSettingsFan>(nullptr, &m_Levels);
        m_Page->show();
        return *m_Page;
    }
    static QStringList Texts(const TSeederSettingsFan &page)
    {
        QStringList texts;
        for (int i = 0; i < page.GetNumberOfTabBarButtons(); ++i)
            texts << page.GetTabButton(i)->GetUntranslatedText();
        return texts;
    }
    // Rows come back in ascending order, which lets a test compare the result with a plain list.
    static std::vector<int> ShownRows(const TSeederSettingsFan &page)
    {
        std::vector<int> rows;
        for (int row = 0; row < page.GetPropertyCount(); ++row) {
            if (Shown(page, row))
                rows.push_back(row);
        }
        return rows;
    }

    // Declared before the page, which keeps a pointer to it: members are destroyed in reverse
    // order, so the page goes first.
    TAppUserLevels m_Levels {nullptr};
    std::unique_ptr<TSeederSettingsFan> m_Page;
};

TEST_F(SeederFanTest, TheTabsFollowTheControllerAndTheMakerForAtMostTwoFans)
{
    // Three fans give the same tabs as two, and a single fan needs no tab bar. Only the first kind
    // puts a general tab, with an icon and no text, in front of the fan tabs.
    const struct
    {
        ESeeder seeder;
        int fans;
        bool barShown;
        bool generalTab;
        QStringList texts;
    } cases[] = {
        {OwnController, 1, false, false, {}},
        {OwnController, 2, true, true, {"", "1", "2"}},
        {OwnController, 3, true, true, {"", "1", "2"}},
        {ZephonController, 2, true, false, {"1", "2"}},
        {ZephonController, 3, true, false, {"1", "2"}},
        {VezirorevSeeder, 2, true, false, {"1", "2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "seeder " << c.seeder << " fans " << c.fans);
        Seeder(c.seeder, c.fans);
        TSeederSettingsFan &page = Open();
        EXPECT_EQ(page.IsTabBarVisible(), c.barShown);
        EXPECT_EQ(page.HasGeneralSettingsTab(), c.generalTab);
        // Without a bar the empty list in the table is only a filler, so the texts are not
        // compared.
        if (c.barShown) {
            EXPECT_EQ(Texts(page), c.texts);
        }
        if (c.generalTab) {
            EXPECT_EQ(page.GetTabButton(0)->GetIconName(), QStringLiteral("GeneralSettings"));
        }
        EXPECT_EQ(TSeederSettingsFan::FanCount(), std::min(c.fans, 2));
    }
}

TEST_F(SeederFanTest, TheGeneralTabHoldsOnlyTheImplementsCaseDrainAlarm)
{
    Seeder(OwnController, 2);
    TSeederSettingsFan &page = Open();
    // Page -1 stands for the general tab, while the fans count from 0.
    ASSERT_EQ(page.GetActivePropertyPage(), -1);
    EXPECT_EQ(ShownRows(page), std::vector<int>({TSeederSettingsFan::CaseDrainAlarmRow}));
    EXPECT_EQ(page.windowTitle(),
              QStringLiteral("Fan Setup - ") + TSystemSettingsProxy().GetActiveImplement());
    // Behind the general tab the button index is one ahead of the fan index: button 2 opens page
    // 1, which is fan 2.
    page.GetTabButton(2)->click();
    ASSERT_EQ(page.GetActivePropertyPage(), 1);
    EXPECT_EQ(page.windowTitle(),
              QStringLiteral("Fan Setup - ") + TSystemSettingsProxy().GetActiveImplement() + QStringLiteral(" - Fan 2"));
    const std::vector<int> rows = ShownRows(page);
    // The alarm belongs to the whole implement here, so it must not appear a second time on a
    // fan's tab.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), int(TSeederSettingsFan::CaseDrainAlarmRow)), 0);
    EXPECT_EQ(page.GetTabButton(1)->toolTip(), QStringLiteral("Fan Setup - Fan 1"));
}

TEST_F(SeederFanTest, AZephonControllerKeepsACaseDrainAlarmPerFan)
{
    Seeder(ZephonController, 2);
    // The alarms lie side by side, 9474 for fan 1 and 9475 for fan 2; only the second is on, so
    // the two tabs have to show different values.
    Set(9475, true);
    TSeederSettingsFan &page = Open();
    EXPECT_EQ(page.GetProperty(TSeederSettingsFan::CaseDrainAlarmRow)->Value, 0);
    // This controller has no general tab, so button 1 is already fan 2.
    page.GetTabButton(1)->click();
    EXPECT_TRUE(Shown(page, TSeederSettingsFan::CaseDrainAlarmRow));
    EXPECT_EQ(page.GetProperty(TSeederSettingsFan::CaseDrainAlarmRow)->Value, 1);
    // The current sensor is not offered on this controller.
    EXPECT_FALSE(page.GetProperty(TSeederSettingsFan::PressureSensorRow)->OptionsAvailable.value(2));
    // Edits fan 1 after a visit to fan 2: the value has to land in 9474 and not in the parameter
    // of the tab shown before.
    page.GetTabButton(0)->click();
    ASSERT_TRUE(Edit(page, TSeederSettingsFan::CaseDrainAlarmRow, 1));
    Set(9632, false);
    EXPECT_TRUE(page.SafeToCloseWindow());
    EXPECT_TRUE(Param(9474).toBool());
    EXPECT_FALSE(Param(9632).toBool()) << "the implement's alarm is another controller's";
}

TEST_F(SeederFanTest, TwoFansOnTheFirstInputAreGivenTheTwoAuxiliaryInputs)
{
    Seeder(ZephonController, 2);
    // Both fans claim input 0. Opening the page resolves this and writes it at once: fan 1 keeps 0
    // and fan 2 moves to 1, before anything is edited.
    Set(9458, 0);
    Set(9459, 0);
    // A sensor type other than 0 for fan 1, without which the input row would be hidden.
    Set(9464, 1);
    TSeederSettingsFan &page = Open();
    EXPECT_EQ(Param(9458).toInt(), 0);
    EXPECT_EQ(Param(9459).toInt(), 1);
    const TEditProperty *input = page.GetProperty(TSeederSettingsFan::PressureInputRow);
    EXPECT_TRUE(Shown(page, TSeederSettingsFan::PressureInputRow));
    // The input a fan uses itself stays on offer; only the one held by the other fan is taken
    // away.
    EXPECT_TRUE(input->OptionsAvailable.value(0));
    EXPECT_FALSE(input->OptionsAvailable.value(1)) << "fan 2 is on Aux (2)";
    EXPECT_TRUE(input->OptionsAvailable.value(2));
}

TEST_F(SeederFanTest, EachSensorTypeShowsAndKeepsItsOwnRange)
{
    Seeder(OwnController, 1);
    // The maximum pressure is kept once per sensor type: 9466 for type 2 and 9472 for type 3.
    // Different numbers show which of them the shared row displays.
    Set(9466, 100.0);
    Set(9472, 200.0);
    TSeederSettingsFan &page = Open();
    const struct
    {
        int type;
        std::vector<int> rangeRows;
        double shownPressure;
    } cases[] = {
        {0, {}, 0},
        {2, {TSeederSettingsFan::MaximumPressureRow}, 100},
        {3,
         {TSeederSettingsFan::MaximumPressureRow, TSeederSettingsFan::MinimumVoltageRow,
          TSeederSettingsFan::MaximumVoltageRow},
         200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(Edit(page, TSeederSettingsFan::PressureSensorRow, c.type));
        std::vector<int> rangeRows;
        // Walks the range rows by number, so it counts on the maximum pressure and the two voltage
        // rows being neighbours in the enum.
        for (int row = TSeederSettingsFan::MaximumPressureRow; row <= TSeederSettingsFan::MaximumVoltageRow; ++row) {
            if (Shown(page, row))
                rangeRows.push_back(row);
        }
        EXPECT_EQ(rangeRows, c.rangeRows);
        EXPECT_EQ(Shown(page, TSeederSettingsFan::PressureInputRow), c.type != 0);
        // Type 0 has no range, so its pressure of 0 in the table is a filler and is not compared.
        if (!c.rangeRows.empty()) {
            EXPECT_DOUBLE_EQ(page.GetProperty(TSeederSettingsFan::MaximumPressureRow)->Value, c.shownPressure);
        }
    }
    // The voltage sensor's pressure changes; the current sensor's stays.
    ASSERT_TRUE(Edit(page, TSeederSettingsFan::MaximumPressureRow, 250));
    ASSERT_TRUE(Edit(page, TSeederSettingsFan::MinimumVoltageRow, 0.5));
    ASSERT_TRUE(Edit(page, TSeederSettingsFan::MaximumVoltageRow, 4.5));
    EXPECT_TRUE(page.SafeToCloseWindow());
    EXPECT_DOUBLE_EQ(Param(9472).toDouble(), 250);
    EXPECT_DOUBLE_EQ(Param(9466).toDouble(), 100);
    // The voltages get a small tolerance, as 4.5 and 0.5 are compared after a trip through the
    // editor and the store.
    EXPECT_NEAR(Param(9468).toDouble(), 0.5, 1e-6);
    EXPECT_NEAR(Param(9470).toDouble(), 4.5, 1e-6);
    EXPECT_EQ(Param(9464).toInt(), 3);
    EXPECT_TRUE(Param(9456).toBool());
}

TEST_F(SeederFanTest, SwitchingSpeedSensingOffKeepsTheStoredPulses)
{
    Seeder(OwnController, 1);
    Set(9448, true);
    Set(9454, 12);
    TSeederSettingsFan &page = Open();
    EXPECT_TRUE(Shown(page, TSeederSettingsFan::PulsesRow));
    // This 30 has to be lost: once speed sensing is off the pulses row is hidden, and storing
    // leaves the 12 in 9454.
    ASSERT_TRUE(Edit(page, TSeederSettingsFan::PulsesRow, 30));
    ASSERT_TRUE(Edit(page, TSeederSettingsFan::FanSpeedRow, 0));
    EXPECT_FALSE(Shown(page, TSeederSettingsFan::PulsesRow));
    EXPECT_TRUE(page.SafeToCloseWindow());
    EXPECT_FALSE(Param(9448).toBool());
    EXPECT_EQ(Param(9454).toInt(), 12);
}

TEST_F(SeederFanTest, TheCaseDrainAlarmIsRefusedWhileTheImplementSwitchesAndAnotherAlarmIsOn)
{
    const QString ladder = QStringLiteral("Case drain alarm cannot be enabled when the master switch type is set to "
                                          "implement and the ladder down alarm is enabled.");
    const QString auxiliary = QStringLiteral("Case drain alarm cannot be enabled when the master switch type is set "
                                             "to implement and the auxiliary RPM is enabled.");
    const struct
    {
        ESeeder seeder;
        int masterSwitch;
        bool ladderDown;
        bool auxiliaryRpm;
        QString refusal;
    } cases[] = {
        {OwnController, 3, true, true, ladder},
        {OwnController, 3, false, true, auxiliary},
        {OwnController, 3, false, false, {}},
        {OwnController, 1, true, true, {}},
        {ZephonController, 3, true, true, {}},
        {VezirorevSeeder, 3, true, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "seeder " << c.seeder << " switch " << c.masterSwitch << " ladder "
                                        << c.ladderDown << " aux " << c.auxiliaryRpm);
        Seeder(c.seeder, 1);
        Set(12151, c.masterSwitch);
        Set(9633, c.ladderDown);
        Set(9508, c.auxiliaryRpm);
        Set(9632, false);
        // Depending on the controller the row reads 9632 or 9474, so both are cleared; otherwise
        // an alarm stored as on would hide the effect of the edit.
        Set(9474, false);
        TSeederSettingsFan &page = Open();
        ASSERT_TRUE(Edit(page, TSeederSettingsFan::CaseDrainAlarmRow, 1));
        TMessageDialog *dialog = page.GetMessageDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->isVisible(), !c.refusal.isEmpty());
        // The dialog exists with its title whether or not it was needed, so a refusal is
        // recognised by its visibility.
        EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Operation Not Permitted"));
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(dialog->GetMessage(), c.refusal);
        }
        // A refused edit puts the row back to 0, so that the page does not show an alarm that will
        // not be stored.
        EXPECT_EQ(page.GetProperty(TSeederSettingsFan::CaseDrainAlarmRow)->Value, c.refusal.isEmpty() ? 1 : 0);
    }
}

TEST_F(SeederFanTest, SwitchingTheCaseDrainAlarmOnIsNotedOnce)
{
    Seeder(OwnController, 1);
    // Any master switch type but 3 will do here: with 3 the edit could be refused.
    Set(12151, 1);
    Set(9632, false);
    // Cleared so that the note can be seen to appear; it is written when the stored alarm goes
    // from off to on.
    Set(13291, false);
    TSeederSettingsFan &page = Open();
    ASSERT_TRUE(Edit(page, TSeederSettingsFan::CaseDrainAlarmRow, 1));
    EXPECT_FALSE(Param(13291).toBool()) << "nothing is written before the page is left";
    EXPECT_TRUE(page.SafeToCloseWindow());
    EXPECT_TRUE(Param(9632).toBool());
    EXPECT_TRUE(Param(13291).toBool());
    Set(13291, false);
    // Records writes to 13291 from here on. The alarm is already stored as on, so the second store
    // is no transition and must not write the note again.
    Listen({13291});
    EXPECT_TRUE(page.SafeToCloseWindow());
    EXPECT_FALSE(Param(13291).toBool());
    EXPECT_TRUE(WrittenIds().isEmpty());
    // Switching off is never refused.
    Set(12151, 3);
    Set(9633, true);
    ASSERT_TRUE(Edit(page, TSeederSettingsFan::CaseDrainAlarmRow, 0));
    EXPECT_FALSE(page.GetMessageDialog()->isVisible());
    EXPECT_TRUE(page.SafeToCloseWindow());
    EXPECT_FALSE(Param(9632).toBool());
}

TEST_F(SeederFanTest, AnOutOfRangeTabGoesBackToTheFirstOnShowing)
{
    Seeder(ZephonController, 2);
    // Speed sensing of fan 2, with fan 1 left off, so the final check can tell whose settings the
    // row shows.
    Set(9449, true);
    TSeederSettingsFan &page = Open();
    page.GetTabButton(1)->click();
    ASSERT_EQ(page.GetActivePropertyPage(), 1);
    page.hide();
    // One fan fewer while the page is hidden: page 1 no longer exists, and showing has to fall
    // back to page 0 and load that fan's values too.
    Set(9183, 1);
    page.show();
    EXPECT_EQ(page.GetActivePropertyPage(), 0);
    EXPECT_EQ(page.GetProperty(TSeederSettingsFan::FanSpeedRow)->Value, 0) << "fan 1's own settings are read";
}

} // namespace
