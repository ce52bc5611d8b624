/*
 * Checks the older engine against values worked out by hand. Load gives an engine its pattern,
 * width and reference; ExpectTracks then runs a table of positions through that same engine, so a
 * shift or lock set between two tables still applies to the second. The recording tests feed in
 * points one at a time, close the recording and read the outcome back through GetWayline. Each
 * test builds its own engine, so no state passes between tests.
 */
#include "TSable3PP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Tracking, recording and pivot fits of the older wayline engine's stand-in, in the
// engine's own plane (y north, headings anticlockwise from east).
namespace {

constexpr double Pi = 3.14159265358979323846;

// One position and what must come back: the swath number chosen, the signed distance from that
// swath, the heading in radians and, as Track's return value, the index of the reference segment.
struct STrackCase
{
    const char *name;
    double x, y;
    int swath;
    double crossTrack;
    double heading;
    int segment;
};

// A failed ASSERT leaves only this function; the calling test carries on with an engine that is
// partly set up. The vectors are copies, so data() yields writable pointers even for braced lists.
void Load(TStevraPP &engine, int type, std::vector<double> xs, std::vector<double> ys, double width)
{
    ASSERT_EQ(engine.SetPatternType(type), 1);
    ASSERT_EQ(engine.SetSwathWidth(width), 1);
    ASSERT_EQ(engine.SetReference(int(xs.size()), xs.data(), ys.data()), 1);
}

void ExpectTracks(TStevraPP &engine, std::initializer_list<STrackCase> cases)
{
    for (const STrackCase &c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects a heading of -1, so a Track that left its output untouched would fail.
        double heading = -1.0;
        double crossTrack = -1.0;
        EXPECT_EQ(engine.Track(c.x, c.y, heading, crossTrack, 1, false), c.segment);
        // Read after Track, because the swath number is a result of that call.
        EXPECT_EQ(engine.GetGeneratedSwath(), c.swath);
        EXPECT_NEAR(crossTrack, c.crossTrack, 1e-9);
        EXPECT_NEAR(heading, c.heading, 1e-9);
    }
}

TEST(TLeastWaylineEngineTest, NothingIsTrackedBeforeAReference)
{
    TSable3PP engine;
    // Starting from 1 shows that Track writes zeros itself when it returns -1.
    double heading = 1.0;
    double crossTrack = 1.0;
    EXPECT_EQ(engine.Track(5.0, 5.0, heading, crossTrack, 1, false), -1);
    EXPECT_EQ(heading, 0.0);
    EXPECT_EQ(crossTrack, 0.0);
    EXPECT_EQ(engine.GetGeneratedSwath(), 0);
}

// Swaths count to the right of the line's direction; the error is the signed distance to
// the nearest, positive on its right.
TEST(TLeastWaylineEngineTest, AnABLineIsTrackedAgainstTheNearestParallelSwath)
{
    TSable3PP engine;
    Load(engine, 1, {0.0, 100.0}, {0.0, 0.0}, 10.0);
    // At y = -12 the point is 12 m right; swath 1 lies at 10 m, which leaves 2. At y = 7 swath -1
    // lies 10 m left, so the point is 3 m to its right. At 15 m the tie goes to swath 2, and 15 -
    // 20 gives -5.
    ExpectTracks(engine, {
                             {"on the line", 50.0, 0.0, 0, 0.0, 0.0, 0},
                             {"right, nearer swath 1", 50.0, -12.0, 1, 2.0, 0.0, 0},
                             {"left, nearer swath -1", 50.0, 7.0, -1, 3.0, 0.0, 0},
                             {"half way goes away from the line", 50.0, -15.0, 2, -5.0, 0.0, 0},
                             {"beyond the line's ends", 250.0, -31.0, 3, 1.0, 0.0, 0},
                         });

    ASSERT_EQ(engine.SetShift(3.0), 1);
    ExpectTracks(engine, {
                             {"shifted line", 50.0, -3.0, 0, 0.0, 0.0, 0},
                             {"shifted swath 1", 50.0, -12.0, 1, -1.0, 0.0, 0},
                         });
    EXPECT_EQ(engine.SetShift(100.5), 0);

    // A line to the north-west: heading 3/4 pi, its right towards the north-east.
    TSable3PP older;
    // The tracked point is 6 m from the start, square to the line. With 4 m swaths that is one and
    // a half widths, so the tie goes to swath 2 and 6 - 8 gives -2.
    Load(older, 1, {0.0, -10.0}, {0.0, 10.0}, 4.0);
    ExpectTracks(older, {{"diagonal", 3.0 * std::sqrt(2.0), 3.0 * std::sqrt(2.0), 2, -2.0, 3.0 * Pi / 4.0, 0}});
}

TEST(TLeastWaylineEngineTest, APivotIsTrackedAgainstTheNearestRing)
{
    TSable3PP engine;
    // For a pivot the first point is the centre and the second lies on the circle, here a radius
    // of 50 m. Swath numbers grow outwards: at 25 m from the centre the nearest ring is -1, of
    // radius 50 - 30 = 20, and the point is 5 m outside it.
    Load(engine, 4, {0.0, 50.0}, {0.0, 0.0}, 30.0);
    ExpectTracks(engine, {
                             {"outside on the radius's ring", 0.0, 60.0, 0, 10.0, Pi, 0},
                             {"next ring out", 80.0, 0.0, 1, 0.0, Pi / 2.0, 0},
                             {"inside", 0.0, -25.0, -1, 5.0, 0.0, 0},
                         });
    std::vector<double> xs(2), ys(2);
    // A ring comes back as two points, the centre and one on the ring, so their distance is the
    // radius. Ring -2 would need 50 - 60 = -10 m and yields no points.
    ASSERT_EQ(engine.GetWayline(1, xs.data(), ys.data(), 0), 2);
    EXPECT_DOUBLE_EQ(xs[1] - xs[0], 80.0);
    EXPECT_EQ(engine.GetWayline(-2, xs.data(), ys.data(), 0), 0) << "no ring inside the centre";
}

// An L: east 100 m, then north 100 m.
TEST(TLeastWaylineEngineTest, ACurveIsTrackedAgainstTheNearestSegmentOfTheNearestOffsetCurve)
{
    TSable3PP engine;
    Load(engine, 3, {0.0, 100.0, 100.0}, {0.0, 0.0, 100.0}, 10.0);
    ExpectTracks(engine, {
                             {"along the first leg, right", 40.0, -22.0, 2, 2.0, 0.0, 0},
                             {"along the second leg, right", 118.0, 60.0, 2, -2.0, Pi / 2.0, 1},
                             {"along the second leg, left", 91.0, 60.0, -1, 1.0, Pi / 2.0, 1},
                         });
}

TEST(TLeastWaylineEngineTest, GuideLockKeepsToTheCurrentSwath)
{
    TSable3PP engine;
    Load(engine, 1, {0.0, 100.0}, {0.0, 0.0}, 10.0);
    engine.SetGuideLock(true);
    // Swath 3 lies 30 m right, so a point 12 m right reads 12 - 30 = -18 although swath 1 is
    // nearer.
    engine.SetCurrentSwath(3);
    ExpectTracks(engine, {{"three swaths right", 50.0, -12.0, 3, -18.0, 0.0, 0}});
    engine.SetGuideLock(false);
    ExpectTracks(engine, {{"unlocked", 50.0, -12.0, 1, 2.0, 0.0, 0}});
}

TEST(TLeastWaylineEngineTest, ARecordingKeepsPointsTheSpacingApartAndBecomesTheReference)
{
    TSable3PP engine;
    ASSERT_EQ(engine.SetPatternType(3), 1);
    ASSERT_EQ(engine.StartRecording(3.0, Pi / 6.0), 1);
    EXPECT_EQ(engine.FinishRecording(), 0) << "no points";

    ASSERT_EQ(engine.StartRecording(3.0, Pi / 6.0), 1);
    // The return value is the index of the last point kept. With 3 m spacing y = 0, 3 and 6 are
    // kept, and those between repeat the previous index.
    const int expected[] = {0, 0, 0, 1, 1, 1, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(engine.AddRecordedPoint(0.0, double(i), Pi / 2.0), expected[i]) << i;
    engine.SetRecordingPaused(true);
    EXPECT_EQ(engine.AddRecordedPoint(0.0, 20.0, Pi / 2.0), 2) << "paused";
    engine.SetRecordingPaused(false);
    EXPECT_EQ(engine.AddRecordedPoint(0.0, 20.0, Pi / 2.0), 3);
    ASSERT_EQ(engine.FinishRecording(), 1);
    EXPECT_EQ(engine.AddRecordedPoint(0.0, 30.0, Pi / 2.0), 3) << "closed";

    std::vector<double> xs(10), ys(10);
    ASSERT_EQ(engine.GetWayline(0, xs.data(), ys.data(), 0), 4);
    EXPECT_EQ(std::vector<double>(ys.begin(), ys.begin() + 4), (std::vector<double> {0.0, 3.0, 6.0, 20.0}));
}

TEST(TLeastWaylineEngineTest, APivotFitFindsTheCircleAndRatesIt)
{
    TSable3PP engine;
    ASSERT_EQ(engine.SetPatternType(4), 1);
    ASSERT_EQ(engine.SetSwathWidth(5.0), 1);
    EXPECT_DOUBLE_EQ(engine.GetPivotFitError(), 10.0);
    ASSERT_EQ(engine.StartRecording(1.0, Pi / 6.0), 1);
    // Neighbouring points are about 5.2 m apart on the 30 m circle, well over the 1 m spacing, so
    // none is dropped.
    for (int degrees = 0; degrees < 90; degrees += 10) {
        const double a = degrees * Pi / 180.0;
        engine.AddRecordedPoint(10.0 + 30.0 * std::cos(a), 20.0 + 30.0 * std::sin(a), a + Pi / 2.0);
        if (degrees < 20) {
            EXPECT_DOUBLE_EQ(engine.GetPivotFitError(), 10.0) << "two points make no circle";
        }
    }
    EXPECT_LT(engine.GetPivotFitError(), 1e-6) << "while recording";
    ASSERT_EQ(engine.FinishRecording(), 1);
    EXPECT_LT(engine.FitPivot(), 1e-6);
    std::vector<double> xs(2), ys(2);
    ASSERT_EQ(engine.GetWayline(1, xs.data(), ys.data(), 0), 2);
    EXPECT_NEAR(xs[0], 10.0, 1e-6);
    EXPECT_NEAR(ys[0], 20.0, 1e-6);
    EXPECT_NEAR(xs[1] - xs[0], 35.0, 1e-6);

    // Points on a line make no circle, and the last circle stays.
    ASSERT_EQ(engine.StartRecording(1.0, Pi / 6.0), 1);
    for (int i = 0; i < 5; ++i)
        engine.AddRecordedPoint(double(i) * 2.0, 0.0, 0.0);
    ASSERT_EQ(engine.FinishRecording(), 1);
    EXPECT_DOUBLE_EQ(engine.FitPivot(), 10.0);
    // Wayline 0 still has the earlier 30 m radius, although the fit just reported 10.
    ASSERT_EQ(engine.GetWayline(0, xs.data(), ys.data(), 0), 2);
    EXPECT_NEAR(xs[1] - xs[0], 30.0, 1e-6);
}

} // namespace
