// The spreader's bin, spinner, actuator, alarm and section timing pages: opened from
// their setup menu items, and what each reads, checks and stores.
#include "TFixedFeatures.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TSelectProfile.h"
#include "TSetupManager.h"
#include "TSpreaderAlarmSetup.h"
#include "TSpreaderSectionTiming.h"
#include "TSpreaderSettingsActuatorSetup.h"
#include "TSpreaderSettingsBin.h"
#include "TSpreaderSettingsSpinner.h"
#include "TUnitAbbreviations.h"

#include "SetupMenuPress.h"
#include "SetupPageFixture.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// The fixture for the spreader's pages, which keeps one page alive at a time. A typical test
// stores parameters, calls Show() so that the page reads them, edits rows, calls Hide() so that
// the page stores them, and then reads the configuration back.
class SpreaderPageTest : public SetupPageTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first. The abbreviation table must be filled before a page is
        // built, because the tests compare unit texts and option texts with its entries.
        SetupPageTest::SetUp();
        TUnitAbbreviations::Initialize();
    }

    // Builds a page of the given type, hands it to m_Page and shows it, which makes it read the
    // current parameters. The returned reference is good only until the next Show() or
    // m_Page.reset(), so parameters must be set before the call and no reference kept across two
    // calls.
    template <typename TPage> TPage &Show()
    {
        auto page = std::make_unique<TPage>(nullptr);
        TPage &shown = *page;
        // The new page is already built when this assignment destroys the previous one, so for a
        // moment both exist.
        m_Page = std::move(page);
        shown.resize(600, 700);
        shown.show();
        return shown;
    }

    // Hiding is what makes a page store its settings. The page itself stays alive, so a test may
    // still read its rows, title and tooltips afterwards or show it again.
    void Hide() { m_Page->hide(); }

    // Owns the page through its base type. Tests that need the page's own methods use the
    // reference from Show() or keep a typed pointer beside it.
    std::unique_ptr<TInlineEdit> m_Page;
};

