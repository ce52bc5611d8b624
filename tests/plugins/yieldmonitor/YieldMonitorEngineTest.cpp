/*
 * Drives the yield engine by hand with scripted channel readings and checks the figures it keeps
 * per tab, what it writes to the configuration and when. A test reports values through the feature
 * manager, calls UpdateData to have the engine take them up, then reads a tab's record back or
 * looks for parameter ids in the configuration's list of notified writes. Tab 0 holds the latest
 * values, tabs 1 to 4 hold averages and harvested totals. The engine works through the globals
 * ConfigManager and YieldMonitorData, so the configuration must be installed before the engine is
 * built and outlive it.
 */
#include "TYieldMonitorEngine.h"
#include "YieldLogicFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace yield_monitor_engine_test {

namespace {

constexpr EParamID ChannelCount = EParamID(6571);
constexpr EParamID MoistureOffset = EParamID(8245);
// These are bases, not complete ids: a tab's number is added to reach its parameter, so the wet
// yield of tab 1 is stored under 7051 and that of tab 4 under 7054.
constexpr int SampleCount = 7041;
constexpr int WetYield = 7050;
constexpr int WetProductivity = 7059;
constexpr int Moisture = 7068;
constexpr int WetHarvested = 7077;
constexpr int LastTotal = 7086;

// An engine over the scripted yield logic, updated by hand rather than by its timer.
class YieldMonitorEngineTest : public ::testing::Test
{
protected:
    // The feature manager must be set before Initialise, because without one no record is created.
    // A moisture offset of 0 lets the dry figures follow from the reported moisture alone.
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Config.SetParam(ChannelCount, 5, false);
        m_Config.SetParam(MoistureOffset, 0.0, false);
        m_Engine = std::make_unique<TYieldMonitorEngine>();
        m_Engine->SetFeatureManager(&m_Logic);
        m_Engine->Initialise();
    }
    void TearDown() override
    {
        // A test may already have finalised the engine, which leaves this pointer null; Finalise
        // is then not called a second time.
        if (YieldMonitorData != nullptr)
            m_Engine->Finalise();
        m_Engine.reset();
        ConfigManager = nullptr;
    }

    // Takes a plain int so that tests can loop over tabs and also pass numbers outside the enum.
    // The result is a copy, so it must be fetched again after each update.
    TYieldData Tab(int tab) { return m_Engine->GetYieldData(ETYieldMonitoringTab(tab)); }

    TRecordingConfig m_Config;
    TScriptedYieldFeatureManager m_Logic {&m_Config};
    std::unique_ptr<TYieldMonitorEngine> m_Engine;
};

TEST_F(YieldMonitorEngineTest, TheTotalsTabsAverageTheValuesWhileWorkingAndTheCurrentTabShowsTheLastOnes)
{
    m_Logic.Device.SetWorking(true);
    // The mean is (4 + 6 + 11) / 3 = 7. Productivity is reported as twice the yield and so
    // averages 14, and a constant moisture of 20 % leaves 0.8 of it as dry.
    const float wet[] = {4.0f, 6.0f, 11.0f};
    for (float value : wet) {
        m_Logic.Report(0, value, 0.0f);
        m_Logic.Report(2, 20.0f, 0.0f);
        m_Logic.Report(3, 2.0f * value, 0.0f);
        m_Engine->UpdateData();
    }
    for (int tab = 1; tab <= 4; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(Tab(tab).SampleCount, 3u);
        EXPECT_FLOAT_EQ(Tab(tab).WetYield, 7.0f);
        EXPECT_FLOAT_EQ(Tab(tab).WetProductivity, 14.0f);
        EXPECT_FLOAT_EQ(Tab(tab).DryProductivity, 14.0f * 0.8f);
    }
    // The current tab takes the last value, 11, rather than the mean, and counts no samples.
    EXPECT_FLOAT_EQ(Tab(0).WetYield, 11.0f);
    EXPECT_EQ(Tab(0).SampleCount, 0u);

    // Not working: nothing more is averaged in.
    m_Logic.Device.SetWorking(false);
    m_Logic.Report(0, 100.0f, 0.0f);
    m_Engine->UpdateData();
    EXPECT_EQ(Tab(1).SampleCount, 3u);
    EXPECT_FLOAT_EQ(Tab(1).WetYield, 7.0f);
    EXPECT_FLOAT_EQ(Tab(0).WetYield, 100.0f);
}

