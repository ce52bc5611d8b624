/*
 * Tests the computation of swath lines beside a reference, first on the two engines through their
 * common base TStevraPP, then through TPathPlanning, whose constructor flag chooses the newer or
 * the older engine. A swath width and a reference line or curve are set first, then an offset is
 * requested by swath number. Positive numbers lie to the right of the direction of travel,
 * negative ones to the left. In the planner's field plane y grows southward, while the engines are
 * fed y growing northward.
 */
#include "TPathPlanning.h"
#include "TSable3PP.h"
#include "TSable4PP.h"

#include "PointTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Points lie 1 m apart, so a count of 7 runs from y = 0 to y = -6 and has six segments. Tests that
// depend on a minimum number of segments must allow for that one less.
Points NorthwardCurve(int count)
{
    Points points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(0.0f, -float(i));
    return points;
}

TEST(WaylineEngineTest, SettingsOutsideTheirRangesAreRefused)
{
    struct Engine
    {
        const char *name;
        std::unique_ptr<TStevraPP> engine;
        int maxPoints;
        // For the newer engine the reported maximum (2980) is lower than the count tested for
        // refusal (3001). For the older one the refusal comes directly above the reported 1000.
        int maxReference;
        int maxSwath;
        bool followMode;
    };
    Engine engines[] = {{"newer", std::make_unique<TSable4PP>(), 2980, 3000, 10000, true},
                        {"older", std::make_unique<TSable3PP>(), 1000, 1000, 1000, false}};
    for (Engine &e : engines) {
        SCOPED_TRACE(e.name);
        TStevraPP &engine = *e.engine;
        EXPECT_EQ(engine.GetMaxReferencePoints(), e.maxPoints);

        std::vector<double> xs(size_t(e.maxReference + 1)), ys(size_t(e.maxReference + 1));
        double out[2][3000];
        EXPECT_EQ(engine.GetWayline(0, out[0], out[1], 0), 0) << "no reference yet";
        // A single point gives no direction, so two points are the smallest reference accepted.
        EXPECT_EQ(engine.SetReference(1, xs.data(), ys.data()), 0);
        EXPECT_EQ(engine.SetReference(e.maxReference + 1, xs.data(), ys.data()), 0);
        const double ax[] = {0.0, 0.0};
        const double ay[] = {0.0, 100.0};
        EXPECT_EQ(engine.SetReference(2, ax, ay), 1);
        // GetWayline returns the number of points written, with 0 meaning refusal. The swath limit
        // itself is still accepted, here on the negative side, and one step past it is not.
        EXPECT_EQ(engine.GetWayline(e.maxSwath + 1, out[0], out[1], 0), 0);
        EXPECT_EQ(engine.GetWayline(-e.maxSwath, out[0], out[1], 0), 2);

        struct Setting
        {
            const char *name;
            // A pointer to member lets one loop drive all three setters, each with a value just
            // outside and one exactly on both ends of its range.
            int (TStevraPP::*set)(double);
            double below;
            double low;
            double high;
            double above;
        };
        const Setting settings[] = {
            {"swath width", &TStevraPP::SetSwathWidth, 0.09, 0.1, 10000.0, 10000.1},
            {"smoothing radius", &TStevraPP::SetSmoothingRadius, -0.1, 0.0, 50.0, 50.1},
            {"tolerance", &TStevraPP::SetTolerance, 0.009, 0.01, 0.3, 0.31},
        };
        for (const Setting &s : settings) {
            SCOPED_TRACE(s.name);
            EXPECT_EQ((engine.*s.set)(s.below), 0);
            EXPECT_EQ((engine.*s.set)(s.low), 1);
            EXPECT_EQ((engine.*s.set)(s.high), 1);
            EXPECT_EQ((engine.*s.set)(s.above), 0);
        }
        EXPECT_EQ(engine.SetPatternType(0), 0);
        EXPECT_EQ(engine.SetPatternType(6), 0);
        // Types 0 and 6 are refused by both engines, while type 5 is accepted by the newer one
        // alone.
        EXPECT_EQ(engine.SetPatternType(5), e.followMode ? 1 : 0);
    }
}

