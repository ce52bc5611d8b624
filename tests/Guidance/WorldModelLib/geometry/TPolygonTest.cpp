/*
 * Tests a polygon of limited capacity: building and closing the ring, point and segment queries,
 * cutting out loops, removing ranges and passing a polygon between threads. Contains closes an
 * open ring in place, so a query can raise the vertex count; the table tests therefore build a
 * fresh polygon for each case. Results are checked vertex by vertex through ExpectVertices, which
 * also fixes the starting vertex and the direction of the ring.
 */
#include "TPolygon.h"

#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Leaves the ring open unless the caller repeats the first point at the end of the list.
TPolygon MakePolygon(std::initializer_list<TWorldPoint> points)
{
    TPolygon polygon;
    for (const TWorldPoint &p : points)
        polygon.AddPoint(p.x, p.y);
    return polygon;
}

TPolygon UnitSquare()
{
    return MakePolygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
}

void ExpectVertices(const TPolygon &polygon, std::initializer_list<TWorldPoint> expected)
{
    // The count is checked first and fatally, so PointAt is not asked for a vertex beyond the end.
    ASSERT_EQ(polygon.Count(), int(expected.size()));
    int i = 0;
    for (const TWorldPoint &p : expected) {
        SCOPED_TRACE(i);
        // A tolerance is used because some expected vertices are computed crossing points.
        EXPECT_NEAR(polygon.PointAt(i).x, p.x, 1e-5f);
        EXPECT_NEAR(polygon.PointAt(i).y, p.y, 1e-5f);
        ++i;
    }
}

} // namespace

// One place is held back for the vertex that Close appends. AddPoint takes 2999 points and refuses
// the next, and Close then fills the last place, index 2999, with a copy of the first vertex.
TEST(TPolygonTest, HoldsAtMostThreeThousandVerticesIncludingTheClosingOne)
{
    TPolygon polygon;
    for (int i = 0; i < 2999; ++i)
        ASSERT_TRUE(polygon.AddPoint(float(i), float(i % 7))) << i;
    EXPECT_FALSE(polygon.AddPoint(-1.0f, -1.0f));
    EXPECT_EQ(polygon.Count(), 2999);

    polygon.Close();
    EXPECT_EQ(polygon.Count(), TPolygon::MaxPoints());
    EXPECT_EQ(polygon.PointAt(2999), TWorldPoint(0.0f, 0.0f));
}

TEST(TPolygonTest, GivesBackVerticesAsAddedAndClosesOnlyOpenRings)
{
    TPolygon polygon = MakePolygon({{1.0f, -2.0f}, {3.0f, 4.0f}});
    float x = 0.0f, y = 0.0f;
    EXPECT_FALSE(polygon.Next(x, y)); // not started
    ASSERT_TRUE(polygon.First(x, y));
    EXPECT_EQ(TWorldPoint(x, y), TWorldPoint(1.0f, -2.0f));
    ASSERT_TRUE(polygon.Next(x, y));
    EXPECT_EQ(TWorldPoint(x, y), TWorldPoint(3.0f, 4.0f));
    EXPECT_FALSE(polygon.Next(x, y));

    polygon.Close();
    ExpectVertices(polygon, {{1.0f, -2.0f}, {3.0f, 4.0f}, {1.0f, -2.0f}});
    // The last vertex now equals the first, so closing again adds nothing.
    polygon.Close();
    EXPECT_EQ(polygon.Count(), 3);

    polygon.Clear();
    EXPECT_FALSE(polygon.First(x, y));
    // An empty ring has no first vertex to repeat and stays empty.
    polygon.Close();
    EXPECT_EQ(polygon.Count(), 0);
}