TEST_F(YieldMonitorEngineTest, HarvestedAmountsGrowOnlyByRisesOfTheRunningTotalAfterAFirstReading)
{
    struct Step
    {
        float total;
        float harvested;
    };
    // The first reading only becomes the base; a fall adds nothing and the next rise counts
    // from the fallen value; a zero reading leaves everything alone.
    const Step steps[] = {{10.0f, 0.0f}, {12.0f, 2.0f}, {5.0f, 2.0f}, {6.5f, 3.5f}, {0.0f, 3.5f}, {7.0f, 4.0f}};
    // In numbers: 10 is the base, 12 adds 2, 5 adds nothing but becomes the new base, 6.5 adds 1.5
    // to give 3.5, 0 is skipped with 6.5 kept as base, and 7 adds 0.5 to give 4.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.total);
        m_Logic.Report(3, 0.0f, step.total);
        m_Engine->UpdateData();
        for (int tab = 1; tab <= 4; ++tab)
            EXPECT_FLOAT_EQ(Tab(tab).WetHarvested, step.harvested) << "tab " << tab;
    }
    EXPECT_FLOAT_EQ(Tab(2).LastTotalReading, 7.0f);
}

TEST_F(YieldMonitorEngineTest, AveragesAreStoredOnSaveTicksWhileWorkingAndAtOnceWhenWorkingStops)
{
    m_Logic.Device.SetWorking(true);
    int updates = 0;
    int saves = 0;
    for (; updates < 10; ++updates) {
        // Emptied before each update, so that a write found afterwards belongs to that update
        // alone.
        m_Config.Written.clear();
        m_Engine->UpdateData();
        // One id serves as the sign of a save tick; the other averages of tabs 1 to 4 must then
        // have been written in the same update.
        if (m_Config.Written.contains(WetYield + 1)) {
            ++saves;
            for (int first : {SampleCount, WetYield, WetProductivity, Moisture})
                for (int tab = 1; tab <= 4; ++tab)
                    EXPECT_TRUE(m_Config.Written.contains(first + tab));
        }
    }
    // Two saves in ten updates is one in five, which is why other tests run five updates to cover
    // a save tick.
    EXPECT_EQ(saves, 2);

    m_Config.Written.clear();
    m_Logic.Device.SetWorking(false);
    m_Engine->UpdateData();
    EXPECT_TRUE(m_Config.Written.contains(SampleCount + 4));
    // The update that notices the stop stores the averages without adding a sample, so the count
    // is still 10.
    EXPECT_EQ(m_Config.GetParam(EParamID(SampleCount + 4)).toUInt(), 10u);

    // Idle afterwards: nothing is written, save tick or not.
    m_Config.Written.clear();
    for (int i = 0; i < 5; ++i)
        m_Engine->UpdateData();
    EXPECT_TRUE(m_Config.Written.isEmpty());
}

TEST_F(YieldMonitorEngineTest, HarvestedAmountsAreStoredOnlyWhileAJobsFiguresAreLoaded)
{
    m_Logic.Report(3, 0.0f, 10.0f);
    for (int i = 0; i < 5; ++i)
        m_Engine->UpdateData();
    EXPECT_FALSE(m_Config.Written.contains(WetHarvested + 1));

    // Reloading a single tab is enough to mark figures as loaded; after it the amounts of the
    // other tabs are stored too, as the checks on tabs 1 and 4 show.
    m_Engine->ReloadYieldData(YieldTabJobTotals);
    m_Config.Written.clear();
    for (int i = 0; i < 5; ++i)
        m_Engine->UpdateData();
    EXPECT_TRUE(m_Config.Written.contains(WetHarvested + 1));
    EXPECT_TRUE(m_Config.Written.contains(LastTotal + 4));

    emit m_Logic.JobUnloaded();
    m_Config.Written.clear();
    for (int i = 0; i < 5; ++i)
        m_Engine->UpdateData();
    EXPECT_FALSE(m_Config.Written.contains(WetHarvested + 1));
}

TEST_F(YieldMonitorEngineTest, AReloadedTabDerivesItsDryFiguresFromTheStoredMoisture)
{
    const int tab = YieldTabSubTotals1;
    m_Config.SetParam(EParamID(SampleCount + tab), 7u, false);
    m_Config.SetParam(EParamID(WetYield + tab), 10.0, false);
    m_Config.SetParam(EParamID(Moisture + tab), 20.0, false);
    m_Config.SetParam(EParamID(WetHarvested + tab), 50.0, false);
    m_Config.SetParam(EParamID(LastTotal + tab), 3.0, false);
    m_Engine->ReloadYieldData(ETYieldMonitoringTab(tab));
    EXPECT_EQ(Tab(tab).SampleCount, 7u);
    // With 20 % moisture the dry part is 0.8: 10 becomes 8 and the harvested 50 becomes 40.
    EXPECT_FLOAT_EQ(Tab(tab).DryYield, 8.0f);
    EXPECT_FLOAT_EQ(Tab(tab).DryHarvested, 40.0f);
    EXPECT_FLOAT_EQ(Tab(tab).LastTotalReading, 3.0f);
    EXPECT_TRUE(m_Engine->IsDataLoaded());

    // The moisture offset shifts the conversion.
    m_Config.SetParam(MoistureOffset, 5.0, false);
    m_Engine->ReloadYieldData(ETYieldMonitoringTab(tab));
    // An offset of 5 is taken off the stored 20 %, leaving 15 %, so the dry yield is 10 * 0.85 =
    // 8.5.
    EXPECT_FLOAT_EQ(Tab(tab).DryYield, 8.5f);
}

