/*
 * Checks the polygon helpers on small shapes whose areas and corners can be worked out by hand.
 * Orientation carries meaning throughout: a ring with positive area is an outer ring and one with
 * negative area is a hole. The tests go from area, containment and convexity through
 * simplification and offsetting to the boolean operations, which buffering also relies on to give
 * clean outlines. Results are compared point by point where the order is fixed, and by area or
 * extent where it is not. TWarningCapture records the warnings that bad input causes.
 */
#include "WPVectorHelpers.h"

#include "TWarningCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wp_vector_helpers_test {

using namespace WPVectorHelpers;

namespace {

// Runs from (x0, y0) along +x first, so the area is positive as long as x0 < x1 and y0 < y1. Holes
// are made by passing the result to Reversed.
Ring Square(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Ring Reversed(Ring ring)
{
    std::reverse(ring.begin(), ring.end());
    return ring;
}

std::string Describe(const Ring &ring)
{
    std::string text;
    for (const TWorldPoint &p : ring)
        text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return text;
}

// Compares point for point, so the same ring with another start or direction fails. The size check
// must be an ASSERT, since the loop indexes both rings by the expected size; it ends only this
// helper, not the calling test.
void ExpectSameRing(const Ring &expected, const Ring &actual)
{
    ASSERT_EQ(expected.size(), actual.size()) << Describe(actual);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(expected[i].x, actual[i].x) << "point " << i << ": " << Describe(actual);
        EXPECT_FLOAT_EQ(expected[i].y, actual[i].y) << "point " << i << ": " << Describe(actual);
    }
}

float MinX(const PolygonSet &set)
{
    float minimum = std::numeric_limits<float>::max();
    for (const Ring &ring : set)
        for (const TWorldPoint &p : ring)
            minimum = std::min(minimum, p.x);
    return minimum;
}

} // namespace

TEST(WPVectorHelpersTest, SignedAreasFollowTheOrientation)
{
    const Ring unit = Square(0, 0, 1, 1);
    const Ring hole = Reversed(Square(0.25f, 0.25f, 0.75f, 0.75f));
    EXPECT_DOUBLE_EQ(PolygonArea(unit), 1.0);
    EXPECT_DOUBLE_EQ(PolygonArea(Reversed(unit)), -1.0);
    EXPECT_DOUBLE_EQ(PolygonArea({}), 0.0);
    // The signed areas simply add up, 1 - 0.25 = 0.75, so the order of the rings does not matter.
    EXPECT_FLOAT_EQ(PolygonSetArea({unit, hole}), 0.75f);
    EXPECT_FLOAT_EQ(PolygonSetArea({hole, unit}), 0.75f);
    EXPECT_FLOAT_EQ(PolygonSetArea({}), 0.0f);
}

