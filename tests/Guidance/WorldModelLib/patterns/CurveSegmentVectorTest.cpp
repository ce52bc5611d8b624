/*
 * Tests the functions that turn a list of points into curve records and then move, project and
 * interpolate along them. UpdateCurveSegmentVector builds the records, and the other functions
 * read them. A place on the path is an SCurvePosition: a record index plus the distance in metres
 * from that record towards the next. The expected values are worked out from simple lines and
 * circles, so they can be checked by hand.
 */
#include "CurveSegmentVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace curve_segment_vector_test {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Places points at the given angles, counterclockwise from the x axis, so the radius and centre
// that should be recovered are known beforehand.
std::vector<TWorldPoint> OnCircle(const TWorldPoint &centre, float radius, const std::vector<double> &degrees)
{
    std::vector<TWorldPoint> points;
    for (double d : degrees) {
        const double a = d * Pi / 180.0;
        points.emplace_back(centre.x + radius * float(std::cos(a)), centre.y + radius * float(std::sin(a)));
    }
    return points;
}

TEST(CurveSegmentVectorTest, InnerRecordsCarryTheCircleThroughTheirNeighbours)
{
    struct Case
    {
        const char *name;
        std::vector<TWorldPoint> points;
        bool hasArc;
        double radius;
    };
    // An inner record gets the circle through itself and its two neighbours. Without an arc the
    // radius reads 1000, so 1500 is reported as 1000 with hasArc false, while 0.01 is raised to
    // 0.02 and remains an arc.
    const std::vector<Case> cases = {
        {"straight", {{0, 0}, {0, 5}, {0, 10}}, false, 1000.0},
        {"radius 20", OnCircle({50, -30}, 20.0f, {0, 30, 60}), true, 20.0},
        // A bend this gentle is drawn as straight.
        {"radius 1500", OnCircle({0, 0}, 1500.0f, {0, 1, 2}), false, 1000.0},
        {"radius 0.01 clamped", OnCircle({0, 0}, 0.01f, {0, 90, 180}), true, 0.02},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCurveSegmentVector vector;
        ASSERT_TRUE(UpdateCurveSegmentVector(vector, c.points));
        ASSERT_EQ(CurveSegmentVectorSize(vector), 3);
        EXPECT_FALSE(vector[0].hasArc);
        EXPECT_FALSE(vector[2].hasArc);
        EXPECT_EQ(vector[0].radius, 1000.0);
        // The length runs from a record to the next one, so the last record has 0.
        EXPECT_EQ(vector[2].length, 0.0);
        EXPECT_NEAR(vector[0].length, c.points[1].DistanceTo(c.points[0]), 1e-5);
        EXPECT_EQ(vector[1].hasArc, c.hasArc);
        // The tolerance grows with the radius, one part in a thousand, to suit values from 0.02 to
        // 1000.
        EXPECT_NEAR(vector[1].radius, c.radius, c.radius * 1e-3);
        EXPECT_TRUE(vector[1].point == c.points[1]);
    }
    TCurveSegmentVector vector;
    UpdateCurveSegmentVector(vector, OnCircle({50, -30}, 20.0f, {0, 30, 60}));
    EXPECT_NEAR(vector[1].center.x, 50.0f, 1e-3);
    EXPECT_NEAR(vector[1].center.y, -30.0f, 1e-3);
}

TEST(CurveSegmentVectorTest, UpdateAnswersWhetherAnythingChanged)
{
    const std::vector<TWorldPoint> three = {{0, 0}, {3, 4}, {6, 0}};
    TCurveSegmentVector vector;
    InitCurveSegmentVector(vector);
    // No points into an empty vector is no change, hence false.
    EXPECT_FALSE(UpdateCurveSegmentVector(vector, {}));
    EXPECT_TRUE(UpdateCurveSegmentVector(vector, three));
    EXPECT_FALSE(UpdateCurveSegmentVector(vector, three));

    std::vector<TWorldPoint> moved = three;
    // A shift of one centimetre in one point is enough to count as a change and must reach the
    // stored record.
    moved[2].x += 0.01f;
    EXPECT_TRUE(UpdateCurveSegmentVector(vector, moved));
    EXPECT_EQ(vector[2].point.x, moved[2].x);

    // A single point holds no path, but it is a change from three.
    EXPECT_TRUE(UpdateCurveSegmentVector(vector, {{1, 1}}));
    EXPECT_EQ(CurveSegmentVectorSize(vector), 0);
}