TEST_F(YieldMonitorEngineTest, ClearingATabZeroesItAloneAndKeepsItsLastTotalReading)
{
    m_Logic.Device.SetWorking(true);
    m_Logic.Report(0, 9.0f, 0.0f);
    m_Logic.Report(3, 1.0f, 4.0f);
    m_Engine->UpdateData();
    m_Logic.Report(3, 1.0f, 6.0f);
    m_Engine->UpdateData();
    // The reading a save tick stored.
    m_Config.SetParam(EParamID(LastTotal + 3), 6.0, false);
    m_Engine->ClearJobData(YieldTabSubTotals2);

    EXPECT_EQ(Tab(3).SampleCount, 0u);
    EXPECT_FLOAT_EQ(Tab(3).WetYield, 0.0f);
    EXPECT_FLOAT_EQ(Tab(3).WetHarvested, 0.0f);
    // The test's own store above was made without notification and is not in the list, so an entry
    // here could only come from the engine.
    EXPECT_FALSE(m_Config.Written.contains(LastTotal + 3));
    EXPECT_EQ(Tab(2).SampleCount, 2u);
    EXPECT_FLOAT_EQ(Tab(4).WetHarvested, 2.0f);
    // The running total goes on from where it was: the next rise counts at once.
    m_Logic.Report(3, 1.0f, 7.0f);
    m_Engine->UpdateData();
    // From 6 to 7 is a rise of 1. Had clearing dropped the last reading, 7 would merely have
    // become a new base and the amount would stay 0.
    EXPECT_FLOAT_EQ(Tab(3).WetHarvested, 1.0f);
}

TEST_F(YieldMonitorEngineTest, TheFeatureManagersJobResetClearsEveryTab)
{
    m_Logic.Device.SetWorking(true);
    m_Logic.Report(0, 9.0f, 0.0f);
    m_Engine->UpdateData();
    emit m_Logic.ResetJobRelatedData(EAreaCountersSetting());
    for (int tab = 1; tab <= 4; ++tab)
        EXPECT_EQ(Tab(tab).SampleCount, 0u) << tab;
}

// A job loaded before the operator first opens the yield window (its pages are built
// then): the engine takes up the job's stored totals itself, so that they are shown and
// stored on, not overwritten with empty ones.
TEST_F(YieldMonitorEngineTest, AJobsLoadingGivesEveryTotalsTabItsStoredFigures)
{
    for (int tab = 1; tab <= 4; ++tab) {
        // Each tab gets different figures, so that one loaded from another tab's parameters would
        // show.
        m_Config.SetParam(EParamID(SampleCount + tab), uint(10 * tab), false);
        m_Config.SetParam(EParamID(WetHarvested + tab), 100.0 * tab, false);
    }
    emit m_Logic.LoadJobRelatedData();
    for (int tab = 1; tab <= 4; ++tab) {
        EXPECT_EQ(Tab(tab).SampleCount, uint(10 * tab)) << tab;
        EXPECT_FLOAT_EQ(Tab(tab).WetHarvested, 100.0f * tab) << tab;
    }
    m_Logic.Report(3, 0.0f, 10.0f);
    m_Config.Written.clear();
    for (int i = 0; i < 5; ++i)
        m_Engine->UpdateData();
    // The reading of 10 is a first one and adds nothing, so the stored 200 must survive the save
    // tick; an empty record would have replaced it with 0.
    EXPECT_EQ(m_Config.GetParam(EParamID(WetHarvested + 2)).toDouble(), 200.0);
}

