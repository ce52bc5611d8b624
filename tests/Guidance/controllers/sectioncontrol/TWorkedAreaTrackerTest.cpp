/*
 * Lays rectangles of coverage on a boom path, updates the tracker by cell and compares two totals
 * in square metres. The worked area is clipped to the inclusion region and counts overlap once,
 * while the applied area adds up each pass, inside the region or not. The tracker is given only a
 * boom number: the region reaches it through the boundary controller's cache, and ScopedBoomPath
 * puts the path in place for boom 0.
 */
#include "TWorkedAreaTracker.h"

#include "SectionControlTestSupport.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TConfigManager.h"

#include <gtest/gtest.h>

namespace worked_area_tracker_test {

using SectionControlTest::AddCoverage;
using SectionControlTest::Rectangle;
using SectionControlTest::ScopedBoomPath;

namespace {

// Boom 0's coverage path in a field of 200 m x 200 m from (0, 0): the region stored in
// the boundary controller's cache.
class TWorkedAreaTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Boundary.GetInclusionRegionCache()->StoreInclusionRegion({Rectangle(0.0f, 0.0f, 200.0f, 200.0f)});
    }
    void TearDown() override { ConfigManager = nullptr; }

    TConfigManager m_Config;
    TBoundaryController m_Boundary {nullptr};
    TPath m_Path {0};
    // Holds the address of m_Path, so it has to be declared after the path in order to be
    // destroyed before it.
    ScopedBoomPath m_Scope {0, &m_Path};
    TWorkedAreaTracker m_Tracker {0};
};

} // namespace

TEST_F(TWorkedAreaTrackerTest, WithoutCoverageNothingIsWorked)
{
    for (const TCellPoint &cell : {TCellPoint(0, 0), TCellPoint(1, 1)}) {
        m_Tracker.Update(cell);
        EXPECT_FLOAT_EQ(m_Tracker.GetCoveredArea(), 0.0f);
        EXPECT_FLOAT_EQ(m_Tracker.GetAppliedArea(), 0.0f);
    }
}

TEST_F(TWorkedAreaTrackerTest, OverlappingPassesCountOnceAsWorkedAndTwiceAsApplied)
{
    AddCoverage(m_Path, Rectangle(50.0f, 20.0f, 60.0f, 120.0f));
    AddCoverage(m_Path, Rectangle(50.0f, 20.0f, 60.0f, 120.0f));
    // Each strip is 10 m x 100 m = 1000 square metres: worked once, applied twice.
    m_Tracker.Update(TCellPoint(0, 0));
    EXPECT_NEAR(m_Tracker.GetCoveredArea(), 1000.0f, 30.0f);
    EXPECT_NEAR(m_Tracker.GetAppliedArea(), 2000.0f, 1.0f);
}

TEST_F(TWorkedAreaTrackerTest, CoverageOutsideTheRegionIsNotWorked)
{
    // Half of this strip lies west of the field.
    AddCoverage(m_Path, Rectangle(-50.0f, 20.0f, 50.0f, 30.0f));
    m_Tracker.Update(TCellPoint(0, 0));
    EXPECT_NEAR(m_Tracker.GetCoveredArea(), 500.0f, 20.0f);
    EXPECT_NEAR(m_Tracker.GetAppliedArea(), 1000.0f, 1.0f);
}

TEST_F(TWorkedAreaTrackerTest, ClearingThePathCountsEverythingAgain)
{
    AddCoverage(m_Path, Rectangle(150.0f, 150.0f, 160.0f, 190.0f));
    m_Tracker.Update(TCellPoint(1, 1));
    ASSERT_NEAR(m_Tracker.GetCoveredArea(), 400.0f, 20.0f);

    // A new job: the coverage goes, and new coverage starts elsewhere.
    m_Path.sharedBuffer.reset();
    // Dropping the buffer, resetting the bounds and raising clearCount together make up a cleared
    // path. If the earlier 400 square metres were kept, the total below would be 500 instead of
    // 100.
    m_Path.bounds.Reset();
    ++m_Path.clearCount;
    AddCoverage(m_Path, Rectangle(10.0f, 10.0f, 20.0f, 20.0f));
    m_Tracker.Update(TCellPoint(0, 0));
    EXPECT_NEAR(m_Tracker.GetCoveredArea(), 100.0f, 10.0f);
}

TEST_F(TWorkedAreaTrackerTest, ANewRegionIsCountedAfterMarkDirty)
{
    AddCoverage(m_Path, Rectangle(150.0f, 150.0f, 160.0f, 190.0f));
    m_Tracker.Update(TCellPoint(0, 0));
    ASSERT_NEAR(m_Tracker.GetCoveredArea(), 400.0f, 20.0f);

    // The strip starts at 150 m, beyond the new 100 m region, so its 400 square metres drop to 0
    // although the coverage itself has not changed.
    m_Boundary.GetInclusionRegionCache()->StoreInclusionRegion({Rectangle(0.0f, 0.0f, 100.0f, 100.0f)});
    m_Tracker.MarkDirty();
    m_Tracker.Update(TCellPoint(0, 0));
    EXPECT_FLOAT_EQ(m_Tracker.GetCoveredArea(), 0.0f);
}

TEST_F(TWorkedAreaTrackerTest, CellsBeyondFifteenKilometresAreNeverStored)
{
    AddCoverage(m_Path, Rectangle(50.0f, 20.0f, 60.0f, 120.0f));
    m_Tracker.Update(TCellPoint(0, 0));
    // The later totals are compared with this reading, not with the nominal 1000 square metres,
    // which the count only approximates.
    const float covered = m_Tracker.GetCoveredArea();
    m_Tracker.Update(TCellPoint(150, 0));
    m_Tracker.Update(TCellPoint(-151, 149));
    EXPECT_FLOAT_EQ(m_Tracker.GetCoveredArea(), covered);
}

} // namespace worked_area_tracker_test
