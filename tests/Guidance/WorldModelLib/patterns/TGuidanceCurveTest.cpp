/*
 * Checks the geometry of TGuidanceCurve and TLockGuideCurve on small lines whose results can be
 * worked out on paper. The first takes points in driving order, thinned by a filter or as given,
 * keeps a chord and a band around it for nearness tests, and builds a sideways copy of itself that
 * it caches. The second gathers points and then removes loops, back turns and spikes in separate
 * passes. Some tests feed one curve step by step, so each check rests on the points before it.
 */
#include "TGuidanceCurve.h"
#include "TLockGuideCurve.h"

#include "PointTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Curve geometry is compared to a tenth of a millimetre.
constexpr float Tolerance = 1e-4f;

TGuidanceCurve CurveOf(const Points &points)
{
    TGuidanceCurve curve;
    for (const TWorldPoint &p : points)
        curve.AppendPoint(p);
    return curve;
}

TEST(TGuidanceCurveTest, RecordingFilterKeepsBendsAndTheEndsOfStraightRuns)
{
    struct Step
    {
        TWorldPoint p;
        bool appended;
        Points after;
    };
    // False covers two outcomes: (0, 2.5) is dropped, but (0.05, 6) replaces the last point (0,
    // 1), which stretches the edge instead of adding one. The second point is taken even at 1 m,
    // as there is no edge yet to compare it with.
    const std::vector<Step> steps = {
        {{0, 0}, true, {{0, 0}}},
        {{0, 1}, true, {{0, 0}, {0, 1}}},
        {{0, 2.5f}, false, {{0, 0}, {0, 1}}},      // under 2 m from the last point
        {{0.05f, 6}, false, {{0, 0}, {0.05f, 6}}}, // still on the last edge's line
        {{3, 9}, true, {{0, 0}, {0.05f, 6}, {3, 9}}},
        {{3, 9.5f}, false, {{0, 0}, {0.05f, 6}, {3, 9}}},
    };
    TGuidanceCurve curve;
    for (const Step &step : steps) {
        SCOPED_TRACE(testing::Message() << step.p.x << "," << step.p.y);
        EXPECT_EQ(curve.AddPoint(step.p, false), step.appended);
        ExpectPoints(curve.GetPoints(), step.after, Tolerance);
    }
    // Raw points skip the filter.
    EXPECT_TRUE(curve.AddPoint({3, 9.5f}, true));
    EXPECT_EQ(curve.GetPointCount(), 4);
}

TEST(TGuidanceCurveTest, ChordGrowsOnlyPastTenMetresAndTheBandFollowsThePoints)
{
    TGuidanceCurve curve;
    curve.AddPoint({0, 0}, true);
    curve.AddPoint({0, 4}, true);
    EXPECT_TRUE(curve.GetChord() == TSegment(TWorldPoint(0, 0), TWorldPoint(0, 4)));
    // (3, 8) is sqrt(73) = 8.5 m from the start, short of 10 m, so the chord keeps its end; (0,
    // 12) is past that and becomes the new end.
    curve.AddPoint({3, 8}, true);
    EXPECT_TRUE(curve.GetChord() == TSegment(TWorldPoint(0, 0), TWorldPoint(0, 4)));
    curve.AddPoint({0, 12}, true);
    EXPECT_TRUE(curve.GetChord() == TSegment(TWorldPoint(0, 0), TWorldPoint(0, 12)));
    // The band is 3 m wide from the point (3, 8): (9, 5) is 9 m off the chord's line.
    EXPECT_TRUE(curve.IsNear({9, 50}, 6.5f));
    // The band reaches 3 m to both sides of the line x = 0, so x = 9 is 6 m outside it, within 6.5
    // but not 5.5. The y of 50, far past the chord's end at 12, doesn't count.
    EXPECT_FALSE(curve.IsNear({9, 50}, 5.5f));
    EXPECT_TRUE(curve.IsNear({-8, 5}, 5.5f));
    // Once 10 m long the chord stays; only the band widens.
    curve.AddPoint({5, 20}, true);
    EXPECT_TRUE(curve.GetChord() == TSegment(TWorldPoint(0, 0), TWorldPoint(0, 12)));
    EXPECT_TRUE(curve.IsNear({9, 50}, 4.5f));

    curve.Finalise();
    EXPECT_TRUE(curve.GetChord() == TSegment(TWorldPoint(0, 0), TWorldPoint(5, 20)));
}

