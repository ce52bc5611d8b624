#include "TSable3Engine.h"
#include "TSable3PP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace sable3_pp_test {

// The older wayline engine, through its interface and, where the points' own flags tell,
// directly; in the engine's plane (y north, headings anticlockwise from east).
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Deg = Pi / 180.0;

struct SXY
{
    double x, y;
};

struct STrackCase
{
    const char *name;
    double x, y;
    double crossTrack;
    int swath;
    double heading;
    int segment;
};

class TSable3PPTest : public ::testing::Test
{
protected:
    void Load(int type, const std::vector<SXY> &points, double width = 10.0)
    {
        ASSERT_EQ(pp->SetPatternType(type), 1);
        ASSERT_EQ(pp->SetSwathWidth(width), 1);
        std::vector<double> xs, ys;
        for (const SXY &p : points) {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        ASSERT_EQ(pp->SetReference(int(xs.size()), xs.data(), ys.data()), 1);
    }

    std::vector<SXY> Wayline(int n)
    {
        const int count = pp->GetWayline(n, m_Xs, m_Ys, 0);
        std::vector<SXY> points;
        for (int i = 0; i < count; ++i)
            points.push_back({m_Xs[i], m_Ys[i]});
        return points;
    }

    void ExpectTracks(std::initializer_list<STrackCase> cases)
    {
        for (const STrackCase &c : cases) {
            SCOPED_TRACE(c.name);
            double heading = -7.0;
            double crossTrack = -7.0;
            EXPECT_EQ(pp->Track(c.x, c.y, heading, crossTrack, 1, 0), c.segment);
            EXPECT_NEAR(crossTrack, c.crossTrack, 1e-6);
            EXPECT_NEAR(heading, c.heading, 1e-6);
            EXPECT_EQ(pp->GetGeneratedSwath(), c.swath);
            EXPECT_NEAR(pp->GetCurrentTrack(), c.crossTrack, 1e-6);
        }
    }

    const SSable3State &s() const { return pp->Engine().State(); }

    std::unique_ptr<TSable3PP> pp = std::make_unique<TSable3PP>();
    double m_Xs[1000] {};
    double m_Ys[1000] {};
};

void ExpectPoints(const std::vector<SXY> &actual, const std::vector<SXY> &expected, double tolerance = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "point " << i;
    }
}

// Points every `step` metres east from x = 0.
std::vector<SXY> East(int points, double step)
{
    std::vector<SXY> xy;
    for (int i = 0; i < points; ++i)
        xy.push_back({i * step, 0.0});
    return xy;
}

// A quarter circle of 50 m round the origin, anticlockwise from east, every 10 degrees.
std::vector<SXY> QuarterCircle()
{
    std::vector<SXY> xy;
    for (int a = 0; a <= 90; a += 10)
        xy.push_back({50.0 * std::cos(a * Deg), 50.0 * std::sin(a * Deg)});
    return xy;
}

TEST_F(TSable3PPTest, ANewEngineHasItsDefaultsAndNothingToTrack)
{
    EXPECT_EQ(pp->GetMaxReferencePoints(), 1000);
    EXPECT_EQ(pp->GetPatternType(), 1);
    EXPECT_EQ(pp->GetSwathWidth(), 10.0);
    EXPECT_EQ(pp->GetSmoothingRadius(), 10.0);
    EXPECT_EQ(pp->GetTolerance(), 0.01);
    EXPECT_EQ(pp->GetPivotRadius(), 10.0);
    EXPECT_EQ(pp->GetPivotFitError(), 10.0);
    EXPECT_EQ(pp->GetTrimStart(), -1);
    EXPECT_EQ(pp->GetTrimEnd(), -1);
    EXPECT_EQ(pp->GetCurrentTrack(), 0.0);
    EXPECT_EQ(pp->GetPreCrossTrack(), 0.0);
    EXPECT_EQ(pp->GetGeneratedSwath(), 0);
    EXPECT_EQ(pp->GetDistanceAlong(), 0.0);
    EXPECT_EQ(pp->GetSegmentFlag(), 0);
    EXPECT_EQ(s().searchAhead, 1);
    EXPECT_EQ(s().lookAheadCompensation, 1);
    EXPECT_EQ(s().minimumSpacing, 0.3);

    double heading = 5.0;
    double crossTrack = 5.0;
    EXPECT_EQ(pp->Track(1.0, 2.0, heading, crossTrack, 1, 0), -1);
    EXPECT_EQ(heading, 5.0) << "untouched";
    EXPECT_EQ(crossTrack, 5.0);
    EXPECT_EQ(pp->GetWayline(0, m_Xs, m_Ys, 0), 0);
}