TEST_F(SpreaderPageTest, TheSpreadersPagesOpenFromTheirMenuItems)
{
    TFixedFeatures features({0, 2, 6});
    // The console's own controller on a spreader with actuators and a section table.
    for (const auto &param : std::vector<std::pair<int, QVariant>> {
             {6565, 0}, {6564, 1}, {12281, true}, {9129, true}, {12186, 2}, {6825, "Left"}, {6826, "Right"}})
        Set(param.first, param.second);
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    TScreenNavigator::AddScreen<TSpreaderSectionTiming>(TSpreaderSectionTiming::ScreenId, &manager);
    TScreenNavigator::AddScreen<TSpreaderSettingsSpinner>(TSpreaderSettingsSpinner::ScreenId, &manager);
    TScreenNavigator::AddScreen<TSpreaderSettingsBin>(TSpreaderSettingsBin::ScreenId, &manager);
    TScreenNavigator::AddScreen<TSpreaderAlarmSetup>(TSpreaderAlarmSetup::ScreenId, &manager);
    TScreenNavigator::AddScreen<TSpreaderSettingsActuatorSetup>(TSpreaderSettingsActuatorSetup::ScreenId, &manager);
    const int pages[] = {97, 135, 136, 145, 156};
    manager.UpdateMenus();
    manager.show();
    // Each pair in path is a menu and the item to press in it, in order. The Bin page therefore
    // takes three presses: Implement, then Spreader, then Bin. A null firstRow means that the
    // page's rows are not looked at, as for the alarms page.
    const struct
    {
        std::vector<std::pair<const char *, const char *>> path;
        int page;
        const char *firstRow;
    } cases[] = {
        {{{"", "Implement"}, {"ImplementMenu", "Spreader"}, {"SpreaderMenu", "Bin"}}, 136, "Name"},
        {{{"", "Implement"}, {"ImplementMenu", "Spreader"}, {"SpreaderMenu", "Spinner"}}, 135, "Pulses/Revolution"},
        {{{"", "Implement"}, {"ImplementMenu", "Spreader"}, {"SpreaderMenu", "Actuator"}}, 156,
         "Close Actuator When Off"},
        {{{"", "Implement"}, {"ImplementMenu", "Section Control"}, {"SectionControlMenu", "Timing"}}, 97, "On Time:"},
        {{{"", "System"}, {"SystemMenu", "Alarms"}, {"AlarmsMenu", "Spreader"}}, 145, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        // Each press opens the menu that the next one needs, so a failed press ends the test
        // instead of letting the later steps fail for the same reason.
        for (const auto &step : c.path)
            ASSERT_TRUE(PressSetupMenuItem(manager, step.first, step.second)) << step.second;
        EXPECT_EQ(manager.GetCurrentScreenId(), c.page);
        // qobject_cast gives null both for an unregistered id and for a screen of another type, so
        // the one assertion below covers both before the page is used.
        auto *page = qobject_cast<TInlineEdit *>(TScreenNavigator::GetScreen(c.page));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        if (c.firstRow) {
            // Row 0 is dereferenced on the next line, so an empty page has to stop the test here.
            ASSERT_GT(page->GetPropertyCount(), 0);
            EXPECT_EQ(page->GetProperty(0)->Label, QLatin1String(c.firstRow));
        }
    }
    auto *alarms = static_cast<TSpreaderAlarmSetup *>(TScreenNavigator::GetScreen(TSpreaderAlarmSetup::ScreenId));
    EXPECT_EQ(alarms->windowTitle(), QStringLiteral("Spreader Alarm Setup"));
    EXPECT_EQ(alarms->GetAlarmList().value(0).Name, QStringLiteral("Incorrect Rate"));
    auto *bins = static_cast<TSpreaderSettingsBin *>(TScreenNavigator::GetScreen(TSpreaderSettingsBin::ScreenId));
    // Parameter 12186 was set to 2 above, one tab for each bin.
    EXPECT_TRUE(bins->IsTabBarVisible());
    EXPECT_EQ(bins->GetNumberOfTabBarButtons(), 2);
    // The navigator is reached through static calls and outlasts this test, so the five pages are
    // taken out while the manager they were added with still exists.
    for (const int id : pages)
        TScreenNavigator::RemoveScreen(id);
}

// ---- Section timing ----

TEST_F(SpreaderPageTest, SectionTimingReadsTheFirstSectionAndWritesEverySection)
{
    {
        // A page that has not been shown has read nothing yet, so both times are still at their
        // default of 0.1.
        TSpreaderSectionTiming fresh(nullptr);
        EXPECT_FLOAT_EQ(fresh.GetOnTime(), 0.1f);
        EXPECT_FLOAT_EQ(fresh.GetOffTime(), 0.1f);
    }
    // The first value, 0.5, is the one the page must show. The later ones differ from it, so a
    // section that should have been left alone can be told from one that was overwritten.
    const double onTimes[] = {0.5, 0.7, 0.7, 0.9};
    for (int section = 0; section < 4; ++section) {
        m_Config.SetParamIndexed(EParamID(4033), 0, section, onTimes[section], false);
        m_Config.SetParamIndexed(EParamID(5233), 0, section, 1.5, false);
    }
    // sections goes into parameter 48 and written is how many sections must take the edited time.
    // With two of four, sections 0 and 1 become 1.3 while 2 and 3 keep 0.7 and 0.9. With none, the
    // page still shows the first section's times but stores nothing.
    const struct
    {
        const char *name;
        int sections;
        int written;
    } cases[] = {{"four sections", 4, 4}, {"no sections", 0, 0}, {"two of four", 2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Set(48, c.sections);
        // The case before has overwritten some or all of these. Without the reset the second case
        // would find 1.3 in section 0 and not the 0.5 it expects.
        for (int section = 0; section < 4; ++section)
            m_Config.SetParamIndexed(EParamID(4033), 0, section, onTimes[section], false);
        auto &page = Show<TSpreaderSectionTiming>();
        EXPECT_DOUBLE_EQ(page.GetProperty(0)->Value, double(0.5f));
        EXPECT_DOUBLE_EQ(page.GetProperty(1)->Value, double(1.5f));
        ASSERT_TRUE(Edit(page, 0, 1.3));
        Hide();
        for (int section = 0; section < 4; ++section) {
            // The page holds its times as float, so 1.3 comes back as the widened 1.3f, about
            // 1.29999995. The comparison is exact: an untouched 0.7 that had passed through the
            // page's float would no longer match either.
            const double expected = section < c.written ? double(1.3f) : onTimes[section];
            EXPECT_EQ(m_Config.GetParamIndexed2(EParamID(4033), 0, section).toDouble(), expected) << section;
        }
    }
}

TEST_F(SpreaderPageTest, SectionTimingRowsCarryTheirRangeUnitAndIcons)
{
    // Parameter 12281 changes only the illustration keys here. The labels, range, step and unit
    // are expected to be the same in both passes.
    for (bool gates : {false, true}) {
        SCOPED_TRACE(gates);
        Set(12281, gates);
        auto &page = Show<TSpreaderSectionTiming>();
        const TEditProperty &on = *page.GetProperty(0);
        EXPECT_EQ(on.Label, QStringLiteral("On Time:"));
        EXPECT_EQ(page.GetProperty(1)->Label, QStringLiteral("Off Time:"));
        // The limit and the step are float constants widened to double, so they are compared with
        // double(0.1f) and not with 0.1.
        EXPECT_DOUBLE_EQ(on.Minimum, double(0.1f));
        EXPECT_DOUBLE_EQ(on.Maximum, 15.0);
        EXPECT_DOUBLE_EQ(on.Step, double(0.1f));
        EXPECT_EQ(on.Precision, 1);
        // The unit text carries its own leading blank, since it is put straight after the number.
        EXPECT_EQ(on.UnitText, QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[128]);
        EXPECT_EQ(on.IllustrationKeys, QStringList(gates ? "OnTimeGate" : "OnTime"));
        EXPECT_EQ(page.GetProperty(1)->IllustrationKeys, QStringList(gates ? "OffTimeGate" : "OffTime"));
        EXPECT_TRUE(page.windowTitle().startsWith(QStringLiteral("Controller Setup")));
    }
}

// ---- Spinner ----

TEST_F(SpreaderPageTest, TheSpinnersSpeedStepIsTheValueOfTheChannelAfterTheBins)
{
    // With two bins on channels 0 and 1, the spinner's channel is index 2. The 99 on channel 1 is
    // there to show up if the page reads one channel too early.
    Set(12186, 2);
    m_Config.SetChannelValue(2, 4, 25.7);
    m_Config.SetChannelValue(1, 4, 99);
    Set(12193, 60);
    Set(12192, false);
    auto &page = Show<TSpreaderSettingsSpinner>();
    // 25.7 must show as 25. Rounding to the nearest whole number would give 26.
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsSpinner::SpeedIncrementRow)->Value, 25.0) << "truncated";
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsSpinner::PulsesPerRevRow)->Value, 60.0);
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsSpinner::SpeedIncrementRow)->UnitsType, EUnitsType(137));
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsSpinner::LowSpeedShutoffRow)->Maximum, 50.0);
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsSpinner::MinimumRpmRow)->Maximum, 500.0);
    EXPECT_EQ(Options(page, TSpreaderSettingsSpinner::MasterSwitchRow),
              QStringList({"Spinners Ignore Master", "Spinners Track Master"}));
    ASSERT_TRUE(Edit(page, TSpreaderSettingsSpinner::MasterSwitchRow, 1));
    ASSERT_TRUE(Edit(page, TSpreaderSettingsSpinner::SpeedIncrementRow, 40));
    ASSERT_TRUE(Edit(page, TSpreaderSettingsSpinner::LowSpeedShutoffRow, 3.5));
    ASSERT_TRUE(Edit(page, TSpreaderSettingsSpinner::PulsesPerRevRow, 61));
    ASSERT_TRUE(Edit(page, TSpreaderSettingsSpinner::MinimumRpmRow, 500));
    // A third bin moves the spinner's channel on before the store.
    Set(12186, 3);
    // Listening starts after the edits and just before the page is hidden, so the recorded list
    // holds what storing writes, in its order.
    Listen({12193, 12194, 12192, 12275});
    Hide();
    // The channel is worked out from the bin count at the time of storing, not when the page was
    // shown. With three bins the 40 goes to channel 3.
    EXPECT_EQ(m_Config.GetChannelValue(3, 4).toInt(), 40);
    // The old spinner channel keeps its full 25.7, so it received neither the new 40 nor the
    // truncated 25 that the row had shown.
    EXPECT_EQ(m_Config.GetChannelValue(2, 4).toDouble(), 25.7);
    EXPECT_EQ(Param(12192), QVariant(true));
    EXPECT_EQ(Param(12275).toDouble(), 3.5);
    EXPECT_EQ(WrittenIds(), QList<int>({12193, 12194, 12192, 12275}));
    // Field -1 is the text after the last separator, so only the ending of the title is checked,
    // whatever text was passed in.
    EXPECT_EQ(page.GetScreenTitle(QStringLiteral("Other")).section(QStringLiteral(" - "), -1),
              QStringLiteral("All Spinners"));
    EXPECT_EQ(page.GetIndexedButtonTooltip(0, QString()), QStringLiteral("Spinner Setup - All Spinners"));
}