TEST(TPolygonTest, ContainsBreaksTiesTowardsTheSideOfLargestY)
{
    struct Case {
        TWorldPoint p;
        bool inside;
    };
    // Points on the boundary are decided by side: the edges at y = 1 and x = 0 count as inside,
    // those at y = 0 and x = 1 as outside.
    const Case cases[] = {
        {{0.5f, 0.5f}, true},  {{0.5f, 1.0f}, true},   {{0.5f, 0.0f}, false}, {{0.0f, 0.5f}, true},
        {{1.0f, 0.5f}, false}, {{1.5f, 0.5f}, false},  {{0.5f, -0.1f}, false}, {{-0.1f, 0.5f}, false},
        {{0.5f, 1.1f}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
        TPolygon square = UnitSquare();
        EXPECT_EQ(square.Contains(c.p.x, c.p.y), c.inside);

        const float xs[] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float ys[] = {0.0f, 0.0f, 1.0f, 1.0f};
        // The array form is given four vertices without a repeated first one and must still agree
        // with the method.
        EXPECT_EQ(TPolygon::PointInRing(xs, ys, 4, c.p.x, c.p.y), c.inside);
    }
}

TEST(TPolygonTest, ContainsClosesTheRingAndNeedsTwoVertices)
{
    TPolygon square = UnitSquare();
    EXPECT_TRUE(square.Contains(0.5f, 0.5f));
    // The query appended the closing vertex, making five out of four.
    EXPECT_EQ(square.Count(), 5);

    TPolygon single = MakePolygon({{0.0f, 0.0f}});
    EXPECT_FALSE(single.Contains(0.0f, 0.0f));
    EXPECT_FALSE(single.IntersectsSegment(-1.0f, 0.0f, 1.0f, 0.0f));
    // A single vertex encloses nothing, so both queries return false and leave the ring unclosed.
    EXPECT_EQ(single.Count(), 1);

    // A concave ring: the notch is outside.
    TPolygon u = MakePolygon({{0.0f, 0.0f}, {3.0f, 0.0f}, {3.0f, 3.0f}, {2.0f, 3.0f}, {2.0f, 1.0f},
                              {1.0f, 1.0f}, {1.0f, 3.0f}, {0.0f, 3.0f}});
    EXPECT_FALSE(u.Contains(1.5f, 2.0f));
    EXPECT_TRUE(u.Contains(0.5f, 2.0f));
    EXPECT_TRUE(u.Contains(1.5f, 0.5f));
}

// Crossings at an end of one segment count, but two segments that merely share an end point do not
// cross. In the last case the infinite lines would meet at (5, 0), yet the second segment only
// starts at y = 1.
TEST(TPolygonTest, SegmentsIntersectIncludesEndsButNotSharedVertices)
{
    struct Case {
        const char *name;
        float x3, y3, x4, y4;
        bool crosses;
        float x, y;
    };
    // Segment 1 runs (0, 0) → (10, 0).
    const Case cases[] = {
        {"inside", 5.0f, -5.0f, 5.0f, 5.0f, true, 5.0f, 0.0f},
        {"touching the end", 10.0f, -5.0f, 10.0f, 5.0f, true, 10.0f, 0.0f},
        {"touched by the other's end", 5.0f, -5.0f, 5.0f, 0.0f, true, 5.0f, 0.0f},
        {"sharing the end point", 10.0f, 0.0f, 12.0f, 5.0f, false, 0.0f, 0.0f},
        {"sharing the start point", 0.0f, 5.0f, 0.0f, 0.0f, false, 0.0f, 0.0f},
        {"parallel", 0.0f, 1.0f, 10.0f, 1.0f, false, 0.0f, 0.0f},
        {"short of the line", 5.0f, 1.0f, 5.0f, 5.0f, false, 0.0f, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Values no case expects, so a crossing reported without writing its coordinates fails the
        // comparison below.
        float x = -99.0f, y = -99.0f;
        EXPECT_EQ(TPolygon::SegmentsIntersect(0.0f, 0.0f, 10.0f, 0.0f, c.x3, c.y3, c.x4, c.y4, x, y), c.crosses);
        if (c.crosses) {
            EXPECT_NEAR(x, c.x, 1e-5f);
            EXPECT_NEAR(y, c.y, 1e-5f);
        }
    }
}

TEST(TPolygonTest, SegmentCrossingsIncludeTheClosingEdge)
{
    // Only the edge from (0, 1) back to (0, 0) crosses this segment; it exists once the
    // ring is closed.
    TPolygon square = UnitSquare();
    EXPECT_TRUE(square.IntersectsSegment(-1.0f, 0.5f, 0.5f, 0.5f));
    // A segment lying wholly inside touches no edge: this asks about crossings, not containment.
    EXPECT_FALSE(UnitSquare().IntersectsSegment(0.2f, 0.2f, 0.8f, 0.8f));
}

// The share is cut to a whole number: from (15, 5) to (7, 5) the length is 8 and the part from the
// end to the edge at x = 10 is 3, so 37.5 becomes 37. In the last case the end at x = 15 is 5 from
// the east edge, and 5 of 20 gives 25.
TEST(TPolygonTest, PercentInsideMeasuresToTheFirstCrossing)
{
    struct Case {
        const char *name;
        float x1, y1, x2, y2;
        int percent;
    };
    // The 10 × 10 square, closed so that its west edge exists as well.
    const Case cases[] = {
        {"wholly inside", 1.0f, 1.0f, 9.0f, 9.0f, 100},
        {"start inside", 5.0f, 5.0f, 15.0f, 5.0f, 50},
        {"end inside", 15.0f, 5.0f, 7.0f, 5.0f, 37},
        {"outside", 11.0f, 1.0f, 15.0f, 5.0f, 0},
        // Both ends outside: measured from the end to the first edge crossed, the east edge.
        {"across", -5.0f, 5.0f, 15.0f, 5.0f, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPolygon square = MakePolygon({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}, {0.0f, 0.0f}});
        EXPECT_EQ(square.PercentInside(c.x1, c.y1, c.x2, c.y2), c.percent);
    }
}

// The edges (0, 0) to (2, 2) and (2, 0) to (0, 2) cross at (1, 1). The loop gets the vertices
// between them with the crossing at both ends, and the polygon keeps the crossing once in their
// place.
TEST(TPolygonTest, ExtractLoopCutsTheFigureEightApart)
{
    TPolygon polygon = MakePolygon({{0.0f, 0.0f}, {2.0f, 2.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}});
    TPolygon loop;
    ASSERT_TRUE(polygon.ExtractLoop(loop));
    ExpectVertices(loop, {{1.0f, 1.0f}, {2.0f, 2.0f}, {2.0f, 0.0f}, {1.0f, 1.0f}});
    ExpectVertices(polygon, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 2.0f}});

    EXPECT_FALSE(polygon.ExtractLoop(loop));
    // A call that finds no loop leaves the output as it was.
    EXPECT_EQ(loop.Count(), 4);
}

