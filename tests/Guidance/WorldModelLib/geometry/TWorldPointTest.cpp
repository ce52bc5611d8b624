/*
 * Checks the arithmetic, comparison, grid and geometry behaviour of TWorldPoint and the free
 * helpers built on it. Most tests run a table of inputs and expected results, with SCOPED_TRACE
 * naming the failing row. Expected coordinates go through ExpectPoint, so the point's own tolerant
 * equality is not used to judge its arithmetic. The expected signs rest on a ground frame in which
 * x grows to the east and y to the south.
 */
#include "TCellPoint.h"
#include "TWorldPoint.h"
#include "WorldPointHelpers.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace world_point_test {

// Other code copies arrays of points as plain memory.
static_assert(std::is_trivially_copyable<TWorldPoint>::value, "TWorldPoint must stay plain memory");
static_assert(sizeof(TWorldPoint) == 2 * sizeof(float), "TWorldPoint must stay two floats");

namespace {

constexpr float Pi = 3.14159265f;

// Compares each axis by itself with an absolute tolerance. A NaN coordinate fails, because no NaN
// difference is within a bound.
void ExpectPoint(const TWorldPoint &actual, float x, float y, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

} // namespace

// The tolerance is inclusive and applies to each axis separately: 0.000001 apart is equal,
// 0.0000011 on one axis alone is not. The row with -1e-14 demands that the difference is not
// rounded to float before the comparison, or it would land on the tolerance and count as equal.
TEST(TWorldPointTest, EqualityHoldsWithinTheToleranceOnTheUnroundedDifference)
{
    struct Case {
        TWorldPoint a, b;
        bool equal;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.000001f, 0.0f}, true},
        {{0.0f, 0.0f}, {0.0000011f, 0.0f}, false},
        {{0.0f, 0.0f}, {0.0f, -0.000001f}, true},
        {{0.0f, 0.0f}, {0.0f, -0.0000011f}, false},
        {{0.0f, 0.0f}, {0.000001f, 0.0000011f}, false},
        // The difference 1e-6 + 1e-14 rounds to exactly the tolerance as a float.
        {{0.000001f, 0.0f}, {-1e-14f, 0.0f}, false},
        {{1000.0f, -250.5f}, {1000.0f, -250.5f}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << ", " << c.a.y << ") vs (" << c.b.x << ", " << c.b.y << ")");
        EXPECT_EQ(c.a == c.b, c.equal);
        // Swapping the operands flips the sign of the difference, so this fails if the magnitude
        // is not taken.
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

// Order and equality disagree for close points: (0, 0) sorts before (0, 0.0000001), although the
// two lie within the tolerance of operator==. Code that sorts points and then drops equal ones has
// to allow for this.
TEST(TWorldPointTest, OrderComparesYFirstAndExactly)
{
    struct Case {
        TWorldPoint a, b;
        bool less;
    };
    const Case cases[] = {
        {{5.0f, 1.0f}, {0.0f, 2.0f}, true},  // y decides even though x is larger
        {{0.0f, 2.0f}, {5.0f, 1.0f}, false},
        {{1.0f, 2.0f}, {3.0f, 2.0f}, true},  // equal y: x decides
        {{3.0f, 2.0f}, {1.0f, 2.0f}, false},
        {{0.0f, 0.0f}, {0.0f, 0.0000001f}, true}, // no tolerance in the order
        {{1.0f, 1.0f}, {1.0f, 1.0f}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << ", " << c.a.y << ") < (" << c.b.x << ", " << c.b.y << ")");
        EXPECT_EQ(c.a < c.b, c.less);
        // All four operators must tell the same story. For the row with two identical points, <
        // and > are false while >= and <= are true.
        EXPECT_EQ(c.b > c.a, c.less);
        EXPECT_EQ(c.a >= c.b, !c.less);
        EXPECT_EQ(c.b <= c.a, !c.less);
    }
}

TEST(TWorldPointTest, ArithmeticIsComponentWise)
{
    TWorldPoint p(1.0f, -2.0f);
    ExpectPoint(p + TWorldPoint(3.0f, 4.0f), 4.0f, 2.0f);
    ExpectPoint(p - TWorldPoint(3.0f, 4.0f), -2.0f, -6.0f);
    ExpectPoint(-p, -1.0f, 2.0f);
    ExpectPoint(p * 3.0f, 3.0f, -6.0f);
    ExpectPoint(3.0f * p, 3.0f, -6.0f);
    ExpectPoint(p / 2.0f, 0.5f, -1.0f);
    // From here p carries over from step to step: (1, -2), (2, -1), (-2, -1), (4, 2), (1, 0.5). A
    // wrong step therefore makes the later checks fail too.
    p += TWorldPoint(1.0f, 1.0f);
    ExpectPoint(p, 2.0f, -1.0f);
    p -= TWorldPoint(4.0f, 0.0f);
    ExpectPoint(p, -2.0f, -1.0f);
    p *= -2.0f;
    ExpectPoint(p, 4.0f, 2.0f);
    p /= 4.0f;
    ExpectPoint(p, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(TWorldPoint(3.0f, 4.0f).Length(), 5.0f);
    EXPECT_FLOAT_EQ(TWorldPoint(1.0f, 1.0f).DistanceTo(TWorldPoint(4.0f, 5.0f)), 5.0f);
    EXPECT_FLOAT_EQ(TWorldPoint(1.0f, 1.0f).DistanceSquared(TWorldPoint(4.0f, 5.0f)), 25.0f);
    // The cross product is x1 * y2 - y1 * x2, here 14 - 15 = -1; exchanging the points would give
    // +1.
    EXPECT_FLOAT_EQ(TWorldPoint(2.0f, 3.0f).Cross(TWorldPoint(5.0f, 7.0f)), 2.0f * 7.0f - 3.0f * 5.0f);
    ExpectPoint(TWorldPoint::Midpoint(TWorldPoint(-2.0f, 4.0f), TWorldPoint(6.0f, 0.0f)), 2.0f, 2.0f);
}

// A vector no longer than 1e-6 becomes (0, 1) instead of being divided by a length near zero. At
// 1e-5 the direction is already kept, so callers get a unit vector in each of these rows.
TEST(TWorldPointTest, NormalizeFallsBackToPlusYForVectorsWithoutDirection)
{
    struct Case {
        TWorldPoint in, out;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 1.0f}},
        {{1e-7f, 0.0f}, {0.0f, 1.0f}},
        {{0.0f, -1e-6f}, {0.0f, 1.0f}}, // a length of exactly the tolerance is still too short
        {{3.0f, 4.0f}, {0.6f, 0.8f}},
        {{0.0f, -2.0f}, {0.0f, -1.0f}},
        {{1e-5f, 0.0f}, {1.0f, 0.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ")");
        // Normalize works in place, so the row is copied first.
        TWorldPoint p = c.in;
        p.Normalize();
        ExpectPoint(p, c.out.x, c.out.y);
    }
}

// Cells are 100 wide and the index rounds down, not towards zero: -0.5 / 100 gives cell -1,
// whereas truncation would put both sides of the origin into cell 0. A point exactly on a border
// belongs to the higher cell, so -100 is in cell -1 and 100 in cell 1.
TEST(TWorldPointTest, CellIndexIsTheFloorOfTheFloatQuotient)
{
    struct Case {
        float coordinate;
        int cell;
    };
    const Case cases[] = {
        {-0.5f, -1}, {0.0f, 0}, {99.99f, 0}, {100.0f, 1}, {-100.0f, -1}, {-100.5f, -2}, {12345.0f, 123},
        // 99.999997 / 100 rounds to the float 1.0: the point already counts in cell 1.
        {99.999997f, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.coordinate);
        // The column depends on x and the row on y, under the same rule, so one table serves both.
        EXPECT_EQ(TWorldPoint(c.coordinate, 0.0f).CellColumn(), c.cell);
        EXPECT_EQ(TWorldPoint(0.0f, c.coordinate).CellRow(), c.cell);
    }
    EXPECT_EQ(TWorldPoint(-0.5f, 250.0f).ToCellPoint(), TCellPoint(-1, 2));
}

TEST(TWorldPointTest, NormalsPointToTheLeftOfTravelOnTheGround)
{
    // Driving east (+x) with y pointing south, the left is north: negative y.
    ExpectPoint(TWorldPoint(1.0f, 0.0f).Perpendicular(), 0.0f, -1.0f);
    // The normal is (y, -x) of the difference and keeps its length: (2, 0) becomes (0, -2). The
    // Unit helpers scale the result to length 1.
    ExpectPoint(TWorldPoint::NormalBetween(TWorldPoint(0.0f, 0.0f), TWorldPoint(2.0f, 0.0f)), 0.0f, -2.0f);
    ExpectPoint(UnitNormalBetween(TWorldPoint(1.0f, 1.0f), TWorldPoint(1.0f, 5.0f)), 1.0f, 0.0f);
    ExpectPoint(UnitDirectionBetween(TWorldPoint(1.0f, 1.0f), TWorldPoint(4.0f, 5.0f)), 0.6f, 0.8f);
    // Coincident points have no direction.
    ExpectPoint(UnitNormalBetween(TWorldPoint(3.0f, 3.0f), TWorldPoint(3.0f, 3.0f)), 0.0f, 1.0f);
    // Both helpers return (0, 1) here. The normal is not the fallback direction turned left, which
    // would be (1, 0).
    ExpectPoint(UnitDirectionBetween(TWorldPoint(3.0f, 3.0f), TWorldPoint(3.0f, 3.0f)), 0.0f, 1.0f);
}

// The inputs are two points on each line, not segment ends. For the nearly parallel pair only the
// return value is checked: the crossing lies about a million units away, where float coordinates
// are coarse.
TEST(TWorldPointTest, FreeLineIntersectionRefusesOnlyExactlyParallelLines)
{
    TWorldPoint out(-7.0f, -7.0f);
    EXPECT_TRUE(IntersectLines(out, {0.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}, {10.0f, 0.0f}));
    ExpectPoint(out, 5.0f, 5.0f);

    // Lines outside the segments still cross.
    EXPECT_TRUE(IntersectLines(out, {0.0f, 0.0f}, {1.0f, 0.0f}, {5.0f, 3.0f}, {5.0f, 4.0f}));
    ExpectPoint(out, 5.0f, 0.0f);

    // A denominator of 1e-6: far below the segment threshold, but not zero.
    EXPECT_TRUE(IntersectLines(out, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.000001f}));

