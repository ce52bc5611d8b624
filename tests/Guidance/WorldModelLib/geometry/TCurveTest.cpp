/*
 * Exercises a polyline that is stored by grid cell. Each pair of consecutive points forms a
 * segment filed in one cell, and consecutive segments filed in the same cell share a run, a linked
 * list with the newest point at its head. The collectors below turn what the curve passes to its
 * visitors into vectors the tests can compare. Most tests feed points through AddAll and read one
 * cell back through RunsOfCell; the later ones compare frustum visits with the matching iterators.
 */
#include "TCurve.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies each point, so the list stays usable whatever happens to the curve afterwards.
class TPointCollector : public TWorldVisitor<TWorldPoint>
{
public:
    void Visit(const TWorldPoint *point) override { points.push_back(*point); }
    std::vector<TWorldPoint> points;
};

class TCellCollector : public TWorldVisitor<TCell<TWorldPoint> >
{
public:
    // Keeps the pointer and not a copy, so the collected cells must be read while the curve is
    // alive and unchanged.
    void Visit(const TCell<TWorldPoint> *cell) override { cells.push_back(cell); }
    std::vector<const TCell<TWorldPoint> *> cells;
};

// Each run as a list of its points, newest first, in the order the curve visits them.
class TRunCollector : public TWorldVisitor<TInterval<TWorldPoint> >
{
public:
    void Visit(const TInterval<TWorldPoint> *run) override
    {
        std::vector<TWorldPoint> points;
        for (auto *node = run->points.head; node != nullptr; node = node->next)
            points.push_back(node->value);
        // The length found by walking the list must match the stored count. The check sits here so
        // that every test collecting runs makes it too.
        EXPECT_EQ(int(points.size()), run->points.count);
        runs.push_back(points);
    }
    std::vector<std::vector<TWorldPoint> > runs;
};

// Asks for one cell by its coordinate, without a frustum, so a test can tell exactly where a
// segment was filed. The runs are copies and may be kept while the curve grows.
std::vector<std::vector<TWorldPoint> > RunsOfCell(const TCurve &curve, const TCellPoint &cell)
{
    TRunCollector collector;
    curve.VisitCellIntervals(cell, collector);
    return collector.runs;
}

// ASSERT_TRUE leaves only this function, which must therefore return void; after a failure the
// calling test carries on. The polyline is not restarted here, so a second call continues from the
// last point of the first.
void AddAll(TCurve &curve, const std::vector<TWorldPoint> &points)
{
    for (const TWorldPoint &point : points)
        ASSERT_TRUE(curve.AddPoint(point));
}

// A frustum whose cell list covers the square of the given half size around the
// origin, margin included.
TFrustum Around(float halfSize)
{
    // The constructor takes the full width and height and grows the rectangle by one 100 m cell.
    // Around(50) thus reaches from -150 to 150 m and lists cells -2 to 1 on both axes.
    return TFrustum(TWorldPoint(0.0f, 0.0f), 2.0f * halfSize, 2.0f * halfSize);
}

} // namespace

// A single point makes no segment yet. AddPoint accepts it, but no cell and no bounds exist until
// a second point arrives.
TEST(TCurveTest, FirstPointStoresNothing)
{
    TCurve curve;
    EXPECT_TRUE(curve.AddPoint(TWorldPoint(10.0f, 10.0f)));
    EXPECT_FALSE(curve.GetBounds().IsValid());
    TCellCollector cells;
    curve.VisitAllCells(cells);
    EXPECT_TRUE(cells.cells.empty());
}

TEST(TCurveTest, PointsInOneCellFormOneRunNewestFirst)
{
    TCurve curve;
    AddAll(curve, {{10, 10}, {20, 10}, {30, 10}});

    const auto runs = RunsOfCell(curve, TCellPoint(0, 0));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<TWorldPoint> {{30, 10}, {20, 10}, {10, 10}}));
    // The points share one y, so the bounds are 20 wide and 0 high. The first point counts as
    // well, although it was stored only with the second.
    EXPECT_EQ(curve.GetBounds(), TRect(10.0f, 10.0f, 20.0f, 0.0f));

    TCellCollector cells;
    curve.VisitAllCells(cells);
    ASSERT_EQ(cells.cells.size(), 1u);
    EXPECT_EQ(cells.cells[0]->bounds, TRect(10.0f, 10.0f, 20.0f, 0.0f));
}

