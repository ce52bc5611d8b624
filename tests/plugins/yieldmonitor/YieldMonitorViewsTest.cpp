/*
 * Checks the yield window, its five tabs, their product and clear dialogs, and the icons the
 * plug-in draws. The fixture scripts a sample with Report, UpdateData carries it into the engine,
 * and a tab picks it up through Refresh, which the window triggers by itself while it is shown.
 * The engine's thread plays no part here: the tests call UpdateData themselves, so the number of
 * smoothing steps is known. The tests share the global ConfigManager, which has to point at a live
 * configuration from before the engine is built until after it is destroyed.
 */
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TMessageDialog.h"
#include "TProductRateSetup.h"
#include "TPushButton.h"
#include "TSharedPixmapManager.h"
#include "TTabBar.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TYieldMonitorControllerMiniView.h"
#include "TYieldMonitorEngine.h"
#include "TYieldMonitorPixmapManager.h"
#include "TYieldMonitorTankTab.h"
#include "YieldLogicFixture.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace yield_monitor_views_test {

namespace {

// Number of rate channels. It bounds how many channels a product choice is written to, so some
// tests replace the fixture's 5 with another count.
constexpr EParamID ChannelCount = EParamID(6571);
constexpr EParamID ControllerType = EParamID(6565);

// The window over an engine fed by the scripted yield logic, updated by hand.
class YieldMonitorViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global comes first, so that anything the engine and the view read from it while they
        // are built finds this configuration.
        ConfigManager = &m_Config;
        m_Config.SetParam(ChannelCount, 5, false);
        m_Engine = std::make_unique<TYieldMonitorEngine>();
        m_Engine->SetFeatureManager(&m_Logic);
        m_Engine->Initialise();
        // The view is not handed the engine, yet its tabs follow the engine's updates, so the
        // engine is built and initialised before it.
        m_View = std::make_unique<TYieldMonitorControllerMiniView>(nullptr, m_UserLevels);
        m_View->Setup();
    }
    void TearDown() override
    {
        // Reverse of SetUp: the view goes while the engine still exists, the engine is finalised
        // before it is destroyed, and the global is cleared last.
        m_View.reset();
        m_Engine->Finalise();
        m_Engine.reset();
        ConfigManager = nullptr;
    }

    // Index of the one visible tab, -1 when there is none, -2 when there are several. Tabs 1 and 3
    // both visible give 1, then -2, and a further visible tab leaves it at -2. Comparing the
    // result with a tab number therefore also proves that the other tabs are hidden.
    int VisibleTabs() const
    {
        int visible = -1;
        for (int tab = 0; tab < 5; ++tab) {
            // isVisibleTo asks whether the tab would appear if the window were shown, so this
            // works for tests that do not show the window.
            if (m_View->GetTab(tab)->isVisibleTo(m_View.get()))
                visible = visible == -1 ? tab : -2;
        }
        return visible;
    }

    // Declared ahead of the logic, which keeps its address: members are built in this order and
    // destroyed in reverse, so the configuration outlives the logic, the engine and the view.
    TRecordingConfig m_Config;
    TScriptedYieldFeatureManager m_Logic {&m_Config};
    TAppUserLevels m_UserLevels {nullptr};
    std::unique_ptr<TYieldMonitorEngine> m_Engine;
    std::unique_ptr<TYieldMonitorControllerMiniView> m_View;
};

TEST_F(YieldMonitorViewsTest, TheTabBarChoosesOneOfFiveTabsAndIgnoresOtherIds)
{
    EXPECT_EQ(m_View->GetCurrentTab(), -1);
    EXPECT_EQ(m_View->GetTabBar()->GetTabCount(), 5);
    EXPECT_EQ(VisibleTabs(), -1);

    // The click goes through the real button and the signal connection; the later direct calls of
    // OnTabButtonClicked test the handler alone. Choosing the tab that is already current must
    // leave it visible rather than toggle it off.
    m_View->GetTabBar()->GetTabButton(3)->click();
    EXPECT_EQ(m_View->GetCurrentTab(), 3);
    EXPECT_EQ(m_View->GetTitle(), QStringLiteral("Sub Totals 2"));
    EXPECT_EQ(VisibleTabs(), 3);
    m_View->OnTabButtonClicked(3);
    EXPECT_EQ(VisibleTabs(), 3);

    // 5 is one past the last tab and -1 is the value for no tab. Neither may change the current
    // tab, so -1 cannot be used to deselect.
    for (int id : {5, -1}) {
        m_View->OnTabButtonClicked(id);
        EXPECT_EQ(m_View->GetCurrentTab(), 3);
    }
    m_View->OnTabButtonClicked(1);
    EXPECT_EQ(m_View->GetTitle(), QStringLiteral("Job Totals"));
    EXPECT_EQ(VisibleTabs(), 1);
}

