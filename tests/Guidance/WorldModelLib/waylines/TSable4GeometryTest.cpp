/*
 * Pins down the geometry functions of the newer engine one at a time, with shapes small enough to
 * work out by hand. P and S build the points and segments, and tables of named cases cover the
 * directions and limits of each function. Besides ordinary results, the tests fix what degenerate
 * input gives, such as zero lengths, ties, empty lists, collinear points and a singular matrix.
 */
#include "TSable4Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The newer engine's plane geometry, in its own plane (y north, headings anticlockwise
// from east).
namespace {

using namespace Sable4;

SEnginePoint P(double x, double y)
{
    SEnginePoint p;
    p.x = x;
    p.y = y;
    return p;
}

SEngineSegment S(double x1, double y1, double x2, double y2, int id = 0)
{
    SEngineSegment s;
    s.start = P(x1, y1);
    s.end = P(x2, y2);
    s.id = id;
    return s;
}

TEST(TSable4GeometryTest, SignsFoldsAndDistances)
{
    EXPECT_EQ(Sign(0.0), -1.0) << "zero counts as negative";
    EXPECT_EQ(Sign(-0.0), -1.0);
    EXPECT_EQ(Sign(1e-300), 1.0);

    // The result lies within half of b either side of zero: 3/2 pi less a full turn is -pi/2. A
    // zero b hands the value back unchanged.
    const struct
    {
        double a, b, folded;
    } remainders[] = {{3.0 * Pi / 2.0, TwoPi, -Pi / 2.0}, {-3.0 * Pi / 2.0, TwoPi, Pi / 2.0},
                      {0.3, TwoPi, 0.3},               {5.0 * TwoPi + 0.2, TwoPi, 0.2},
                      {7.0, 0.0, 7.0}};
    for (const auto &c : remainders)
        EXPECT_NEAR(SymmetricRemainder(c.a, c.b), c.folded, 1e-12) << c.a;

    EXPECT_NEAR(WrapOnce(3.0 * Pi / 2.0), -Pi / 2.0, 1e-12);
    EXPECT_NEAR(WrapOnce(-3.0 * Pi / 2.0), Pi / 2.0, 1e-12);
    // 5 pi less one turn is 3 pi, still outside half a turn, so a caller must pass an angle at
    // most one turn out of range.
    EXPECT_NEAR(WrapOnce(5.0 * Pi), 3.0 * Pi, 1e-12) << "one step only";

    const SEngineSegment north = S(0, 0, 0, 10);
    EXPECT_DOUBLE_EQ(SegmentLength(north), 10.0);
    EXPECT_DOUBLE_EQ(SegmentLength(S(1, 1, 1, 1)), 1e-5) << "a point has the floored length";
    EXPECT_DOUBLE_EQ(SignedStartDistance(north, P(0, -4)), -4.0);
    // The distance is taken straight from the start to the point, not to its foot on the segment:
    // the root of 34 over 10 is about 0.58, where the foot would give 0.5.
    EXPECT_DOUBLE_EQ(FractionAlong(north, P(3, 5)), std::sqrt(34.0) / 10.0);
    // The floored length keeps this division finite for a segment without extent.
    EXPECT_TRUE(std::isfinite(FractionAlong(S(1, 1, 1, 1), P(1, 1))));
    EXPECT_DOUBLE_EQ(Heading(north), Pi / 2.0);
    // Measured to the segment's start, 9 + 16; the distance to the line itself would give 9.
    EXPECT_DOUBLE_EQ(SquaredDistance(P(3, 4), north), 25.0);

    EXPECT_DOUBLE_EQ(Sagitta(3.0, 10.0), 15.0 - std::sqrt(225.0 - 9.0)) << "radius at least 15";
    // A half chord of 40 m does not fit a 20 m radius, so the radius itself comes back and no root
    // of a negative number is taken.
    EXPECT_DOUBLE_EQ(Sagitta(40.0, 20.0), 20.0) << "no chord longer than the circle";
    // A small difference of numbers near 30: the last bits depend on how the compiler
    // rounds, so within a nanometre.
    EXPECT_NEAR(LookAheadOffset(2.0, 9.0, 30.0),
                std::sqrt(49.0 + 900.0) - 30.0 - 5.0 * std::sin(std::atan(5.0 / 30.0)), 1e-9);
    // The tolerance lies between these two: 0.00005 m off the line still counts as on it, 0.001 m
    // does not.
    EXPECT_TRUE(Collinear(P(0, 0), P(1, 1), P(2, 2.00005)));
    EXPECT_FALSE(Collinear(P(0, 0), P(1, 1), P(2, 2.001)));
}

TEST(TSable4GeometryTest, ProjectionGivesTheFootTheSignedDistanceAndWhereAlong)
{
    // The distance is positive to the right of the segment's direction. The code is -1 before the
    // start, 0 within and 1 past the end, and the foot is not clamped: (3, 12) beside a segment
    // ending at y = 10 has its foot at y = 12. A zero-length segment gives its own point as the
    // foot and code 0.
    const struct
    {
        const char *name;
        SEngineSegment segment;
        SEnginePoint p;
        double fx, fy, distance;
        int code;
    } cases[] = {
        {"north, right, within", S(0, 0, 0, 10), P(3, 5), 0, 5, 3, 0},
        {"north, beyond", S(0, 0, 0, 10), P(3, 12), 0, 12, 3, 1},
        {"north, before", S(0, 0, 0, 10), P(-2, -1), 0, -1, -2, -1},
        {"south, left, beyond", S(0, 10, 0, 0), P(3, -1), 0, -1, -3, 1},
        {"east, right, within", S(0, 0, 10, 0), P(4, -2), 4, 0, 2, 0},
        {"west, before", S(10, 0, 0, 0), P(11, -2), 11, 0, -2, -1},
        {"north-east, left", S(0, 0, 10, 10), P(0, 2), 1, 1, -std::sqrt(2.0), 0},
        {"north-east, beyond", S(0, 0, 10, 10), P(13, 11), 12, 12, std::sqrt(2.0), 1},
        {"south-west, left, before", S(10, 10, 0, 0), P(12, 10), 11, 11, -std::sqrt(2.0), -1},
        {"south-east, beyond", S(0, 0, 10, -10), P(12, -10), 11, -11, -std::sqrt(2.0), 1},
        {"north-west, within", S(0, 0, -10, 10), P(-6, 4), -5, 5, -std::sqrt(2.0), 0},
        {"zero length", S(2, 2, 2, 2), P(5, 2), 2, 2, -3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SProjection f = Project(c.p, c.segment);
        EXPECT_NEAR(f.x, c.fx, 1e-9);
        EXPECT_NEAR(f.y, c.fy, 1e-9);
        EXPECT_NEAR(f.distance, c.distance, 1e-9);
        EXPECT_EQ(f.code, c.code);
    }
}

TEST(TSable4GeometryTest, NearestSegmentSearches)
{
    // Ten segments along the x axis, starts at 0, 10, .. 90, and one repeated start.
    SEngineSegment list[11];
    for (int i = 0; i < 10; ++i)
        list[i] = S(i * 10.0, 0, i * 10.0 + 10.0, 0, i);
    list[10] = list[3];
    EXPECT_EQ(NearestSegment(list, 11, P(31, 5), false), -1) << "no path";
    EXPECT_EQ(NearestSegment(list, 11, P(31, 5), true), 3) << "first of equals";
    EXPECT_EQ(NearestSegment(list, 0, P(31, 5), true), -1);
    // Index 0 is also the answer when nothing beats the initial best, so it does not prove that
    // segment 0 is near; only the empty list and the missing path give -1.
    EXPECT_EQ(NearestSegment(list, 11, P(1e6, 0), true), 0) << "everything beyond the initial best";

    // c is the previous index and w the window's reach to either side. From c = 2 with w = 2 only
    // 0 to 4 are searched, so 4 wins although start 90 is nearest to 95. With wrap, c = 0 and w =
    // 2 also reaches 8 and 9. Without window or ahead the search ends at c, whatever w is.
    const struct
    {
        const char *name;
        double x;
        int c;
        bool windowed;
        int w;
        bool wrap;
        bool ahead;
        int nearest;
    } cases[] = {
        {"window clamped at the end", 95, 8, true, 1, false, false, 9},
        {"window keeps out the nearest", 95, 2, true, 2, false, false, 4},
        {"window clamped at the start", -50, 1, true, 3, false, false, 0},
        {"window wraps below the start", 91, 0, true, 2, true, false, 9},
        {"window wraps past the end", 1, 9, true, 2, true, false, 0},
        {"window wrapping both ways searches all", 55, 5, true, 20, true, false, 5},
        {"up to the previous index", 95, 4, false, 20, false, false, 4},
        {"searching ahead", 95, 0, false, 1, false, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NearestSegment(list, 10, P(c.x, 0), true, c.c, c.windowed, c.w, c.wrap, c.ahead), c.nearest);
    }

    // n = 40: g = 1 x (40 / 30 + 1) = 2 ahead of the previous index.
    SEngineSegment longList[40];
    // The division is a whole-number one, so 40 / 30 + 1 is 2. From index 5 the search then ends
    // at 7, short of the exact match at 30; the cap of 30 still lets the second search reach it.
    for (int i = 0; i < 40; ++i)
        longList[i] = S(i, 0, i + 1, 0, i);
    EXPECT_EQ(NearestSegment(longList, 40, P(30, 0), true, 5, false, 1, false, true), 7);
    EXPECT_EQ(NearestSegment(longList, 40, P(30, 0), true, 5, false, 20, false, true), 30) << "g = 40 capped at 30";
}

TEST(TSable4GeometryTest, CirclesThroughThreePoints)
{
    SCircle c;
    EXPECT_FALSE(CircleThrough(P(0, 0), P(1, 1), P(2, 2), false, c)) << "collinear";
    EXPECT_FALSE(CircleThrough(P(0, 0), P(0, 0), P(2, 5), true, c)) << "coincident";
    ASSERT_TRUE(CircleThrough(P(0, 0), P(10, 10), P(20, 0), false, c));
    EXPECT_NEAR(c.x, 10.0, 1e-9);
    EXPECT_NEAR(c.y, 0.0, 1e-9);
    EXPECT_NEAR(c.radius, 10.0, 1e-9);

    // Equal legs: the far point is drawn in to the mean leg, here a symmetric arc.
    ASSERT_TRUE(CircleThrough(P(0, 0), P(10, 10), P(30, -10), true, c));
    // The legs are about 14.1 and 28.3 m, with a mean of 21.2. The near end moves too, out from
    // (0, 0) to (-5, -5), and it is that moved point that lies on the circle.
    const double t = (std::sqrt(200.0) + std::sqrt(800.0)) / 2.0;
    const SEnginePoint p1 = P(10.0 - t / std::sqrt(2.0), 10.0 - t / std::sqrt(2.0));
    EXPECT_NEAR(std::hypot(p1.x - c.x, p1.y - c.y), c.radius, 1e-6);
    EXPECT_NEAR(std::hypot(10.0 - c.x, 10.0 - c.y), c.radius, 1e-6);

    EXPECT_FALSE(CircleThrough(P(0, 0), P(1e-5, 1e-5), P(2e-5, 0), false, c)) << "tiny";
    // Rising 0.5 m over a half chord of 10 km means a radius of about 1e8 m.
    EXPECT_FALSE(CircleThrough(P(0, 0), P(1e4, 0.5), P(2e4, 0), false, c)) << "too large";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(CircleThrough(P(0, 0), P(nan, 1), P(2, 0), false, c));

    // The first three points give 10 m, the next three about 15.8 m, and the last three are
    // collinear. With only two points there is no triple, which leaves 1e6.
    const SEnginePoint arc[] = {P(0, 0), P(10, 10), P(20, 0), P(30, 0), P(40, 0)};
    EXPECT_NEAR(MinimumCircumradius(arc, 5), 10.0, 1e-9);
    EXPECT_EQ(MinimumCircumradius(arc, 2), 1e6);
    EXPECT_EQ(MinimumCircumradius(arc + 2, 3), 1e6) << "a failed circle counts as 1e6";
}

TEST(TSable4GeometryTest, SegmentIntersectionAndInverse)
{
    EXPECT_TRUE(SegmentsIntersect(P(0, 0), P(10, 10), P(0, 10), P(10, 0)));
    // The two lines would meet at (10, 10), but the second segment begins only at x = 20.
    EXPECT_FALSE(SegmentsIntersect(P(0, 0), P(10, 10), P(20, 0), P(30, -10)));
    EXPECT_TRUE(SegmentsIntersect(P(5, -5), P(5, 5), P(0, 0), P(10, 0))) << "vertical across horizontal";
    EXPECT_FALSE(SegmentsIntersect(P(0, 0), P(10, 0), P(0, 1), P(10, 1))) << "parallel";
    // Collinear pieces of one line do not cross, whichever way they run.
    EXPECT_FALSE(SegmentsIntersect(P(15, 0), P(20, 0), P(20, 0), P(15, 0)));
    EXPECT_FALSE(SegmentsIntersect(P(15, 0), P(20, 0), P(30, 0), P(25, 0)));
    EXPECT_FALSE(SegmentsIntersect(P(0, 1), P(0, 2), P(0, 2.5), P(0, 1.5)));
    EXPECT_FALSE(SegmentsIntersect(P(0, 0), P(10, 0), P(10, 0), P(10, 5))) << "touching ends do not count";
    EXPECT_FALSE(SegmentsIntersect(P(1, 1), P(1, 1), P(1, 1), P(1, 1)));

    // The inversion overwrites its argument, so a second copy is kept to multiply with the result,
    // which must give the identity.
    double m[3][3] = {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
    const double original[3][3] = {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
    ASSERT_TRUE(Invert3x3(m));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += original[i][k] * m[k][j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12) << i << j;
        }
    // The second row is twice the first, so the determinant is zero and there is no inverse.
    double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
    EXPECT_FALSE(Invert3x3(singular));
}

} // namespace