TEST(TCurveTest, SegmentIsFiledMidwayBetweenItsEndCellsTowardTheOrigin)
{
    struct TCase {
        TWorldPoint from, to;
        TCellPoint cell;
    };
    // The column and row are each the sum of the end cells halved, with the fraction dropped
    // toward zero. From (-10, -10) to (-450, -350) the end cells are (-1, -1) and (-5, -4): -6 / 2
    // = -3 and -5 / 2 = -2.5, which becomes -2. Flooring would file it in row -3.
    const TCase cases[] = {
        {{90, 10}, {110, 10}, TCellPoint(0, 0)},
        {{-10, 10}, {-110, 10}, TCellPoint(-1, 0)},
        {{-10, 10}, {10, 10}, TCellPoint(0, 0)},
        {{10, -10}, {10, 10}, TCellPoint(0, 0)},
        {{10, -150}, {10, -250}, TCellPoint(0, -2)},
        {{10, 10}, {450, 10}, TCellPoint(2, 0)},
        {{-10, -10}, {-450, -350}, TCellPoint(-3, -2)},
    };
    for (const TCase &c : cases) {
        TCurve curve;
        AddAll(curve, {c.from, c.to});
        const auto runs = RunsOfCell(curve, c.cell);
        // A fatal check, because the next line indexes runs[0].
        ASSERT_EQ(runs.size(), 1u) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        EXPECT_EQ(runs[0], (std::vector<TWorldPoint> {c.to, c.from}));
        TCellCollector cells;
        curve.VisitAllCells(cells);
        // One segment occupies one cell, even when it crosses several: 10 to 450 passes through
        // columns 0 to 4 and is found in column 2 alone.
        EXPECT_EQ(cells.cells.size(), 1u);
    }
}

// The point (150, 10) lies in cell (1, 0), but both segments touching it have the midway cell (0,
// 0). The run follows where segments are filed, not where points lie.
TEST(TCurveTest, RunContinuesAcrossASegmentFiledInTheSameCell)
{
    TCurve curve;
    AddAll(curve, {{10, 10}, {150, 10}, {20, 20}});
    const auto runs = RunsOfCell(curve, TCellPoint(0, 0));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<TWorldPoint> {{20, 20}, {150, 10}, {10, 10}}));
}

TEST(TCurveTest, ReturningToACellOpensANewRunThatRepeatsTheLastPoint)
{
    TCurve curve;
    // Out to cell (3, 0) and back: the middle piece is filed elsewhere, so the way back
    // cannot continue the first run.
    AddAll(curve, {{10, 10}, {20, 10}, {350, 10}, {360, 10}, {30, 10}});

    const auto home = RunsOfCell(curve, TCellPoint(0, 0));
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0], (std::vector<TWorldPoint> {{20, 10}, {10, 10}}));

    // Both long pieces join columns 0 and 3, and 3 / 2 gives column 1. The piece from 350 to 360
    // between them is filed in column 3, so they stay separate runs, the newer one first.
    const auto middle = RunsOfCell(curve, TCellPoint(1, 0));
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0], (std::vector<TWorldPoint> {{30, 10}, {360, 10}}));
    EXPECT_EQ(middle[1], (std::vector<TWorldPoint> {{350, 10}, {20, 10}}));

    const auto far = RunsOfCell(curve, TCellPoint(3, 0));
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0], (std::vector<TWorldPoint> {{360, 10}, {350, 10}}));

    // Back home the polyline goes on from (30, 10), which the old run does not end in.
    AddAll(curve, {{40, 10}, {50, 10}});
    const auto after = RunsOfCell(curve, TCellPoint(0, 0));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], (std::vector<TWorldPoint> {{50, 10}, {40, 10}, {30, 10}}));
    EXPECT_EQ(after[1], home[0]);
}

// A segment of zero length is kept like any other, so the duplicate appears twice in the run.
TEST(TCurveTest, RepeatedPointIsStoredAndTheRunGoesOn)
{
    TCurve curve;
    AddAll(curve, {{10, 10}, {20, 10}, {20, 10}, {30, 10}});
    const auto runs = RunsOfCell(curve, TCellPoint(0, 0));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<TWorldPoint> {{30, 10}, {20, 10}, {20, 10}, {10, 10}}));
}

TEST(TCurveTest, RestartBeginsANewRunAndKeepsTheOldOnes)
{
    TCurve curve;
    AddAll(curve, {{10, 10}, {20, 10}});
    // Without this call (20, 10) to (60, 60) would be a segment in the same cell and all four
    // points would form a single run.
    curve.Restart();
    AddAll(curve, {{60, 60}, {70, 60}});

    const auto runs = RunsOfCell(curve, TCellPoint(0, 0));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (std::vector<TWorldPoint> {{70, 60}, {60, 60}}));
    EXPECT_EQ(runs[1], (std::vector<TWorldPoint> {{20, 10}, {10, 10}}));
}

TEST(TCurveTest, ClearForgetsEverythingAndStartsANewPolyline)
{
    TCurve curve;
    AddAll(curve, {{10, 10}, {20, 10}, {250, 250}});
    curve.Clear();
    EXPECT_FALSE(curve.GetBounds().IsValid());
    TCellCollector cells;
    curve.VisitAllCells(cells);
    EXPECT_TRUE(cells.cells.empty());

    // The polyline must not go on from (250, 250): a segment from there would give valid bounds at
    // once. This point is again a first point that stores nothing.
    EXPECT_TRUE(curve.AddPoint(TWorldPoint(30, 30)));
    EXPECT_FALSE(curve.GetBounds().IsValid());
    AddAll(curve, {{40, 30}});
    const auto runs = RunsOfCell(curve, TCellPoint(0, 0));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<TWorldPoint> {{40, 30}, {30, 30}}));
}