TEST_F(TSable3PPTest, ArgumentsOutsideTheirRangesAreRefused)
{
    EXPECT_EQ(pp->SetPatternType(5), 0);
    EXPECT_EQ(pp->SetPatternType(0), 0);
    EXPECT_EQ(pp->GetPatternType(), 1);
    EXPECT_EQ(pp->SetPatternType(4), 1);
    EXPECT_EQ(pp->SetPatternType(1), 1);

    std::vector<double> xs(1001), ys(1001);
    for (int i = 0; i < 1001; ++i)
        xs[size_t(i)] = i;
    EXPECT_EQ(pp->SetReference(1001, xs.data(), ys.data()), 0);
    EXPECT_EQ(pp->SetReference(1, xs.data(), ys.data()), 0);
    EXPECT_EQ(pp->GetWayline(0, m_Xs, m_Ys, 0), 0) << "still no reference";
    EXPECT_EQ(pp->SetReference(1000, xs.data(), ys.data()), 1);
    EXPECT_EQ(s().referenceSegmentCount, 999);
    EXPECT_EQ(pp->GetWayline(1001, m_Xs, m_Ys, 0), 0);
    EXPECT_EQ(pp->GetWayline(-1000, m_Xs, m_Ys, 0), 2);
    EXPECT_EQ(s().swNum, -1000);

    EXPECT_EQ(pp->SetSwathWidth(10.02), 1);
    EXPECT_EQ(pp->GetSwathWidth(), 10.02);
    EXPECT_EQ(pp->SetSwathWidth(0.09), 0);
    EXPECT_EQ(pp->SetSmoothingRadius(50.1), 0);
    EXPECT_EQ(pp->SetShift(100.5), 0);
    EXPECT_EQ(pp->SetOffset(0.0, -101.0), 0);
    EXPECT_EQ(pp->SetPivotRadius(0.5), 0);
    EXPECT_EQ(pp->SetTolerance(0.31), 0);
    EXPECT_EQ(pp->GetTolerance(), 0.01);
}

TEST_F(TSable3PPTest, OptionsOfTheNewerEngineChangeNothing)
{
    Load(3, QuarterCircle());
    const auto observe = [this] {
        std::vector<double> seen;
        for (int n : {-1, 0, 2})
            for (const SXY &p : Wayline(n)) {
                seen.push_back(p.x);
                seen.push_back(p.y);
            }
        double heading = 0.0, crossTrack = 0.0;
        seen.push_back(pp->Track(20.0, 40.0, heading, crossTrack, 1, 0));
        seen.push_back(heading);
        seen.push_back(crossTrack);
        seen.push_back(pp->GetGeneratedSwath());
        seen.push_back(pp->GetPathLength());
        seen.push_back(pp->GetDistanceAlong());
        seen.push_back(pp->GetSegmentFlag());
        return seen;
    };
    const std::vector<double> before = observe();
    pp->SetLinkMode(1);
    pp->SetExtendEnds(0);
    pp->SetGuideLock(1);
    pp->SetAdaptiveResampling(0);
    pp->SetLookAhead(3.0, 2.0, 1);
    pp->SetLookAheadCompensation(0);
    EXPECT_EQ(observe(), before);
    EXPECT_EQ(s().lookAheadA, 3.0) << "kept";
    EXPECT_EQ(s().lookAheadCompensation, 0);
}

TEST_F(TSable3PPTest, CloseReferencePointsAreSkipped)
{
    // 0.1 m apart (a square of 0.01) is not a segment; the next point joins the first.
    Load(3, {{0.0, 0.0}, {0.1, 0.0}, {5.1, 0.0}});
    ASSERT_EQ(s().referenceSegmentCount, 1);
    EXPECT_EQ(s().referenceSegments[0].start.x, 0.0);
    EXPECT_EQ(s().referenceSegments[0].end.x, 5.1);
    EXPECT_EQ(s().waylineSegmentCount, 1);

    // Only points in one place: a reference without segments.
    Load(3, {{1.0, 1.0}, {1.0, 1.1}});
    EXPECT_EQ(s().referenceSegmentCount, 0);
    EXPECT_EQ(s().referenceValid, 1);
    EXPECT_EQ(pp->GetPathLength(), 0.0);
}