    // A value that no crossing above produces, so that an untouched output can be told from a
    // written one.
    out.Set(-7.0f, -7.0f);
    EXPECT_FALSE(IntersectLines(out, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {5.0f, 1.0f}));
    ExpectPoint(out, -7.0f, -7.0f);
}

// The foot of the perpendicular is not clamped to the two points: (-3, 4) lands at x = -3, before
// the line's start. When both points of the line coincide, that point is the result.
TEST(TWorldPointTest, ProjectionOnALineAndAngles)
{
    ExpectPoint(ProjectPointOnLine({3.0f, 4.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}), 3.0f, 0.0f);
    ExpectPoint(ProjectPointOnLine({-3.0f, 4.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}), -3.0f, 0.0f);
    ExpectPoint(ProjectPointOnLine({0.0f, 2.0f}, {0.0f, 0.0f}, {2.0f, 2.0f}), 1.0f, 1.0f);
    ExpectPoint(ProjectPointOnLine({5.0f, 5.0f}, {1.0f, 2.0f}, {1.0f, 2.0f}), 1.0f, 2.0f);

    struct Case {
        TWorldPoint a, b;
        float angle;
    };
    // Angles at the origin from the direction towards a to the direction towards b,
    // counter-clockwise in coordinates positive.
    const Case cases[] = {
        {{1.0f, 0.0f}, {0.0f, 1.0f}, Pi / 2},
        {{0.0f, 1.0f}, {1.0f, 0.0f}, -Pi / 2},
        {{1.0f, 0.0f}, {-1.0f, 0.0f}, Pi},
        {{1.0f, 0.0f}, {2.0f, 0.0f}, 0.0f},
        {{1.0f, 0.0f}, {1.0f, -1.0f}, -Pi / 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "b = (" << c.b.x << ", " << c.b.y << ")");
        // The vertex is the middle argument. The half turn is expected as +Pi; -Pi would miss by a
        // full turn.
        EXPECT_NEAR(AngleBetween(c.a, TWorldPoint(0.0f, 0.0f), c.b), c.angle, 1e-6f);
    }
}