TEST_F(YieldMonitorViewsTest, AWindowOpenedBeforeATabWasChosenShowsTheFirstAllowedOne)
{
    // A disabled tab button is how a tab counts as not allowed. With 0 disabled, the first allowed
    // tab is 1, and window title, visible page and tab bar must all agree on it.
    m_View->GetTabBar()->GetTabButton(0)->setEnabled(false);
    m_View->show();
    EXPECT_EQ(m_View->GetCurrentTab(), 1);
    EXPECT_EQ(VisibleTabs(), 1);
    EXPECT_EQ(m_View->GetTitle(), QStringLiteral("Job Totals"));
    EXPECT_EQ(m_View->GetTabBar()->GetActiveTab(), 1);
}

TEST_F(YieldMonitorViewsTest, ShowingMovesFromATabNoLongerAllowedToTheFirstAllowedOne)
{
    m_View->OnTabButtonClicked(2);
    // Both the chosen tab 2 and tab 0 are disabled, so the lowest enabled tab is 1. A search that
    // went on upwards from 2 would end at 3 and fail here.
    m_View->GetTabBar()->GetTabButton(2)->setEnabled(false);
    m_View->GetTabBar()->GetTabButton(0)->setEnabled(false);
    m_View->show();
    EXPECT_EQ(m_View->GetCurrentTab(), 1);
    EXPECT_EQ(m_View->GetTabBar()->GetActiveTab(), 1);
}

TEST_F(YieldMonitorViewsTest, ShowingOnAnotherTabShowsThatTabsFiguresUnderItsTitle)
{
    m_View->OnTabButtonClicked(2);
    m_View->GetTabBar()->GetTabButton(2)->setEnabled(false);
    m_View->GetTabBar()->GetTabButton(0)->setEnabled(false);
    m_View->show();
    EXPECT_EQ(VisibleTabs(), 1);
    EXPECT_EQ(m_View->GetTitle(), QStringLiteral("Job Totals"));
    // show() on a visible widget does nothing, so the window is hidden first to make the next show
    // choose a tab afresh.
    m_View->hide();

    // No tab allowed: none is shown.
    for (int tab = 0; tab < 5; ++tab)
        m_View->GetTabBar()->GetTabButton(tab)->setEnabled(false);
    m_View->show();
    EXPECT_EQ(m_View->GetCurrentTab(), -1);
    EXPECT_EQ(VisibleTabs(), -1);
}

// Each refresh moves a figure a tenth of the way to the new sample. In round 1 the show primes
// item 0 with the 99 left from round 0, and sample 20 gives 0.1 * 20 + 0.9 * 99 = 91.1. A second
// refresh in the same update would give 83.99, so the comparison reveals a doubled connection.
TEST_F(YieldMonitorViewsTest, TheShownTabFollowsEveryEngineUpdateOnlyWhileTheWindowIsShown)
{
    TYieldMonitorTankTab *page = m_View->GetTab(0);
    m_View->OnTabButtonClicked(0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Shown twice: still one refresh, one smoothing step, per update.
        m_View->show();
        m_View->show();
        // Read after the show, because showing replaces the smoothed figure with the present one.
        const float before = page->GetItemValue(0);
        const float sample = 10.0f * (round + 1);
        m_Logic.Report(0, sample, 0.0f);
        m_Engine->UpdateData();
        EXPECT_FLOAT_EQ(page->GetItemValue(0), 0.1f * sample + 0.9f * before);

        m_View->hide();
        const float hidden = page->GetItemValue(0);
        // 99 is far from the samples in use, so a refresh while hidden would visibly shift the
        // figure.
        m_Logic.Report(0, 99.0f, 0.0f);
        m_Engine->UpdateData();
        EXPECT_FLOAT_EQ(page->GetItemValue(0), hidden);
    }
}

