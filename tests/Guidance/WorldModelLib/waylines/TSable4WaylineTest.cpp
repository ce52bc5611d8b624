#include "Sable4TestSupport.h"

#include <cmath>

namespace sable4_wayline_test {

// The newer engine's wayline generation and upload.
namespace {

using namespace Sable4;
using namespace Sable4Test;
// Not the point lists of the geometry tests, which share a unit with this file.
using Sable4Test::Points;

TEST_F(TSable4EngineTest, ABSwathsLieWholeWidthsToTheSidesAndTheShiftMovesThem)
{
    ASSERT_EQ(Reference(1, {{0, 0}, {100, 0}}), 1);
    const struct
    {
        int n;
        double shift, y;
    } cases[] = {{0, 0.0, 0.0}, {1, 0.0, -10.0}, {-1, 0.0, 10.0}, {0, 2.0, -2.0}, {-3, -1.5, 31.5}, {10000, 0.0, -1e5}};
    for (const auto &c : cases) {
        ASSERT_EQ(e->SetShift(c.shift), 1);
        ASSERT_EQ(e->GetWayline(c.n, -1.0, 0, out), 2) << c.n;
        EXPECT_NEAR(out[0].x, 0.0, 1e-9) << c.n;
        EXPECT_NEAR(out[1].x, 100.0, 1e-9) << c.n;
        EXPECT_NEAR(out[0].y, c.y, 1e-9) << c.n;
        EXPECT_NEAR(out[1].y, c.y, 1e-9) << c.n;
    }
    EXPECT_EQ(e->GetWayline(10001, -1.0, 0, out), 0);
    EXPECT_EQ(s().swNum, 10000);
}

TEST_F(TSable4EngineTest, PivotWaylinesAreTheCentreAndAPointOnTheRing)
{
    ASSERT_EQ(Reference(4, {{0, 0}, {0, 50}}), 1);
    ASSERT_EQ(e->GetWayline(2, -1.0, 0, out), 2);
    EXPECT_EQ(out[0].x, 0.0);
    EXPECT_EQ(out[0].y, 0.0);
    EXPECT_EQ(out[1].x, 0.0);
    EXPECT_EQ(out[1].y, 70.0);
}

TEST_F(TSable4EngineTest, CurveSwathsLieTheirOffsetFromTheReference)
{
    e->SetLinkMode(1);
    ASSERT_EQ(e->SetSmoothingRadius(0.0), 1);
    ASSERT_EQ(Reference(3, OpenCurve()), 1);
    ASSERT_EQ(s().extensionCount, 10);
    const int reference = e->GetWayline(0, -1.0, 0, out);
    EXPECT_EQ(reference, s().referencePointCount) << "swath 0 is the reference without its extensions";
    EXPECT_EQ(out[0].x, 0.0);
    EXPECT_EQ(out[reference - 1].y, 150.0);

    for (int n : {-3, -1, 2, 4}) {
        SCOPED_TRACE(n);
        const int count = e->GetWayline(n, -1.0, 0, out);
        ASSERT_GT(count, 20);
        // Every point lies n widths off the reference: right (south, then east) for n > 0.
        for (int i = 0; i < count; ++i) {
            const SEnginePoint &p = out[i];
            double distance = 0.0;
            if (p.x <= 100.0)
                distance = -p.y;
            else if (p.y >= 50.0)
                distance = p.x - 150.0;
            else
                distance = std::hypot(p.x - 100.0, p.y - 50.0) - 50.0;
            ASSERT_NEAR(distance, n * 10.0, 0.05) << i << " " << p.x << " " << p.y;
        }
        // The straight lead-in and run-out are marked.
        EXPECT_GE(e->GetTrimStart(), 0);
        EXPECT_GT(e->GetTrimEnd(), e->GetTrimStart());
        EXPECT_LT(e->GetTrimEnd(), count);
    }
}

TEST_F(TSable4EngineTest, AnInwardOffsetBeyondTheCurveDropsItsFolds)
{
    e->SetLinkMode(1);
    e->SetAdaptiveResampling(0);
    ASSERT_EQ(e->SetSmoothingRadius(0.0), 1);
    ASSERT_EQ(Reference(3, UTurn()), 1);

    // 30 m to the left is beyond the U's centre: the candidates across it fold back.
    const int count = e->GetWayline(-3, -1.0, 0, out);
    EXPECT_EQ(count, 0) << "it no longer ends parallel to the reference";
    const int folded = e->CurveOffset(-3, false, true, out);
    EXPECT_EQ(folded, 0);

    // 10 m to the left stays inside the U and keeps its shape.
    ASSERT_GT(e->GetWayline(-1, -1.0, 0, out), 20);
}

// Follow mode turns the last pattern's swath into a point list that becomes the reference
// and the wayline at once: an AB line stretched 50 of its tenths beyond each end, a pivot
// as a ring of 100 points.
TEST_F(TSable4EngineTest, FollowModeMakesTheLastSwathItsReference)
{
    ASSERT_EQ(Reference(1, {{0, 0}, {100, 0}}), 1);
    ASSERT_EQ(e->SetPatternType(5), 1);
    ASSERT_EQ(e->SetSwathWidth(20.0), 1);
    Drive(50.0, -3.0);
    EXPECT_EQ(s().event, 3);
    ASSERT_EQ(s().referenceSegmentCount, 111) << "R = 11 tenths, 100 more";
    EXPECT_EQ(s().waylineSegmentCount, 111);
    EXPECT_NEAR(s().waylineSegments[0].start.x, -50.0 * 100.0 / 11.0, 1e-9);
    EXPECT_NEAR(s().waylineSegments[110].end.x, 61.0 * 100.0 / 11.0, 1e-9);
    EXPECT_EQ(s().lastGeneratedType, 5);
    Drive(50.0, -3.0);
    EXPECT_EQ(s().event, 0) << "the new width is used up";
    double heading = 1.0, crossTrack = 0.0;
    EXPECT_GE(e->TrackPosition(50.0, -3.0, 1, 0, heading, crossTrack), 0) << "tracked as a curve now";
    EXPECT_NEAR(crossTrack, 3.0, 1e-9);
    EXPECT_NEAR(heading, 0.0, 1e-9);

    ASSERT_EQ(Reference(4, {{0, 0}, {0, 50}}), 1);
    ASSERT_EQ(e->SetPatternType(5), 1);
    ASSERT_EQ(e->SetSwathWidth(10.0), 1);
    Drive(0.0, 60.0);
    ASSERT_EQ(s().waylineSegmentCount, 99);
    EXPECT_NEAR(s().waylineSegments[25].start.y, 50.0, 1e-9);
    EXPECT_NEAR(std::hypot(s().waylineSegments[60].end.x, s().waylineSegments[60].end.y), 50.0, 1e-9);
}

TEST_F(TSable4EngineTest, SmoothingMovesTheTightPointOntoItsCircle)
{
    e->SetSmoothingRadius(50.0);
    const std::vector<SEnginePoint> bend = Points({{0, 0}, {10, 0}, {20, 4}, {30, 0}, {40, 0}});
    std::vector<SEnginePoint> p = bend;
    EXPECT_EQ(e->Smooth(p.data(), 5, 15.0), 1);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(p[i].x, bend[i].x) << i;
        EXPECT_EQ(p[i].y, bend[i].y) << i;
        EXPECT_EQ(p[i].smoothed, 0) << i;
    }
    EXPECT_EQ(p[2].smoothed, 1);
    EXPECT_LT(p[2].y, 4.0);
    EXPECT_GT(p[2].y, 0.0);
    SCircle c;
    ASSERT_TRUE(CircleThrough(p[1], p[2], p[3], true, c));
    EXPECT_GE(c.radius, 15.0) << "smoothed until the bend is wide enough";