TEST(CurveSegmentVectorTest, InterpolationBlendsTheNeighbouringCircles)
{
    TCurveSegmentVector vector;
    UpdateCurveSegmentVector(vector, OnCircle({10, 10}, 20.0f, {0, 20, 40, 60, 80}));
    // Records 1 and 2 lie on the same circle, so every blend between them does too.
    for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(InterpolateCurveSegment(vector, 1, t).DistanceTo({10, 10}), 20.0f, 1e-3);
    }
    EXPECT_TRUE(InterpolateCurveSegment(vector, 4, 0.5) == vector[4].point);
    // At the last record there is no next one to blend with, so its own point comes back for any
    // fraction. An index past the end, here 9, is treated the same.
    EXPECT_TRUE(InterpolateCurveSegment(vector, 9, 0.5) == vector[4].point);

    TCurveSegmentVector straight;
    UpdateCurveSegmentVector(straight, {{0, 0}, {0, 10}, {0, 20}});
    // The fraction is a share of the segment: 0.3 of 10 m gives y = 3.
    const TWorldPoint mid = InterpolateCurveSegment(straight, 0, 0.3);
    EXPECT_FLOAT_EQ(mid.x, 0.0f);
    EXPECT_FLOAT_EQ(mid.y, 3.0f);
}

TEST(CurveSegmentVectorTest, AdvanceStopsAtBothEndsAndAnswersTheDistanceMoved)
{
    TCurveSegmentVector vector;
    UpdateCurveSegmentVector(vector, {{0, 0}, {0, 10}, {0, 25}});
    struct Case
    {
        SCurvePosition start;
        float delta;
        float moved;
        SCurvePosition end;
    };
    // The segments are 10 and 15 long. From 2 m into the first, 10 m forward passes record 1 and
    // ends 2 m beyond it; 8 m lands exactly on record 1 and is given as {1, 0}, not {0, 10}. The
    // returned distance is signed and cut short at the ends: back 30 m from {1, 5} moves only -15.
    const std::vector<Case> cases = {
        {{0, 2.0}, 5.0f, 5.0f, {0, 7.0}},
        {{0, 2.0}, 10.0f, 10.0f, {1, 2.0}},
        {{0, 2.0}, 8.0f, 8.0f, {1, 0.0}},
        {{1, 5.0}, 20.0f, 10.0f, {2, 0.0}},
        {{1, 5.0}, -8.0f, -8.0f, {0, 7.0}},
        {{1, 5.0}, -30.0f, -15.0f, {0, 0.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.index << "/" << c.start.distance << " by " << c.delta);
        SCurvePosition pos = c.start;
        EXPECT_FLOAT_EQ(AdvanceCurvePosition(vector, pos, c.delta), c.moved);
        EXPECT_EQ(pos.index, c.end.index);
        EXPECT_NEAR(pos.distance, c.end.distance, 1e-6);
    }
    TCurveSegmentVector empty;
    SCurvePosition pos;
    // Without records nothing can move, and the answer is 0 rather than the requested distance.
    EXPECT_EQ(AdvanceCurvePosition(empty, pos, 3.0f), 0.0f);
}

TEST(CurveSegmentVectorTest, PositionsMapToPointsNearestPositionsAndDirections)
{
    TCurveSegmentVector vector;
    UpdateCurveSegmentVector(vector, {{0, 0}, {0, 10}, {10, 10}});

    // An index before the first or past the last record gives (0, 0), so a caller cannot recognise
    // a bad index from the point.
    EXPECT_TRUE(CurvePositionPoint(vector, {-1, 0.0}) == TWorldPoint(0, 0));
    EXPECT_TRUE(CurvePositionPoint(vector, {3, 0.0}) == TWorldPoint(0, 0));
    EXPECT_TRUE(CurvePositionPoint(vector, {2, 0.0}) == TWorldPoint(10, 10));

    TCurveSegmentVector line;
    UpdateCurveSegmentVector(line, {{0, 0}, {0, 10}, {0, 20}, {0, 30}});
    struct Case
    {
        TWorldPoint p;
        SCurvePosition expected;
    };
    // Points are projected onto the nearest segment: (-3, 14) falls 4 m into the segment of record
    // 1. Beyond the far end the result is {2, 10}, the end of the last segment, where
    // AdvanceCurvePosition would name the last record with distance 0.
    const std::vector<Case> cases = {
        {{3, 4}, {0, 4.0}},
        {{-3, 14}, {1, 4.0}},
        {{1, 45}, {2, 10.0}},
        {{1, -5}, {0, 0.0}},
        // On a record's point both neighbours are as near; the earlier one wins.
        {{2, 10}, {0, 10.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        const SCurvePosition pos = NearestCurvePosition(line, c.p);
        EXPECT_EQ(pos.index, c.expected.index);
        EXPECT_NEAR(pos.distance, c.expected.distance, 1e-5);
    }
    const SCurvePosition none = NearestCurvePosition(TCurveSegmentVector(), {5, 5});
    EXPECT_EQ(none.index, 0);
    EXPECT_EQ(none.distance, 0.0);

    TCurveSegmentVector straight;
    UpdateCurveSegmentVector(straight, {{0, 0}, {0, 10}});
    // The direction is a unit vector and must also hold at both ends of the segment, not just in
    // its middle.
    for (double s : {0.0, 5.0, 10.0}) {
        const TWorldPoint d = CurvePositionDirection(straight, {0, s});
        EXPECT_NEAR(d.x, 0.0f, 1e-5);
        EXPECT_NEAR(d.y, 1.0f, 1e-5);
    }
}

} // namespace

} // namespace curve_segment_vector_test