TEST_F(YieldMonitorViewsTest, TheWindowIsAvailableWithTheYieldFeatureAndControl166)
{
    m_Config.SetParam(ControllerType, 17, false);
    // The expected value is asked of the logic instead of written down, so this line checks that
    // the window follows the feature manager's answer. Locking control 166 overrides that answer.
    EXPECT_EQ(m_View->IsAvailable(), m_Logic.UsesYieldMonitorPanel());
    m_UserLevels.SetControlLocked(EControl(166), true);
    EXPECT_FALSE(m_View->IsAvailable());
    m_UserLevels.SetControlLocked(EControl(166), false);
    // With no feature manager to ask, the window counts as available.
    m_Engine->SetFeatureManager(nullptr);
    EXPECT_TRUE(m_View->IsAvailable());
}

TEST_F(YieldMonitorViewsTest, OnlyTheSubTotalTabsOfferToClearTheirTotals)
{
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        TYieldMonitorTankTab *page = m_View->GetTab(tab);
        // Tabs 0 and 1 have no reset button. From tab 2 on the dialogs count from 1, so tab 3
        // carries Clear Totals 2.
        ASSERT_EQ(page->GetResetButton() != nullptr, tab >= 2);
        if (tab < 2)
            continue;
        EXPECT_EQ(page->GetClearDialog()->GetTitle(), QStringLiteral("Clear Totals %1").arg(tab - 1));
    }
    m_Logic.Device.SetWorking(true);
    m_Logic.Report(0, 10.0f, 0.0f);
    m_Engine->UpdateData();
    TYieldMonitorTankTab *page = m_View->GetTab(3);
    page->GetResetButton()->click();
    // The dialog's answers are given directly, without pressing its buttons. No has to leave the
    // one sample counted; Yes has to empty this sub total and leave its neighbour at 1.
    emit page->GetClearDialog()->No();
    EXPECT_EQ(m_Engine->GetYieldData(YieldTabSubTotals2).SampleCount, 1u);
    page->GetResetButton()->click();
    page->GetClearDialog()->OnYes();
    EXPECT_EQ(m_Engine->GetYieldData(YieldTabSubTotals2).SampleCount, 0u);
    EXPECT_EQ(m_Engine->GetYieldData(YieldTabSubTotals1).SampleCount, 1u);
}

TEST_F(YieldMonitorViewsTest, TheShownFiguresAreSmoothedAndScaledByTheProductsDensity)
{
    // The units' texts as the console has them, whichever test of the process filled them first.
    TUnitAbbreviations::Initialize();
    TYieldMonitorTankTab *page = m_View->GetTab(0);
    const float samples[] = {1.0f, 2.0f, 3.0f};
    // The first figure is taken as it is, later ones are smoothed: 0.1 * 2 + 0.9 * 1 = 1.1, then
    // 0.1 * 3 + 0.9 * 1.1 = 1.29.
    const float shown[] = {1.0f, 1.1f, 1.29f};
    m_Logic.Device.SetWorking(true);
    for (int i = 0; i < 3; ++i) {
        m_Logic.Report(0, samples[i], 0.0f);
        m_Logic.Report(2, samples[i], 0.0f);
        m_Engine->UpdateData();
        // The window is not shown yet, so the engine's update does not reach the page and the
        // refresh is made by hand.
        page->Refresh();
        EXPECT_FLOAT_EQ(page->GetItemValue(0), shown[i]);
    }
    // Showing primes the filters with the present figures.
    m_View->OnTabButtonClicked(0);
    m_View->show();
    EXPECT_FLOAT_EQ(page->GetItemValue(0), 3.0f);

    // A density of 0.5 turns the figure 3.0 into 1.50 in the text. The refresh that follows does
    // not disturb it, since smoothing 3.0 towards 3.0 stays at 3.0.
    m_Config.SetProductParam(QStringLiteral("Wheat"), 4, 0.5);
    m_Config.SetParam(EParamID(7014), QStringLiteral("Wheat"), false);
    page->Refresh();
    EXPECT_EQ(page->GetItemText(0), QStringLiteral("Current Wet Yield: 1.50 ")
                                        + TUnitAbbreviations::UnitAbbreviations[TUnits::GetDryVolumePerAreaUnits()]);
    // Moisture is not a mass: no density, and its own unit.
    EXPECT_EQ(page->GetItemText(4), QStringLiteral("Current Moisture Content: 3.0 %"));
}