// ---- Actuator ----

TEST_F(SpreaderPageTest, ActuatorTabsUseTheirOwnIdsAndStopAtEight)
{
    // The tab count is the number of bins, doubled when 12188 is set, and held at eight. Two split
    // bins give 4 and nine split bins would give 18 but stop at 8. A single unsplit bin has no tab
    // bar, written here as 0.
    const struct
    {
        int bins;
        bool split;
        int tabs;
    } cases[] = {{1, false, 0}, {2, true, 4}, {9, true, 8}, {5, false, 5}};
    for (const auto &c : cases) {
        // The trace number joins both inputs: 21 means two bins with the split on, 50 means five
        // bins without it.
        SCOPED_TRACE(c.bins * 10 + int(c.split));
        Set(12186, c.bins);
        Set(12188, c.split);
        auto &page = Show<TSpreaderSettingsActuatorSetup>();
        EXPECT_EQ(page.IsTabBarVisible(), c.tabs >= 2);
        if (c.tabs >= 2) {
            EXPECT_EQ(page.GetNumberOfTabBarButtons(), c.tabs);
        }
    }
    Set(12186, 2);
    Set(12188, true);
    // A tab's parameter is the base id plus the tab's index. For tab 3, 12306 becomes 12309 and
    // 12330 becomes 12333, so these two values must appear only once that tab is opened.
    Set(12309, true);
    Set(12333, 3);
    auto &page = Show<TSpreaderSettingsActuatorSetup>();
    page.GetTabButton(3)->click();
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsActuatorSetup::ReverseRow)->Value, 1.0);
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsActuatorSetup::GainSettingRow)->Value, 3.0);
    // Editing one row must not reload or reset the others, which is why the reverse row is read
    // again straight after.
    ASSERT_TRUE(Edit(page, TSpreaderSettingsActuatorSetup::CloseWhenOffRow, 1));
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsActuatorSetup::ReverseRow)->Value, 1.0) << "untouched";
    ASSERT_TRUE(Edit(page, TSpreaderSettingsActuatorSetup::GainSettingRow, 2));
    for (int row : {TSpreaderSettingsActuatorSetup::ReverseRow, TSpreaderSettingsActuatorSetup::MinimumOnTimeRow,
                    TSpreaderSettingsActuatorSetup::MaximumOnTimeRow, TSpreaderSettingsActuatorSetup::PWMSettingRow})
        ASSERT_TRUE(Edit(page, row, row == TSpreaderSettingsActuatorSetup::ReverseRow ? 0 : 1));
    Listen({12301, 12309, 12317, 12325, 12333, 12341});
    Hide();
    // The six ids are the base ids plus 3, each written once and in ascending order, although the
    // rows were edited in a different order.
    EXPECT_EQ(WrittenIds(), QList<int>({12301, 12309, 12317, 12325, 12333, 12341}));
    EXPECT_EQ(Param(12301), QVariant(true));
    EXPECT_EQ(Param(12333).toInt(), 2);
    // The parameter holds the index of the option and not its number: the stored 2 picks the third
    // text, which begins with 4.
    EXPECT_EQ(Options(page, TSpreaderSettingsActuatorSetup::GainSettingRow).value(2),
              QStringLiteral("4 ") + TUnitAbbreviations::UnitAbbreviations[129] + QStringLiteral("/%"));
    EXPECT_EQ(Options(page, TSpreaderSettingsActuatorSetup::MaximumOnTimeRow).value(3),
              QStringLiteral("0.5 ") + TUnitAbbreviations::UnitAbbreviations[128]);
    // Button indexes start at 0 and the names at 1, so index 1 is Actuator 2.
    EXPECT_EQ(page.GetIndexedButtonTooltip(1, QString()), QStringLiteral("Actuator Setup - Actuator 2"));
}