TEST_F(TSable3PPTest, LineWaylinesAreTheReferenceMovedByWholeSwaths)
{
    Load(1, {{0.0, 0.0}, {100.0, 0.0}});
    ExpectPoints(Wayline(1), {{0.0, -10.0}, {100.0, -10.0}}, 1e-9);
    ExpectPoints(Wayline(-1), {{0.0, 10.0}, {100.0, 10.0}}, 1e-9);
    ExpectPoints(Wayline(0), {{0.0, 0.0}, {100.0, 0.0}}, 1e-9);
    EXPECT_DOUBLE_EQ(pp->GetPathLength(), 100.0);
    // The shift moves the measurement, not the wayline.
    ASSERT_EQ(pp->SetShift(3.0), 1);
    ExpectPoints(Wayline(1), {{0.0, -10.0}, {100.0, -10.0}}, 1e-9);

    Load(4, {{0.0, 0.0}, {50.0, 0.0}});
    EXPECT_EQ(pp->GetPivotRadius(), 50.0);
    ExpectPoints(Wayline(2), {{0.0, 0.0}, {0.0, 70.0}}, 1e-9);
}

TEST_F(TSable3PPTest, CurveWaylinesNeedFiveSegmentsAndReachTenMetresBeyondTheEnds)
{
    Load(3, East(5, 10.0));
    EXPECT_EQ(pp->GetWayline(1, m_Xs, m_Ys, 0), 0) << "4 segments";
    Load(3, East(6, 10.0));
    // The offset of vertex 0 is nearer segment 0 than segment 1: it goes, and the first
    // point lies 10 m before the second.
    ExpectPoints(Wayline(1), {{0.0, -10.0}, {10.0, -10.0}, {20.0, -10.0}, {30.0, -10.0}, {40.0, -10.0}, {50.0, -10.0}});
    EXPECT_DOUBLE_EQ(pp->GetPathLength(), 50.0) << "five wayline segments of the reference";
    ExpectPoints(Wayline(-2), {{0.0, 20.0}, {10.0, 20.0}, {20.0, 20.0}, {30.0, 20.0}, {40.0, 20.0}, {50.0, 20.0}});
    // Wayline 0 is the reference's own points.
    ExpectPoints(Wayline(0), East(6, 10.0));

    // Round a bend, ends continue along the first and last headings.
    Load(3, QuarterCircle());
    ASSERT_EQ(pp->SetSmoothingRadius(0.0), 1);
    // Going anticlockwise, the right and swath 1 lie outside.
    const std::vector<SXY> outside = Wayline(1);
    ASSERT_GE(outside.size(), 5u);
    const SXY &first = outside[0];
    const SXY &second = outside[1];
    const double h0 = std::atan2(QuarterCircle()[1].y - QuarterCircle()[0].y, QuarterCircle()[1].x - QuarterCircle()[0].x);
    EXPECT_NEAR(second.x - first.x, 10.0 * std::cos(h0), 1e-9);
    EXPECT_NEAR(second.y - first.y, 10.0 * std::sin(h0), 1e-9);
    const SXY &last = outside.back();
    const SXY &before = outside[outside.size() - 2];
    EXPECT_NEAR(last.x - before.x, 10.0 * std::cos(h0 + 80.0 * Deg), 1e-9);
    EXPECT_NEAR(last.y - before.y, 10.0 * std::sin(h0 + 80.0 * Deg), 1e-9);
    for (size_t i = 1; i + 1 < outside.size(); ++i)
        EXPECT_NEAR(std::hypot(outside[i].x, outside[i].y), 60.0, 0.5) << "outside the curve, on its right";
}

// An L: 30 m east, then 30 m north, points 10 m apart.
TEST(TSable3EngineTest, OneSmoothingPassRoundsTighterBendsThanItsRadius)
{
    const std::vector<SXY> l {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}, {30, 30}};
    auto engine = std::make_unique<TSable3Engine>();
    ASSERT_EQ(engine->SetPatternType(3), 1);
    std::vector<SEnginePoint> points(1000);
    for (size_t i = 0; i < l.size(); ++i) {
        points[i].x = l[i].x;
        points[i].y = l[i].y;
    }
    ASSERT_EQ(engine->SetReference(points.data(), int(l.size()) - 1), 1);
    std::vector<SEnginePoint> out(1000);
    for (SEnginePoint &p : out)
        p.smoothed = 1;
    ASSERT_EQ(engine->GetWayline(0, 0.0, out.data()), 7);
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(out[i].smoothed, 0) << "radius 0 moves nothing";
        EXPECT_EQ(out[i].x, l[i].x);
    }

    ASSERT_EQ(engine->GetWayline(0, 50.0, out.data()), 7);
    int smoothed = 0;
    for (size_t i = 0; i < l.size(); ++i)
        smoothed += out[i].smoothed;
    EXPECT_GT(smoothed, 0);
    EXPECT_EQ(out[0].smoothed, 0);
    EXPECT_EQ(out[6].smoothed, 0);
    EXPECT_EQ(out[3].smoothed, 1);
    EXPECT_GT(std::hypot(out[3].x - 30.0, out[3].y), 0.5) << "the corner is cut";

    // Collinear points have no circle (1000000 m): nothing to smooth.
    std::vector<SEnginePoint> line(8);
    for (int i = 0; i < 8; ++i)
        line[size_t(i)].x = 3.0 * i;
    EXPECT_EQ(engine->Smooth(line.data(), 8, 50.0), 0);
    EXPECT_EQ(engine->Smooth(line.data(), 4, 50.0), 0);
}

