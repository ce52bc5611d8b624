/*
 * Checks an axis-aligned rectangle held as a corner plus width and height, where a negative size
 * marks it as invalid. That marker drives much of the behaviour: a default rectangle is invalid,
 * so growing or uniting it starts afresh instead of including the origin. Other operations work on
 * the raw numbers and can return negative sizes, which the tests spell out. Four floats mean x, y,
 * width, height, whereas two points mean opposite corners.
 */
#include "TCellPoint.h"
#include "TRect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, enough for sizes derived by subtraction.
// Tests that need exact fields use the rectangle's own equality.
void ExpectRect(const TRect &rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.X(), x);
    EXPECT_FLOAT_EQ(rect.Y(), y);
    EXPECT_FLOAT_EQ(rect.Width(), width);
    EXPECT_FLOAT_EQ(rect.Height(), height);
}

} // namespace

TEST(TRectTest, DefaultRectangleCarriesTheInvalidMarker)
{
    const TRect rect;
    EXPECT_FALSE(rect.IsValid());
    ExpectRect(rect, 0.0f, 0.0f, TRect::InvalidSize, TRect::InvalidSize);
    // The marker is compared bit by bit, because a float comparison with tolerance would accept
    // neighbouring values. Copying with memcpy reads the bits without breaking the aliasing rules.
    std::uint32_t bits = 0;
    const float width = rect.Width();
    std::memcpy(&bits, &width, sizeof bits);
    EXPECT_EQ(bits, 0xCCEB79A3u);

    // Reset must restore all four fields, the position included, or the equality with a default
    // rectangle fails.
    TRect reset(1.0f, 2.0f, 3.0f, 4.0f);
    reset.Reset();
    EXPECT_EQ(reset, TRect());
}

