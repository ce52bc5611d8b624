/*
 * Checks a directed segment on a ground plane where x grows east and y grows south. The tests go
 * from headings and normals through editing to intersections, projections and the numbering of
 * parallel passes beside a line. Many queries come in variants that differ in whether the segment
 * counts as an infinite line, whether its ends are included and what is written on failure, and
 * the tables place inputs on those borders. Most cases use one constant segment running 10 units
 * east from the origin, so the expected numbers can be worked out by hand.
 */
#include "TCellPoint.h"
#include "TRect.h"
#include "TSegment.h"

#include <gtest/gtest.h>

namespace segment_test {

namespace {

// The default tolerance suits coordinates of small size; results of longer calculations are
// compared with wider ones.
void ExpectPoint(const TWorldPoint &actual, float x, float y, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

const TSegment EastEdge(0.0f, 0.0f, 10.0f, 0.0f);

} // namespace

TEST(TSegmentTest, HeadingIsMeasuredFromSouthTowardsEast)
{
    struct Case {
        TWorldPoint to;
        float heading;
    };
    // The angles match atan2(dx, dy) in degrees, moved into the range from 0 up to 360: (-1, 1)
    // gives -45, hence 315. Zero length has no direction and answers 0, the same as south.
    const Case cases[] = {
        {{0.0f, 5.0f}, 0.0f},    // south
        {{3.0f, 0.0f}, 90.0f},   // east
        {{0.0f, -5.0f}, 180.0f}, // north
        {{-1.0f, 0.0f}, 270.0f}, // west
        {{1.0f, 1.0f}, 45.0f},
        {{-1.0f, 1.0f}, 315.0f},
        {{0.0f, 0.0f}, 0.0f}, // zero length
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "to (" << c.to.x << ", " << c.to.y << ")");
        EXPECT_NEAR(TSegment(TWorldPoint(0.0f, 0.0f), c.to).Heading(), c.heading, 1e-4f);
    }
}

TEST(TSegmentTest, FromPointHeadingIsTheInverseOfHeading)
{
    // The end lies at start + length · (sin, cos) of the heading. The list includes 0 and 359, on
    // both sides of the wrap, and the start away from the origin shows that the offset is relative
    // to it.
    const float headings[] = {0.0f, 30.0f, 90.0f, 180.0f, 251.5f, 359.0f};
    for (float heading : headings) {
        SCOPED_TRACE(heading);
        const TSegment segment = TSegment::FromPointHeading(TWorldPoint(100.0f, -50.0f), heading, 20.0f);
        ExpectPoint(segment.Start(), 100.0f, -50.0f);
        EXPECT_NEAR(segment.Length(), 20.0f, 1e-4f);
        // The tolerance is wider than for the length because rounding of the end coordinates,
        // which lie near 100, shifts the angle.
        EXPECT_NEAR(segment.Heading(), heading, 1e-3f);
    }
    // North (180) points to smaller y.
    ExpectPoint(TSegment::FromPointHeading(TWorldPoint(0.0f, 0.0f), 180.0f, 10.0f).End(), 0.0f, -10.0f);
}

TEST(TSegmentTest, DirectionAndNormalsOnTheGround)
{
    // Driving east the left on the ground is north (−y).
    ExpectPoint(EastEdge.Direction(), 1.0f, 0.0f);
    // RightNormal answers a unit vector, here pointing north. LeftNormal points the opposite way
    // and keeps the segment's length, 10, so it has to be normalized before it can serve as a
    // distance.
    ExpectPoint(EastEdge.RightNormal(), 0.0f, -1.0f);
    ExpectPoint(EastEdge.LeftNormal(), 0.0f, 10.0f);
    // Offset moves along RightNormal: 2 goes north to y = -2, and a negative distance goes south.
    // It returns a copy, while OffsetInPlace changes the segment itself.
    const TSegment moved = EastEdge.Offset(2.0f);
    ExpectPoint(moved.Start(), 0.0f, -2.0f);
    ExpectPoint(moved.End(), 10.0f, -2.0f);
    TSegment inPlace = EastEdge;
    inPlace.OffsetInPlace(-3.0f);
    ExpectPoint(inPlace.Start(), 0.0f, 3.0f);

    // A zero-length segment falls back to (0, 1), south, for both vectors instead of dividing by
    // zero. That agrees with its heading of 0, but the two are not perpendicular, so check
    // HasLength() where that matters.
    const TSegment point(TWorldPoint(4.0f, 4.0f));
    EXPECT_FALSE(point.HasLength());
    ExpectPoint(point.Direction(), 0.0f, 1.0f);
    ExpectPoint(point.RightNormal(), 0.0f, 1.0f);
}

TEST(TSegmentTest, EditingKeepsTheDirection)
{
    // The steps build on one another, so changing one shifts the expected values after it. The
    // first OrientNorthward swaps the ends because y grows from 5 to 9; the second finds the
    // segment pointing north already and does nothing.
    TSegment segment(1.0f, 5.0f, 2.0f, 9.0f);
    segment.OrientNorthward();
    ExpectPoint(segment.Start(), 2.0f, 9.0f);
    ExpectPoint(segment.End(), 1.0f, 5.0f);
    segment.OrientNorthward();
    ExpectPoint(segment.Start(), 2.0f, 9.0f);

    // The old end becomes the new start, which lets a single segment follow a path point by point.
    segment.Advance(TWorldPoint(7.0f, 7.0f));
    ExpectPoint(segment.Start(), 1.0f, 5.0f);
    ExpectPoint(segment.End(), 7.0f, 7.0f);
    segment.Reverse();
    ExpectPoint(segment.Start(), 7.0f, 7.0f);
    segment += TWorldPoint(1.0f, -1.0f);
    EXPECT_EQ(segment, TSegment(8.0f, 6.0f, 2.0f, 4.0f));
    segment -= TWorldPoint(1.0f, -1.0f);
    EXPECT_EQ(segment.Translated(TWorldPoint(0.0f, 1.0f)), TSegment(7.0f, 8.0f, 1.0f, 6.0f));
    segment.SetBoth(TWorldPoint(3.0f, 3.0f));
    EXPECT_EQ(segment, TSegment(TWorldPoint(3.0f, 3.0f)));

    const TWorldPoint pair[2] = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    EXPECT_EQ(TSegment(pair), TSegment(1.0f, 2.0f, 3.0f, 4.0f));
    // Equality takes the direction into account: the same two ends in reverse order make a
    // different segment.
    EXPECT_NE(TSegment(pair), TSegment(3.0f, 4.0f, 1.0f, 2.0f));
    ExpectPoint(TSegment(pair).Midpoint(), 2.0f, 3.0f);
    // The midpoint (200, -20) lies in row -1: cells round down and not towards zero, otherwise the
    // rows on both sides of y = 0 would merge.
    EXPECT_EQ(TSegment(150.0f, -10.0f, 250.0f, -30.0f).MidpointCell(), TCellPoint(2, -1));
}

TEST(TSegmentTest, XAtYAnswersOnlyWithinTheYRange)
{
    const TSegment slope(0.0f, 0.0f, 10.0f, 20.0f);
    struct Case {
        float y;
        bool found;
        float x;
    };
    // Both ends of the y range count. On this slope x is half of y, so y = 10 gives 5.
    const Case cases[] = {{0.0f, true, 0.0f}, {10.0f, true, 5.0f}, {20.0f, true, 10.0f}, {20.5f, false, 0.0f},
                          {-0.1f, false, 0.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        float x = -99.0f;
        EXPECT_EQ(slope.XAtY(c.y, x), c.found);
        // When y is out of range, x keeps its earlier value, so a caller must look at the return
        // value first.
        EXPECT_FLOAT_EQ(x, c.found ? c.x : -99.0f);
        // The reversed segment has the same line and range.
        x = -99.0f;
        EXPECT_EQ(TSegment(10.0f, 20.0f, 0.0f, 0.0f).XAtY(c.y, x), c.found);
    }
    float x = 0.0f;
    // A horizontal segment has no single x for its y, so the answer is false even at y = 0, where
    // it lies.
    EXPECT_FALSE(EastEdge.XAtY(0.0f, x)); // horizontal
}

TEST(TSegmentTest, ParallelSegmentsHaveNoIntersection)
{
    const TSegment other(0.0f, 5.0f, 10.0f, 5.0f);
    TWorldPoint out(-7.0f, -7.0f);
    EXPECT_FALSE(EastEdge.IntersectLines(other, out));
    EXPECT_FALSE(EastEdge.Intersect(other, out));
    EXPECT_FALSE(EastEdge.SegmentIntersect(other, out));
    // A denominator of 0.00005 counts as parallel here, unlike the free function.
    EXPECT_FALSE(EastEdge.IntersectLines(TSegment(0.0f, 5.0f, 1.0f, 5.000005f), out));
    // None of the calls above may have written to out.
    ExpectPoint(out, -7.0f, -7.0f);
}

TEST(TSegmentTest, LineIntersectionsAgainstThisSegment)
{
    struct Case {
        const char *name;
        TSegment other;
        bool lines, intersect;
        TWorldPoint at;
    };
    // IntersectLines extends both segments without limit. Intersect extends just the other one and
    // asks whether the crossing lies on this segment, both ends included. In "before the start"
    // the other line passes y = 0 halfway between x = -3 and x = -1, at -2, so the lines meet but
    // Intersect says false.
    const Case cases[] = {
        {"crossing inside", {5.0f, -5.0f, 5.0f, 5.0f}, true, true, {5.0f, 0.0f}},
        {"other line is infinite", {5.0f, 1.0f, 5.0f, 5.0f}, true, true, {5.0f, 0.0f}},
        {"end point included", {10.0f, 3.0f, 10.0f, 4.0f}, true, true, {10.0f, 0.0f}},
        {"beyond the end", {20.0f, -5.0f, 20.0f, 5.0f}, true, false, {20.0f, 0.0f}},
        {"before the start", {-3.0f, -5.0f, -1.0f, 5.0f}, true, false, {-2.0f, 0.0f}},
        {"start included", {-1.0f, -5.0f, 1.0f, 5.0f}, true, true, {0.0f, 0.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWorldPoint out;
        EXPECT_EQ(EastEdge.IntersectLines(c.other, out), c.lines);
        ExpectPoint(out, c.at.x, c.at.y);
        // Cleared first, so that the check below sees what Intersect wrote and not the earlier
        // result.
        out.Set(-7.0f, -7.0f);
        EXPECT_EQ(EastEdge.Intersect(c.other, out), c.intersect);
        // The crossing of the lines is written even when it lies off this segment.
        ExpectPoint(out, c.at.x, c.at.y);
    }
}

TEST(TSegmentTest, SegmentIntersectionIsHalfOpen)
{
    struct Case {
        const char *name;
        TSegment other;
        bool crosses;
        TWorldPoint at;
    };
    // Both parameters must lie in the range from 0 up to but not including 1. Where one segment of
    // a path ends and the next begins, a crossing at the joint is thus found once and not twice.
    // In "other too short" the other segment starts at y = 1 and would reach y = 0 at ub = -1/4,
    // so it is rejected.
    const Case cases[] = {
        {"inside", {5.0f, -5.0f, 5.0f, 5.0f}, true, {5.0f, 0.0f}},
        {"at this start", {0.0f, -5.0f, 0.0f, 5.0f}, true, {0.0f, 0.0f}},
        {"at this end (ua = 1)", {10.0f, -5.0f, 10.0f, 5.0f}, false, {}},
        {"at the other's start", {5.0f, 0.0f, 5.0f, 5.0f}, true, {5.0f, 0.0f}},
        {"at the other's end (ub = 1)", {5.0f, -5.0f, 5.0f, 0.0f}, false, {}},
        {"other too short", {5.0f, 1.0f, 5.0f, 5.0f}, false, {}},
        {"boxes apart", {20.0f, -5.0f, 21.0f, 5.0f}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWorldPoint out(-7.0f, -7.0f);
        EXPECT_EQ(EastEdge.SegmentIntersect(c.other, out), c.crosses);
        if (c.crosses)
            ExpectPoint(out, c.at.x, c.at.y);
    }
}

TEST(TSegmentTest, ClassifyPlacesPointsOfTheLineAlongTheDirection)
{
    struct Case {
        TSegment segment;
        TWorldPoint p;
        int place;
    };
    const TSegment west(10.0f, 0.0f, 0.0f, 0.0f);
    const TSegment south(0.0f, 0.0f, 0.0f, 10.0f);
    const TSegment north(0.0f, 10.0f, 0.0f, 0.0f);
    // The answer is -1 before the start, 0 between the ends, both included, and 1 past the end,
    // seen along the segment's own direction. Hence x = 12 gives 1 on the eastward segment and -1
    // on the westward one. The point is expected to lie on the line; for one beside it the result
    // tells nothing about its place along the segment.
    const Case cases[] = {
        {EastEdge, {-3.0f, 0.0f}, -1}, {EastEdge, {0.0f, 0.0f}, 0}, {EastEdge, {5.0f, 0.0f}, 0},
        {EastEdge, {10.0f, 0.0f}, 0},  {EastEdge, {12.0f, 0.0f}, 1}, {west, {12.0f, 0.0f}, -1},
        {west, {-3.0f, 0.0f}, 1},      {west, {4.0f, 0.0f}, 0},      {south, {0.0f, -1.0f}, -1},
        {south, {0.0f, 11.0f}, 1},     {south, {0.0f, 5.0f}, 0},     {north, {0.0f, 11.0f}, -1},
        {north, {0.0f, -1.0f}, 1},     {north, {0.0f, 10.0f}, 0},
        // x is asked first: beside a horizontal segment the y test still speaks.
        {EastEdge, {5.0f, 4.0f}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "p = (" << c.p.x << ", " << c.p.y << ") on (" << c.segment.Start().x
                                        << ", " << c.segment.Start().y << ") -> (" << c.segment.End().x << ", "
                                        << c.segment.End().y << ")");
        EXPECT_EQ(c.segment.Classify(c.p), c.place);
    }
}

TEST(TSegmentTest, ProjectionAndClosestPoint)
{
    struct Case {
        TSegment segment;
        TWorldPoint p;
        TWorldPoint projected, closest;
    };
    // The projection may fall outside the segment, while the closest point is held between the
    // ends. For (0, 4) on the diagonal the parameter is 40 / 200 = 0.2, giving (2, 2) for both.
    // For (-4, 0) it is -0.2: the projection is (-2, -2), but the closest point is the start.
    const Case cases[] = {
        {EastEdge, {-3.0f, 4.0f}, {-3.0f, 0.0f}, {0.0f, 0.0f}},
        {EastEdge, {5.0f, 4.0f}, {5.0f, 0.0f}, {5.0f, 0.0f}},
        {EastEdge, {12.0f, -1.0f}, {12.0f, 0.0f}, {10.0f, 0.0f}},
        {{10.0f, 0.0f, 0.0f, 0.0f}, {12.0f, 2.0f}, {12.0f, 0.0f}, {10.0f, 0.0f}},
        {{0.0f, 10.0f, 0.0f, 0.0f}, {1.0f, 11.0f}, {0.0f, 11.0f}, {0.0f, 10.0f}},
        {{0.0f, 0.0f, 10.0f, 10.0f}, {0.0f, 4.0f}, {2.0f, 2.0f}, {2.0f, 2.0f}},
        {{0.0f, 0.0f, 10.0f, 10.0f}, {-4.0f, 0.0f}, {-2.0f, -2.0f}, {0.0f, 0.0f}},
        // A zero-length segment answers its start.
        {TSegment(TWorldPoint(2.0f, 2.0f)), {5.0f, 6.0f}, {2.0f, 2.0f}, {2.0f, 2.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "p = (" << c.p.x << ", " << c.p.y << ") on (" << c.segment.Start().x
                                        << ", " << c.segment.Start().y << ") -> (" << c.segment.End().x << ", "
                                        << c.segment.End().y << ")");
        ExpectPoint(c.segment.ProjectPoint(c.p), c.projected.x, c.projected.y);
        ExpectPoint(c.segment.ClosestPoint(c.p), c.closest.x, c.closest.y);
        // DistanceToPoint measures to the infinite line, despite its name, and DistanceToSegment
        // to the bounded segment. For (-3, 4) against the east edge that makes 4 and 5.
        EXPECT_NEAR(c.segment.DistanceToPoint(c.p), c.p.DistanceTo(c.projected), 1e-5f);
        EXPECT_NEAR(c.segment.DistanceSquaredToLine(c.p), c.p.DistanceSquared(c.projected), 1e-4f);
        EXPECT_NEAR(c.segment.DistanceToSegment(c.p), c.p.DistanceTo(c.closest), 1e-5f);
        EXPECT_NEAR(c.segment.DistanceSquaredToSegment(c.p), c.p.DistanceSquared(c.closest), 1e-4f);
    }
}

TEST(TSegmentTest, PassOffsetCountsPassesOnTheLeftPositive)
{
    const TWorldPoint east(1.0f, 0.0f);
    const TWorldPoint west(-1.0f, 0.0f);
    struct Case {
        const char *name;
        TWorldPoint p, dir;
        float width, shift;
        int travel, pass;
        float offset;
    };
    // The pass is the distance divided by the width and rounded to the nearest: 23 / 10 gives pass
    // 2 with 3 left over, 27 / 10 gives pass 3 with -3. Travelling against the line flips the
    // offset's sign but not that of the pass. A width of zero or less cannot be divided into
    // passes, so pass and offset are 0, and the travel sign is 1 even when the direction is west.
    const Case cases[] = {
        {"23 m north, on the left", {5.0f, -23.0f}, east, 10.0f, 0.0f, 1, 2, 3.0f},
        {"23 m south, on the right", {5.0f, 23.0f}, east, 10.0f, 0.0f, 1, -2, -3.0f},
        {"past half a width rounds up", {5.0f, -27.0f}, east, 10.0f, 0.0f, 1, 3, -3.0f},
        {"on the line", {5.0f, 0.0f}, east, 10.0f, 0.0f, 1, 0, 0.0f},
        {"shift ignored along the line", {5.0f, -23.0f}, east, 10.0f, 4.0f, 1, 2, 3.0f},
        {"against the line", {5.0f, -23.0f}, west, 10.0f, 0.0f, -1, 2, -3.0f},
        // Against the line q = p + 2·shift along the left normal: 23 + 8 = 31 m north.
        {"against the line, shifted twice", {5.0f, -23.0f}, west, 10.0f, 4.0f, -1, 3, -1.0f},
        {"no width", {5.0f, -23.0f}, east, 0.0f, 0.0f, 1, 0, 0.0f},
        {"negative width", {5.0f, -23.0f}, west, -5.0f, 0.0f, 1, 0, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        float offset = -99.0f;
        // The odd starting values show that pass and offset are written in each case, also when
        // there is no usable width.
        int pass = -99;
        EXPECT_EQ(EastEdge.GetPassOffset(c.p, c.dir, c.width, c.shift, offset, pass), c.travel);
        EXPECT_EQ(pass, c.pass);
        EXPECT_NEAR(offset, c.offset, 1e-4f);
    }
}

TEST(TSegmentTest, PassOffsetLeftAndSignedDistanceUseTheOtherSignRules)
{
    const TWorldPoint east(1.0f, 0.0f);
    const TWorldPoint west(-1.0f, 0.0f);
    struct Case {
        TWorldPoint p, dir;
        float width;
        int travel, pass;
        float offset, signedDistance;
    };
    // Here passes to the south are positive, the reverse of GetPassOffset. The offset is measured
    // outwards from the pass on either side, so 23 north and 23 south both give 3, and travelling
    // against the line negates it: 27 is 3 short of pass 3, so -3 becomes 3. SignedDistance
    // depends on the direction of travel and is positive to its left, so 23 south is -23 going
    // east and 23 going west.
    const Case cases[] = {
        {{5.0f, -23.0f}, east, 10.0f, 1, -2, 3.0f, 23.0f},
        {{5.0f, 23.0f}, east, 10.0f, 1, 2, 3.0f, -23.0f},
        {{5.0f, 23.0f}, west, 10.0f, -1, 2, -3.0f, 23.0f},
        {{5.0f, -27.0f}, west, 10.0f, -1, -3, 3.0f, -27.0f},
        {{5.0f, 0.0f}, east, 10.0f, 1, 0, 0.0f, 0.0f},
        {{5.0f, 23.0f}, east, 0.0f, 1, 0, 0.0f, -23.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "p.y = " << c.p.y << ", dir.x = " << c.dir.x << ", width " << c.width);
        float offset = -99.0f;
        int pass = -99;
        EXPECT_EQ(EastEdge.GetPassOffsetLeft(c.p, c.dir, c.width, offset, pass), c.travel);
        EXPECT_EQ(pass, c.pass);
        EXPECT_NEAR(offset, c.offset, 1e-4f);
        EXPECT_NEAR(EastEdge.SignedDistance(c.p, c.dir), c.signedDistance, 1e-4f);
    }
}

TEST(TSegmentTest, ExtendsABoundingRectangleByBothEnds)
{
    // The default rectangle is invalid, so the first end sets it to a bare point and the second
    // stretches it: x from -1 to 5 and y from -2 to 4, 6 each way.
    TRect box;
    TSegment(5.0f, -2.0f, -1.0f, 4.0f).ExtendRect(box);
    EXPECT_EQ(box, TRect(-1.0f, -2.0f, 6.0f, 6.0f));
}

} // namespace segment_test
