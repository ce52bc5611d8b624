/*
 * Tests the control valve page, a single class that serves the bins or the spinners depending on a
 * flag given before it is shown. The fixture points the global ConfigManager at its own
 * configuration. A typical test fills in parameters, shows the page so that it reads them, picks
 * options and hides the page, which stores them. The result is read back from the configuration or
 * from a recorder of writes. A bin tab finds its parameters by adding its index to the base ids,
 * so much of the checking is about which ids are written and which stay untouched.
 */
#include "TSpreaderSettingsControlValve.h"

#include "FeatureManagerFixture.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TParamWriteRecorder.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TSelectProfile.h"
#include "TSetupManager.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <memory>

namespace {

using TPage = TSpreaderSettingsControlValve;

// The bin page's ids in the order it writes them, and the spinner page's.
const int BinIds[] = {12196, 12282, 12220, 12212, 12204, 12228, 12236, 12244,
                      12252, 12290, 12298, 12306, 12314, 12322, 12338, 12330};
const int SpinnerIds[] = {12264, 12262, 12260, 12266, 12268, 12270, 12272};

// A channel's implement logic, counting how often it is told of new settings.
class TRecordingRateLogic : public TBaseECURateLogic
{
public:
    using TBaseECURateLogic::TBaseECURateLogic;
    // Only counts the call and does not pass it on to the base class.
    void OnSettingsChanged() override { ++told; }
    int told = 0;
};

// Owns the configuration and at most one page. Show() replaces the page, so a reference from an
// earlier call is dead after the next one.
class TControlValvePageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_config;
        TUnitAbbreviations::Initialize();
    }

    void TearDown() override
    {
        // The page is destroyed before the global pointer is cleared, so no page outlives the
        // configuration pointer it works with.
        m_page.reset();
        ConfigManager = nullptr;
    }

    void Set(int id, const QVariant &value) { m_config.SetParam(EParamID(id), value, false); }
    QVariant Get(int id) const { return m_config.GetParam(EParamID(id)); }

    // The page shown as the setup manager shows it: its tabs, its rows and its title.
    TPage &Show(bool spinner)
    {
        m_page = std::make_unique<TPage>(nullptr);
        // The flag has to be in place before show(), which fills the tabs and rows for the chosen
        // kind of valve.
        m_page->SetSpinnerFlag(spinner);
        m_page->resize(600, 700);
        m_page->show();
        return *m_page;
    }

    // The operator picks the option of the row.
    void Edit(int row, int option)
    {
        m_page->OnEditOption(row);
        m_page->SetEditedValue(option);
        EXPECT_EQ(m_page->OnFinishedEditing(), 0.0);
    }

    // Collects the indexes of the visible rows. All rows exist the whole time, and the valve type
    // decides which of them are shown.
    std::vector<int> ShownRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < TPage::RowCount; ++row) {
            if (m_page->GetProperty(row)->Shown)
                rows.push_back(row);
        }
        return rows;
    }

    QStringList Options(int row) const { return m_page->GetProperty(row)->Options.values(); }

    TConfigManager m_config;
    std::unique_ptr<TPage> m_page;
};