TEST_F(SpreaderPageTest, StoringActuatorsTellsEveryBinChannelWhicheverTab)
{
    Set(12186, 2);
    Set(12188, true);
    // Parameters from 6816 on give the kind of each channel: channel 0 gets 4, a bin, and channel
    // 1 gets 3, the spinner. Only channels of the bin kind are told about stored actuator
    // settings.
    Set(6816, 4);
    Set(6817, 3);
    auto &page = Show<TSpreaderSettingsActuatorSetup>();
    page.GetTabButton(3)->click();
    // Taken after the tab click, so that the difference below counts only what hiding the page
    // causes.
    const int before = m_Features.rates[0]->settingsChanged;
    Hide();
    EXPECT_EQ(m_Features.rates[0]->settingsChanged, before + 1);
    EXPECT_EQ(m_Features.rates[1]->settingsChanged, 0) << "the spinner's channel";
    EXPECT_EQ(m_Features.rates[3]->settingsChanged, 0) << "tab 3 is not channel 3";

    // Without the implement logic the settings are still written.
    m_Controller.m_featureManager = nullptr;
    // An empty configuration makes HasParam() proof of a write, since none of these ids was set
    // beforehand.
    TConfigManager fresh;
    ConfigManager = &fresh;
    Show<TSpreaderSettingsActuatorSetup>();
    Hide();
    // These are the base ids without an offset. With no bin count stored, the page works on its
    // first tab.
    for (int id : {12298, 12306, 12314, 12322, 12330, 12338})
        EXPECT_TRUE(fresh.HasParam(EParamID(id))) << id;
    // The order matters: the page goes while the configuration it used still exists, and the
    // global pointer returns to the fixture's configuration before the local one is destroyed at
    // the end of the test.
    m_Page.reset();
    ConfigManager = &m_Config;
}

