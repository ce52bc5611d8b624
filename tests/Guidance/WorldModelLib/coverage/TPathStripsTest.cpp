/*
 * Drives coverage samples straight into a path and checks the strips it builds by their area. Each
 * sample is a boom line, and two successive ones span a quad that stays uncommitted until a later
 * sample moves it into a celled buffer. Coarser levels do this after longer distances, and strips
 * that all levels commit together go to one shared root buffer. As the runs go east with a 12 m
 * boom, nearly every expected figure is metres travelled times metres switched on.
 */
#include "PathTestSupport.h"
#include "TQuadBuffer.h"

#include <gtest/gtest.h>

using namespace PathTest;

namespace {

// A boom 12 m wide driving east along y = 0.
TCoverageSegment At(float x, std::vector<float> offsets = {0.0f, 12.0f}, float depth = 0.0f)
{
    return BoomLine(TWorldPoint(x, 0.0f), 12.0f, East, std::move(offsets), depth);
}

class TPathStripsTest : public ::testing::Test
{
protected:
    // Four 3 m sections give a path with a single level; the tests that need three levels set
    // sixty sections of 0.2 m instead.
    void SetUp() override { path.SetSectionWidths({3.0f, 3.0f, 3.0f, 3.0f}); }

    // Draws into a fresh buffer on each call, so the areas of repeated calls do not add up.
    double Uncommitted(int level = 0, bool includeLive = false) const
    {
        TQuadBuffer buffer(2);
        path.AddCoverageQuad(&buffer, level, includeLive);
        return buffer.m_Area;
    }

    // Counts the level's own buffer alone. A strip that all levels committed together lies in the
    // root buffer and is missing here.
    double Committed(int level = 0) const { return CelledArea(path.GetSectionQuadBuffer(level)); }