// The width is the full width, so each side moves by half of it: 4 gives 20 + 2 and 20 - 2. All
// helpers output right before left.
TEST(TWorldPointTest, OffsetPairsAndStripsPutTheRightSideFirst)
{
    TWorldPoint right, left;
    // Facing east, the right is south (+y).
    MakeOffsetPair({10.0f, 20.0f}, 4.0f, {1.0f, 0.0f}, right, left);
    ExpectPoint(right, 10.0f, 22.0f);
    ExpectPoint(left, 10.0f, 18.0f);

    // Facing north (−y), the right is east (+x).
    TWorldPoint corners[4];
    // The corners zigzag: right and left at the start, then right and left at the end. The two
    // cross sections below must match corners 0 and 1, and corners 2 and 3.
    MakeSwathCorners({0.0f, 0.0f}, {0.0f, -10.0f}, 6.0f, corners);
    ExpectPoint(corners[0], 3.0f, 0.0f);
    ExpectPoint(corners[1], -3.0f, 0.0f);
    ExpectPoint(corners[2], 3.0f, -10.0f);
    ExpectPoint(corners[3], -3.0f, -10.0f);

    MakeStartCrossSection({0.0f, 0.0f}, {0.0f, -10.0f}, 6.0f, right, left);
    ExpectPoint(right, 3.0f, 0.0f);
    ExpectPoint(left, -3.0f, 0.0f);
    MakeEndCrossSection({0.0f, 0.0f}, {0.0f, -10.0f}, 6.0f, right, left);
    ExpectPoint(right, 3.0f, -10.0f);
    ExpectPoint(left, -3.0f, -10.0f);
}

TEST(TWorldPointTest, TravelsInAVariantUnderItsMetaTypeName)
{
    const int id = qRegisterMetaType<TWorldPoint>("TWorldPoint");
    EXPECT_STREQ(QMetaType::typeName(id), "TWorldPoint");
    const QVariant value = QVariant::fromValue(TWorldPoint(1.5f, -2.5f));
    // Compares with the tolerant operator==.
    EXPECT_EQ(value.value<TWorldPoint>(), TWorldPoint(1.5f, -2.5f));
}

} // namespace world_point_test
