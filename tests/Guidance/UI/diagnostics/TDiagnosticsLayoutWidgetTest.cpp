/*
 * Exercises a diagnostics component page by building it directly on the test console and comparing
 * three things: the codes its address selector offers, the rows it shows, and the address its
 * graph follows. Tests first write console settings or channel parameters, then construct or show
 * the page, because that is when it works out what to offer. Refreshes, samples and channel steps
 * are triggered by direct calls, so no test waits for a timer. The chosen channel lives in
 * TDiagnosticAddressManager, outside the page, and is therefore checked separately from the
 * selector.
 */
#include "DiagnosticsTestConsole.h"

#include "TDiagnosticAddressManager.h"
#include "TDiagnosticsLayoutWidget.h"
#include "TFeatureManager.h"
#include "TGraph.h"
#include "TProperty.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TVerdaController.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Fixture for a single page. The controller exists for every test, while the feature manager is
// created only by UseChannels.
class TComponentPage : public DiagnosticsTest
{
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        m_controller = std::make_unique<TVerdaController>();
    }
    void TearDown() override
    {
        // The controller holds a plain pointer to the feature manager, so it is cleared before the
        // manager is destroyed. The manager was built from the base fixture's m_config and
        // m_features, so it has to go before the base TearDown.
        m_controller->m_featureManager = nullptr;
        m_featureManager.reset();
        m_controller.reset();
        DiagnosticsTest::TearDown();
    }

    // An ISOBUS implement with that many enabled channels, and two auxiliary ones when asked.
    void UseChannels(int count, bool auxiliary)
    {
        // These are written before the feature manager is constructed below. The value for 9589 is
        // set even when auxiliary is false; 9580 decides whether it counts.
        for (const auto &value : std::initializer_list<std::pair<int, QVariant>> {
                 {6565, 1}, {6571, count}, {9580, auxiliary}, {9589, 2}})
            m_config.SetParam(EParamID(value.first), value.second, false);
        // The enable parameters are consecutive, one per channel: a count of 3 sets 6834, 6835 and
        // 6836.
        for (int channel = 0; channel < count; ++channel)
            m_config.SetParam(EParamID(6834 + channel), true, false);
        m_featureManager = std::make_unique<TFeatureManager>(&m_config, nullptr, nullptr, m_features.get());
        m_controller->m_featureManager = m_featureManager.get();
    }

    // A row's code is its position in GetRows(), so the result also shows the order in which the
    // rows are stacked. A shown row unknown to GetRows() would appear as -1.
    static QList<int> ShownCodes(const TDiagnosticsLayoutWidget &page)
    {
        QList<int> codes;
        for (TProperty *row : page.GetShownRows())
            codes.append(page.GetRows().indexOf(row));
        return codes;
    }
    static QList<int> Enabled(const TPropertyWidget *selector)
    {
        // Maximum is the last valid index, not a count, hence the inclusive loop.
        QList<int> enabled;
        const TEditItem item = selector->GetItemProperty();
        for (int index = 0; index <= int(item.Maximum); ++index) {
            if (item.OptionsAvailable.value(index))
                enabled.append(index);
        }
        return enabled;
    }
    // Both ends are included: Range(17, 20) gives 17, 18, 19, 20. A first above last gives an
    // empty list.
    static QList<int> Range(int first, int last)
    {
        QList<int> range;
        for (int index = first; index <= last; ++index)
            range.append(index);
        return range;
    }

    std::unique_ptr<TVerdaController> m_controller;
    std::unique_ptr<TFeatureManager> m_featureManager;
};

TEST(DiagnosticsRowHeightOverride, OnlyTheRelayStateOfTheImplementIsTall)
{
    // Component 3 and code 33 must both match for the 250; otherwise the third argument comes back
    // unchanged, as 42 does in the last case.
    EXPECT_EQ(DiagnosticsRowHeightOverride(3, 33, 30), 250);
    EXPECT_EQ(DiagnosticsRowHeightOverride(3, 32, 30), 30);
    EXPECT_EQ(DiagnosticsRowHeightOverride(0, 33, 30), 30);
    EXPECT_EQ(DiagnosticsRowHeightOverride(4, 33, 42), 42);
}