TEST(TPolygonTest, ExtractLoopTakesLoopsOutOneByOne)
{
    // Two bow ties in a row: the first loop found is the one closed first along the ring.
    TPolygon polygon = MakePolygon({{0.0f, 0.0f}, {2.0f, 2.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}, {0.0f, 10.0f},
                                    {2.0f, 12.0f}, {2.0f, 10.0f}, {0.0f, 12.0f}});
    TPolygon loops;
    ASSERT_TRUE(polygon.ExtractLoop(loops));
    EXPECT_EQ(loops.Count(), 4);
    // The output is appended to, not replaced, so it now holds two closed rings one after the
    // other. Each begins and ends with its own crossing point, (1, 1) and (1, 11).
    ASSERT_TRUE(polygon.ExtractLoop(loops));
    ExpectVertices(loops, {{1.0f, 1.0f}, {2.0f, 2.0f}, {2.0f, 0.0f}, {1.0f, 1.0f},
                           {1.0f, 11.0f}, {2.0f, 12.0f}, {2.0f, 10.0f}, {1.0f, 11.0f}});
    ExpectVertices(polygon, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 2.0f}, {0.0f, 10.0f}, {1.0f, 11.0f}, {0.0f, 12.0f}});
    EXPECT_FALSE(polygon.ExtractLoop(loops));
    EXPECT_FALSE(UnitSquare().ExtractLoop(loops));
}

// A count that is too large is cut to what remains: index 2 with count 10 removes the last two
// vertices. An index outside the ring, such as 4 or -1 here, removes nothing, even where the range
// would reach back into it.
TEST(TPolygonTest, RemoveRangeStopsAtTheEnd)
{
    struct Case {
        int index, count;
        std::initializer_list<TWorldPoint> left;
    };
    const Case cases[] = {
        {1, 2, {{0.0f, 0.0f}, {3.0f, 0.0f}}},
        {2, 10, {{0.0f, 0.0f}, {1.0f, 0.0f}}},
        {0, 4, {}},
        {4, 1, {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}}},
        {-1, 2, {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", count " << c.count);
        TPolygon polygon = MakePolygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}});
        polygon.RemoveRange(c.index, c.count);
        ExpectVertices(polygon, c.left);
    }
}

// Vertices about 5e-7 apart compare equal and those 1e-5 apart do not. Rings with different vertex
// counts are unequal, here four against three.
TEST(TPolygonTest, EqualityUsesThePointTolerance)
{
    EXPECT_EQ(UnitSquare(), MakePolygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0000005f}, {0.0f, 1.0f}}));
    EXPECT_NE(UnitSquare(), MakePolygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.00001f}, {0.0f, 1.0f}}));
    EXPECT_NE(UnitSquare(), MakePolygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}}));
    EXPECT_FLOAT_EQ(TPolygon::Distance(1.0f, 1.0f, 4.0f, 5.0f), 5.0f);
}

namespace {

// Q_OBJECT in a source file needs the generated moc file included at the end of that same file,
// where this unnamed namespace is visible.
class TPolygonSender : public QObject
{
    Q_OBJECT
signals:
    void PolygonReady(TPolygon polygon);
};

} // namespace

TEST(TPolygonTest, TravelsThroughAQueuedSignalToAnotherThread)
{
    // Registered before connecting, so that Qt can find the argument type under the name the
    // signal uses.
    qRegisterMetaType<TPolygon>("TPolygon");
    QThread worker;
    QObject receiver;
    // The receiver is the context object of the lambda, so its thread decides where the lambda
    // runs. Moving it has to happen from the thread it currently belongs to, which is this one.
    receiver.moveToThread(&worker);
    worker.start();

    TPolygonSender sender;
    TPolygon received;
    Qt::HANDLE receivingThread = nullptr;
    QObject::connect(&sender, &TPolygonSender::PolygonReady, &receiver,
                     [&](TPolygon polygon) {
                         received = polygon;
                         receivingThread = QThread::currentThreadId();
                     },
                     Qt::BlockingQueuedConnection);
    // The blocking connection holds this thread until the lambda has finished. That lets the
    // lambda write to locals by reference and lets them be read below without a lock. Sender and
    // receiver must live in different threads, or the emit would wait for itself.
    emit sender.PolygonReady(UnitSquare());
    worker.quit();
    // Quit only asks the event loop to end. The thread must have stopped before worker is
    // destroyed, because Qt aborts when a running QThread is destroyed.
    worker.wait();

    EXPECT_EQ(received, UnitSquare());
    // Shows that the lambda really ran in the worker and was not called directly by the emit.
    EXPECT_NE(receivingThread, QThread::currentThreadId());
}

#include "TPolygonTest.moc"