TEST(TSable3CircleTest, NearlyCollinearPointsHaveNoCircleAndTinyOnesRadiusZero)
{
    const auto point = [](double x, double y) {
        SEnginePoint p;
        p.x = x;
        p.y = y;
        return p;
    };
    SCircle circle;
    ASSERT_TRUE(Sable3::CircleThrough(point(0, 0), point(10, 10), point(20, 0), circle));
    EXPECT_NEAR(circle.x, 10.0, 1e-9);
    EXPECT_NEAR(circle.y, 0.0, 1e-9);
    EXPECT_NEAR(circle.radius, 10.0, 1e-9);
    // A cross product of 0.008: a line to this circle, a circle to the newer engine's.
    EXPECT_FALSE(Sable3::CircleThrough(point(0, 0), point(1, 0.004), point(2, 0), circle));
    ASSERT_TRUE(Sable3::CircleThrough(point(0, 0), point(0.1, 0.1), point(0.2, 0), circle));
    EXPECT_NEAR(circle.radius, 0.1, 1e-9);
}

// Swaths count to the right of the line's direction; the cross-track is the symmetric
// remainder of the distance, so half way it keeps +w/2 while the swath goes away from 0.
TEST_F(TSable3PPTest, LinesAreTrackedAgainstTheNearestParallelWayline)
{
    Load(1, {{0.0, 0.0}, {100.0, 0.0}});
    ExpectTracks({
        {"on the line", 50.0, 0.0, 0.0, 0, 0.0, 0},
        {"right, nearer swath 1", 50.0, -12.0, 2.0, 1, 0.0, 0},
        {"half way to swath 2", 50.0, -15.0, 5.0, 2, 0.0, 0},
        {"left, nearer swath -1", 50.0, 7.0, 3.0, -1, 0.0, 0},
        {"half way to swath -2", 50.0, 15.0, -5.0, -2, 0.0, 0},
        {"beyond the line's ends", 250.0, -31.0, 1.0, 3, 0.0, 0},
    });

    ASSERT_EQ(pp->SetShift(3.0), 1);
    ExpectTracks({{"shifted swath 1", 50.0, -12.0, -1.0, 1, 0.0, 0}});
    ASSERT_EQ(pp->SetShift(0.0), 1);
    // The position is moved back by the offsets: b east, a north.
    ASSERT_EQ(pp->SetOffset(2.0, 0.0), 1);
    ExpectTracks({{"offset north", 50.0, -12.0, 4.0, 1, 0.0, 0}});
    ASSERT_EQ(pp->SetOffset(0.0, 0.0), 1);

    // Engaged, the swath number stays; the cross-track still follows the nearest.
    double heading = 0.0, crossTrack = 0.0;
    EXPECT_EQ(pp->Track(50.0, -38.0, heading, crossTrack, 1, 1), 0);
    EXPECT_NEAR(crossTrack, -2.0, 1e-9);
    EXPECT_EQ(pp->GetGeneratedSwath(), 1) << "as the last track left it";
    pp->SetCurrentSwath(7);
    EXPECT_EQ(pp->Track(50.0, -38.0, heading, crossTrack, 1, 1), 0);
    EXPECT_EQ(pp->GetGeneratedSwath(), 7);
    // Uncommitted measurements go to the pre-values only.
    EXPECT_EQ(pp->Track(50.0, -1.0, heading, crossTrack, 0, 0), 0);
    EXPECT_NEAR(pp->GetPreCrossTrack(), 1.0, 1e-9);
    EXPECT_NEAR(pp->GetCurrentTrack(), -2.0, 1e-9);
    EXPECT_EQ(pp->GetDistanceAlong(), 0.0);
    EXPECT_EQ(pp->GetSegmentFlag(), 0);

    // A line to the north-west: heading 3/4 pi, its right towards the north-east.
    Load(1, {{0.0, 0.0}, {-10.0, 10.0}}, 4.0);
    ExpectTracks({{"diagonal", 2.5 * std::sqrt(2.0), 2.5 * std::sqrt(2.0), 1.0, 1, 3.0 * Pi / 4.0, 0}});
}