TEST(TCurveTest, VisitsSeeOnlyTheCellsOfTheFrustum)
{
    TCurve curve;
    // Two runs near the origin, one 5 km away.
    AddAll(curve, {{10, 10}, {20, 10}});
    curve.Restart();
    AddAll(curve, {{-50, -50}, {-60, -50}});
    curve.Restart();
    AddAll(curve, {{5010, 10}, {5020, 10}});

    TPointCollector near;
    EXPECT_EQ(curve.VisitPoints(Around(50.0f), near), 0);
    // The newer run comes first because of its cell, not its age: (-1, -1) precedes (0, 0) in the
    // row-major order of the frustum's list. Within each run the newest point leads.
    EXPECT_EQ(near.points, (std::vector<TWorldPoint> {{-60, -50}, {-50, -50}, {20, 10}, {10, 10}}));

    TRunCollector runs;
    curve.VisitIntervals(Around(50.0f), runs);
    EXPECT_EQ(runs.runs.size(), 2u);

    TCellCollector cells;
    curve.VisitCells(Around(50.0f), cells);
    EXPECT_EQ(cells.cells.size(), 2u);

    TPointCollector none;
    curve.VisitPoints(TFrustum(TWorldPoint(-3000.0f, 3000.0f), 100.0f, 100.0f), none);
    EXPECT_TRUE(none.points.empty());

    TPointCollector all;
    curve.VisitAllPoints(all);
    EXPECT_EQ(all.points.size(), 6u);
}

// Points are compared in value and order, whereas runs and cells are compared by number. The
// frustum takes in the two runs near the origin and leaves out the one 5 km away.
TEST(TCurveTest, IteratorsWalkWhatTheVisitsSee)
{
    TCurve curve;
    AddAll(curve, {{10, 10}, {20, 10}, {30, 10}});
    curve.Restart();
    AddAll(curve, {{-50, -50}, {-60, -50}});
    curve.Restart();
    AddAll(curve, {{5010, 10}, {5020, 10}});
    const TFrustum frustum = Around(150.0f);

    TPointCollector visited;
    curve.VisitPoints(frustum, visited);
    std::vector<TWorldPoint> iterated;
    for (TWorldPointIterator it = curve.BeginPoints(frustum); it.IsValid(); it.Advance())
        iterated.push_back(*it.GetPoint());
    EXPECT_EQ(iterated, visited.points);

    TRunCollector visitedRuns;
    curve.VisitIntervals(frustum, visitedRuns);
    int runs = 0;
    for (TWorldIntervalIterator it = curve.BeginIntervals(frustum); it.IsValid(); it.Advance())
        ++runs;
    EXPECT_EQ(runs, int(visitedRuns.runs.size()));

    int cells = 0;
    for (TWorldCellIterator it = curve.BeginCells(frustum); it.IsValid(); it.Advance()) {
        ASSERT_NE(it.GetCell(), nullptr);
        ++cells;
    }
    EXPECT_EQ(cells, 2);
}

// Two ways to have nothing to walk: a curve without cells, and a curve whose cells all lie outside
// the frustum. Each iterator must already be invalid when it is created.
TEST(TCurveTest, IteratorsOverAnEmptyCurveOrFrustumAreAtTheirEnd)
{
    TCurve empty;
    const TFrustum frustum = Around(150.0f);
    EXPECT_FALSE(empty.BeginCells(frustum).IsValid());
    EXPECT_FALSE(empty.BeginIntervals(frustum).IsValid());
    EXPECT_FALSE(empty.BeginPoints(frustum).IsValid());

    TCurve curve;
    AddAll(curve, {{10, 10}, {20, 10}});
    const TFrustum elsewhere(TWorldPoint(-3000.0f, 3000.0f), 100.0f, 100.0f);
    EXPECT_FALSE(curve.BeginCells(elsewhere).IsValid());
    EXPECT_FALSE(curve.BeginIntervals(elsewhere).IsValid());
    EXPECT_FALSE(curve.BeginPoints(elsewhere).IsValid());
}

TEST(TCurveTest, ManyPointsSpillIntoFurtherPoolBlocks)
{
    TCurve curve;
    // x runs from 0 to 49 and y from 0 to 99, so every segment is filed in cell (0, 0) and the
    // points form one long run.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(curve.AddPoint(TWorldPoint(float(i % 50), float(i / 50))));
    TPointCollector all;
    curve.VisitAllPoints(all);
    // Every point once, the run's first point as well.
    EXPECT_EQ(all.points.size(), 5000u);
}