TEST_F(YieldMonitorViewsTest, AfterAShowTheFiguresConvergeFromThePrimedValues)
{
    TYieldMonitorTankTab *page = m_View->GetTab(0);
    m_Logic.Report(0, 10.0f, 0.0f);
    m_Engine->UpdateData();
    m_View->OnTabButtonClicked(0);
    m_View->show();
    EXPECT_FLOAT_EQ(page->GetItemValue(0), 10.0f);
    // While shown, each engine update refreshes the tab once.
    m_Logic.Report(0, 20.0f, 0.0f);
    for (int n = 1; n <= 5; ++n) {
        m_Engine->UpdateData();
        // The distance to the new sample starts at 10 and shrinks by a factor of 0.9 per update:
        // 11 after the first, about 14.095 after the fifth. The tolerance allows for float
        // rounding that adds up over the steps.
        EXPECT_NEAR(page->GetItemValue(0), 20.0 - 10.0 * std::pow(0.9, n), 1e-4) << n;
    }
}

TEST_F(YieldMonitorViewsTest, TheValueBlockListsTheNineFiguresOfTheTabInTheOperatorsUnits)
{
    // Has to run before the table of cases is built, because withUnit reads the abbreviations at
    // that moment.
    TUnitAbbreviations::Initialize();
    m_Config.SetProductParam(QStringLiteral("Rye"), 4, 2.0);
    m_Config.SetParam(EParamID(7014), QStringLiteral("Rye"), false);
    m_Logic.Device.SetWorking(true);
    TControllerRateState controller;
    controller.SetWorkingWidth(9.0f);
    m_Logic.Rates[0]->SetControllerRateState(controller);
    // Channels 0 to 4 report 1.5, 2.5, 10, 4.5 and 5.5. With density 2 the first two become yields
    // of 3.00 and 5.00 and channel 3 a productivity of 9.00, while moisture stays 10.0 and cut
    // rate 5.5. The second argument, 4.0, comes back doubled as the 8.00 of both harvested
    // amounts.
    for (int channel = 0; channel < 5; ++channel)
        m_Logic.Report(channel, channel == 2 ? 10.0f : 1.5f + channel, 4.0f);
    m_Engine->UpdateData();
    // Joins number and unit with a space, but leaves the space out when the unit has no text, so
    // no trailing blank is expected.
    const auto withUnit = [](const char *number, int units) {
        const QString unit = TUnitAbbreviations::UnitAbbreviations[units];
        return unit.isEmpty() ? QString::fromLatin1(number) : QString::fromLatin1(number) + QLatin1Char(' ') + unit;
    };
    const int kgPerHa = TUnits::GetDryVolumePerAreaUnits();
    const int kgPerHour = TUnits::GetDryVolumePerHourUnits();
    const int kg = TUnits::GetDryVolumeUnits();
    // The rows stand in item order: the index of a row is the item number used with the data block
    // below.
    const struct
    {
        const char *picture;
        const char *tooltip;
        // The figure after a show, with the density of 2 where it applies.
        QString text;
    } cases[] = {
        {"WetYield", "Wet Yield", withUnit("3.00", kgPerHa)},
        {"DryYield", "Dry Yield", withUnit("5.00", kgPerHa)},
        {"WetProductivity", "Wet Productivity", withUnit("9.00", kgPerHour)},
        // 10 % moisture takes a tenth off.
        {"DryProductivity", "Dry Productivity", withUnit("8.10", kgPerHour)},
        // Moisture, width and cut rate take no density.
        {"MoistureContent", "Moisture Content", QStringLiteral("10.0 %")},
        {"WetMass", "Wet Harvested Amount", withUnit("8.00", kg)},
        {"DryMass", "Dry Harvested Amount", withUnit("8.00", kg)},
        {"HarvestWidth", "Working Width", withUnit("9.0", 1)},
        {"HarvestCutRate", "Cut Rate", withUnit("5.5", 19)},
    };
    // One tab without and one with a reset button stand for the two kinds of page. Labels and
    // customisation id depend on the tab, for instance 12394 for tab 3; pictures and tooltips do
    // not.
    for (int tab : {0, 3}) {
        TYieldMonitorTankTab *page = m_View->GetTab(tab);
        m_View->OnTabButtonClicked(tab);
        m_View->show();
        // An extra refresh with unchanged samples leaves primed figures where they are, apart from
        // rounding.
        page->Refresh();
        const TDataBlock &block = page->GetValueBlock();
        EXPECT_EQ(block.GetCustomisationId(), 12391 + tab);
        EXPECT_EQ(block.geometry(), QRect(6, 6, 240 - STANDARD_BUTTON_WIDTH, 175));
        EXPECT_EQ(block.GetDrawOptions(), 28);
        EXPECT_EQ(block.GetVisibleRows(), 6);
        ASSERT_EQ(block.GetNumberOfDataItems(), 9);
        for (int item = 0; item < 9; ++item) {
            SCOPED_TRACE(testing::Message() << "tab " << tab << " item " << item);
            EXPECT_EQ(block.GetDataItemLabel(item), TYieldMonitorTankTab::ItemLabel(item, tab));
            EXPECT_EQ(block.GetDataItemPictureName(item), QString::fromLatin1(cases[item].picture));
            EXPECT_EQ(block.GetDataItemTooltip(item), QString::fromLatin1(cases[item].tooltip));
            // Holds for all nine items although the block has six visible rows, so it does not
            // tell whether an item is in view.
            EXPECT_TRUE(block.IsDataItemShown(item));
            if (tab == 0) {
                EXPECT_EQ(block.GetDataItemText(item), cases[item].text);
            }
        }
        m_View->hide();
    }
}