    p = bend;
    // A radius no bend reaches, not even a straight one, which counts as 1e6.
    EXPECT_EQ(e->Smooth(p.data(), 5, 1e7), 2) << "more than 50 moves";
    p = bend;
    EXPECT_EQ(e->Smooth(p.data(), 5, 5.0), 0) << "wide enough already";
    EXPECT_EQ(e->Smooth(p.data(), 4, 1e5), 0) << "too few points";
}

TEST_F(TSable4EngineTest, CompactionHooksAndLoops)
{
    std::vector<SEnginePoint> p = Points({{0, 0}, {0.2, 0}, {1, 0}, {2, 0}, {2000, 0}, {3, 0}, {4, 0}, {5, 0}});
    EXPECT_EQ(e->Compact(p.data(), 8), 6) << "too near and too far are dropped";
    EXPECT_EQ(p[4].x, 4.0);
    EXPECT_EQ(p[5].x, 5.0);
    p = Points({{0, 0}, {0.2, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(e->Compact(p.data(), 4), 0);

    // A hook at either end turns more than 30 degrees.
    p = Points({{0, -5}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {35, 5}});
    EXPECT_EQ(e->RemoveHooks(p.data(), 6), 4);
    EXPECT_EQ(p[0].x, 0.0);
    EXPECT_EQ(p[0].y, 0.0);
    p = Points({{0, 0}, {10, 1}, {20, 0}, {30, 1}, {40, 0}});
    EXPECT_EQ(e->RemoveHooks(p.data(), 5), 5);
    EXPECT_EQ(e->RemoveHooks(p.data(), 4), 0);

    // A curve that crosses itself near its ends keeps the loop between the crossing.
    p = Points({{-5, 1}, {5, -1}, {10, 10}, {20, 20}, {10, 30}, {0, 20}, {1, -5}, {-1, -10}});
    EXPECT_EQ(e->TrimLoop(p.data(), 8), 7);
    EXPECT_EQ(p[0].x, -5.0);
    EXPECT_EQ(p[6].x, 1.0);
    EXPECT_EQ(e->TrimLoop(p.data(), 3), 3);
}

// A tight bend offset far outwards would need a step of no points: the walk still moves on.
TEST_F(TSable4EngineTest, AdaptiveResamplingAdvancesOnTheTightestBend)
{
    std::vector<SXY> arc;
    for (int a = 0; a <= 90; a += 15)
        arc.push_back({5.0 * std::cos(a * Deg), 5.0 * std::sin(a * Deg)});
    e->SetExtendEnds(0);
    ASSERT_EQ(Reference(3, arc), 1);
    ASSERT_GT(s().resamplingStep, 1);
    ASSERT_EQ(e->SetSwathWidth(10000.0), 1);
    // Outside the left turn, 10 km off: along the arc every resampled point becomes one.
    const int count = e->CurveOffset(1, false, true, out);
    EXPECT_GT(s().referenceSegmentCount, 1500);
    EXPECT_LE(s().referenceSegmentCount, s().resampledPointCount - 2);
    EXPECT_EQ(e->CurveOffset(-1, false, true, out), 0) << "inside it, the vertices only: too few";
    EXPECT_EQ(s().referenceSegmentCount, 6);
    EXPECT_LE(count, 3000);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(std::isfinite(out[i].x) && std::isfinite(out[i].y)) << i;
}

} // namespace

} // namespace sable4_wayline_test