// A console without its own health readings offers its first address at code 5: the
// graph is named and fed for that address from the first sample on.
TEST_F(TComponentPage, TheGraphFollowsTheFirstAvailableAddress)
{
    UseConsole({}, false);
    TDiagnosticsLayoutWidget page(nullptr, DiagnosticConsole);
    EXPECT_EQ(page.GetGraphIndex(), 5);
    EXPECT_EQ(page.GetGraph()->GetDataSource(), TDiagnosticAddressManager::GetName(DiagnosticConsole, 5));
    EXPECT_EQ(ShownCodes(page), QList<int>({5, 6, 7}));
    // Emitting the graph's own signal takes one sample at once.
    emit page.GetGraph()->GraphCollectNewData();
    ASSERT_EQ(page.GetGraph()->GetSamples().size(), 1);
    EXPECT_EQ(page.GetGraph()->GetUnitText(), QStringLiteral("MB"));

    // Next and previous skip what is not offered, with wrap-around.
    page.OnNextGraph();
    EXPECT_EQ(page.GetGraphIndex(), 6);
    // Only 5, 6 and 7 are offered, so these two steps go from 6 to 7 and then wrap to 5.
    page.OnNextGraph();
    page.OnNextGraph();
    EXPECT_EQ(page.GetGraphIndex(), 5);
    page.OnPreviousGraph();
    EXPECT_EQ(page.GetGraphIndex(), 7);
    EXPECT_EQ(page.GetGraph()->GetDataSource(), TDiagnosticAddressManager::GetName(DiagnosticConsole, 7));
}

// A reading that stays the same (the free memory of an idle console) is kept sample by
// sample while the page refreshes its rows ten times between two samples: a minute of it
// fills the graph with that one value, under the name of its address.
TEST_F(TComponentPage, ASteadyReadingFillsTheGraphWhileThePageRefreshes)
{
    UseConsole({}, false);
    TDiagnosticsLayoutWidget page(nullptr, DiagnosticConsole);
    page.resize(760, 480);
    page.show();
    const QString source = page.GetGraph()->GetDataSource();
    ASSERT_FALSE(source.isEmpty());
    // If a refresh added samples, restarted the graph or renamed its source, the size, equality or
    // source checks below would fail.
    for (int second = 0; second < TGraph::SampleCount; ++second) {
        for (int refresh = 0; refresh < 10; ++refresh)
            page.OnRefresh();
        emit page.GetGraph()->GraphCollectNewData();
    }
    const QVector<double> &samples = page.GetGraph()->GetSamples();
    ASSERT_EQ(samples.size(), TGraph::SampleCount);
    // Without this check, a graph filled with the "not available" marker would also pass as a
    // steady reading.
    EXPECT_NE(samples.first(), TDiagnosticAddressManager::NotAvailable);
    EXPECT_EQ(std::count(samples.cbegin(), samples.cend(), samples.first()), samples.size());
    EXPECT_EQ(page.GetGraph()->GetDataSource(), source);
}

TEST_F(TComponentPage, ChosenAddressesStackInCodeOrderAndACancelRestoresTheChoice)
{
    TDiagnosticsLayoutWidget page(nullptr, DiagnosticGPS);
    TPropertyWidget *selector = page.GetAddressSelector();
    const QList<int> all = Range(0, 24);
    EXPECT_EQ(ShownCodes(page).size(), page.GetRows().size());
    // ChooseOption toggles. Everything starts selected, so these calls take 0 to 3 away and leave
    // 4 to 24; choosing 2 again below brings it back.
    for (int code : {0, 1, 2, 3})
        selector->ChooseOption(code);
    EXPECT_EQ(ShownCodes(page), all.mid(4));
    selector->ChooseOption(2);
    EXPECT_EQ(ShownCodes(page).mid(0, 2), QList<int>({2, 4})) << "a lower code goes above the shown ones";
    EXPECT_EQ(selector->GetShownValue(), QStringLiteral("<Click to Select>"));

    // Chosen in the editor, then left without confirming: the selection is the page's again.
    selector->SelectTextItem(0, true);
    selector->SelectTextItem(5, false);
    selector->OnEditProperty();
    selector->CancelEditing();
    // Both flags were flipped before the cancel, 0 on and 5 off, so each must return to its
    // earlier state.
    EXPECT_FALSE(selector->IsTextItemSelected(0));
    EXPECT_TRUE(selector->IsTextItemSelected(5));
    EXPECT_EQ(ShownCodes(page).mid(0, 2), QList<int>({2, 4}));
}