TEST_F(YieldMonitorViewsTest, AProductChosenForOneChannelGoesToAtMostNineChannels)
{
    struct Case
    {
        int channels;
        int written;
    };
    // No channels means no writes, 4 channels get 4, and 12 are cut to 9, the names filling 7014
    // to 7022. Parameter 7023 lies just behind that range and must stay untouched.
    const Case cases[] = {{0, 0}, {4, 4}, {12, 9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channels);
        m_Config.SetParam(ChannelCount, c.channels, false);
        m_Config.SetProductParam(QStringLiteral("Barley"), 4, 0.7);
        m_Config.SetParam(EParamID(7014 + 2), QStringLiteral("Barley"), false);
        // Cleared after the preparation, so that the test's own writes are not counted as those of
        // OnProductChanged.
        m_Config.Written.clear();
        m_View->GetTab(0)->OnProductChanged(2);
        int names = 0;
        for (int id : m_Config.Written)
            names += id >= 7014 && id < 7023;
        EXPECT_EQ(names, c.written);
        EXPECT_FALSE(m_Config.Written.contains(7023));
        // The density travels with the name: channel 0 has its density in 7005 and takes 0.7 from
        // the product chosen on channel 2. With no channels nothing is copied, so there is nothing
        // to compare.
        if (c.written > 0)
            EXPECT_NEAR(m_Config.GetParam(EParamID(7005)).toDouble(), 0.7, 1e-6);
    }
}

