/*
 * Checks the limits objects that give map legends their value ranges. Each test puts data into a
 * job, a coverage path or a field value map and then asks a limits object for its pair: the first
 * range comes from the live data, the second from a prescription. A missing source or missing data
 * must show as an invalid range instead of invented numbers. The sources are attached by pointer
 * after construction, so the tests also cover the state before attaching and, for the prescription
 * thread, after its destruction.
 */
#include "PathTestSupport.h"
#include "MapScreenEnvironment.h"
#include "TFieldValueMap.h"
#include "TGPSLegend.h"
#include "TLiveGPSRangeLimits.h"
#include "TLiveNitrovaNRateRangeLimits.h"
#include "TLiveRateRangeLimits.h"
#include "TNitrovaNRateLegend.h"
#include "TVRCThread.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The limits come from float samples widened to double, so they are compared within 1e-6: 0.1f is
// about 0.1000000015 as a double and would fail an exact comparison with 0.1.
void ExpectRange(const TRangeLimit &range, const QString &name, double minimum, double maximum)
{
    EXPECT_TRUE(range.IsValid());
    EXPECT_EQ(range.GetName(), name);
    EXPECT_NEAR(range.GetMinimum(), minimum, 1e-6);
    EXPECT_NEAR(range.GetMaximum(), maximum, 1e-6);
}

// The starting extremes are inverted, with the minimum far above the maximum, so the first
// accepted sample replaces both. Even in that state the range counts as valid, unlike the applied
// range further down.
TEST(LiveRangeLimitsTest, TheGPSRangeIsTheJobsHRMSExtremes)
{
    TMapScreenEnvironment env;
    // A job without samples: the extremes a new job starts with.
    ExpectRange(TLiveGPSRangeLimits().GetRangeLimits().first, QStringLiteral("HRMS"), 100000000.0, 0.0);
    {
        QWriteLocker locker(&env.m_JobInfo.GetLock());
        // Only 0.4, 0.1 and 2.5 count. The samples 12.0 and -1.0 leave the extremes alone, which
        // gives 0.1 to 2.5.
        for (float hrms : {0.4f, 0.1f, 2.5f, 12.0f, -1.0f})
            env.m_JobInfo.UpdateGPSQualityRange(hrms);
    }
    const TRangeLimitPair ranges = TLiveGPSRangeLimits().GetRangeLimits();
    ExpectRange(ranges.first, QStringLiteral("HRMS"), 0.1, 2.5);
    EXPECT_FALSE(ranges.second.IsValid());
    EXPECT_TRUE(TLiveGPSRangeLimits().IsAvailable());
}