TEST(TRectTest, ValidityEmptinessAndArea)
{
    struct Case {
        float width, height;
        bool valid, empty, area;
    };
    // The three answers are not simple opposites. Zero sizes are valid and empty, and one zero
    // side is enough for that. A negative size on either side is invalid, and such a rectangle is
    // neither empty nor has area, so !IsEmpty() does not imply HasArea().
    const Case cases[] = {
        {0.0f, 0.0f, true, true, false},   {3.0f, 0.0f, true, true, false},  {3.0f, 2.0f, true, false, true},
        {-0.5f, 2.0f, false, false, false}, {3.0f, -1.0f, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const TRect rect(1.0f, 1.0f, c.width, c.height);
        EXPECT_EQ(rect.IsValid(), c.valid);
        EXPECT_EQ(rect.IsEmpty(), c.empty);
        EXPECT_EQ(rect.HasArea(), c.area);
    }
}

TEST(TRectTest, ExtendToIncludeStartsFromTheBarePointAndMovesTheWestEdgeFirst)
{
    TRect rect;
    // The invalid rectangle takes the point as its corner with size 0 x 0. That makes it valid, so
    // the next call extends it instead of starting again.
    rect.ExtendToInclude(TWorldPoint(5.0f, 7.0f), 3.0f);
    ExpectRect(rect, 5.0f, 7.0f, 0.0f, 0.0f); // no margin for the first point
    rect.ExtendToInclude(TWorldPoint(8.0f, 7.0f), 0.0f);
    ExpectRect(rect, 5.0f, 7.0f, 3.0f, 0.0f);
    EXPECT_TRUE(rect.IsEmpty());
    EXPECT_TRUE(rect.IsValid());

    struct Case {
        const char *name;
        TWorldPoint p;
        float margin;
        float x, y, width, height;
    };
    // Each axis moves one edge at most. In "past both edges" the margin spans -9.5 to 10.5; the
    // west edge moves to -9.5 and the east edge stays at 1, giving width 10.5 and not 20. In "east
    // and south" the edges move to 3 + 1 = 4 and 4 + 1 = 5.
    const Case cases[] = {
        // The margin square reaches past both edges: only the west and north edges move.
        {"past both edges", {0.5f, 0.5f}, 10.0f, -9.5f, -9.5f, 10.5f, 10.5f},
        {"east and south", {3.0f, 4.0f}, 1.0f, 0.0f, 0.0f, 4.0f, 5.0f},
        {"west and north", {-1.0f, -2.0f}, 0.5f, -1.5f, -2.5f, 2.5f, 3.5f},
        {"inside", {0.5f, 0.5f}, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
        {"corner", {1.0f, 1.0f}, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRect unit(0.0f, 0.0f, 1.0f, 1.0f);
        unit.ExtendToInclude(c.p, c.margin);
        ExpectRect(unit, c.x, c.y, c.width, c.height);
    }
}

TEST(TRectTest, UniteIgnoresInvalidRectangles)
{
    const TRect valid(1.0f, 2.0f, 3.0f, 4.0f);
    TRect rect = valid;
    // An invalid argument changes nothing, and an invalid target takes over the other rectangle. A
    // loop can therefore start from a default rectangle.
    rect.Unite(TRect());
    EXPECT_EQ(rect, valid);

    TRect empty;
    empty.Unite(valid);
    EXPECT_EQ(empty, valid);

    // The x ranges 1 to 4 and -1 to 0 join to -1 to 4, the y ranges 2 to 6 and 5 to 15 to 2 to 15.
    // The gap between the x ranges is covered too.
    rect.Unite(TRect(-1.0f, 5.0f, 1.0f, 10.0f));
    ExpectRect(rect, -1.0f, 2.0f, 5.0f, 13.0f);

    TRect into;
    // The argument is the one that grows; the rectangle it is called on is const.
    valid.UniteInto(into);
    EXPECT_EQ(into, valid);

    // United takes the fields as they are: a default rectangle pulls in the origin.
    EXPECT_EQ(TRect::United(valid, TRect()), TRect(0.0f, 0.0f, 4.0f, 6.0f));
}

TEST(TRectTest, ContainmentIncludesEverySide)
{
    const TRect rect(0.0f, 0.0f, 10.0f, 5.0f);
    struct Case {
        TWorldPoint p;
        bool inside;
    };
    // All four sides are inclusive, unlike the half-open borders of TQuad::ContainsPoint.
    const Case cases[] = {{{0.0f, 0.0f}, true},  {{10.0f, 5.0f}, true},   {{10.0f, 0.0f}, true},
                          {{5.0f, 2.5f}, true},  {{10.01f, 5.0f}, false}, {{5.0f, -0.01f}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
        EXPECT_EQ(rect.Contains(c.p), c.inside);
        EXPECT_EQ(rect.Contains(c.p.x, c.p.y), c.inside);
    }
    // A rectangle contains itself. The last one fails on its east edge alone: 2 + 9 = 11 is past
    // 10.
    EXPECT_TRUE(rect.ContainsRect(TRect(0.0f, 0.0f, 10.0f, 5.0f)));
    EXPECT_TRUE(rect.ContainsRect(TRect(2.0f, 1.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(rect.ContainsRect(TRect(2.0f, 1.0f, 9.0f, 1.0f)));
}

TEST(TRectTest, TouchingRectanglesIntersectWithZeroWidth)
{
    const TRect base(0.0f, 0.0f, 10.0f, 10.0f);
    struct Case {
        const char *name;
        TRect other;
        bool disjoint, intersects;
        TRect intersection;
    };
    // Sharing an edge counts as intersecting. The intersection runs from the larger minimum to the
    // smaller maximum on each axis, so for separate rectangles a size turns negative and tells the
    // gap: "one apart" spans x 11 to 10, width -1. Callers can test the result with IsValid().
    const Case cases[] = {
        {"touching", {10.0f, 0.0f, 5.0f, 5.0f}, false, true, {10.0f, 0.0f, 0.0f, 5.0f}},
        {"one apart", {11.0f, 0.0f, 5.0f, 5.0f}, true, false, {11.0f, 0.0f, -1.0f, 5.0f}},
        {"overlapping", {5.0f, -5.0f, 10.0f, 10.0f}, false, true, {5.0f, 0.0f, 5.0f, 5.0f}},
        {"below", {0.0f, 12.0f, 5.0f, 5.0f}, true, false, {0.0f, 12.0f, 5.0f, -2.0f}},
        {"west", {-6.0f, 0.0f, 5.0f, 5.0f}, true, false, {0.0f, 0.0f, -1.0f, 5.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base.IsDisjoint(c.other), c.disjoint);
        EXPECT_EQ(c.other.IsDisjoint(base), c.disjoint);
        EXPECT_EQ(base.Intersects(c.other), c.intersects);
        EXPECT_EQ(TRect::Intersection(base, c.other), c.intersection);
        TRect in_place = base;
        in_place.Intersect(c.other);
        EXPECT_EQ(in_place, c.intersection);
    }
}

TEST(TRectTest, CornersCentreAndCell)
{
    // Two points are read as corners, so the size is their difference, 60 x 40, and not the second
    // point.
    const TRect rect(TWorldPoint(100.0f, 200.0f), TWorldPoint(160.0f, 240.0f));
    ExpectRect(rect, 100.0f, 200.0f, 60.0f, 40.0f);
    EXPECT_EQ(rect.MinCorner(), TWorldPoint(100.0f, 200.0f));
    EXPECT_EQ(rect.MaxCorner(), TWorldPoint(160.0f, 240.0f));
    EXPECT_EQ(rect.MaxXMinYCorner(), TWorldPoint(160.0f, 200.0f));
    EXPECT_EQ(rect.MinXMaxYCorner(), TWorldPoint(100.0f, 240.0f));
    EXPECT_EQ(rect.Center(), TWorldPoint(130.0f, 220.0f));
    EXPECT_EQ(rect.SizeAsPoint(), TWorldPoint(60.0f, 40.0f));
    EXPECT_EQ(rect.CenterCell(), TCellPoint(1, 2));

    // Points given the other way round make negative sizes; Normalized turns them.
    const TRect reversed(TWorldPoint(160.0f, 240.0f), TWorldPoint(100.0f, 200.0f));
    // The stored corner is (160, 240) with size -60 x -40. Normalized returns a corrected copy and
    // Normalize changes the rectangle itself; both must agree.
    EXPECT_FALSE(reversed.IsValid());
    EXPECT_EQ(reversed.Normalized(), rect);
    TRect normalized = reversed;
    normalized.Normalize();
    EXPECT_EQ(normalized, rect);
}

TEST(TRectTest, EdgeSettersKeepTheOppositeEdge)
{
    struct Case {
        const char *name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*edit)(TRect &);
        TRect expected;
    };
    // Moving a minimum edge has to change the size as well: SetMinX(2) keeps the east edge at 10,
    // so the width drops to 8. SetCorners reads its last two numbers as the far corner, 4 - 1 = 3
    // wide, while Set reads them as sizes. Resize works around the centre (5, 2.5), so 4 x 1
    // begins at (3, 2). SetSquare takes the full side, not half of it as the TQuad constructor
    // does.
    const Case cases[] = {
        {"SetMinX", [](TRect &r) { r.SetMinX(2.0f); }, {2.0f, 0.0f, 8.0f, 5.0f}},
        {"SetMaxX", [](TRect &r) { r.SetMaxX(4.0f); }, {0.0f, 0.0f, 4.0f, 5.0f}},
        {"SetMinY", [](TRect &r) { r.SetMinY(-1.0f); }, {0.0f, -1.0f, 10.0f, 6.0f}},
        {"SetMaxY", [](TRect &r) { r.SetMaxY(3.0f); }, {0.0f, 0.0f, 10.0f, 3.0f}},
        {"SetMinCorner", [](TRect &r) { r.SetMinCorner({1.0f, 1.0f}); }, {1.0f, 1.0f, 9.0f, 4.0f}},
        {"SetMaxCorner", [](TRect &r) { r.SetMaxCorner({12.0f, 7.0f}); }, {0.0f, 0.0f, 12.0f, 7.0f}},
        {"SetMinXMaxY", [](TRect &r) { r.SetMinXMaxY({1.0f, 7.0f}); }, {1.0f, 0.0f, 9.0f, 7.0f}},
        {"SetMaxXMinY", [](TRect &r) { r.SetMaxXMinY({12.0f, 1.0f}); }, {0.0f, 1.0f, 12.0f, 4.0f}},
        {"SetCorners", [](TRect &r) { r.SetCorners(1.0f, 2.0f, 4.0f, 8.0f); }, {1.0f, 2.0f, 3.0f, 6.0f}},
        {"SetCorners points", [](TRect &r) { r.SetCorners({1.0f, 2.0f}, {4.0f, 8.0f}); }, {1.0f, 2.0f, 3.0f, 6.0f}},
        {"MoveTo", [](TRect &r) { r.MoveTo(-3.0f, 4.0f); }, {-3.0f, 4.0f, 10.0f, 5.0f}},
        {"SetSize", [](TRect &r) { r.SetSize(1.0f, 2.0f); }, {0.0f, 0.0f, 1.0f, 2.0f}},
        {"SetWidth", [](TRect &r) { r.SetWidth(1.0f); }, {0.0f, 0.0f, 1.0f, 5.0f}},
        {"SetHeight", [](TRect &r) { r.SetHeight(1.0f); }, {0.0f, 0.0f, 10.0f, 1.0f}},
        {"Translate", [](TRect &r) { r.Translate(1.0f, -1.0f); }, {1.0f, -1.0f, 10.0f, 5.0f}},
        {"Resize keeps the centre", [](TRect &r) { r.Resize(4.0f, 1.0f); }, {3.0f, 2.0f, 4.0f, 1.0f}},
        {"CenterOn", [](TRect &r) { r.CenterOn({0.0f, 0.0f}); }, {-5.0f, -2.5f, 10.0f, 5.0f}},
        {"SetSquare", [](TRect &r) { r.SetSquare({1.0f, 1.0f}, 4.0f); }, {-1.0f, -1.0f, 4.0f, 4.0f}},
        {"Set", [](TRect &r) { r.Set(1.0f, 2.0f, 3.0f, 4.0f); }, {1.0f, 2.0f, 3.0f, 4.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rectangle for each case, so that no edit builds on the one before.
        TRect rect(0.0f, 0.0f, 10.0f, 5.0f);
        c.edit(rect);
        EXPECT_EQ(rect, c.expected);
    }
}