// ---- Bin ----

TEST_F(SpreaderPageTest, ABinIsStoredOnlyWithADistinctNameAndARealSpeedRange)
{
    Set(12186, 2);
    Set(6571, 3);
    Set(6825, "Front");
    Set(6826, "Rear");
    Set(6827, "Spare");
    // A null message means that the page may close. Equal limits are refused, as in 10 and 10, but
    // 0 and 0 pass, as do 0 and 500. The name is compared with upper and lower case kept apart, so
    // Rear is taken by the second bin while rear is free.
    const struct
    {
        const char *name;
        double minimum;
        double maximum;
        const char *message;
    } cases[] = {
        {"Front", 0, 0, nullptr},
        {"Front", 0, 500, nullptr},
        {"Front", 10, 10, "Maximum RPM should be greater than Minimum RPM. Please enter a different value."},
        {"Front", 12, 10, "Maximum RPM should be greater than Minimum RPM. Please enter a different value."},
        {"Rear", 0, 0, "The name Rear is already being used. Please enter a different name for this bin."},
        {"rear", 0, 0, nullptr},
        {"Spare", 12, 10, "Maximum RPM should be greater than Minimum RPM. Please enter a different value."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.minimum));
        // An accepted case stores its name, so after rear the next case would not start from Front
        // without this.
        Set(6825, "Front");
        auto &page = Show<TSpreaderSettingsBin>();
        // The name row takes text, which is typed through the page's own editing calls, whereas
        // the Edit() used for the other rows passes a number.
        page.OnEditOption(TSpreaderSettingsBin::NameRow);
        page.SetEditedText(QString::fromLatin1(c.name));
        page.OnFinishedEditing();
        ASSERT_TRUE(Edit(page, TSpreaderSettingsBin::MaximumRpmRow, c.maximum));
        ASSERT_TRUE(Edit(page, TSpreaderSettingsBin::MinimumRpmRow, c.minimum));
        EXPECT_EQ(page.SafeToCloseWindow(), c.message == nullptr);
        TMessageDialog *dialog = page.GetInvalidSettingsDialog();
        ASSERT_NE(dialog, nullptr);
        // A dialog with no title is accepted too, but if it has one it must be this one.
        EXPECT_EQ(dialog->windowTitle().isEmpty() ? QStringLiteral("Invalid Settings") : dialog->windowTitle(),
                  QStringLiteral("Invalid Settings"));
        if (c.message) {
            EXPECT_EQ(dialog->GetMessage(), QLatin1String(c.message));
            dialog->HideWindow();
            // The refused page has not been hidden, so the edited name exists only in its row and
            // the parameter still holds the old one.
            EXPECT_EQ(Param(6825).toString(), QStringLiteral("Front")) << "nothing stored";
        } else {
            Hide();
            EXPECT_EQ(Param(6825).toString(), QLatin1String(c.name));
            EXPECT_EQ(Param(8207).toDouble(), c.maximum);
        }
        // The message is cleared while the page that handed out the dialog still exists. The page
        // is dropped only after that.
        dialog->SetMessage(QString());
        m_Page.reset();
    }
}

