/*
 * Checks a quad built from two edges and the two sides that join them, on a ground plane where x
 * grows east and y grows south. Construction comes first because the later expectations depend on
 * which corners each edge takes and in what order. Containment, overlap and clipping run mostly
 * against one shared constant square, so a test that has to change a quad works on a copy. The
 * last two tests use the quad as a moving swath, with edge1 leading and edge2 trailing.
 */
#include "TQuad.h"
#include "TRect.h"

#include <gtest/gtest.h>

namespace quad_test {

namespace {

// Compares within a tolerance because computed points carry float rounding. Values that are merely
// copied are compared exactly with EXPECT_EQ instead.
void ExpectPoint(const TWorldPoint &actual, float x, float y, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

// The square around the origin with half side 10: edge1 is its north edge.
const TQuad Square(TWorldPoint(0.0f, 0.0f), 10.0f);

} // namespace

TEST(TQuadTest, ConstructionOrdersTheEdges)
{
    // The corners go in as top left, top right, bottom left, bottom right, yet edge1 is the bottom
    // pair and edge2 the top pair. The sides close the ring: SideStart joins the two edge starts
    // from edge2 to edge1, and SideEnd joins the two edge ends from edge1 back to edge2. Swapping
    // two arguments would therefore twist the quad.
    const TWorldPoint topLeft(0.0f, 0.0f), topRight(10.0f, 0.0f), bottomLeft(0.0f, 20.0f), bottomRight(10.0f, 20.0f);
    const TQuad view(topLeft, topRight, bottomLeft, bottomRight);
    EXPECT_EQ(view.Edge1(), TSegment(bottomLeft, bottomRight));
    EXPECT_EQ(view.Edge2(), TSegment(topLeft, topRight));
    EXPECT_EQ(view.SideStart(), TSegment(topLeft, bottomLeft));
    EXPECT_EQ(view.SideEnd(), TSegment(bottomRight, topRight));
    const TWorldPoint corners[4] = {topLeft, topRight, bottomLeft, bottomRight};
    EXPECT_EQ(TQuad(corners), view);

    // The size argument is half a side: 10 gives edges 20 long and an area of 400. The bounding
    // rectangle is written as x, y, width, height, hence 20 and not 10 in its last two places.
    EXPECT_EQ(Square.Edge1(), TSegment(-10.0f, -10.0f, 10.0f, -10.0f));
    EXPECT_EQ(Square.Edge2(), TSegment(-10.0f, 10.0f, 10.0f, 10.0f));
    EXPECT_FLOAT_EQ(Square.Edge1Length(), 20.0f);
    EXPECT_FLOAT_EQ(Square.Area(), 400.0f);
    EXPECT_EQ(Square.BoundingRect(), TRect(-10.0f, -10.0f, 20.0f, 20.0f));
    EXPECT_NE(Square, view);
}

TEST(TQuadTest, AreaCentroidAndCellOfARotatedQuad)
{
    // A diamond: the quad ring runs through its four tips.
    const TQuad diamond(TSegment(150.0f, 250.0f, 200.0f, 300.0f), TSegment(100.0f, 300.0f, 150.0f, 350.0f));
    // The diagonals are both 100 long, so the area is 100 · 100 / 2 = 5000. The bounding box would
    // give 10000.
    EXPECT_FLOAT_EQ(diamond.Area(), 5000.0f);
    ExpectPoint(diamond.Centroid(), 150.0f, 300.0f);
    // Cells here are 100 units wide: the centroid (150, 300) falls in column 1 and row 3.
    EXPECT_EQ(diamond.CenterCell(), TCellPoint(1, 3));
    const TQuad &base = diamond;
    EXPECT_EQ(base.CenterCell(), TCellPoint(1, 3));

    TRect rect(0.0f, 0.0f, 1.0f, 1.0f);
    // ExtendRect grows the rectangle it is given and does not replace it. The tips span x 100 to
    // 200 and y 250 to 350, and the old corner at the origin stays, so the union is 200 wide and
    // 350 high.
    diamond.ExtendRect(rect);
    EXPECT_EQ(rect, TRect(0.0f, 0.0f, 200.0f, 350.0f));
}

TEST(TQuadTest, ContainsPointWithThePolygonsTies)
{
    struct Case {
        TWorldPoint p;
        bool inside;
    };
    // Points on the west and south edges count as inside, those on the east and north edges as
    // outside. With such half-open borders, a point on the shared edge of two adjoining squares
    // belongs to one of them.
    const Case cases[] = {
        {{0.0f, 0.0f}, true},    {{10.0f, 0.0f}, false}, {{-10.0f, 0.0f}, true}, {{0.0f, 10.0f}, true},
        {{0.0f, -10.0f}, false}, {{11.0f, 0.0f}, false}, {{0.0f, 10.5f}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
        EXPECT_EQ(Square.ContainsPoint(c.p), c.inside);
    }
    TQuad point = Square;
    point.CollapseTo(TWorldPoint(1.0f, 1.0f));
    EXPECT_FALSE(point.HasExtent());
    // A collapsed quad encloses nothing, not even the point it was collapsed to.
    EXPECT_FALSE(point.ContainsPoint(TWorldPoint(1.0f, 1.0f)));
}

TEST(TQuadTest, OverlapNeedsACornerInside)
{
    const TQuad tall(TSegment(-2.0f, -30.0f, 2.0f, -30.0f), TSegment(-2.0f, 30.0f, 2.0f, 30.0f));
    const TQuad wide(TSegment(-30.0f, -2.0f, 30.0f, -2.0f), TSegment(-30.0f, 2.0f, 30.0f, 2.0f));
    struct Case {
        const char *name;
        TQuad a, b;
        bool overlaps;
    };
    // Both directions are checked, so the corners of either quad must count: in "around it" the
    // larger quad has no corner in the square, but the square's corners lie in the larger one.
    const Case cases[] = {
        {"corner inside", Square, TQuad(TWorldPoint(15.0f, 15.0f), 10.0f), true},
        {"wholly inside", Square, TQuad(TWorldPoint(0.0f, 0.0f), 2.0f), true},
        {"around it", Square, TQuad(TWorldPoint(0.0f, 0.0f), 30.0f), true},
        {"apart", Square, TQuad(TWorldPoint(40.0f, 0.0f), 10.0f), false},
        // A cross of long thin quads: no corner of one lies in the other.
        {"crossing", tall, wide, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps);
    }
}

TEST(TQuadTest, ClipSegmentGivesTheChordOfTheLine)
{
    struct Case {
        const char *name;
        TSegment line;
        bool clipped;
        // The expected chord, read only when clipped is true.
        TWorldPoint from, to;
    };
    // The segment stands for its infinite line: (-1, 0) to (1, 0) is far shorter than the square
    // but yields the full chord from -10 to 10. The chord's order comes from the edges and not
    // from the line, so the "north-south" line, which runs north, still starts at the north edge.
    const Case cases[] = {
        // Found on the side edges, SideStart (west) first.
        {"east-west", {-1.0f, 0.0f, 1.0f, 0.0f}, true, {-10.0f, 0.0f}, {10.0f, 0.0f}},
        {"north-south", {5.0f, 100.0f, 5.0f, 90.0f}, true, {5.0f, -10.0f}, {5.0f, 10.0f}},
        {"diagonal through two corners", {0.0f, 0.0f, 1.0f, 1.0f}, true, {-10.0f, -10.0f}, {10.0f, 10.0f}},
        {"outside", {-1.0f, 20.0f, 1.0f, 20.0f}, false, {}, {}},
        // Through a single corner: found on both edges that meet there.
        {"touching a corner", {0.0f, 20.0f, 20.0f, 0.0f}, true, {10.0f, 10.0f}, {10.0f, 10.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinel 99 shows that a miss leaves the output untouched.
        TSegment out(99.0f, 99.0f, 99.0f, 99.0f);
        EXPECT_EQ(Square.ClipSegment(c.line, out), c.clipped);
        if (c.clipped) {
            ExpectPoint(out.Start(), c.from.x, c.from.y);
            ExpectPoint(out.End(), c.to.x, c.to.y);
        } else {
            EXPECT_EQ(out, TSegment(99.0f, 99.0f, 99.0f, 99.0f));
        }
    }
    TQuad point = Square;
    point.CollapseTo(TWorldPoint(0.0f, 0.0f));
    TSegment out;
    // The line runs straight through the collapse point, and there is still no chord.
    EXPECT_FALSE(point.ClipSegment(TSegment(-1.0f, 0.0f, 1.0f, 0.0f), out));
}

TEST(TQuadTest, ClipSegmentPartReplacesTheAddressedEnd)
{
    // The last argument picks the end that moves to the crossing: 1 for the end, 0 for the start.
    // The other end is copied from the input, so an old value in out does not survive a successful
    // call.
    const TSegment leaving(0.0f, 0.0f, 30.0f, 0.0f);
    TSegment out;
    ASSERT_TRUE(Square.ClipSegmentPart(leaving, out, 1));
    ExpectPoint(out.Start(), 0.0f, 0.0f);
    ExpectPoint(out.End(), 10.0f, 0.0f);

    const TSegment entering(0.0f, -30.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Square.ClipSegmentPart(entering, out, 0));
    ExpectPoint(out.Start(), 0.0f, -10.0f);
    ExpectPoint(out.End(), 0.0f, 0.0f);

    // Crossing two edges: the first edge in order (edge1, the north edge) wins.
    ASSERT_TRUE(Square.ClipSegmentPart(TSegment(0.0f, -30.0f, 0.0f, 30.0f), out, 1));
    ExpectPoint(out.End(), 0.0f, -10.0f);

    // Unlike ClipSegment, this works on the segment as bounded: one that stops short of every edge
    // gives false and leaves out alone, although its line would cross the square.
    const TSegment inside(-1.0f, -1.0f, 1.0f, 1.0f);
    out = TSegment(5.0f, 5.0f, 6.0f, 6.0f);
    EXPECT_FALSE(Square.ClipSegmentPart(inside, out, 0));
    EXPECT_EQ(out, TSegment(5.0f, 5.0f, 6.0f, 6.0f));
}

TEST(TQuadTest, HasExtentIsFalseOnlyForASinglePoint)
{
    struct Case {
        const char *name;
        TQuad quad;
        bool extent;
    };
    // Extent means that the corners differ somewhere, not that there is area: "two points" has two
    // zero-length edges one unit apart and still counts.
    const Case cases[] = {
        {"square", Square, true},
        {"point", TQuad(TSegment(TWorldPoint(3.0f, 3.0f)), TSegment(TWorldPoint(3.0f, 3.0f))), false},
        {"two points", TQuad(TSegment(TWorldPoint(3.0f, 3.0f)), TSegment(TWorldPoint(4.0f, 3.0f))), true},
        {"edge1 only", TQuad(TSegment(3.0f, 3.0f, 4.0f, 3.0f), TSegment(TWorldPoint(3.0f, 3.0f))), true},
        {"default", TQuad(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.quad.HasExtent(), c.extent);
    }
}

TEST(TQuadTest, AdvanceSwathLaysTheLeadingEdgeFromRightToLeft)
{
    const TWorldPoint east(1.0f, 0.0f);
    TQuad swath;
    swath.CollapseTo(TWorldPoint(0.0f, 0.0f));

    // From the collapse point the trailing edge is laid at that point first. Facing
    // east the right is south (+y).
    swath.AdvanceSwath(TWorldPoint(5.0f, 0.0f), 4.0f, east);
    EXPECT_EQ(swath.Edge2(), TSegment(0.0f, 2.0f, 0.0f, -2.0f));
    EXPECT_EQ(swath.Edge1(), TSegment(5.0f, 2.0f, 5.0f, -2.0f));

    // From the second call on, the old leading edge becomes the trailing one, so consecutive quads
    // share an edge and leave no gap. The width is the full one: 4 puts the ends 2 to either side
    // of the point.
    swath.AdvanceSwath(TWorldPoint(9.0f, 0.0f), 4.0f, east);
    EXPECT_EQ(swath.Edge2(), TSegment(5.0f, 2.0f, 5.0f, -2.0f));
    EXPECT_EQ(swath.Edge1(), TSegment(9.0f, 2.0f, 9.0f, -2.0f));
}

TEST(TQuadTest, AdvanceSwathToTakesTheDirectionFromTheTrailingEdge)
{
    TQuad swath;
    swath.CollapseTo(TWorldPoint(0.0f, 0.0f));
    // Heading north (−y) the right is east (+x).
    swath.AdvanceSwathTo(TWorldPoint(0.0f, -10.0f), 6.0f);
    EXPECT_EQ(swath.Edge2(), TSegment(3.0f, 0.0f, -3.0f, 0.0f));
    EXPECT_EQ(swath.Edge1(), TSegment(3.0f, -10.0f, -3.0f, -10.0f));

    // The direction runs from the old trailing edge's midpoint (0, 0) to the new point,
    // not from the leading edge.
    swath.AdvanceSwathTo(TWorldPoint(10.0f, 0.0f), 6.0f);
    // Measured from the leading edge's midpoint (0, -10), the direction would be south-east and
    // the new edge slanted. Measured from (0, 0) it is due east, so both ends have x = 10.
    EXPECT_EQ(swath.Edge2(), TSegment(3.0f, -10.0f, -3.0f, -10.0f));
    ExpectPoint(swath.Edge1().Start(), 10.0f, 3.0f);
    ExpectPoint(swath.Edge1().End(), 10.0f, -3.0f);
}

} // namespace quad_test