TEST_F(YieldMonitorEngineTest, FinaliseStoresWhatALastSaveTickWouldAndFreesTheRecord)
{
    struct Case
    {
        bool working;
        bool loaded;
        bool averagesWritten;
    };
    // Not working, the averages were stored when working stopped.
    const Case cases[] = {{true, false, true}, {true, true, true}, {false, true, false}, {false, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.working << c.loaded);
        // The previous case ended with Finalise, which freed the record, so a new one is needed
        // here.
        if (YieldMonitorData == nullptr)
            m_Engine->Initialise();
        m_Logic.Device.SetWorking(c.working);
        m_Logic.Report(3, 0.0f, 10.0f);
        m_Engine->UpdateData();
        if (c.loaded)
            m_Engine->ReloadYieldData(YieldTabCurrent);
        else
            m_Engine->OnJobUnloaded();
        // Drops what the update and the loading wrote, leaving only the writes of Finalise to be
        // checked.
        m_Config.Written.clear();
        m_Engine->Finalise();
        EXPECT_EQ(m_Config.Written.contains(WetYield + 1), c.averagesWritten);
        EXPECT_EQ(m_Config.Written.contains(WetHarvested + 1), c.loaded);
        EXPECT_EQ(YieldMonitorData, nullptr);
        // Asking for a tab stays possible after the record is freed and gives a default one.
        EXPECT_EQ(Tab(1).SampleCount, 0u);
    }
}

TEST_F(YieldMonitorEngineTest, ATabOrChannelOutsideTheFiveGivesADefaultRecord)
{
    m_Logic.Device.SetWorking(true);
    m_Logic.Report(0, 9.0f, 0.0f);
    m_Engine->UpdateData();
    EXPECT_EQ(Tab(5).SampleCount, 0u);
    EXPECT_FLOAT_EQ(Tab(5).WetYield, 0.0f);
    EXPECT_FLOAT_EQ(m_Engine->GetTankRateState(5, 0).GetCurrentValue(), 0.0f);
    EXPECT_FLOAT_EQ(m_Engine->GetTankRateState(0, 0).GetCurrentValue(), 9.0f);
    m_Engine->ClearJobData(ETYieldMonitoringTab(7));
    m_Engine->ReloadYieldData(ETYieldMonitoringTab(-1));
    // Neither call with a tab out of range touched the valid tabs: the one sample averaged in is
    // still there.
    EXPECT_EQ(Tab(1).SampleCount, 1u);
}

TEST_F(YieldMonitorEngineTest, MissingInterfacesLeaveTheRecordsAndCountAsNotWorking)
{
    m_Logic.Device.SetWorking(true);
    m_Logic.DevicePresent = false;
    m_Logic.RatesPresent = false;
    m_Logic.Report(0, 9.0f, 0.0f);
    m_Engine->UpdateData();
    EXPECT_FLOAT_EQ(Tab(0).WetYield, 0.0f);
    // The device object is set to working but cannot be reached, so no sample is counted.
    EXPECT_EQ(Tab(1).SampleCount, 0u);
}

TEST_F(YieldMonitorEngineTest, EveryUpdateRefreshesTheViewsAndOnlyTheFirstFiveChannelsAreRead)
{
    m_Config.SetParam(ChannelCount, 6, false);
    m_Engine->ReconfigureYieldMonitorDashboard();
    QSignalSpy refreshed(m_Engine.get(), SIGNAL(RefreshView()));
    m_Logic.Report(5, 3.0f, 0.0f);
    m_Engine->UpdateData();
    EXPECT_EQ(refreshed.count(), 1);
    // The fixture does have a sixth channel, and it holds 3, so the 0 comes from the engine's own
    // limit and not from a missing channel.
    EXPECT_FLOAT_EQ(m_Engine->GetTankRateState(5, 0).GetCurrentValue(), 0.0f);
}

// Without a feature manager the engine stays idle: no record, and updates change nothing.
TEST(YieldMonitorEngineIdle, AnEngineWithoutFeatureManagerKeepsNoFigures)
{
    TRecordingConfig config;
    ConfigManager = &config;
    {
        // The inner scope destroys the engine while the configuration is still installed; the
        // checks after it show that the destructor resets both global engine pointers.
        TYieldMonitorEngine engine;
        EXPECT_EQ(YieldMonitorEngine, &engine);
        EXPECT_EQ(SectionAndRateControlEngine, &engine);
        engine.Initialise();
        EXPECT_EQ(YieldMonitorData, nullptr);
        engine.UpdateData();
        engine.ReloadYieldData(YieldTabJobTotals);
        EXPECT_FALSE(engine.IsDataLoaded());
        EXPECT_TRUE(config.Written.isEmpty());
        engine.Finalise();
    }
    EXPECT_EQ(YieldMonitorEngine, nullptr);
    EXPECT_EQ(SectionAndRateControlEngine, nullptr);
    ConfigManager = nullptr;
}

} // namespace

} // namespace yield_monitor_engine_test