// Minimum and maximum must differ for the applied range to be valid, so a single rate of 7 gives
// none. A fresh environment for each case keeps the extremes of one case out of the next.
TEST(LiveRangeLimitsTest, TheAppliedRangeCountsOnlyRatesActuallyApplied)
{
    const struct
    {
        const char *what;
        std::vector<float> rates;
        bool valid;
        double minimum, maximum;
    } cases[] = {
        {"nothing applied yet", {}, false, 0, 0},
        {"one rate only", {7.0f}, false, 0, 0},
        {"a negative minimum counts as 0", {-5.0f, 40.0f}, true, 0, 40},
        {"the extremes", {120.0f, 80.0f, 95.0f}, true, 80, 120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TMapScreenEnvironment env;
        {
            QWriteLocker locker(&env.m_JobInfo.GetLock());
            for (float rate : c.rates)
                env.m_JobInfo.UpdateAppliedRateRange(3, rate);
        }
        TLiveRateRangeLimits limits(3);
        // The rates are already in the job here, but the limits object has not been given that job
        // yet.
        EXPECT_FALSE(limits.GetRangeLimits().first.IsValid()) << "without job information";
        limits.SetJobInfo(&env.m_JobInfo);
        const TRangeLimit applied = limits.GetRangeLimits().first;
        EXPECT_EQ(applied.IsValid(), c.valid);
        // The zeros in the invalid rows are fillers and are not compared.
        if (c.valid)
            ExpectRange(applied, QStringLiteral("Applied"), c.minimum, c.maximum);
    }
}

// Both channels have a name stored at 6825 plus the channel number and the same range of 10 to 20,
// so only the naming can differ. Channel 4 takes its stored name, while channel 5 falls back to
// the general one although a name is stored for it.
TEST(LiveRangeLimitsTest, SeederChannelsNameTheirAppliedRange)
{
    TMapScreenEnvironment env;
    env.SetParam(6564, 6);
    env.SetParam(6825 + 4, QStringLiteral("Wheat"));
    env.SetParam(6825 + 5, QStringLiteral("Fertiliser"));
    for (int channel : {4, 5}) {
        env.SetAppliedRange(channel, 10.0f, 20.0f);
        TLiveRateRangeLimits limits(channel);
        limits.SetJobInfo(&env.m_JobInfo);
        EXPECT_EQ(limits.GetRangeLimits().first.GetName(),
                  channel == 4 ? QStringLiteral("Wheat") : QStringLiteral("Applied"));
    }
}

// Having no prescription thread and having one that has loaded nothing must look the same to a
// legend. The applied range in the first place stays valid in both cases.
TEST(LiveRangeLimitsTest, WithoutALoadedPrescriptionThereIsNoPrescriptionRange)
{
    TMapScreenEnvironment env;
    env.SetAppliedRange(0, 10.0f, 20.0f);
    TLiveRateRangeLimits limits(0);
    limits.SetJobInfo(&env.m_JobInfo);
    EXPECT_FALSE(limits.GetPrescriptionRange().IsValid());
    TVRCThread prescriptions;
    limits.SetVRCThread(&prescriptions);
    const TRangeLimitPair ranges = limits.GetRangeLimits();
    EXPECT_TRUE(ranges.first.IsValid());
    EXPECT_FALSE(ranges.second.IsValid());
}

// The prescription thread goes at the console's stop while the legends still hold their
// limits: they tell no prescription range from then on, and read nothing of it.
TEST(LiveRangeLimitsTest, APrescriptionThreadThatHasGoneGivesNoRange)
{
    TMapScreenEnvironment env;
    env.SetAppliedRange(0, 10.0f, 20.0f);
    TLiveRateRangeLimits limits(0);
    limits.SetJobInfo(&env.m_JobInfo);
    auto prescriptions = std::make_unique<TVRCThread>();
    limits.SetVRCThread(prescriptions.get());
    // The limits object was given only a raw pointer and now outlives the thread behind it. The
    // calls below must notice that instead of following the old address.
    prescriptions.reset();
    EXPECT_FALSE(limits.GetPrescriptionRange().IsValid());
    const TRangeLimitPair ranges = limits.GetRangeLimits();
    EXPECT_TRUE(ranges.first.IsValid());
    EXPECT_FALSE(ranges.second.IsValid());
}

TEST(LiveRangeLimitsTest, TheFocusedRangeComesFromTheChannelsCoveragePath)
{
    PathTest::TPathEnvironment env;
    TPath path(2);
    path.SetSectionWidths(std::vector<float>(60, 0.2f));
    for (float x : {0.0f, 5.0f, 10.0f, 15.0f})
        path.AddSegment(PathTest::BoomLine(TWorldPoint(x, 0.0f), 12.0f, PathTest::East, {0.0f, 12.0f}));
    // The path number stored for a channel selects the entry of PathPtr, so the local path takes
    // entry 2 and channel 1 is pointed at that number below.
    TPath *saved = PathPtr[2];
    PathPtr[2] = &path;

    // Channel 1's rates on its path: the path's own focused range.
    ConfigManager->SetParam(EParamID(6843 + 1), 2, false);
    double lower = 0.0;
    double upper = 0.0;
    // The expected limits come from the path itself, so the test checks that the call reaches the
    // right path and channel, not how the focused range is calculated. The assertion after it
    // rules out comparing two empty ranges.
    path.GetFocusedRangeLimits(1, 95.0f, lower, upper);
    ASSERT_LT(lower, upper);
    TLiveRateRangeLimits limits(1);
    ExpectRange(limits.GetFocusedRangeLimits(95.0).first, QStringLiteral("Applied"), lower, upper);

    // A channel whose path number names no coverage path has no focused range.
    for (int pathIndex : {-1, 6, 99}) {
        // The limits object is the one used above, so it has to look up the path number on each
        // call rather than keep the one it found first.
        ConfigManager->SetParam(EParamID(6843 + 1), pathIndex, false);
        EXPECT_FALSE(limits.GetFocusedRangeLimits(95.0).first.IsValid()) << pathIndex;
    }
    PathPtr[2] = saved;
}

// Availability has three states here: true without a map, false with a map that has no valid data,
// and true again once the data is marked valid.
TEST(LiveRangeLimitsTest, TheNRateRangeIsThatOfTheFieldValueMapsData)
{
    TFieldValueMap map;
    TLiveNitrovaNRateRangeLimits limits;
    EXPECT_FALSE(limits.GetRangeLimits().first.IsValid());
    EXPECT_TRUE(limits.IsAvailable());

    limits.SetFieldValueMap(&map);
    EXPECT_FALSE(limits.IsAvailable());
    map.AddValue(TGeographicPoint(), TWorldPoint(), TWorldPoint(), 42.0f);
    // The map takes a value only where the track has moved on by a metre.
    map.AddValue(TGeographicPoint(), TWorldPoint(10, 0), TWorldPoint(), 17.5f);
    // Values that are not yet marked valid are not data.
    EXPECT_FALSE(limits.GetRangeLimits().first.IsValid());
    map.SetValid();
    const TRangeLimitPair ranges = limits.GetRangeLimits();
    ExpectRange(ranges.first, QStringLiteral("Nitrova N-Rate"), 17.5, 42.0);
    EXPECT_FALSE(ranges.second.IsValid());
    EXPECT_TRUE(limits.IsAvailable());
}

TEST(LiveRangeLimitsTest, EveryViewsNRateLegendShowsTheOneNRateScale)
{
    TMapScreenEnvironment env;
    TColorMapper scale(10.0);
    scale.SetAllMappings({{0.0, 50.0, QColor(1, 2, 3)}, {50.0, 100.0, QColor(4, 5, 6)}}, 10);
    env.m_Colors.SetColorMapper(0, 0, CropSensorDisplay, scale);
    // Swapping the views must not change which scale the legends show: both still get the one
    // stored above.
    TViewManager::SwapViews(0, 1);
    QWidget map;
    TNitrovaNRateLegend mainMap(&map, 0, false);
    TNitrovaNRateLegend miniMap(&map, 1, true);
    mainMap.SetChannel(0);
    miniMap.SetChannel(0);
    EXPECT_EQ(mainMap.GetColorMapper(), scale);
    EXPECT_EQ(miniMap.GetColorMapper(), scale);
    const TEditItem &item = mainMap.GetValueEditorProperties();
    // The upper end of the last colour band, 50 to 100, becomes the editor's maximum.
    EXPECT_EQ(item.Maximum, 100.0);
    EXPECT_EQ(item.UnitsType, 0);
    EXPECT_EQ(mainMap.toolTip(),
              QStringLiteral("Legend showing the range of Nitrova N-Rate values indicated by the color intensity"));
}

// Page and row must both match. Row 32 on the same page and row 33 on another page get back the
// height of 30 that was passed in.
TEST(LiveRangeLimitsTest, OnlyTheSensorPagesNRateRowGetsATallValueArea)
{
    const struct
    {
        int page, row, height;
    } cases[] = {{3, 33, 250}, {3, 32, 30}, {2, 33, 30}, {0, 0, 30}};
    for (const auto &c : cases)
        EXPECT_EQ(DiagnosticsRangeOverride(c.page, c.row, 30), c.height) << c.page << " " << c.row;
}

} // namespace