TEST_F(TComponentPage, RowsShowNameValueAndStatusColourAndTheRelayRowIsTall)
{
    TDiagnosticsLayoutWidget page(nullptr, DiagnosticImplement);
    ASSERT_EQ(page.GetRows().size(), 40);
    // Code 0 stands for an ordinary row and 33 for the tall one. Only the value part grows; the
    // label stays at 30.
    for (int code : {0, 33}) {
        TProperty *row = page.GetRows()[code];
        EXPECT_EQ(row->GetLabel(), TDiagnosticAddressManager::GetName(DiagnosticImplement, code));
        EXPECT_EQ(row->GetLabelHeight(), 30);
        EXPECT_EQ(row->GetValueHeight(), code == 33 ? 250 : 30);
    }
    TDiagnosticsLayoutWidget console(nullptr, DiagnosticConsole);
    QString text;
    int status = -1;
    // The expected text and colour are asked of the address manager, so the test does not depend
    // on a particular memory figure.
    TDiagnosticAddressManager::GetValue(DiagnosticConsole, 5, &text, nullptr, &status);
    EXPECT_EQ(console.GetRows()[5]->GetValue(), text);
    EXPECT_EQ(console.GetRows()[5]->GetValueColor(), TDiagnosticAddressManager::GetStatusColor(status));
}

// Rows refresh only while on screen: a hidden page keeps its texts.
TEST_F(TComponentPage, OnlyRowsOnScreenAreRefreshed)
{
    TDiagnosticsLayoutWidget page(nullptr, DiagnosticConsole);
    TProperty *memory = page.GetRows()[5];
    const QString before = memory->GetValue();
    WriteMemory(100000, 20000);
    page.OnRefresh();
    EXPECT_EQ(memory->GetValue(), before);
    page.resize(700, 500);
    page.show();
    page.OnRefresh();
    // 20000 / 1024 is 19.53, and the text drops the fraction.
    EXPECT_EQ(memory->GetValue(), QStringLiteral("19 MB"));
}

TEST_F(TComponentPage, TheChannelChoiceWrapsAndDecidesTheImplementAddresses)
{
    UseChannels(3, false);
    TDiagnosticsLayoutWidget page(nullptr, DiagnosticImplement);
    page.show();
    EXPECT_EQ(page.GetChannels(), QList<int>({0, 1, 2}));
    EXPECT_TRUE(page.GetChannelSelector()->isVisible());
    EXPECT_EQ(page.GetChannelSelector()->GetShownValue(), QStringLiteral("All"));
    EXPECT_EQ(Enabled(page.GetAddressSelector()), Range(17, 20) + QList<int>({33, 34}));
    EXPECT_EQ(ShownCodes(page), Range(17, 20) + QList<int>({33, 34}));

    // Selector value 0 is "All" and value n is the nth entry of GetChannels(). Stepping back from
    // 0 wraps to 3, whose entry is channel 2.
    page.OnPreviousChannel();
    EXPECT_EQ(page.GetChannelSelector()->GetNumericalValue(), 3);
    EXPECT_EQ(TDiagnosticAddressManager::GetChannel(), 2);
    EXPECT_EQ(Enabled(page.GetAddressSelector()), Range(0, 16));
    EXPECT_EQ(ShownCodes(page), Range(0, 16));
    page.OnNextChannel();
    EXPECT_EQ(page.GetChannelSelector()->GetNumericalValue(), 0);
    EXPECT_EQ(TDiagnosticAddressManager::GetChannel(), 2) << "All keeps the channel values are read for";
    page.OnNextChannel();
    EXPECT_EQ(page.GetChannelSelector()->GetNumericalValue(), 1);
    EXPECT_EQ(TDiagnosticAddressManager::GetChannel(), 0);
}