TEST_F(SpreaderPageTest, ASmallerBinCapsTheContentsItsChannelReports)
{
    Set(12186, 1);
    Set(7005, 2.0);
    // The limit is the capacity times parameter 7005. A capacity of 1000 gives 2000, so 5000 is
    // cut to 2000 while 1500 stays. A capacity of 5000 gives 10000, which leaves 1500 alone as
    // well.
    const struct
    {
        float contents;
        double capacity;
        float expected;
    } cases[] = {{5000.0f, 1000.0, 2000.0f}, {1500.0f, 1000.0, 1500.0f}, {1500.0f, 5000.0, 1500.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.capacity);
        // Set again for each case, because storing the page may have lowered the contents of the
        // channel.
        m_Features.rates[0]->SetTankContents(c.contents);
        auto &page = Show<TSpreaderSettingsBin>();
        ASSERT_TRUE(Edit(page, TSpreaderSettingsBin::CapacityRow, c.capacity));
        Hide();
        EXPECT_FLOAT_EQ(m_Features.rates[0]->GetChannelStatus(0).TankContents, c.expected);
        // The parameter keeps the capacity as it was entered. The factor is applied only to the
        // channel's limit.
        EXPECT_EQ(Param(6888).toDouble(), c.capacity);
    }
}

TEST_F(SpreaderPageTest, TheBinLowSensorIsWrittenOnlyWhenItChangesOnTheOwnController)
{
    // The device is told of a new assignment through boom 0's logic.
    struct TCountingBoom : TRecordingBoomLogic
    {
        using TRecordingBoomLogic::TRecordingBoomLogic;
        // Only counts the call and does not pass it on to the base class.
        void OnSensorAssignmentChanged() override { ++told; }
        int told = 0;
    };
    // The fixture's slot takes ownership in the next line. The raw pointer is kept to read the
    // counter and is good as long as that slot is not reset.
    auto *boom = new TCountingBoom(0);
    m_Features.booms[0].reset(boom);
    Set(12186, 2);
    // The input of each bin is at 8234 plus the bin's index, so the first bin has input 1 and the
    // second has input 2.
    Set(8234, 1);
    Set(8235, 2);
    Set(6565, 0);
    auto &page = Show<TSpreaderSettingsBin>();
    const TEditProperty &sensor = *page.GetProperty(TSpreaderSettingsBin::BinLowSensorRow);
    EXPECT_TRUE(sensor.Shown);
    EXPECT_TRUE(sensor.OptionsAvailable.value(1)) << "the bin's own input";
    // An input held by another bin is still listed but cannot be picked, which keeps two bins from
    // sharing one sensor.
    EXPECT_FALSE(sensor.OptionsAvailable.value(2)) << "the other bin's input";
    EXPECT_EQ(Options(page, TSpreaderSettingsBin::BinLowSensorRow), QStringList({"Disabled", "Input 1", "Input 2"}));
    Listen({8234});
    Hide();
    // Nothing was edited, so storing must neither write the assignment nor tell the boom logic.
    EXPECT_TRUE(WrittenIds().isEmpty());
    EXPECT_EQ(boom->told, 0);

    page.show();
    // The same page is shown again on its other tab, and the availability swaps: input 2 is now
    // the bin's own and input 1 is taken.
    page.GetTabButton(1)->click();
    EXPECT_FALSE(page.GetProperty(TSpreaderSettingsBin::BinLowSensorRow)->OptionsAvailable.value(1));
    EXPECT_TRUE(page.GetProperty(TSpreaderSettingsBin::BinLowSensorRow)->OptionsAvailable.value(2));
    ASSERT_TRUE(Edit(page, TSpreaderSettingsBin::BinLowSensorRow, 0));
    Listen({8235});
    Hide();
    EXPECT_EQ(WrittenIds(), QList<int>({8235}));
    EXPECT_EQ(boom->told, 1);

    // Another controller neither shows nor writes the input.
    page.show();
    // The edit is made while the row still belongs to the own controller. The controller changes
    // afterwards, so a pending value of 2 is waiting when the page is hidden, and the stored 0
    // must survive it.
    ASSERT_TRUE(Edit(page, TSpreaderSettingsBin::BinLowSensorRow, 2));
    Set(6565, 7);
    page.RefreshProperties();
    EXPECT_FALSE(page.GetProperty(TSpreaderSettingsBin::BinLowSensorRow)->Shown);
    Hide();
    EXPECT_EQ(Param(8235).toInt(), 0);
}