    TPathEnvironment env;
    // Declared after env, so it is constructed once the environment stands and destroyed before
    // it.
    TPath path {0};
};

TEST_F(TPathStripsTest, EdgePointsAreMeasuredFromTheEndPoint)
{
    // The end point lies at y = -6, half the width from the centre, so offset 6 falls on y = 0 and
    // offset 12 on y = 6.
    EXPECT_EQ(TPath::GetEdgePoints(At(5.0f, {0.0f, 6.0f, 12.0f})),
              (std::vector<TWorldPoint> {{5.0f, -6.0f}, {5.0f, 0.0f}, {5.0f, 6.0f}}));
}

TEST_F(TPathStripsTest, SingleLevelCommitsTheStepBeforeTheLatestSample)
{
    path.AddSegment(At(0.0f));
    path.AddSegment(At(10.0f));
    EXPECT_EQ(Committed(), 0.0);
    EXPECT_NEAR(Uncommitted(), 120.0, 1e-3);

    path.AddSegment(At(25.0f));
    EXPECT_NEAR(Committed(), 120.0, 1e-3);
    // The open strip now runs from 10 m to 25 m: 15 m times 12 m.
    EXPECT_NEAR(Uncommitted(), 180.0, 1e-3);
    // One level keeps everything in its own buffer.
    EXPECT_EQ(CelledArea(path.GetQuadBufferRoot()), 0.0);

    // Edge points where the strip starts: nothing to commit.
    path.AddSegment(At(10.0f));
    EXPECT_NEAR(Committed(), 120.0, 1e-3);
    EXPECT_EQ(path.levels[0].pendingCount, 1);
}

TEST_F(TPathStripsTest, CoarseLevelsCommitAtTheirThresholdsAndAllOnASectionSwitch)
{
    path.SetSectionWidths(std::vector<float>(60, 0.2f));
    ASSERT_EQ(path.GetLevelCount(), 3);
    EXPECT_EQ(path.GetLevelThreshold(1), 2.0f);
    EXPECT_EQ(path.GetLevelThreshold(2), 4.0f);

    for (int x = 0; x <= 8; ++x)
        path.AddSegment(At(float(x)));
    // Eight steps of 1 m are in. The finest level lags by the latest step and holds 7 m, level 1
    // holds 6 m, three times its 2 m threshold, and level 2 holds 4 m, its threshold once.
    EXPECT_NEAR(Committed(0), 7 * 12.0, 1e-3);
    EXPECT_NEAR(Committed(1), 6 * 12.0, 1e-3);
    EXPECT_NEAR(Committed(2), 4 * 12.0, 1e-3);

    // A different number of edges: every level commits up to the last sample.
    path.AddSegment(At(9.0f, {0.0f, 3.0f, 6.0f, 12.0f}));
    // The step from 8 m to 9 m, over which the edges change, is not part of the 8 m.
    for (int level = 0; level < 3; ++level)
        EXPECT_NEAR(Committed(level), 8 * 12.0, 1e-3) << level;
}

TEST_F(TPathStripsTest, StripsCommittedByEveryLevelAtOnceAreStoredOnce)
{
    path.SetSectionWidths(std::vector<float>(60, 0.2f));
    for (float x : {0.0f, 5.0f, 10.0f, 15.0f})
        path.AddSegment(At(x));
    // 5 m steps exceed both coarse thresholds, so all three levels commit the same two strips of 5
    // m by 12 m. The root holds them once and the levels' own buffers stay empty.
    EXPECT_NEAR(CelledArea(path.GetQuadBufferRoot()), 2 * 60.0, 1e-3);
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(Committed(level), 0.0);

    // Every level's strip starts at 10 m: beyond the coarse thresholds, all commit alike.
    path.AddSegment(At(15.5f));
    EXPECT_NEAR(CelledArea(path.GetQuadBufferRoot()), 3 * 60.0, 1e-3);
    // Half a metre on from 15 m only the finest level commits, into its own buffer.
    path.AddSegment(At(16.0f));
    EXPECT_NEAR(CelledArea(path.GetQuadBufferRoot()), 3 * 60.0, 1e-3);
    // The strip from 15 m to 15.5 m: 0.5 m times 12 m.
    EXPECT_NEAR(Committed(0), 6.0, 1e-3);
    EXPECT_EQ(Committed(1), 0.0);
}

TEST_F(TPathStripsTest, WorkingDepthBandWhereSectionsSwitchedOff)
{
    struct Case
    {
        float depth;
        double area;
        int quads;
    };
    // The strip of the 12 m run over 10 m, and behind the newer line, over the 6 m that
    // went off, a band as deep as the boom works.
    const Case cases[] = {{0.0f, 120.0, 1}, {0.1f, 120.0, 1}, {1.0f, 126.0, 2}};
    for (const Case &c : cases) {
        TPath fresh(0);
        fresh.SetSectionWidths({3.0f, 3.0f, 3.0f, 3.0f});
        fresh.AddSegment(At(0.0f, {0.0f, 12.0f}, c.depth));
        fresh.AddSegment(At(10.0f, {0.0f, 6.0f}, c.depth));
        TQuadBuffer buffer(2);
        fresh.AddCoverageQuad(&buffer, 0, false);
        EXPECT_NEAR(buffer.m_Area, c.area, 1e-3) << c.depth;
        EXPECT_EQ(buffer.m_QuadCount, c.quads) << c.depth;
    }
}

TEST_F(TPathStripsTest, NoStripIsDrawnAcrossAClear)
{
    for (float x : {0.0f, 10.0f, 20.0f})
        path.AddSegment(At(x));
    ASSERT_NEAR(Committed(), 120.0, 1e-3);

    path.ClearCoverage();
    EXPECT_EQ(path.GetSectionQuadBuffer(0), nullptr);
    EXPECT_EQ(*path.GetCoverageBounds(), TRect());
    EXPECT_EQ(Uncommitted(), 0.0);

    // The first sample after the clear has to start a new strip. Joined to the one at 20 m it
    // would add 80 m times 12 m.
    path.AddSegment(At(100.0f));
    path.AddSegment(At(110.0f));
    EXPECT_EQ(Committed(), 0.0);
    const double shown = Uncommitted();
    EXPECT_NEAR(shown, 120.0, 1e-3);
    path.AddSegment(At(120.0f));
    // What was shown as uncommitted is committed with the same area, so the picture does not
    // change at the handover.
    EXPECT_NEAR(Committed(), shown, 1e-3);
}

TEST_F(TPathStripsTest, LiveCoverageReachesTheBoomWithoutChangingThePath)
{
    path.AddSegment(At(0.0f));
    path.AddSegment(At(10.0f));
    // Set by hand to lie between the last recorded sample at 10 m and the boom at 15 m, so the
    // area tells which of them the live piece ends at.
    path.filter.lastInput = At(12.0f);

    // Without delay the live piece ends where the boom is now.
    TQuadBuffer live(2);
    path.AddLiveCoverage(&live, 0, TWorldPoint(15.0f, 0.0f), East);
    EXPECT_NEAR(live.m_Area, 120.0 + 5 * 12.0, 1e-3);
    // Drawing must leave the filter alone, since readers may draw while holding only a read lock.
    EXPECT_EQ(path.filter.lastInput.Midpoint(), TWorldPoint(12.0f, 0.0f));

    // With a delay it ends at the last sample offered, as AddCoverageQuad draws it.
    path.delayMs = 500;
    TQuadBuffer delayed(2);
    path.AddLiveCoverage(&delayed, 0, TWorldPoint(15.0f, 0.0f), East);
    EXPECT_NEAR(delayed.m_Area, 120.0 + 2 * 12.0, 1e-3);
    EXPECT_NEAR(Uncommitted(0, true), delayed.m_Area, 1e-3);
}

TEST_F(TPathStripsTest, QuadValuesCarryTheLiveFlagAndOnPathZeroTheGpsQuality)
{
    struct Case
    {
        int index;
        bool live;
        std::vector<float> values;
    };
    // The first value is the flag, 10 for live and 1 for loaded coverage. Path 3 has no second
    // value although its samples carry a quality too.
    const Case cases[] = {{0, true, {10.0f, 0.5f}}, {0, false, {1.0f, 0.5f}}, {3, true, {10.0f}}};
    for (const Case &c : cases) {
        TPath boom(c.index);
        boom.SetSectionWidths({3.0f, 3.0f, 3.0f, 3.0f});
        // The third sample is needed to commit the first strip, as a celled buffer holds committed
        // quads only.
        for (float x : {0.0f, 10.0f, 20.0f}) {
            TCoverageSegment sample = At(x);
            sample.live = c.live;
            sample.gpsQuality = 0.5f;
            boom.AddSegment(sample);
        }
        const TCelledQuadBuffer *buffer = boom.GetSectionQuadBuffer(0);
        ASSERT_EQ(buffer->m_Cells.size(), 1u);
        const TQuadBuffer *cell = buffer->GetCell(buffer->m_Cells.front());
        ASSERT_EQ(cell->m_ValuesPerQuad, int(c.values.size())) << c.index;
        EXPECT_EQ(std::vector<float>(cell->m_Values.begin(), cell->m_Values.begin() + cell->m_ValuesPerQuad),
                  c.values)
            << c.index;
    }
}

TEST_F(TPathStripsTest, FiguresOutsideTheGridAreDroppedWhileTheBoundsGrow)
{
    for (float x : {20000.0f, 20010.0f, 20020.0f})
        path.AddSegment(At(x));
    // The buffer itself exists, but no cell was made for the strip.
    EXPECT_TRUE(path.GetSectionQuadBuffer(0)->m_Cells.empty());
    EXPECT_TRUE(path.GetCoverageBounds()->Contains(TWorldPoint(20010.0f, 0.0f)));
    // A cell without coverage and a level the path does not have both answer null, so callers must
    // check the result.
    EXPECT_EQ(path.GetSectionCellBuffer(TCellPoint(200, 0), 0), nullptr);
    EXPECT_EQ(path.GetSectionCellBuffer(TCellPoint(0, 0), 5), nullptr);
}

} // namespace
