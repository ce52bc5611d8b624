/*
 * Drives TSable4PP through its array-based interface and checks what comes back: return codes,
 * headings, signed cross-track errors and uploaded swaths. Each test builds its own engine, gives
 * it a reference by SetReference or by recording, and then asks for waylines or tracks positions.
 * Cross-track is positive to the right of the line, and positive swath numbers lie on that side
 * too, which is outward on a pivot. The swath width stays at its default of 10 m unless a test
 * sets it, so most expected distances are built from multiples of 10.
 */
#include "TSable4Engine.h"
#include "TSable4PP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sable4_pp_test {

// The newer engine behind the path-planner interface, driven as its two owners drive it,
// in the engine's plane (y north, headings anticlockwise from east).
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

struct SArrays
{
    // Holds more than the 3001 points announced in the refused call, so the pointer handed over
    // covers the stated count.
    std::vector<double> xs = std::vector<double>(3100);
    std::vector<double> ys = std::vector<double>(3100);
};

// 41 points 5 m apart along a gentle wave to the east.
void LoadWavyCurve(TSable4PP &engine)
{
    std::vector<double> xs, ys;
    for (int i = 0; i <= 40; ++i) {
        xs.push_back(5.0 * i);
        ys.push_back(10.0 * std::sin(i / 8.0));
    }
    // A failed ASSERT returns from this helper only; the calling test would go on with whatever
    // reference the engine holds.
    ASSERT_EQ(engine.SetPatternType(3), 1);
    ASSERT_EQ(engine.SetReference(int(xs.size()), xs.data(), ys.data()), 1);
}

TEST(TSable4PPTest, RefusalsLeaveTheEngineAsItWas)
{
    TSable4PP engine;
    SArrays a;
    EXPECT_EQ(engine.GetMaxReferencePoints(), 2980);
    // Non-zero starting values show that the failed call itself writes the zeros.
    double heading = 1.0, crossTrack = 1.0;
    EXPECT_EQ(engine.Track(1.0, 1.0, heading, crossTrack, 1, 0), -1) << "before a reference";
    EXPECT_EQ(heading, 0.0);
    EXPECT_EQ(crossTrack, 0.0);

    // The other elements are zero, so this makes the line (0, 0) to (100, 0), which each refused
    // call below must leave in place.
    a.xs[1] = 100.0;
    ASSERT_EQ(engine.SetReference(2, a.xs.data(), a.ys.data()), 1);
    EXPECT_EQ(engine.SetReference(1, a.xs.data(), a.ys.data()), 0);
    EXPECT_EQ(engine.SetReference(3001, a.xs.data(), a.ys.data()), 0);
    std::vector<double> bad = {0.0, Nan};
    EXPECT_EQ(engine.SetReference(2, bad.data(), a.ys.data()), 0);
    // Finite and yet refused: coordinates are checked for magnitude as well as for NaN.
    bad = {0.0, 1e300};
    EXPECT_EQ(engine.SetReference(2, bad.data(), a.ys.data()), 0);
    EXPECT_EQ(engine.SetReference(2, nullptr, a.ys.data()), 0);
    EXPECT_EQ(engine.SetPatternType(6), 0);
    EXPECT_EQ(engine.GetPatternType(), 1);

    SArrays out;
    EXPECT_EQ(engine.GetWayline(10001, out.xs.data(), out.ys.data(), 0), 0);
    ASSERT_EQ(engine.GetWayline(0, out.xs.data(), out.ys.data(), 0), 2) << "the first line still holds";
    EXPECT_EQ(out.xs[0], 0.0);
    EXPECT_EQ(out.ys[0], 0.0);
    EXPECT_EQ(out.xs[1], 100.0);
    EXPECT_EQ(out.ys[1], 0.0);

    EXPECT_EQ(engine.Track(Nan, 0.0, heading, crossTrack, 1, 0), -1);
    EXPECT_EQ(engine.Track(0.0, -1e200, heading, crossTrack, 1, 0), -1);
    EXPECT_EQ(engine.GetTrimStart(), -1);
    EXPECT_EQ(engine.GetTrimEnd(), -1);
}