TEST_F(TSable3PPTest, APivotIsTrackedAgainstTheNearestRing)
{
    Load(4, {{0.0, 0.0}, {50.0, 0.0}}, 30.0);
    ExpectTracks({
        {"outside on the radius's ring", 0.0, 60.0, 10.0, 0, Pi, 0},
        {"next ring out", 80.0, 0.0, 0.0, 1, Pi / 2.0, 0},
        {"inside", 0.0, -25.0, 5.0, -1, 0.0, 0},
    });
    EXPECT_NEAR(pp->GetPathLength(), 2.0 * Pi * (50.0 - 30.0), 1e-9) << "round swath -1";
}

TEST_F(TSable3PPTest, CurvesAreTrackedAgainstTheArcThroughTheNearestVertices)
{
    Load(3, QuarterCircle());
    const double r = 53.0;
    // Before the first vertex: along the first segment's line, heading 95 degrees; the
    // right of it lies towards (sin 95, -cos 95).
    const double before = (47.0 - 50.0) * std::sin(95 * Deg) - (-20.0) * std::cos(95 * Deg);
    ExpectTracks({
        // The vertices lie on the 50 m circle, so the arcs through them are that circle.
        {"outside the bend", r * std::cos(43 * Deg), r * std::sin(43 * Deg), 3.0, 0, 133 * Deg, 4},
        {"inside, nearer swath -1", 41.0 * std::cos(62 * Deg), 41.0 * std::sin(62 * Deg), 1.0, -1, 152 * Deg, 6},
        {"before the start", 47.0, -20.0, before, 0, 95 * Deg, 0},
    });

    double heading = 0.0, crossTrack = 0.0;
    // Four segments are too few to track; the failure sticks until the next reference.
    Load(3, East(5, 10.0));
    heading = crossTrack = 9.0;
    EXPECT_EQ(pp->Track(20.0, -3.0, heading, crossTrack, 1, 0), -1);
    EXPECT_EQ(heading, 0.0);
    EXPECT_EQ(crossTrack, 0.0);
    EXPECT_EQ(s().nearestSegment, -1);
}

TEST_F(TSable3PPTest, ARecordingFillsGapsAndBecomesTheReference)
{
    ASSERT_EQ(pp->SetPatternType(3), 1);
    EXPECT_EQ(pp->StartRecording(0.09, Pi / 6.0), 0);
    EXPECT_EQ(pp->StartRecording(1.0, 0.5 * Deg), 0);
    EXPECT_EQ(pp->AddRecordedPoint(0.0, 0.0, 0.0), -1) << "not recording";
    ASSERT_EQ(pp->StartRecording(1.0, Pi / 6.0), 1);
    EXPECT_NEAR(s().minimumSpacing, 2.0 * std::sqrt(2.0 * 1.0 * 0.01 / std::tan(Pi / 6.0)), 1e-12);
    EXPECT_EQ(pp->AddRecordedPoint(0.0, 0.0, 0.0), 0);
    EXPECT_EQ(pp->AddRecordedPoint(5.0, 0.0, 0.0), 0) << "straight on and not 10 m on";
    EXPECT_EQ(pp->AddRecordedPoint(11.0, 0.0, 0.0), 1);
    // 40 m on: seven points fill the gap, 5 m apart, then the point itself.
    EXPECT_EQ(pp->AddRecordedPoint(51.0, 0.0, 0.0), 9);
    for (int i = 2; i <= 9; ++i)
        EXPECT_NEAR(s().recorded[i].x, 11.0 + 5.0 * (i - 1), 1e-9) << i;
    pp->SetRecordingPaused(1);
    EXPECT_EQ(pp->AddRecordedPoint(70.0, 0.0, 0.0), 9) << "paused";
    pp->SetRecordingPaused(0);
    for (int i = 1; i <= 3; ++i)
        pp->AddRecordedPoint(51.0 + 11.0 * i, 0.0, 0.0);
    ASSERT_EQ(pp->FinishRecording(), 12);
    EXPECT_EQ(s().referenceSegmentCount, 12);
    EXPECT_EQ(pp->AddRecordedPoint(100.0, 0.0, 0.0), -1) << "closed";
    EXPECT_NEAR(pp->GetPathLength(), 84.0, 1e-9);

    // A recording of one point leaves the reference as it was.
    ASSERT_EQ(pp->StartRecording(1.0, Pi / 6.0), 1);
    EXPECT_EQ(pp->AddRecordedPoint(500.0, 500.0, 0.0), 0);
    EXPECT_EQ(pp->FinishRecording(), 0);
    EXPECT_EQ(pp->FinishRecording(), 0);
    EXPECT_EQ(s().referenceSegmentCount, 12);
    ExpectPoints({Wayline(0).front()}, {{0.0, 0.0}});

    // An AB recording keeps its first point and the latest one more than 10 m from it.
    ASSERT_EQ(pp->SetPatternType(1), 1);
    ASSERT_EQ(pp->StartRecording(1.0, Pi / 6.0), 1);
    pp->AddRecordedPoint(0.0, 0.0, 0.0);
    EXPECT_EQ(pp->AddRecordedPoint(0.0, 9.0, 0.0), 0);
    EXPECT_EQ(pp->AddRecordedPoint(0.0, 30.0, 0.0), 1);
    EXPECT_EQ(pp->AddRecordedPoint(0.0, 20.0, 0.0), 1);
    ASSERT_EQ(pp->FinishRecording(), 1);
    ExpectPoints(Wayline(0), {{0.0, 0.0}, {0.0, 20.0}});
}