TEST_F(YieldMonitorViewsTest, TheCurrentTabsProductButtonPicksTheProductOfEveryChannel)
{
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(m_View->GetTab(tab)->GetProductButton() != nullptr, tab == 0) << tab;
    m_Config.SetParam(ChannelCount, 3, false);
    m_Config.SetProductParam(QStringLiteral("Wheat"), 4, 0.8);
    m_Config.SetProductParam(QStringLiteral("Canola"), 4, 0.6);
    // Only channel 0 is given a product, and the list has to open with that one selected. Channel
    // 1, at 7015, stays empty and later shows whether Cancel wrote anything.
    m_Config.SetParam(EParamID(7014), QStringLiteral("Wheat"), false);

    TYieldMonitorTankTab *page = m_View->GetTab(0);
    TProductRateSetup *window = page->GetProductWindow();
    page->GetProductButton()->click();
    ASSERT_TRUE(window->isVisible());
    QListWidget *products = window->GetProductList();
    ASSERT_NE(products->currentItem(), nullptr);
    EXPECT_EQ(products->currentItem()->text(), QStringLiteral("Wheat"));

    // Cancel keeps the product.
    products->setCurrentItem(products->findItems(QStringLiteral("Canola"), Qt::MatchExactly).first());
    window->findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(m_Config.GetParam(EParamID(7015)).toString(), QString());

    page->GetProductButton()->click();
    products->setCurrentItem(products->findItems(QStringLiteral("Canola"), Qt::MatchExactly).first());
    window->findChild<QPushButton *>(QStringLiteral("Ok"))->click();
    EXPECT_FALSE(window->isVisible());
    for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(m_Config.GetParam(EParamID(7014 + channel)).toString(), QStringLiteral("Canola"));
        EXPECT_NEAR(m_Config.GetParam(EParamID(7005 + channel)).toDouble(), 0.6, 1e-6);
    }
    // Channel 3 is the first one beyond the three configured, so the choice must not reach it.
    EXPECT_EQ(m_Config.GetParam(EParamID(7017)).toString(), QString());
}

// How many pixels of the picture are near the colour.
int PixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Adds 1 for a nearly opaque pixel whose red, green and blue each differ by less than
            // 20, so faint edge pixels of a smooth drawing do not count. For a red of 100 the
            // values 81 to 119 match.
            count += pixel.alpha() > 200 && qAbs(pixel.red() - colour.red()) < 20 &&
                     qAbs(pixel.green() - colour.green()) < 20 && qAbs(pixel.blue() - colour.blue()) < 20;
        }
    }
    return count;
}

TEST(YieldMonitorIcons, FifteenDistinctPicturesWetInBlueDryInGold)
{
    using M = TYieldMonitorPixmapManager;
    const struct
    {
        int id;
        const char *name;
        // 1 wet, 2 dry, 0 neither.
        int kind;
    } cases[] = {{M::DryMass, "DryMass", 2},          {M::WetMass, "WetMass", 1},
                 {M::DryYield, "DryYield", 2},        {M::WetYield, "WetYield", 1},
                 {M::DryProductivity, "DryProductivity", 2}, {M::WetProductivity, "WetProductivity", 1},
                 {M::MoistureContent, "MoistureContent", 1}, {M::HarvestWidth, "HarvestWidth", 0},
                 {M::HarvestTotals, "HarvestTotals", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(M::PixmapName(c.id), QString::fromLatin1(c.name));
        const QImage icon = M::DrawIcon(c.id, 34);
        ASSERT_EQ(icon.size(), QSize(34, 34));
        // Compared in both directions: a wet picture needs more than 20 blue pixels, any other may
        // have at most 20. The margin lets a few stray matches pass.
        EXPECT_EQ(PixelsOf(icon, M::WetColour()) > 20, c.kind == 1);
        EXPECT_EQ(PixelsOf(icon, M::DryColour()) > 20, c.kind == 2);
    }
    QList<QImage> seen;
    for (int id = 0; id < M::PixmapCount; ++id) {
        const QImage icon = M::DrawIcon(id, 34);
        // Each picture is compared with those before it, which covers every pair once.
        EXPECT_FALSE(seen.contains(icon)) << id;
        // Summed over the four colours, because a picture may be drawn mainly in one of them; a
        // blank or nearly blank one stays below the limit.
        EXPECT_GT(PixelsOf(icon, Qt::white) + PixelsOf(icon, M::WetColour()) + PixelsOf(icon, M::DryColour())
                      + PixelsOf(icon, M::TabInkColour()),
                  30)
            << id;
        seen.append(icon);
    }
    // The tabs' pictures lie on the tab bar's light buttons: they are drawn in colours that
    // stand out there, not in white.
    for (int id : {M::HarvestValues, M::HarvestTotals, M::HarvestSubTotals1, M::HarvestSubTotals2,
                   M::HarvestSubTotals3}) {
        const QImage icon = M::DrawIcon(id, 34);
        int dark = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QColor pixel = icon.pixelColor(x, y);
                dark += pixel.alpha() > 200 && pixel.lightness() < 150;
            }
        }
        EXPECT_GT(dark, 60) << M::PixmapName(id).toStdString();
    }
    // Valid ids run from 0 to PixmapCount - 1. The neighbours on both sides give a null image,
    // which callers can test for.
    EXPECT_TRUE(M::DrawIcon(M::PixmapCount, 34).isNull());
    EXPECT_TRUE(M::DrawIcon(-1, 34).isNull());

    // The manager hands them out by id at any size, as the dashboard blocks take them.
    TRecordingConfig config;
    // This test has no fixture, so it sets the global itself. The inner block ends the engine's
    // life before the global is cleared.
    ConfigManager = &config;
    {
        TYieldMonitorEngine engine;
        const QPixmap small = engine.GetPixmapManager()->GetPixmap(M::WetMass, 16, 16);
        EXPECT_EQ(small.size(), QSize(16, 16));
        EXPECT_GT(PixelsOf(engine.GetPixmapManager()->GetPixmap(M::WetMass, 34, 34).toImage(), M::WetColour()), 20);
    }
    ConfigManager = nullptr;
}