TEST(TSable4PPTest, SettingsPassThroughAndOnlyTheLowByteOfAFlagCounts)
{
    TSable4PP engine;
    const TSable4Engine &e = engine.Engine();
    EXPECT_EQ(engine.SetPivotRadius(0.5), 0);
    EXPECT_EQ(engine.SetPivotRadius(30.0), 1);
    EXPECT_EQ(engine.GetPivotRadius(), 30.0);
    engine.SetPivotCentre(3.0, -4.0);
    double x = 0.0, y = 0.0;
    engine.GetPivotCentre(x, y);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, -4.0);
    EXPECT_EQ(engine.SetTolerance(0.05), 1);
    EXPECT_EQ(engine.GetTolerance(), 0.05);
    EXPECT_EQ(engine.SetOffset(101.0, 0.0), 0);
    EXPECT_EQ(engine.SetOffset(1.0, 2.0), 1);
    engine.SetLookAhead(2.0, 3.0, 1);
    EXPECT_EQ(e.State().lookAheadB, 3.0);

    // 256 has a low byte of 0, so it must read as off, while 0x101 below has a low byte of 1 and
    // reads as on.
    const int flag = 0x100;
    engine.SetExtendEnds((unsigned char)flag);
    EXPECT_EQ(e.State().extendEnds, 0);
    engine.SetLinkMode(0x101);
    EXPECT_EQ(e.State().linkMode, 1);

    // A curve: the swath 0 of flag 0x100 is the plain reference, as with flag 0.
    engine.SetExtendEnds(1);
    LoadWavyCurve(engine);
    SArrays plain, high;
    const int count = engine.GetWayline(0, plain.xs.data(), plain.ys.data(), 0);
    // Exactly the points loaded: with flag 0 the upload has no added end points, although end
    // extension is on.
    ASSERT_EQ(count, 41);
    ASSERT_EQ(engine.GetWayline(0, high.xs.data(), high.ys.data(), flag), count);
    EXPECT_TRUE(std::equal(plain.xs.begin(), plain.xs.begin() + count, high.xs.begin()));
}

// Swaths far beyond any field stay numbers: a line is moved that far, a curve has none.
TEST(TSable4PPTest, HugeSwathNumbersGiveNumbersOrNothing)
{
    TSable4PP engine;
    ASSERT_EQ(engine.SetSwathWidth(10000.0), 1);
    const double xs[] = {0.0, 100.0};
    const double ys[] = {0.0, 0.0};
    ASSERT_EQ(engine.SetReference(2, xs, ys), 1);
    SArrays out;
    ASSERT_EQ(engine.GetWayline(-10000, out.xs.data(), out.ys.data(), 0), 2);
    // Swath -10000 at a width of 10000 m lies 1e8 m to the left, which is north of a line running
    // east.
    EXPECT_EQ(out.ys[0], 1e8);
    // The largest int: stepping to a neighbouring swath number from here would overflow.
    engine.SetCurrentSwath(2147483647);
    double heading = 0.0, crossTrack = 0.0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine.Track(50.0, 0.0, heading, crossTrack, 1, 1), 0);
        EXPECT_TRUE(std::isfinite(crossTrack));
    }
    // Written as a subtraction because 2147483648 does not fit an int; the value is the smallest
    // int, whose negation does not fit either.
    engine.SetCurrentSwath(-2147483647 - 1);
    engine.Track(50.0, 0.0, heading, crossTrack, 1, 0);
    engine.Track(50.0, 0.0, heading, crossTrack, 1, 0);
    EXPECT_TRUE(std::isfinite(crossTrack));
    EXPECT_TRUE(std::isfinite(engine.GetPathLength()));

    LoadWavyCurve(engine);
    EXPECT_EQ(engine.GetWayline(10000, out.xs.data(), out.ys.data(), 0), 0);
    EXPECT_EQ(engine.GetWayline(-10000, out.xs.data(), out.ys.data(), 1), 0);
}

// The pivot's upload: the centre and the point north of it on the swath's ring.
TEST(TSable4PPTest, PivotSwathsAndTheirRings)
{
    TSable4PP engine;
    ASSERT_EQ(engine.SetPatternType(4), 1);
    // For a pivot the first point is the centre and the second lies on the ring, so swath 0 has a
    // radius of 50 m.
    const double xs[] = {0.0, 0.0};
    const double ys[] = {0.0, 50.0};
    ASSERT_EQ(engine.SetReference(2, xs, ys), 1);
    SArrays out;
    ASSERT_EQ(engine.GetWayline(2, out.xs.data(), out.ys.data(), 0), 2);
    // 50 m + 2 x 10 m. Swath -5 below would leave 50 - 5 x 10 = 0 m, so it has no ring.
    EXPECT_EQ(out.ys[1], 70.0);
    EXPECT_EQ(engine.GetWayline(-5, out.xs.data(), out.ys.data(), 0), 0) << "no ring inside the centre";
    double heading = 0.0, crossTrack = 0.0;
    EXPECT_EQ(engine.Track(0.0, 60.0, heading, crossTrack, 1, 0), 0);
    // 60 m from the centre is 10 m outside the 50 m ring. The ring is followed anticlockwise, so
    // its outside is the right-hand side and the heading north of the centre is west, Pi.
    EXPECT_DOUBLE_EQ(crossTrack, 10.0);
    EXPECT_DOUBLE_EQ(heading, Pi);
}