TEST_F(TComponentPage, AnAuxiliaryChannelOffersOnlyItsForceAndPressureValues)
{
    UseChannels(3, true);
    TDiagnosticsLayoutWidget page(nullptr, DiagnosticImplement);
    ASSERT_EQ(page.GetChannels(), QList<int>({0, 1, 2, 8, 9}));
    // Auxiliary channels are numbered from 8, so position and channel differ: position 5 is the
    // fifth entry, channel 9.
    page.GetChannelSelector()->SetNumericalValue(5);
    page.OnChannelSelectionChanged();
    EXPECT_EQ(TDiagnosticAddressManager::GetChannel(), 9);
    EXPECT_EQ(Enabled(page.GetAddressSelector()), QList<int>({4, 11, 35, 36, 37, 38, 39}));
}

// With the blockage controller type the groups up to the sensor count are offered, and
// the section monitor speed only with its monitor set up.
TEST_F(TComponentPage, AllOffersTheBlockageGroupsOfTheSensorCount)
{
    // The figures fit groups of twenty sensors, rounded up, starting at code 21: 41 sensors need
    // three groups (21 to 23) and 240 need twelve (21 to 32). Code 34 comes from the monitor flag.
    const struct
    {
        QVariant sensors;
        bool monitor;
        QList<int> extra;
    } cases[] = {
        {41, false, {21, 22, 23}},
        {0, false, {}},
        {240, true, QList<int>({21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34})},
    };
    m_config.SetParam(EParamID(6564), 4, false);
    m_config.SetParam(EParamID(9624), true, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sensors.toString().toStdString());
        m_config.SetParam(EParamID(9629), c.sensors, false);
        m_config.SetParam(EParamID(12125), c.monitor, false);
        m_config.SetParam(EParamID(9186), 2, false);
        m_config.SetParam(EParamID(12127), 1, false);
        // Built inside the loop, after the parameters, so every case starts with a new page.
        TDiagnosticsLayoutWidget page(nullptr, DiagnosticImplement);
        QList<int> expected = Range(17, 20) + QList<int>({33});
        for (int code : c.extra)
            expected.append(code);
        // The extra codes are appended after 33 although most are lower, while the selector is
        // read in ascending order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Enabled(page.GetAddressSelector()), expected);
    }
}

// A page shown after the implement lost its channels clamps the choice to "All" and
// hides the channel controls; the implement page selects all its addresses again at a
// show, the console page keeps the operator's choice.
TEST_F(TComponentPage, AShowReappliesTheChannelChoice)
{
    UseChannels(3, false);
    TDiagnosticsLayoutWidget implement(nullptr, DiagnosticImplement);
    TDiagnosticsLayoutWidget console(nullptr, DiagnosticConsole);
    implement.show();
    console.show();
    // This leaves the selector at 3, a position that no longer exists once the channels are gone.
    implement.OnPreviousChannel();
    implement.GetAddressSelector()->ChooseOption(0);
    console.GetAddressSelector()->ChooseOption(0);
    // Both pages are hidden so that the later show() calls are real shows; on a visible widget
    // show() would change nothing.
    implement.hide();
    console.hide();

    // The feature manager is not rebuilt, so the new count has to be picked up from the
    // configuration at the next show.
    m_config.SetParam(EParamID(6571), 0, false);
    implement.show();
    console.show();
    EXPECT_TRUE(implement.GetChannels().isEmpty());
    EXPECT_EQ(implement.GetChannelSelector()->GetNumericalValue(), 0);
    EXPECT_FALSE(implement.GetChannelSelector()->isVisible());
    EXPECT_FALSE(implement.GetButton(QStringLiteral("NextChannel"))->isVisible());
    EXPECT_EQ(ShownCodes(implement), Range(17, 20) + QList<int>({33, 34}));
    // Code 0 was toggled off before the hide and must still be off.
    EXPECT_FALSE(ShownCodes(console).contains(0));
    EXPECT_FALSE(console.GetChannelSelector()->isVisible());
}

} // namespace