TEST_F(TControlValvePageTest, OneBinHasNoTabsAndUsesTheFirstIds)
{
    Set(12186, 1);
    Set(12196, 1);
    Set(12212, 9);
    Set(12228, 2);
    TPage &page = Show(false);
    EXPECT_FALSE(page.IsTabBarVisible());
    EXPECT_EQ(page.GetActivePropertyPageParameter(), EParamID(12098));
    EXPECT_EQ(page.GetPropertyCount(), int(TPage::RowCount));
    EXPECT_EQ(page.GetProperty(TPage::MinimumPWMRow)->Value, 9.0);
    EXPECT_EQ(page.GetProperty(TPage::MinimumPWMRow)->ReferenceValue, 9.0);
    EXPECT_EQ(page.GetProperty(TPage::ControllerResponseRow)->Value, 2.0);
    EXPECT_EQ(ShownRows(), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    page.hide();
    for (int id : BinIds)
        EXPECT_TRUE(m_config.HasParam(EParamID(id))) << id;
    // 12197 would belong to a second tab, which a single bin does not have.
    EXPECT_FALSE(m_config.HasParam(EParamID(12196 + 1)));
}

TEST_F(TControlValvePageTest, EachSettingIsWrittenWithNotificationInThePagesOrder)
{
    Set(12186, 1);
    Set(12191, 1);
    for (bool spinner : {false, true}) {
        SCOPED_TRACE(spinner ? "spinner" : "bin");
        // A new recorder for each pass keeps the writes apart. It listens to both sets of ids, so
        // a bin page that wrote a spinner id would be caught as well.
        TParamWriteRecorder recorder;
        for (int id : BinIds)
            recorder.Listen(m_config, EParamID(id));
        for (int id : SpinnerIds)
            recorder.Listen(m_config, EParamID(id));
        Show(spinner);
        m_page->hide();
        std::vector<int> written;
        for (const auto &write : recorder.writes)
            written.push_back(write.first);
        EXPECT_EQ(written, spinner ? std::vector<int>(std::begin(SpinnerIds), std::end(SpinnerIds))
                                   : std::vector<int>(std::begin(BinIds), std::end(BinIds)));
    }
    EXPECT_EQ(Get(12220).type(), QVariant::UInt);
    EXPECT_EQ(Get(12282).type(), QVariant::Bool);
    EXPECT_EQ(Get(12196).type(), QVariant::Int);
}

TEST_F(TControlValvePageTest, SplitBeltsGiveTwoTabsPerBinEachWithItsOwnIds)
{
    Set(12186, 2);
    Set(12188, true);
    // The stored active tab decides which one opens. Two bins with two belts each give tabs 0 to
    // 3, so this asks for the last.
    Set(12099, 3);
    Set(12196 + 3, 0);
    Set(12290 + 3, 1);
    Set(12314 + 3, 2);
    TPage &page = Show(false);
    EXPECT_TRUE(page.IsTabBarVisible());
    EXPECT_EQ(page.GetNumberOfTabBarButtons(), 4);
    EXPECT_EQ(page.GetActivePropertyPageParameter(), EParamID(12099));
    EXPECT_EQ(page.GetActivePropertyPage(), 3);
    // 12199, the valve type of tab 3, is 0, which brings up the regulator rows 8 to 14 in place of
    // the proportional rows 1 to 7.
    EXPECT_EQ(ShownRows(), std::vector<int>({0, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(page.GetProperty(TPage::MinimumOnTimeRow)->Value, 2.0);

    Edit(TPage::ReverseValveRow, 1);
    page.hide();
    for (int id : BinIds) {
        EXPECT_TRUE(m_config.HasParam(EParamID(id + 3))) << id << " + 3";
        EXPECT_FALSE(m_config.HasParam(EParamID(id))) << id << " of the first tab is left alone";
    }
    EXPECT_TRUE(Get(12306 + 3).toBool());

    // Another tab keeps the shown one's edits and becomes the active tab.
    page.show();
    Edit(TPage::ReverseValveRow, 0);
    // The click has to store the shown tab's edit before it moves on: 12309 becomes false, and
    // only then does the page work on tab 1.
    page.GetTabButton(1)->click();
    EXPECT_FALSE(Get(12306 + 3).toBool());
    EXPECT_EQ(Get(12099).toInt(), 1);
    EXPECT_EQ(page.GetActivePropertyPage(), 1);
}

TEST_F(TControlValvePageTest, TheTabsStayWithinTheParameterBlocks)
{
    Set(12186, 9);
    Set(12188, true);
    // Nine split bins would need 18 tabs. Bin ids such as 12196 and 12204 lie eight apart, so a
    // tab with index 8 would write into the next setting's block.
    EXPECT_EQ(Show(false).GetNumberOfTabBarButtons(), TPage::MaxBinValves);
    Set(12191, 5);
    EXPECT_EQ(Show(true).GetNumberOfTabBarButtons(), TPage::MaxSpinnerValves);
}

TEST_F(TControlValvePageTest, TheSpinnerPageIsAlwaysProportional)
{
    Set(12191, 1);
    // A 0 here would turn a bin page into a regulator page. The spinner page must ignore it, and
    // it does not offer the valve type in row 0 either.
    Set(12196, 0);
    Set(12262, 8);
    // 4 is the dither bit alone. Picking a minimum PWM of 8 would also set bit 1, so this word
    // shows whether the page changes the bit without an edit.
    Set(12264, 4);
    TPage &page = Show(true);
    EXPECT_FALSE(page.IsTabBarVisible());
    EXPECT_EQ(page.GetActivePropertyPageParameter(), EParamID(12100));
    EXPECT_EQ(ShownRows(), std::vector<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(page.GetProperty(TPage::MinimumPWMRow)->Value, 8.0);
    EXPECT_EQ(page.GetProperty(TPage::AddDitherRow)->Value, 1.0);

    page.hide();
    for (int id : SpinnerIds)
        EXPECT_TRUE(m_config.HasParam(EParamID(id))) << id;
    for (int id : BinIds)
        EXPECT_EQ(m_config.HasParam(EParamID(id)), id == 12196) << id << ": only the spinner's ids are written";
    EXPECT_EQ(Get(12264).toUInt(), 4u) << "the stored bit 1 stays until the row is edited";
}

TEST_F(TControlValvePageTest, ARegulatorValveShowsItsOwnRowsAndBothSetsAreStored)
{
    Set(12186, 1);
    Set(12196, 1);
    Set(12262, 3);
    TPage &page = Show(false);
    // Edited while the row is still visible. The next edit switches to the regulator rows and
    // hides it, yet the 5 must still be stored.
    Edit(TPage::MinimumPWMRow, 5);
    Edit(TPage::ValveTypeRow, 0);
    EXPECT_EQ(ShownRows(), std::vector<int>({0, 8, 9, 10, 11, 12, 13, 14}));
    page.hide();
    EXPECT_EQ(Get(12196).toInt(), 0);
    EXPECT_TRUE(Get(12282).toBool());
    EXPECT_EQ(Get(12212).toInt(), 5) << "the proportional values are written too";
}

TEST_F(TControlValvePageTest, TheFlagWordCarriesDitherAndTheUpperMinimumPWM)
{
    // Bit 1 of the word, value 2, is set for a minimum PWM index of 8 or more, and bit 2, value 4,
    // for dither. Dither on with index 8 gives 6, and lowering a stored 6 to index 7 leaves 4. A
    // -1 means that the row is not edited. Storing drops the other bits, so 0xF2 becomes 2 and
    // 0xF1 becomes 0.
    const struct
    {
        bool spinner;
        int storedFlags;
        int dither;
        int minimumPWM;
        unsigned flags;
    } cases[] = {
        {false, 0, 0, 8, 2u}, {false, 0, 1, 8, 6u}, {false, 6, -1, 7, 4u}, {false, 2, 0, 7, 0u},
        {true, 0, 0, 8, 2u},  {true, 0, 1, 15, 6u}, {true, 0xF1, -1, -1, 0u}, {true, 0xF2, -1, -1, 2u},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.spinner << " stored " << c.storedFlags);
        Set(12186, 1);
        Set(12191, 1);
        Set(12196, 1);
        Set(c.spinner ? 12264 : 12220, c.storedFlags);
        Show(c.spinner);
        if (c.dither >= 0)
            Edit(TPage::AddDitherRow, c.dither);
        if (c.minimumPWM >= 0)
            Edit(TPage::MinimumPWMRow, c.minimumPWM);
        m_page->hide();
        EXPECT_EQ(Get(c.spinner ? 12264 : 12220).toUInt(), c.flags);
        EXPECT_EQ(Get(c.spinner ? 12264 : 12220).type(), QVariant::UInt);
        if (c.minimumPWM >= 0) {
            EXPECT_EQ(Get(c.spinner ? 12262 : 12212).toInt(), c.minimumPWM);
        }
    }
}

TEST_F(TControlValvePageTest, TheValveSpeedChoosesTheTimedTexts)
{
    Set(12186, 1);
    Set(12196, 0);
    // Index 3 stands for 1 ms at the first valve speed. After the speed is changed the same index
    // stands for 8 ms, because the index is kept and only the texts change.
    Set(12314, 3);
    TPage &page = Show(false);
    const QString ms = QStringLiteral(" ms");
    EXPECT_EQ(Options(TPage::MinimumOnTimeRow), QStringList({"8" + ms, "4" + ms, "2" + ms, "1" + ms}));
    Edit(TPage::ValveSpeedRow, 1);
    EXPECT_EQ(Options(TPage::MinimumOnTimeRow), QStringList({"14" + ms, "12" + ms, "10" + ms, "8" + ms}));
    EXPECT_EQ(Options(TPage::MaximumOnTimeRow), QStringList({"64" + ms, "56" + ms, "48" + ms, "40" + ms}));
    EXPECT_EQ(Options(TPage::GainSettingRow),
              QStringList({"4.8 ms/%", "4.0 ms/%", "3.2 ms/%", "2.4 ms/%"}));
    EXPECT_EQ(Options(TPage::PWMSettingRow), QStringList({"100%", "65%", "60%", "55%"}));
    EXPECT_EQ(page.GetProperty(TPage::MinimumOnTimeRow)->Value, 3.0) << "the chosen index stays";
    Edit(TPage::ValveSpeedRow, 2);
    EXPECT_EQ(Options(TPage::PWMSettingRow), QStringList({"60%", "55%", "50%", "45%"}));
    EXPECT_EQ(Options(TPage::GainSettingRow).last(), QStringLiteral("0.8 ms/%"));
}

TEST_F(TControlValvePageTest, RowsCarryTheirLabelsOptionsAndIcons)
{
    Set(12186, 1);
    TPage &page = Show(false);
    const TEditProperty &close = *page.GetProperty(TPage::CloseValveWhenOffRow);
    EXPECT_TRUE(close.IllustrationPerOption);
    EXPECT_EQ(close.IllustrationKeys,
              QStringList({"close-valve-when-off-disabled", "close-valve-when-off-enabled"}));
    EXPECT_EQ(page.GetProperty(TPage::ValveSpeedRow)->IllustrationFile, QStringLiteral("control_valve_type"));
    EXPECT_EQ(page.GetProperty(TPage::PWMSettingRow)->IllustrationFile, QStringLiteral("max-PWM"));
    EXPECT_EQ(page.GetProperty(TPage::MinimumPWMRow)->Options.size(), 16);
    EXPECT_EQ(page.GetProperty(TPage::MinimumPWMRow)->Options.value(8), QStringLiteral("42.5%"));
    EXPECT_EQ(page.GetProperty(TPage::MaximumPWMRow)->Options.value(7), QStringLiteral("65%"));
    EXPECT_EQ(page.GetProperty(TPage::ControllerResponseRow)->Label, QStringLiteral("Controller Response"));
    // The value of every row is an option index, so it starts at 0, has no unit and cannot be
    // typed in as a number.
    for (int row = 0; row < TPage::RowCount; ++row) {
        const TEditProperty &property = *page.GetProperty(row);
        EXPECT_EQ(property.Kind, TEditItem::ChoiceKind) << row;
        EXPECT_EQ(property.Minimum, 0.0) << row;
        EXPECT_FALSE(property.NumericEntry) << row;
        EXPECT_TRUE(property.UnitText.isEmpty()) << row;
    }
}

TEST_F(TControlValvePageTest, StoringTellsTheLogicOfThePagesChannels)
{
    TFixedFeatures consoleFeatures({});
    TPluginFeatureManager manager(&m_config, nullptr, nullptr, &consoleFeatures);
    TVerdaController controller;
    controller.m_featureManager = &manager;
    // Declared after the manager, so these are destroyed before it. They have to be taken out of
    // the manager at the end of the test.
    TRecordingRateLogic first(0), second(1), third(2);
    TRecordingRateLogic *logics[] = {&first, &second, &third};
    for (int channel = 0; channel < 3; ++channel)
        manager.SetPluginRateLogic(channel, logics[channel]);
    Set(6571, 3);
    // The kinds of the three channels: 4 for a bin's and 3 for the spinner's. Storing the bin page
    // tells every channel of kind 4, here two of them, although only one bin is set.
    Set(6816, 4);
    Set(6817, 4);
    Set(6818, 3);
    Set(12186, 1);
    Set(12191, 1);

    Show(false);
    m_page->hide();
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
    EXPECT_EQ(third.told, 0) << "the last channel is the spinner's";

    Show(true);
    m_page->hide();
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(third.told, 1);

    // Channel 1 changes from the bin kind to the spinner kind, so the next bin store must leave
    // its count at 1.
    Set(6817, 3);
    Show(false);
    m_page->hide();
    EXPECT_EQ(second.told, 1) << "a channel of another kind is not told";
    for (int channel = 0; channel < 3; ++channel)
        manager.SetPluginRateLogic(channel, nullptr);
    // The controller must let go of the manager as well, since both are local to this test.
    controller.m_featureManager = nullptr;
}

TEST_F(TControlValvePageTest, TitlesAndTooltipsNameTheValve)
{
    Set(12191, 2);
    TPage &spinner = Show(true);
    EXPECT_TRUE(spinner.windowTitle().startsWith(QStringLiteral("Spinner Control Valve Setup - ")));
    EXPECT_TRUE(spinner.windowTitle().endsWith(QStringLiteral(" - Spinner 1"))) << spinner.windowTitle().toStdString();
    // Button indexes start at 0 and the names at 1, so index 1 is Spinner 2.
    EXPECT_EQ(spinner.GetIndexedButtonTooltip(1, QString()), QStringLiteral("Spinner Control Valve Setup - Spinner 2"));
    EXPECT_EQ(spinner.GetTabButton(1)->toolTip(), QStringLiteral("Spinner Control Valve Setup - Spinner 2"));
    Set(12186, 1);
    TPage &bin = Show(false);
    EXPECT_TRUE(bin.windowTitle().startsWith(QStringLiteral("Bin Control Valve Setup - ")));
    EXPECT_EQ(bin.GetIndexedButtonTooltip(0, QString()), QStringLiteral("Bin Control Valve Setup"))
        << "without a feature manager no channel is named";
}

TEST_F(TControlValvePageTest, TheSetupMarksTheSpinnersPageOnceTheScreensExist)
{
    TFixedFeatures features({6});
    TSetupManager manager(nullptr, nullptr, &features);
    TScreenNavigator::AddScreen<TSelectProfile>(104, &manager);
    TScreenNavigator::AddScreen<TPage>(TPage::BinScreenId, &manager);
    TScreenNavigator::AddScreen<TPage>(TPage::SpinnerScreenId, &manager);
    // The spinner page can be marked only once it is registered, so this comes after the three
    // AddScreen() calls.
    manager.FinishScreenSetup();
    EXPECT_FALSE(static_cast<TPage *>(TScreenNavigator::GetScreen(TPage::BinScreenId))->IsSpinnerPage());
    EXPECT_TRUE(static_cast<TPage *>(TScreenNavigator::GetScreen(TPage::SpinnerScreenId))->IsSpinnerPage());

    // Without the vehicle profile page, or without the spreader feature, nothing is marked.
    for (bool profile : {false, true}) {
        // Each pass takes away one condition. The first has the feature but no page 104, the
        // second has page 104 but no feature, and in both the spinner page must stay unmarked.
        TFixedFeatures without(profile ? std::set<int> {} : std::set<int> {6});
        TSetupManager other(nullptr, nullptr, &without);
        if (!profile)
            TScreenNavigator::RemoveScreen(104);
        TScreenNavigator::AddScreen<TPage>(TPage::SpinnerScreenId, &other);
        other.FinishScreenSetup();
        EXPECT_FALSE(static_cast<TPage *>(TScreenNavigator::GetScreen(TPage::SpinnerScreenId))->IsSpinnerPage());
        TScreenNavigator::RemoveScreen(TPage::SpinnerScreenId);
        // The first pass removed page 104, and the second needs it back.
        TScreenNavigator::AddScreen<TSelectProfile>(104, &manager);
    }
    // The registry is static and would carry these pages into later tests, so it is emptied while
    // the manager still exists.
    TScreenNavigator::RemoveAllScreens();
}

} // namespace