// An S-curve driven and recorded as the steering link does, its swaths uploaded, then
// driven along swath 2.
TEST(TSable4PPTest, ARecordedSCurveGivesParallelSwathsAndIsFollowed)
{
    const auto curveY = [](double x) { return 30.0 * std::sin(x / 60.0); };
    // The slope of 30 sin(x / 60) is 0.5 cos(x / 60), and its arctangent is the heading.
    const auto curveHeading = [](double x) { return std::atan(0.5 * std::cos(x / 60.0)); };
    TSable4PP engine;
    engine.SetTolerance(0.05);
    engine.SetSmoothingRadius(5.0);
    engine.SetSearchAhead(1);
    engine.SetLinkMode(1);
    ASSERT_EQ(engine.SetPatternType(3), 1);
    engine.SetGuideLock(0);
    engine.SetAdaptiveResampling(1);
    engine.SetExtendEnds(1);
    ASSERT_EQ(engine.StartRecording(3.0, 30.0 * Pi / 180.0), 1);
    int last = -1;
    // Offers 801 samples; the engine thins them and returns the index of the last point it has
    // kept, so that index grows more slowly than the loop.
    for (double x = 0.0; x <= 400.0; x += 0.5)
        last = engine.AddRecordedPoint(x, curveY(x), curveHeading(x));
    ASSERT_GT(last, 100);
    ASSERT_EQ(engine.FinishRecording(), last);

    // Away from the ends every point lies |n| widths off the driven path.
    std::vector<double> px, py;
    // Reaches 50 m past both ends of the drive, so the nearest point for the checked range is
    // never an end of this list.
    for (double x = -50.0; x <= 450.0; x += 0.05) {
        px.push_back(x);
        py.push_back(curveY(x));
    }
    const auto distance = [&](double x, double y) {
        double best = 1e300;
        size_t at = 0;
        for (size_t i = 0; i < px.size(); ++i) {
            const double d = std::hypot(x - px[i], y - py[i]);
            if (d < best) {
                best = d;
                at = i;
            }
        }
        // Keeps i + 1 inside the list when the nearest point is the last one.
        const size_t i = std::min(at, px.size() - 2);
        // For a step of (0.05, 0) and a point 10 m south, cross is 0.05 x -10 = -0.5, so the
        // result is +10: right of the path.
        const double cross = (px[i + 1] - px[i]) * (y - py[i]) - (py[i + 1] - py[i]) * (x - px[i]);
        return cross > 0.0 ? -best : best; // right of the path positive
    };
    for (int n = -3; n <= 3; ++n) {
        SCOPED_TRACE(n);
        SArrays out;
        const int count = engine.GetWayline(n, out.xs.data(), out.ys.data(), 1);
        ASSERT_GT(count, 50);
        int checked = 0;
        for (int i = 0; i < count; ++i) {
            // The first and last 30 m of the drive are left out, because the swaths near the ends
            // depend on how the curve is extended there.
            if (out.xs[i] < 30.0 || out.xs[i] > 370.0)
                continue;
            ++checked;
            ASSERT_NEAR(distance(out.xs[i], out.ys[i]), n * 10.0, 0.15) << i;
        }
        EXPECT_GT(checked, 50);
    }

    double heading = 0.0, crossTrack = 0.0;
    int swath = 0;
    for (double x = 100.0; x <= 200.0; x += 1.0) {
        const double h = curveHeading(x);
        // (sin h, -cos h) points to the right of the heading; with h = 0 the vehicle is 20 m south
        // of the curve, which is swath 2 at 10 m width.
        const double sx = x + 20.0 * std::sin(h);
        const double sy = curveY(x) - 20.0 * std::cos(h);
        EXPECT_GE(engine.Track(sx, sy, heading, crossTrack, 1, 0), 0);
        swath = engine.GetGeneratedSwath();
        // The first six positions are not judged: the engine starts on another swath and needs
        // some calls to move over to swath 2.
        if (x > 105.0) {
            EXPECT_EQ(swath, 2) << x;
            EXPECT_NEAR(crossTrack, 0.0, 0.1) << x;
            EXPECT_NEAR(heading, h, 0.02) << x;
        }
    }
    EXPECT_GT(engine.GetPathLength(), 400.0);
    EXPECT_EQ(engine.GetSegmentFlag(), 0) << "not locked";
}

} // namespace

} // namespace sable4_pp_test