TEST_F(SpreaderPageTest, BinTabsStopAtNineAndTheControllerDecidesTheRows)
{
    // mode goes into 6565 and shown lists the row indexes that must be visible. Mode 0 shows all
    // nine rows, 7 the first three and 17 only row 1. Ten bins still give nine tabs.
    const struct
    {
        int mode;
        int bins;
        int tabs;
        std::vector<int> shown;
    } cases[] = {
        {0, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {0, 10, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {7, 3, 3, {0, 1, 2}},
        {17, 2, 2, {1}},
    };
    for (const auto &c : cases) {
        // Joins the mode and the bin count into one number, so 1702 is mode 17 with two bins.
        SCOPED_TRACE(c.mode * 100 + c.bins);
        Set(6565, c.mode);
        Set(12186, c.bins);
        auto &page = Show<TSpreaderSettingsBin>();
        EXPECT_EQ(page.IsTabBarVisible(), c.tabs >= 2);
        if (c.tabs >= 2) {
            EXPECT_EQ(page.GetNumberOfTabBarButtons(), c.tabs);
        }
        std::vector<int> shown;
        for (int row = 0; row < TSpreaderSettingsBin::RowCount; ++row) {
            if (Shown(page, row))
                shown.push_back(row);
        }
        EXPECT_EQ(shown, c.shown);
        m_Page.reset();
    }
}

TEST_F(SpreaderPageTest, TheProductNameSwitchRenamesTheTitle)
{
    Set(12186, 1);
    Set(7014, "P1");
    Set(6825, "Stored");
    auto &page = Show<TSpreaderSettingsBin>();
    // The title must change as soon as the row is edited, before anything is stored. With the
    // switch on it ends in Empty, and with it off in the bin's stored name.
    ASSERT_TRUE(Edit(page, TSpreaderSettingsBin::ProductNameRow, 1));
    EXPECT_TRUE(page.windowTitle().endsWith(QStringLiteral(" - Empty"))) << page.windowTitle().toStdString();
    ASSERT_TRUE(Edit(page, TSpreaderSettingsBin::ProductNameRow, 0));
    EXPECT_TRUE(page.windowTitle().endsWith(QStringLiteral(" - Stored"))) << page.windowTitle().toStdString();
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsBin::GateWidthRow)->Label, QStringLiteral("Gate Width"));
    Set(12188, true);
    // Builds the rows again from the changed 12188, which turns the label into the one for the
    // total width.
    page.setProperties();
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsBin::GateWidthRow)->Label, QStringLiteral("Total Gate Width"));
    EXPECT_DOUBLE_EQ(page.GetProperty(TSpreaderSettingsBin::GateWidthRow)->Step, double(0.001f));
    EXPECT_EQ(page.GetProperty(TSpreaderSettingsBin::CapacityRow)->UnitIncrements.size(), 6);
}

// ---- Alarms ----

TEST_F(SpreaderPageTest, TheAlarmListFollowsTheControllerAndTheSpinnerMonitors)
{
    // A sixth of -1 means that the sixth entry is not checked. With mode 0, a 12190 of 2 instead
    // of 1 makes the list one longer and puts 13225 in sixth place. Mode 7 leaves two alarms, and
    // modes 2 and 15 leave none.
    const struct
    {
        int mode;
        int monitors;
        int count;
        int sixth;
    } cases[] = {{0, 1, 20, 13147}, {0, 2, 21, 13225}, {7, 2, 2, -1}, {2, 2, 0, -1}, {15, 2, 0, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.monitors);
        Set(6565, c.mode);
        Set(12190, c.monitors);
        TSpreaderAlarmSetup page(nullptr);
        EXPECT_EQ(page.GetAlarmList().size(), c.count);
        EXPECT_EQ(page.GetAllAlarmsLabel(), QStringLiteral("All Spreader Alarms"));
        if (c.sixth >= 0) {
            EXPECT_EQ(int(page.GetAlarmList().value(5).ParamID), c.sixth);
        }
        // Guards the two indexed reads below, which need exactly these two entries.
        if (c.count == 2) {
            EXPECT_EQ(page.GetAlarmList()[0].Name, QStringLiteral("Incorrect Rate"));
            EXPECT_TRUE(page.GetAlarmList()[0].FurtherIDs.isEmpty());
            EXPECT_EQ(page.GetAlarmList()[1].Name, QStringLiteral("No Comms"));
        }
    }
}