TEST(TGuidanceCurveTest, ContinuesForwardComparesWithTheChord)
{
    TGuidanceCurve curve = CurveOf({{0, 0}, {0, 20}});
    EXPECT_TRUE(curve.ContinuesForward({0, -50}));
    curve.AppendPoint({0, 40});
    // With two points even a place 50 m behind the start was forward. After the third, at y = 40,
    // the limit is y = 20 and not the newest point: (5, 20), level with it, still passes.
    EXPECT_TRUE(curve.ContinuesForward({0, 30}));
    EXPECT_TRUE(curve.ContinuesForward({5, 20}));
    EXPECT_FALSE(curve.ContinuesForward({0, 19}));
}

TEST(TGuidanceCurveTest, NearestSegmentAndDistance)
{
    const TGuidanceCurve curve = CurveOf({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    struct Case
    {
        TWorldPoint p;
        int index;
        float distanceSquared;
    };
    // The index is that of the segment's end point, so it starts at 1. Distance is to the segment,
    // not its endless line: (-3, -4) is 5 m from the end (0, 0), squared 25, though 3 m from the
    // line x = 0.
    const std::vector<Case> cases = {
        {{-2, 5}, 1, 4.0f}, {{5, 13}, 2, 9.0f}, {{12, 2}, 3, 4.0f},
        {{5, 5}, 1, 25.0f}, // equally near all three: the first wins
        {{-3, -4}, 1, 25.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        TSegment edge;
        EXPECT_EQ(curve.NearestSegment(c.p, edge), c.index);
        TSegment expected;
        curve.GetSegment(c.index, expected);
        EXPECT_TRUE(edge == expected);
        float d = 0.0f;
        EXPECT_TRUE(curve.DistanceSquaredTo(c.p, d));
        EXPECT_FLOAT_EQ(d, c.distanceSquared);
    }
    const TGuidanceCurve single = CurveOf({{1, 1}});
    TSegment untouched(TWorldPoint(7, 7), TWorldPoint(8, 8));
    EXPECT_EQ(single.NearestSegment({0, 0}, untouched), -1);
    EXPECT_TRUE(untouched == TSegment(TWorldPoint(7, 7), TWorldPoint(8, 8)));
    float d = -1.0f;
    EXPECT_FALSE(single.DistanceSquaredTo({0, 0}, d));
}

TEST(TGuidanceCurveTest, OffsetJoinsEdgesAndDropsCollapsedOnes)
{
    struct Case
    {
        const char *name;
        Points points;
        float offset;
        bool force;
        Points expected;
    };
    // A positive offset moves a line running towards larger y to larger x. Shifted edges are
    // joined where their lines meet: x = 1 and y = 9 give the corner (1, 9). The top edge of the U
    // keeps 4 - 2 * 1 = 2 m at offset 1, but at 3 it would have 4 - 2 * 3 = -2 m and collapses.
    const std::vector<Case> cases = {
        {"corner +1", {{0, 0}, {0, 10}, {10, 10}}, 1.0f, false, {{1, 0}, {1, 9}, {10, 9}}},
        {"corner −1", {{0, 0}, {0, 10}, {10, 10}}, -1.0f, false, {{-1, 0}, {-1, 11}, {10, 11}}},
        {"two points", {{0, 0}, {0, 10}}, 2.0f, false, {{2, 0}, {2, 10}}},
        {"one point", {{4, 4}}, 2.0f, false, {}},
        {"zero copies", {{0, 0}, {0, 10}, {0, 20}, {0, 30}}, 0.0f, false, {{0, 0}, {0, 10}, {0, 20}, {0, 30}}},
        // Forced, the full pass runs and drops the joints between collinear edges.
        {"zero forced", {{0, 0}, {0, 10}, {0, 20}, {0, 30}}, 0.0f, true, {{0, 0}, {0, 30}}},
        {"inside a 4 m U by 1", {{0, 0}, {0, 20}, {4, 20}, {4, 0}}, 1.0f, false, {{1, 0}, {1, 19}, {3, 19}, {3, 0}}},
        // By 3 the top edge of the U has no room left and its joint goes.
        {"inside a 4 m U by 3", {{0, 0}, {0, 20}, {4, 20}, {4, 0}}, 3.0f, false, {{3, 0}, {3, 17}, {1, 0}}},
        {"outside a 4 m U by 3", {{0, 0}, {0, 20}, {4, 20}, {4, 0}}, -3.0f, false, {{-3, 0}, {-3, 23}, {7, 23}, {7, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TGuidanceCurve curve = CurveOf(c.points);
        curve.BuildOffset(c.offset, c.force);
        ExpectPoints(curve.GetOffsetPoints(), c.expected, Tolerance);
    }
}

TEST(TGuidanceCurveTest, OffsetIsCachedByValueUntilReset)
{
    TGuidanceCurve curve = CurveOf({{0, 0}, {0, 10}});
    curve.BuildOffset(1.0f, false);
    curve.ClearPoints();
    curve.AppendPoint({50, 50});
    curve.AppendPoint({60, 50});
    // The same offset value brings back the old line, although ClearPoints and two new points came
    // in between. After a change of points, Reset is what makes the same offset be built anew.
    curve.BuildOffset(1.0f, false);
    ExpectPoints(curve.GetOffsetPoints(), {{1, 0}, {1, 10}}, Tolerance);

    curve.Reset();
    EXPECT_EQ(curve.GetPointCount(), 0);
    const Points source = {{9, 9}, {50, 50}, {60, 50}, {70, 70}};
    // The end index is exclusive: 1 to 3 takes (50, 50) and (60, 50).
    curve.SetPoints(source, 1, 3);
    curve.BuildOffset(1.0f, false);
    ExpectPoints(curve.GetOffsetPoints(), {{50, 49}, {60, 49}}, Tolerance);
}

TEST(TLockGuideCurveTest, LoopsAreCutAtTheirCrossingUnlessItLiesHalfTheLineBack)
{
    struct Case
    {
        const char *name;
        Points points;
        bool cut;
        Points expected;
    };
    const Points loop = {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {15, 5}, {15, -5}, {15, -20}, {15, -30}};
    // This is the same loop without the last two points, so the amount of line in all decides the
    // result, not the size of the loop.
    const Points shortLoop = {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {15, 5}, {15, -5}};
    const std::vector<Case> cases = {
        {"loop", loop, true, {{0, 0}, {10, 0}, {15, 0}, {15, -5}, {15, -20}, {15, -30}}},
        {"crossing too far back", shortLoop, false, shortLoop},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TLockGuideCurve cleanUp(1.0f);
        for (const TWorldPoint &p : c.points)
            cleanUp.AddPoint(p);
        EXPECT_EQ(cleanUp.RemoveLoops(), c.cut);
        // The edge along x = 15 crosses the first run at (15, 0), and that point replaces the
        // three points of the loop.
        ExpectPoints(cleanUp.GetPoints(), c.expected, Tolerance);
    }
}

TEST(TLockGuideCurveTest, BackTurnsAndSpikesAreRemoved)
{
    {
        SCOPED_TRACE("back turn");
        TLockGuideCurve cleanUp(-2.0f);
        for (const TWorldPoint &p : Points{{5, 0}, {5, 10}, {5, 20}, {6, 14}, {11, 14}, {21, 14}})
            cleanUp.AddPoint(p);
        cleanUp.RemoveBackTurns();
        // The turn point (5, 20) moves back to (5, 14), where the first leg, x = 5, meets the last
        // one, y = 14.
        ExpectPoints(cleanUp.GetPoints(), {{5, 0}, {5, 10}, {5, 14}, {6, 14}, {11, 14}, {21, 14}}, Tolerance);
    }
    {
        SCOPED_TRACE("spike");
        TLockGuideCurve cleanUp(1.0f);
        for (const TWorldPoint &p : Points{{1, 0}, {1, 10}, {1, 20}, {1, 12}, {1, 30}, {1, 40}})
            cleanUp.AddPoint(p);
        cleanUp.RemoveSpikes();
        // Both the tip at 20 and the step back to 12 go, so y rises all the way.
        ExpectPoints(cleanUp.GetPoints(), {{1, 0}, {1, 10}, {1, 30}, {1, 40}}, Tolerance);
    }
    {
        SCOPED_TRACE("three points are left alone");
        TLockGuideCurve cleanUp(1.0f);
        for (const TWorldPoint &p : Points{{1, 0}, {1, 10}, {1, 5}})
            cleanUp.AddPoint(p);
        cleanUp.RemoveBackTurns();
        cleanUp.RemoveSpikes();
        ExpectPoints(cleanUp.GetPoints(), {{1, 0}, {1, 10}, {1, 5}}, Tolerance);
    }
    TLockGuideCurve unset(1.0f);
    // A curve without points has nothing to compare with and answers yes.
    EXPECT_TRUE(unset.IsForward({-100, -100}));
}

} // namespace