TEST_F(YieldMonitorViewsTest, TheTabBarShowsTheNamedIconsWhileThePluginHasThem)
{
    TYieldMonitorPixmapManager::RegisterNamedIcons();
    EXPECT_FALSE(TSharedPixmapManager::GetNamedPixmap(QStringLiteral("HarvestSubTotals2")).isNull());
    // The fixture's own view was set up before the icons were registered, so a second view is made
    // to pick them up during its Setup.
    TYieldMonitorControllerMiniView view(nullptr, m_UserLevels);
    view.Setup();
    using M = TYieldMonitorPixmapManager;
    const int icons[] = {M::HarvestValues, M::HarvestTotals, M::HarvestSubTotals1, M::HarvestSubTotals2,
                         M::HarvestSubTotals3};
    for (int tab = 0; tab < 5; ++tab) {
        const QImage drawn = M::DrawIcon(icons[tab], 64);
        const QImage shown = view.GetTabBar()->GetTabButton(tab)->icon().pixmap(64, 64).toImage();
        // The trip through icon and pixmap can change the pixel format, and images of different
        // formats compare as unequal, so the formats are matched first.
        EXPECT_EQ(shown.convertToFormat(drawn.format()), drawn) << tab;
    }
    // The names are held for the whole process, so without this they would stay registered for the
    // tests that run later.
    TYieldMonitorPixmapManager::UnregisterNamedIcons();
    EXPECT_TRUE(TSharedPixmapManager::GetNamedPixmap(QStringLiteral("HarvestSubTotals2")).isNull());
}

TEST(YieldMonitorTankTabLabels, EachTabNamesItsItemsAndAllShareTheWorkingWidth)
{
    // Labels combine the tab's own wording with the item's, and sub totals are numbered tab - 1,
    // so tab 4 reads Totals 3. Item 7 is the exception with one label on all tabs.
    EXPECT_EQ(TYieldMonitorTankTab::ItemLabel(0, 0), QStringLiteral("Current Wet Yield"));
    EXPECT_EQ(TYieldMonitorTankTab::ItemLabel(3, 1), QStringLiteral("Job Average Dry Yield Rate"));
    EXPECT_EQ(TYieldMonitorTankTab::ItemLabel(8, 4), QStringLiteral("Totals 3 Average Cut Rate"));
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(TYieldMonitorTankTab::ItemLabel(7, tab), QStringLiteral("Current Working Width"));
}

} // namespace

} // namespace yield_monitor_views_test