TEST_F(SpreaderPageTest, AlarmEditsSwitchAndSetTheSelectedAlarmsValues)
{
    Set(6565, 0);
    Set(12190, 2);
    Set(12186, 3);
    Set(12365, true);
    Set(12378, 250.0);
    // The bins' limits sit side by side from 6924 on, so they hold 10, 20 and 30.
    for (int bin = 0; bin < 3; ++bin)
        Set(6924 + bin, 10.0 * (bin + 1));
    // Built by hand and not through Show() because the alarm calls need the page's own type as a
    // pointer. m_Page takes ownership in the next line.
    auto *page = new TSpreaderAlarmSetup(nullptr);
    m_Page.reset(page);
    page->show();

    ASSERT_TRUE(page->SelectAlarmWithParamId(EParamID(13177)));
    // One switch drives several parameters: turning this alarm off must clear its own id and three
    // further ones. The change is written at once, without hiding the page.
    ASSERT_TRUE(Edit(*page, 0, 0));
    for (int id : {13177, 13180, 13150, 13162})
        EXPECT_EQ(Param(id), QVariant(false)) << id;

    ASSERT_TRUE(page->SelectAlarmWithParamId(EParamID(13210)));
    EXPECT_EQ(page->GetPropertyCount(), 3);
    EXPECT_EQ(page->GetProperty(1)->Label, QStringLiteral("Bin"));
    // Row 1 chooses the bin that row 2 edits. Option 2 is the third bin, so row 2 shows 30 from
    // 6926 and the 45 goes there, while 6924 keeps its 10.
    ASSERT_TRUE(Edit(*page, 1, 2));
    EXPECT_EQ(page->GetProperty(2)->Value, 30.0);
    ASSERT_TRUE(Edit(*page, 2, 45));
    EXPECT_EQ(Param(6926).toDouble(), 45.0);
    EXPECT_EQ(Param(6924).toDouble(), 10.0);

    ASSERT_TRUE(page->SelectAlarmWithParamId(EParamID(13141)));
    EXPECT_EQ(page->GetPropertyCount(), 2);
    ASSERT_TRUE(page->SelectAlarmWithParamId(EParamID(13210)));
    // Opened after an alarm with three rows, this one hides the two rows it does not need instead
    // of removing them. The row count therefore does not tell how many rows are visible, and Shown
    // has to be checked.
    ASSERT_TRUE(page->SelectAlarmWithParamId(EParamID(13216)));
    EXPECT_EQ(page->GetPropertyCount(), 3) << "the count stays";
    EXPECT_FALSE(page->GetProperty(1)->Shown);
    EXPECT_FALSE(page->GetProperty(2)->Shown);

    // A percentage above 100 is brought down and written back when the alarm is opened.
    ASSERT_TRUE(page->SelectAlarmWithParamId(EParamID(13225)));
    EXPECT_EQ(page->GetProperty(2)->Value, 100.0);
    EXPECT_EQ(Param(12378).toDouble(), 100.0);
    // Turning off 12365 takes the value row out of percent: its maximum becomes 5000 and its step
    // 10. The number itself is not converted and stays at 100.
    ASSERT_TRUE(Edit(*page, 1, 0));
    EXPECT_EQ(Param(12365), QVariant(false));
    EXPECT_EQ(page->GetProperty(2)->Maximum, 5000.0);
    EXPECT_EQ(page->GetProperty(2)->Step, 10.0);
    EXPECT_EQ(page->GetProperty(2)->Value, 100.0);
}

TEST_F(SpreaderPageTest, EveryListedAlarmFollowsTheAllAlarmsRow)
{
    Set(6565, 0);
    Set(12190, 1);
    auto *page = new TSpreaderAlarmSetup(nullptr);
    m_Page.reset(page);
    page->show();
    // Row 0 is the one for all alarms. It has to be selected first, since the edit below applies
    // to the selected row.
    page->OnItemClicked(0, 0);
    ASSERT_EQ(page->GetSelectedRow(), 0);
    ASSERT_TRUE(Edit(*page, 0, 0));
    // Controller 0 with one spinner monitor lists twenty alarms, so this loop really checks
    // something.
    for (const auto &alarm : page->GetAlarmList())
        EXPECT_EQ(Param(alarm.ParamID), QVariant(false)) << int(alarm.ParamID);
}

} // namespace