TEST(WaylineEngineTest, RefusedWidthKeepsTheOldOne)
{
    TSable4PP engine;
    const double ax[] = {0.0, 0.0};
    const double ay[] = {0.0, 100.0};
    engine.SetReference(2, ax, ay);
    engine.SetSwathWidth(4.0);
    // Zero is below the lowest width of 0.1 and is refused. The width of 4.0 stays in force, so
    // swath 1 lands at x = 4 rather than on the reference.
    engine.SetSwathWidth(0.0);
    double xs[2];
    double ys[2];
    ASSERT_EQ(engine.GetWayline(1, xs, ys, 0), 2);
    // Heading north in the engine's plane, swath 1 lies to the east.
    EXPECT_DOUBLE_EQ(xs[0], 4.0);
    EXPECT_DOUBLE_EQ(xs[1], 4.0);
}

TEST(TPathPlanningTest, OffsetLinesLieWholeSwathsToTheSide)
{
    TPathPlanning planning(true);
    planning.SetSwathWidth(10.0f);
    // Northward: 100 m north of the reference is y = −100 in the field plane.
    planning.SetLine(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -100)));
    struct Case
    {
        int swath;
        bool ok;
        float x;
    };
    // The offset is swath times width, so 999 × 10 m gives 9990 m. The planner stops at 999 on
    // either side, although the newer engine asked directly accepts swath -10000.
    const std::vector<Case> cases = {
        {0, true, 0.0f},      {1, true, 10.0f},   {-2, true, -20.0f},   {999, true, 9990.0f},
        {-999, true, -9990.0f}, {1000, false, 0.0f}, {-1000, false, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.swath);
        // Starting from (7, 7) ensures that the expected coordinates, swath 0 included, were
        // really written by the call.
        TSegment out(TWorldPoint(7, 7), TWorldPoint(7, 7));
        ASSERT_EQ(planning.GetOffsetLine(c.swath, out), c.ok);
        if (!c.ok)
            continue;
        EXPECT_NEAR(out.Start().x, c.x, 1e-3);
        EXPECT_NEAR(out.Start().y, 0.0f, 1e-3);
        EXPECT_NEAR(out.End().x, c.x, 1e-3);
        EXPECT_NEAR(out.End().y, -100.0f, 1e-3);
    }

    // An eastward line has its first swath to the south, on its right.
    planning.SetLine(TSegment(TWorldPoint(0, 0), TWorldPoint(100, 0)));
    TSegment out;
    ASSERT_TRUE(planning.GetOffsetLine(1, out));
    EXPECT_NEAR(out.Start().y, 10.0f, 1e-3);
    EXPECT_NEAR(out.End().y, 10.0f, 1e-3);
}