TEST_F(TSable3PPTest, ARecordingStopsAtTheEndOfItsList)
{
    ASSERT_EQ(pp->SetPatternType(3), 1);
    ASSERT_EQ(pp->StartRecording(1.0, Pi / 6.0), 1);
    int last = -1;
    for (int i = 0; i <= 995; ++i)
        last = pp->AddRecordedPoint(11.0 * i, 0.0, 0.0);
    ASSERT_EQ(last, 995);
    // The gap would want seven points; three fit before the new point.
    EXPECT_EQ(pp->AddRecordedPoint(11.0 * 995 + 40.0, 0.0, 0.0), 999);
    EXPECT_EQ(pp->AddRecordedPoint(11.0 * 995 + 60.0, 0.0, 0.0), 999);
    EXPECT_NEAR(s().recorded[999].x, 11.0 * 995 + 40.0, 1e-9);
    ASSERT_EQ(pp->FinishRecording(), 999);
    EXPECT_EQ(s().referenceSegmentCount, 999);
    EXPECT_EQ(pp->GetWayline(0, m_Xs, m_Ys, 0), 1000);
}

TEST_F(TSable3PPTest, APivotIsFittedToTheRecordingOrTheReference)
{
    ASSERT_EQ(pp->SetPatternType(4), 1);
    ASSERT_EQ(pp->SetSwathWidth(5.0), 1);
    ASSERT_EQ(pp->StartRecording(1.0, Pi / 6.0), 1);
    for (int degrees = 0; degrees <= 180; degrees += 10) {
        const double a = degrees * Deg;
        pp->AddRecordedPoint(100.0 + 30.0 * std::cos(a), 50.0 + 30.0 * std::sin(a), a + Pi / 2.0);
    }
    EXPECT_LT(pp->GetPivotFitError(), 1e-6) << "while recording";
    ASSERT_EQ(pp->FinishRecording(), 18);
    EXPECT_LT(pp->FitPivot(), 1e-6);
    double cx = 0.0, cy = 0.0;
    pp->GetPivotCentre(cx, cy);
    EXPECT_NEAR(cx, 100.0, 1e-6);
    EXPECT_NEAR(cy, 50.0, 1e-6);
    EXPECT_NEAR(pp->GetPivotRadius(), 30.0, 1e-6);
    ExpectPoints(Wayline(1), {{100.0, 50.0}, {100.0, 85.0}}, 1e-6);

    // A reference of several points is fitted at once; one on a line is no circle.
    Load(4, QuarterCircle());
    EXPECT_NEAR(pp->GetPivotRadius(), 50.0, 1e-6);
    Load(4, East(6, 10.0));
    EXPECT_EQ(pp->GetPivotFitError(), 10.0);
    EXPECT_NEAR(pp->GetPivotRadius(), 50.0, 1e-6) << "the last circle stays";
}

} // namespace

} // namespace sable3_pp_test