TEST(WPVectorHelpersTest, PointInRingUsesHalfOpenEdges)
{
    // The lower and west edges belong to the ring, the upper and east edges do not. Two squares
    // that share the edge x = 4 therefore never both claim (4, 2): it is outside this one and
    // inside its eastern neighbour.
    const Ring ring = Square(0, 0, 4, 4);
    const struct
    {
        TWorldPoint point;
        bool inside;
        const char *what;
    } cases[] = {
        {{2, 2}, true, "centre"},
        {{2, 0}, true, "on the lowest edge"},
        {{2, 4}, false, "on the highest edge"},
        {{0, 2}, true, "on the west edge"},
        {{4, 2}, false, "on the east edge"},
        {{5, 2}, false, "beside the ring"},
        {{2, -0.001f}, false, "just below"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPointInPolygon(c.point, ring), c.inside) << c.what;
    EXPECT_FALSE(IsPointInPolygon({0, 0}, {}));
}

TEST(WPVectorHelpersTest, PointInSetIsInsideAnOuterRingAndNoHole)
{
    const Ring outer = Square(0, 0, 10, 10);
    const Ring hole = Reversed(Square(2, 2, 8, 8));
    // Area 0: a bow tie whose lobes cancel; it is not a hole.
    const Ring bowTie = {{20, 0}, {22, 2}, {22, 0}, {20, 2}};
    // Only a negative area makes a ring a hole, so the bow tie with area 0 counts as an outer
    // ring. A hole excludes its points wherever it stands in the set, which is why both orders are
    // tried.
    const struct
    {
        PolygonSet set;
        TWorldPoint point;
        bool inside;
        const char *what;
    } cases[] = {
        {{outer, hole}, {1, 1}, true, "between outer ring and hole"},
        {{outer, hole}, {5, 5}, false, "in the hole"},
        {{hole, outer}, {5, 5}, false, "in the hole listed first"},
        {{hole, outer}, {1, 1}, true, "outer ring listed after the hole"},
        {{outer, hole}, {20, 20}, false, "outside everything"},
        {{hole}, {5, 5}, false, "a hole alone"},
        {{bowTie}, {21.5f, 1}, true, "zero-area ring"},
        {{}, {0, 0}, false, "empty set"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPointInPolygonSet(c.point, c.set), c.inside) << c.what;
}

TEST(WPVectorHelpersTest, ConvexityRejectsEveryClockwiseTurn)
{
    // Collinear points are no turn and stay allowed. The arrow head fails at (1, 1), where the
    // edges (1, -1) and (-1, -1) have the cross product -2. A clockwise square fails although its
    // shape is convex.
    const struct
    {
        Ring ring;
        bool convex;
        const char *what;
    } cases[] = {
        {{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true, "square with a point on one side"},
        {{{0, 0}, {2, 1}, {0, 2}, {1, 1}}, false, "arrow head"},
        {Reversed(Square(0, 0, 1, 1)), false, "clockwise square"},
        {{{0, 0}, {1, 0}, {0, 1}}, true, "triangle"},
        {{}, true, "empty ring"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsConvex(c.ring), c.convex) << c.what;
}

TEST(WPVectorHelpersTest, ClosestPointStaysOnTheSegment)
{
    // The projection is held between a and b: (5, 1) falls at 2.5 times the segment and is pulled
    // back to b. Very short segments give a, which avoids dividing by a length of zero. In the
    // last case a and b are 5e-6 apart, so the tolerance of 1e-6 can still tell which one came
    // back.
    const struct
    {
        TWorldPoint p, a, b, expected;
        const char *what;
    } cases[] = {
        {{5, 1}, {0, 0}, {2, 0}, {2, 0}, "beyond b"},
        {{-3, 1}, {0, 0}, {2, 0}, {0, 0}, "before a"},
        {{1, 3}, {0, 0}, {2, 0}, {1, 0}, "above the middle"},
        {{5, 5}, {1, 1}, {1, 1}, {1, 1}, "zero-length segment"},
        {{5, 5}, {1, 1}, {1.000005f, 1}, {1, 1}, "segment shorter than 1e-5"},
    };
    for (const auto &c : cases) {
        const TWorldPoint closest = ClosestPointOnSegment(c.p, c.a, c.b);
        EXPECT_NEAR(closest.x, c.expected.x, 1e-6) << c.what;
        EXPECT_NEAR(closest.y, c.expected.y, 1e-6) << c.what;
    }
}

TEST(WPVectorHelpersTest, SimplificationKeepsThePointsOffTheirSpan)
{
    const Ring line = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    const Ring bend = {{0, 0}, {1, 0.001f}, {2, 0}};
    const Ring squareWithSidePoint = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
    // A point is kept only if its distance from the span is greater than the tolerance. At
    // tolerance 0 the bend, 0.001 off, stays, while (1, 0) on the side from (0, 0) to (2, 0) has
    // distance 0 and goes. Fewer than three points give an empty ring, not a copy of the input.
    const struct
    {
        Ring points;
        float tolerance;
        bool closed;
        Ring expected;
        const char *what;
    } cases[] = {
        {line, 0.1f, false, {{0, 0}, {4, 0}}, "straight line, open: both ends"},
        {line, 0.1f, true, {{0, 0}, {4, 0}}, "straight line, closed: first and farthest"},
        {bend, 0.0f, false, bend, "tolerance 0 keeps a point off the line by 1 mm"},
        {bend, 0.01f, false, {{0, 0}, {2, 0}}, "tolerance above the bend drops it"},
        {squareWithSidePoint, 0.0f, true, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, "closed ring drops the collinear point"},
        {{{0, 0}, {1, 1}}, 0.0f, false, {}, "two points simplify to nothing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSameRing(c.expected, SimplifyPolygon(c.points, c.tolerance, c.closed));
    }
}

TEST(WPVectorHelpersTest, NegativeSimplificationToleranceActsAsZeroWithAWarning)
{
    const Ring bend = {{0, 0}, {1, 0.001f}, {2, 0}, {3, 0}, {4, 1}};
    TWarningCapture capture;
    const Ring simplified = SimplifyPolygon(bend, -1.0f, false);
    // This second call also runs under the capture, so the single warning expected below shows
    // that a tolerance of 0 does not warn.
    ExpectSameRing(SimplifyPolygon(bend, 0.0f, false), simplified);
    EXPECT_EQ(capture.Warnings().size(), 1);
}

TEST(WPVectorHelpersTest, OffsetOutwardsAddsArcPointsAtEveryCorner)
{
    // A negative distance moves a counterclockwise ring outwards. The step is in radians: pi/2 /
    // 0.5 = 3.14 gives 3 arc points, which split the quarter turn into four parts of pi/8. With
    // both edge ends that is 5 points per corner, 20 in all; arc point 2 lies at (-0.707, -0.707).
    const Ring offset = OffsetRing(Square(0, 0, 1, 1), -1.0f, 0.5f);
    // Per corner: the end of the incoming edge's offset, three arc points (the integer part
    // of pi/2 / 0.5), the start of the outgoing edge's offset.
    ASSERT_EQ(offset.size(), 20u);
    const float pi = float(M_PI);
    for (int j = 1; j <= 3; ++j) {
        const TWorldPoint arc = offset[j];
        EXPECT_NEAR(arc.x, -std::cos(j * pi / 8), 1e-5) << "arc point " << j;
        EXPECT_NEAR(arc.y, -std::sin(j * pi / 8), 1e-5) << "arc point " << j;
    }
    ExpectSameRing({{-1, 0}}, {offset[0]});
    ExpectSameRing({{0, -1}}, {offset[4]});
}

TEST(WPVectorHelpersTest, BufferingCleansTheOffsetOutline)
{
    const Ring square = Square(0, 0, 1, 1);
    // Each chord spans pi/8 and adds a triangle of sin(pi/8) / 2, so 16 of them add 3.06 and the
    // outward area is 8.06. True arcs would give 8.14, which the tolerance of 0.01 tells apart.
    // Inwards the side shrinks to 1 - 2 * 0.25 = 0.5, leaving 0.25.
    const struct
    {
        float distance;
        float step;
        double area;
        const char *what;
    } cases[] = {
        // The square, four unit strips and four quarter arcs of four chords each.
        {-1.0f, 0.5f, 5.0 + 8.0 * std::sin(M_PI / 8), "outwards"},
        // Inwards the corner loops wind clockwise and vanish.
        {0.25f, 0.1f, 0.25, "inwards"},
    };
    for (const auto &c : cases) {
        const PolygonSet buffered = BufferPolygon(square, c.distance, c.step);
        ASSERT_EQ(buffered.size(), 1u) << c.what;
        EXPECT_GT(PolygonArea(buffered[0]), 0.0) << c.what;
        EXPECT_NEAR(PolygonArea(buffered[0]), c.area, 0.01) << c.what;
    }

    // The squares are 0.5 apart and each grows by 0.5, so they overlap from x = 1 to 1.5. The
    // point tested below lies in the former gap, in neither input square.
    const PolygonSet merged = BufferPolygonSet({square, Square(1.5f, 0, 2.5f, 1)}, -0.5f, 0.2f);
    ASSERT_EQ(merged.size(), 1u) << "offsets that overlap unite";
    EXPECT_TRUE(IsPointInPolygonSet({1.25f, 0.5f}, merged));
}

TEST(WPVectorHelpersTest, BooleanOperationsNestHolesAfterTheirOuterRing)
{
    // The old entries must be replaced, not appended to: the result has one ring, so owners ends
    // up with one entry, 0. The area is 4 + 4 - 1 = 7.
    std::vector<int> owners{7, 8};
    const PolygonSet united =
        PolygonBoolean({Square(0, 0, 2, 2)}, true, {Square(1, 1, 3, 3)}, Union, &owners);
    ASSERT_EQ(united.size(), 1u);
    EXPECT_NEAR(PolygonArea(united[0]), 7.0, 1e-6);
    EXPECT_EQ(owners, std::vector<int>{0});

    const PolygonSet difference = RingBoolean(Square(0, 0, 10, 10), Square(2, 2, 8, 8), Difference, &owners);
    ASSERT_EQ(difference.size(), 2u);
    EXPECT_NEAR(PolygonArea(difference[0]), 100.0, 1e-6);
    EXPECT_NEAR(PolygonArea(difference[1]), -36.0, 1e-6);
    // One entry per result ring: the hole carries the number of the outer ring it lies in, so both
    // entries are 0.
    EXPECT_EQ(owners, (std::vector<int>{0, 0}));

    const PolygonSet intersection = RingBoolean(Square(0, 0, 2, 2), Square(1, 1, 3, 3), Intersection);
    ASSERT_EQ(intersection.size(), 1u);
    EXPECT_NEAR(PolygonArea(intersection[0]), 1.0, 1e-6);

    // The overlap of area 1 drops out of both squares, 4 + 4 - 2 = 6. Only the total is checked,
    // not how many rings make it up.
    const PolygonSet exclusive = RingBoolean(Square(0, 0, 2, 2), Square(1, 1, 3, 3), ExclusiveOr);
    EXPECT_NEAR(PolygonSetArea(exclusive), 6.0, 1e-5);
}

TEST(WPVectorHelpersTest, EachTopLevelRingOwnsItsHolesAndIslands)
{
    // Outer ring, a hole in it, an island in the hole; and a second square apart.
    const PolygonSet subject = {Square(0, 0, 10, 10), Reversed(Square(2, 2, 8, 8)), Square(4, 4, 6, 6),
                                Square(20, 0, 30, 10)};
    std::vector<int> owners;
    const PolygonSet result = PolygonBoolean(subject, true, {}, Union, &owners);
    ASSERT_EQ(result.size(), 4u);
    ASSERT_EQ(owners.size(), 4u);

    std::vector<double> areasOfOwner[2];
    for (size_t i = 0; i < result.size(); ++i) {
        // Guards the array of two below against an index outside it.
        ASSERT_TRUE(owners[i] == 0 || owners[i] == 1);
        areasOfOwner[owners[i]].push_back(PolygonArea(result[i]));
    }
    // Which square comes first in the result is left open, so the nested one is found by its three
    // rings. Within one owner the order is fixed: outer ring 100, hole -36, island 4. The island
    // has positive area but still belongs to the outermost ring.
    const int nested = areasOfOwner[0].size() == 3 ? 0 : 1;
    ASSERT_EQ(areasOfOwner[nested].size(), 3u);
    EXPECT_NEAR(areasOfOwner[nested][0], 100.0, 1e-6);
    EXPECT_NEAR(areasOfOwner[nested][1], -36.0, 1e-6);
    EXPECT_NEAR(areasOfOwner[nested][2], 4.0, 1e-6);
    ASSERT_EQ(areasOfOwner[1 - nested].size(), 1u);
    EXPECT_NEAR(areasOfOwner[1 - nested][0], 100.0, 1e-6);
    // The owners come in order of the top-level rings.
    EXPECT_EQ(owners.front(), 0);
}

TEST(WPVectorHelpersTest, OpenSubjectIsCutToTheClip)
{
    std::vector<int> owners;
    // The false marks the subject as an open line, which is cut at x = 0 and x = 10 instead of
    // being closed into a ring. Its direction may change, hence the min and max below.
    const PolygonSet pieces =
        PolygonBoolean({{{-5, 5}, {15, 5}}}, false, {Square(0, 0, 10, 10)}, Intersection, &owners);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].size(), 2u);
    EXPECT_FLOAT_EQ(std::min(pieces[0][0].x, pieces[0][1].x), 0.0f);
    EXPECT_FLOAT_EQ(std::max(pieces[0][0].x, pieces[0][1].x), 10.0f);
    EXPECT_FLOAT_EQ(pieces[0][0].y, 5.0f);
    EXPECT_EQ(owners, std::vector<int>{0});
}

TEST(WPVectorHelpersTest, CoordinatesSnapToMillimetresTowardsZero)
{
    // Coordinates are cut to whole thousandths: 1.2349 becomes 1234.9, then 1234, then 1.234.
    // Rounding down would turn -1.2349 into -1.235 instead. A union with an empty ring only cleans
    // the square, and its other side lies 5 further east, so MinX reads the tested coordinate.
    const struct
    {
        float coordinate;
        float snapped;
    } cases[] = {
        {0.0009f, 0.0f},
        {-0.0009f, 0.0f},
        {1.2349f, 1.234f},
        {-1.2349f, -1.234f},
    };
    for (const auto &c : cases) {
        const PolygonSet cleaned = RingBoolean(Square(c.coordinate, 0, c.coordinate + 5, 5), {}, Union);
        ASSERT_EQ(cleaned.size(), 1u) << c.coordinate;
        EXPECT_FLOAT_EQ(MinX(cleaned), c.snapped) << c.coordinate;
    }
}

TEST(WPVectorHelpersTest, CoordinatesTheClipperCannotTakeGiveAnEmptyResultAndAWarning)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // In millimetres 5e15 is 5e18, which fits a 64-bit integer but exceeds the clipper's limit of
    // about 4.6e18. 1e20, infinity and NaN do not fit the integer at all, so they have to be
    // caught before the conversion. All must end in the same warning, from either input set.
    const struct
    {
        float coordinate;
        bool inClip;
        const char *what;
    } cases[] = {
        {5e15f, false, "beyond the clipper's range"},
        {5e15f, true, "beyond the clipper's range, in the clip set"},
        {1e20f, false, "beyond 64-bit integers"},
        {-1e20f, true, "beyond 64-bit integers, negative, in the clip set"},
        {nan, false, "not a number"},
        {infinity, false, "infinite"},
        {-infinity, true, "negative infinite, in the clip set"},
    };
    for (const auto &c : cases) {
        const Ring bad = {{0, 0}, {c.coordinate, 0}, {0, 5}};
        const PolygonSet subject = {c.inClip ? Square(0, 0, 1, 1) : bad};
        const PolygonSet clip = {c.inClip ? bad : Square(0, 0, 1, 1)};
        std::vector<int> owners{7, 8};
        TWarningCapture capture;
        EXPECT_TRUE(PolygonBoolean(subject, true, clip, Union, &owners).empty()) << c.what;
        // On failure owners keeps its old content, and the valid square is not returned either. A
        // caller therefore has to look at the empty result before using owners.
        EXPECT_EQ(owners, (std::vector<int>{7, 8})) << c.what;
        EXPECT_EQ(capture.Warnings(),
                  QStringList{"WPVectorHelpers::PolygonBoolean(): ClipperLib::Clipper threw an exception - "
                              "Coordinate outside allowed range"})
            << c.what;
    }
}

} // namespace wp_vector_helpers_test