TEST(TPathPlanningTest, OffsetCurvesAndClosedRings)
{
    TPathPlanning planning(true);
    planning.SetSwathWidth(5.0f);
    // The engine puts a midpoint into each long side of a curve of few points.
    const Points square = {{0, 0}, {0, -100}, {100, -100}, {100, 0}};
    const Points halved = {{0, 0}, {0, -50}, {0, -100}, {50, -100}, {100, -100}, {100, -50}, {100, 0}};
    struct Case
    {
        const char *name;
        Points curve;
        bool closed;
        int swath;
        Points expected;
    };
    // Closing a ring repeats its first point at the end. The side this adds gets no midpoint,
    // hence no (50, 0) in the closed square. A ring that already ends on its start is not closed
    // twice, and its last side is halved like the others, at (50, -50).
    const std::vector<Case> cases = {
        {"open line", NorthwardCurve(7), false, 2,
         {{10, 0}, {10, -1}, {10, -2}, {10, -3}, {10, -4}, {10, -5}, {10, -6}}},
        {"open square", square, false, 0, halved},
        {"closed square", square, true, 0,
         {{0, 0}, {0, -50}, {0, -100}, {50, -100}, {100, -100}, {100, -50}, {100, 0}, {0, 0}}},
        {"closed ring already closed", {{0, 0}, {0, -100}, {100, -100}, {0, 0}}, true, 0,
         {{0, 0}, {0, -50}, {0, -100}, {50, -100}, {100, -100}, {50, -50}, {0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        planning.SetCurve(c.curve, c.closed);
        Points out;
        ASSERT_TRUE(planning.GetOffsetCurve(c.swath, out));
        ExpectPoints(out, c.expected);
    }

    // Swath 1 lies inside the square, on the right of its direction.
    planning.SetCurve(square, true);
    Points ring;
    ASSERT_TRUE(planning.GetOffsetCurve(1, ring));
    // Seven points of the halved square plus the repeated first one make eight. The first side
    // runs north along x = 0, so its right is x = 5. The last runs south along x = 100, so its
    // right is x = 95.
    ASSERT_EQ(ring.size(), 8u);
    EXPECT_TRUE(ring.front() == ring.back());
    EXPECT_NEAR(ring[0].x, 5.0f, 1e-3);
    EXPECT_NEAR(ring[1].x, 5.0f, 1e-3);
    EXPECT_NEAR(ring[1].y, -50.0f, 1e-3);
    EXPECT_NEAR(ring[6].x, 95.0f, 1e-3);

    Points out;
    EXPECT_FALSE(planning.GetOffsetCurve(1000, out));
    // Fewer than five segments make no curve swath.
    planning.SetCurve(NorthwardCurve(4), false);
    EXPECT_FALSE(planning.GetOffsetCurve(1, out));
}

// The older engine serves the planner's calls too: the same lines, and curves whose ends
// reach 10 m along the first and last segments.
TEST(TPathPlanningTest, TheOlderEngineOffsetsLinesAndCurves)
{
    TPathPlanning planning(false);
    planning.SetSwathWidth(5.0f);
    planning.SetLine(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -100)));
    TSegment line;
    ASSERT_TRUE(planning.GetOffsetLine(-2, line));
    EXPECT_NEAR(line.Start().x, -10.0f, 1e-3);
    EXPECT_NEAR(line.End().x, -10.0f, 1e-3);
    EXPECT_NEAR(line.End().y, -100.0f, 1e-3);
    EXPECT_FALSE(planning.GetOffsetLine(1000, line));

    planning.SetCurve(NorthwardCurve(7), false);
    Points out;
    ASSERT_TRUE(planning.GetOffsetCurve(2, out));
    // The 10 m are measured from the inner end of the outer segments: -1 + 10 = 9 at the start and
    // -5 - 10 = -15 at the end. The points between keep their places along the line.
    ExpectPoints(out, {{10, 9}, {10, -1}, {10, -2}, {10, -3}, {10, -4}, {10, -5}, {10, -15}});
    // Swath 0 returns the curve as it was given, without the longer ends.
    ASSERT_TRUE(planning.GetOffsetCurve(0, out));
    ExpectPoints(out, NorthwardCurve(7));
    planning.SetCurve(NorthwardCurve(5), false);
    EXPECT_FALSE(planning.GetOffsetCurve(1, out)) << "four segments";
}

TEST(TPathPlanningTest, ACurveTheEngineCannotTakeGivesNoOffset)
{
    struct Case
    {
        const char *name;
        bool newer;
        int fits;
        int tooMany;
    };
    // The planner's limit matches what GetMaxReferencePoints reports for each engine, so the newer
    // one ends at 2980 here and not at 3000.
    const std::vector<Case> cases = {{"newer", true, 2980, 2981}, {"older", false, 1000, 1001}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPathPlanning planning(c.newer);
        planning.SetCurve(NorthwardCurve(c.fits), false);
        Points out;
        ASSERT_TRUE(planning.GetOffsetCurve(1, out));
        // No midpoints are put into 1 m sides, so the offset has as many points as the curve.
        EXPECT_EQ(int(out.size()), c.fits);

        // The engine still holds the earlier curve; its offset is not this curve's.
        planning.SetCurve(NorthwardCurve(c.tooMany), false);
        EXPECT_FALSE(planning.GetOffsetCurve(1, out));
        // The successful call before left points in the list, so an empty list shows that a
        // refusal clears it.
        EXPECT_TRUE(out.empty());
        planning.SetCurve(NorthwardCurve(1), false);
        EXPECT_FALSE(planning.GetOffsetCurve(1, out));
        EXPECT_TRUE(out.empty());
    }
}

} // namespace
