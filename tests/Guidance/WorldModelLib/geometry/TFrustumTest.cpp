#include "TFrustum.h"
#include "TRect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

std::vector<TCellPoint> Cells(const TFrustum &frustum)
{
    std::vector<TCellPoint> cells;
    for (TFrustumCursor cursor = frustum.Begin(); cursor.IsValid(); cursor.Next())
        cells.push_back(*cursor.Current());
    return cells;
}

// The cells of the listed rows, each row a column range west to east.
struct TRowRange {
    int row, firstColumn, lastColumn;
};

std::vector<TCellPoint> RowMajor(std::initializer_list<TRowRange> rows)
{
    std::vector<TCellPoint> cells;
    for (const TRowRange &range : rows) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            cells.emplace_back(column, range.row);
    }
    return cells;
}

class TRecordingVisitor : public TFrustumCellVisitor
{
public:
    void VisitCell(const TCellPoint *cell) override { visited.push_back(*cell); }
    std::vector<TCellPoint> visited;
};

// A view of size × size metres around centre, turned by the angle (radians), with the
// corners in the map view's order: top-left, top-right, bottom-left, bottom-right.
TQuad RotatedView(const TWorldPoint &centre, float size, double angle)
{
    const auto corner = [&](float right, float down) {
        const float c = float(std::cos(angle)), s = float(std::sin(angle));
        return TWorldPoint(centre.x + right * c - down * s, centre.y + right * s + down * c);
    };
    const float h = size / 2;
    return TQuad(corner(-h, -h), corner(h, -h), corner(-h, h), corner(h, h));
}

} // namespace

TEST(TFrustumTest, SetRectListsEveryCellOfTheGrownRectangle)
{
    const TFrustum frustum(TWorldPoint(50.0f, 50.0f), 0.0f, 0.0f);
    EXPECT_EQ(Cells(frustum), RowMajor({{-1, -1, 1}, {0, -1, 1}, {1, -1, 1}}));
    // The view is the rectangle grown by one cell: edge1 its north edge.
    EXPECT_EQ(frustum.GetQuad(),
              TQuad(TSegment(-50.0f, -50.0f, 150.0f, -50.0f), TSegment(-50.0f, 150.0f, 150.0f, 150.0f)));

    const TFrustum fromRect(TRect(0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_EQ(Cells(fromRect), RowMajor({{-1, -1, 2}, {0, -1, 2}, {1, -1, 2}, {2, -1, 2}}));
}

TEST(TFrustumTest, SetRectGrowsByDoublingUpToItsLimit)
{
    // 6 km: 63 × 63 cells, more than the first array holds.
    TFrustum frustum(TWorldPoint(3000.0f, 3000.0f), 6000.0f, 6000.0f);
    std::vector<TCellPoint> cells = Cells(frustum);
    ASSERT_EQ(cells.size(), 63u * 63u);
    EXPECT_EQ(cells.front(), TCellPoint(-1, -1));
    EXPECT_EQ(cells.back(), TCellPoint(61, 61));

    // 30 km would be 303 × 303 cells; doubling stops at 64000 and the rest is dropped.
    frustum.SetRect(TWorldPoint(0.0f, 0.0f), 30000.0f, 30000.0f);
    cells = Cells(frustum);
    ASSERT_EQ(cells.size(), 64000u);
    EXPECT_EQ(cells.front(), TCellPoint(-151, -151));
    EXPECT_EQ(cells.back(), TCellPoint(-151 + 64000 % 303 - 1, -151 + 64000 / 303));
}

TEST(TFrustumTest, UpdateListsTheCellsOfTheQuadWithAMarginRing)
{
    struct Case {
        const char *name;
        TQuad view;
        std::vector<TCellPoint> cells;
    };
    const Case cases[] = {
        // Corners at 100 fall into cells 1.
        {"one cell square",
         TQuad(TSegment(0.0f, 0.0f, 100.0f, 0.0f), TSegment(0.0f, 100.0f, 100.0f, 100.0f)),
         RowMajor({{-1, -1, 2}, {0, -1, 2}, {1, -1, 2}, {2, -1, 2}})},
        // A diamond: its boundary touches columns 1–2, 0–2 and 1–2 in rows 0, 1 and 2.
        {"diamond",
         TQuad(TSegment(150.0f, 50.0f, 250.0f, 150.0f), TSegment(50.0f, 150.0f, 150.0f, 250.0f)),
         RowMajor({{-1, 0, 3}, {0, 0, 3}, {1, -1, 3}, {2, 0, 3}, {3, 0, 3}})},
        {"a point", TQuad(TSegment(TWorldPoint(-250.0f, 30.0f)), TSegment(TWorldPoint(-250.0f, 30.0f))),
         RowMajor({{-1, -4, -2}, {0, -4, -2}, {1, -4, -2}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFrustum frustum;
        EXPECT_TRUE(frustum.Update(c.view));
        EXPECT_EQ(Cells(frustum), c.cells);
        EXPECT_EQ(frustum.GetQuad(), c.view);
    }
}

TEST(TFrustumTest, RotatedViewCoversEveryCellItShowsInRowMajorOrder)
{
    const TQuad view = RotatedView(TWorldPoint(1234.0f, -4321.0f), 2000.0f, 0.6);
    TFrustum frustum;
    ASSERT_TRUE(frustum.Update(view));
    const std::vector<TCellPoint> cells = Cells(frustum);
    ASSERT_FALSE(cells.empty());
    for (size_t i = 1; i < cells.size(); ++i)
        ASSERT_LT(cells[i - 1], cells[i]) << i;

    const std::set<std::pair<int, int>> listed = [&] {
        std::set<std::pair<int, int>> set;
        for (const TCellPoint &cell : cells)
            set.insert({cell.column, cell.row});
        return set;
    }();
    // Every point of the view lies in a listed cell whose east and west neighbours are
    // listed too.
    const TSegment top = view.Edge2(), bottom = view.Edge1();
    for (int i = 0; i <= 40; ++i) {
        for (int j = 0; j <= 40; ++j) {
            const float u = i / 40.0f, v = j / 40.0f;
            const TWorldPoint upper = top.Start() + (top.End() - top.Start()) * u;
            const TWorldPoint lower = bottom.Start() + (bottom.End() - bottom.Start()) * u;
            const TCellPoint cell = (upper + (lower - upper) * v).ToCellPoint();
            ASSERT_TRUE(listed.count({cell.column, cell.row})) << cell.column << ", " << cell.row;
            ASSERT_TRUE(listed.count({cell.column - 1, cell.row}));
            ASSERT_TRUE(listed.count({cell.column + 1, cell.row}));
        }
    }
    // And nothing beyond one cell around the view's bounding box.
    const TRect bounds = view.BoundingRect();
    for (const TCellPoint &cell : cells) {
        EXPECT_GE(cell.column, TWorldPoint(bounds.X(), 0.0f).CellColumn() - 1);
        EXPECT_LE(cell.column, TWorldPoint(bounds.MaxX(), 0.0f).CellColumn() + 1);
        EXPECT_GE(cell.row, TWorldPoint(0.0f, bounds.Y()).CellRow() - 1);
        EXPECT_LE(cell.row, TWorldPoint(0.0f, bounds.MaxY()).CellRow() + 1);
    }
}

TEST(TFrustumTest, LargeViewsKeepEveryCell)
{
    // 6 km across: 63 × 63 listed cells, more than a size estimate from the view's
    // edges would reserve.
    TFrustum frustum;
    EXPECT_TRUE(frustum.Update(TQuad(TSegment(0.0f, 0.0f, 6000.0f, 0.0f), TSegment(0.0f, 6000.0f, 6000.0f, 6000.0f))));
    std::vector<TCellPoint> cells = Cells(frustum);
    ASSERT_EQ(cells.size(), 63u * 63u);
    EXPECT_EQ(cells.back(), TCellPoint(61, 61));

    // The same view turned a quarter: edge1 now runs north-south.
    EXPECT_TRUE(frustum.Update(TQuad(TSegment(0.0f, 6000.0f, 0.0f, 0.0f), TSegment(6000.0f, 6000.0f, 6000.0f, 0.0f))));
    EXPECT_EQ(Cells(frustum).size(), 63u * 63u);
}

TEST(TFrustumTest, TooManyRowsGiveAnEmptyList)
{
    TFrustum frustum(TWorldPoint(0.0f, 0.0f), 0.0f, 0.0f);
    ASSERT_EQ(Cells(frustum).size(), 9u);
    // 250 rows of 100 m.
    EXPECT_TRUE(frustum.Update(TQuad(TSegment(0.0f, 0.0f, 100.0f, 0.0f), TSegment(0.0f, 25000.0f, 100.0f, 25000.0f))));
    EXPECT_TRUE(Cells(frustum).empty());
    EXPECT_EQ(frustum.Begin(), frustum.End());

    // 197 rows plus the two margin rows still fit.
    EXPECT_TRUE(frustum.Update(TQuad(TSegment(0.0f, 0.0f, 100.0f, 0.0f), TSegment(0.0f, 19650.0f, 100.0f, 19650.0f))));
    EXPECT_EQ(Cells(frustum).size(), 199u * 4u);

    // Corners far out of any field do not overflow the scan.
    EXPECT_TRUE(frustum.Update(TQuad(TSegment(0.0f, 0.0f, 100.0f, 0.0f), TSegment(0.0f, 3e9f, 100.0f, INFINITY))));
    EXPECT_TRUE(Cells(frustum).empty());
}

TEST(TFrustumTest, AViewWhereTheRowsSaturateListsOnlyRowsACellCanHave)
{
    // A perspective view towards the sky puts its far corners where every row index is
    // held at the int limits; the margin row beyond them names no cell.
    TFrustum frustum;
    frustum.Update(TQuad(TSegment(0.0f, -1e30f, 100.0f, -1e30f), TSegment(0.0f, -1e30f, 100.0f, -1e30f)));
    EXPECT_EQ(Cells(frustum), RowMajor({{INT_MIN, -1, 2}, {INT_MIN + 1, -1, 2}}));
    frustum.Update(TQuad(TSegment(0.0f, 1e30f, 100.0f, 1e30f), TSegment(0.0f, INFINITY, 100.0f, INFINITY)));
    EXPECT_EQ(Cells(frustum), RowMajor({{INT_MAX - 1, -1, 2}, {INT_MAX, -1, 2}}));
}

TEST(TFrustumTest, ScanEndsWhereOneHundredMetresIsBelowTheFloatSpacing)
{
    // At 3e9 m the floats lie 256 m apart: adding 100 to a row boundary there would
    // never reach the next one.
    const float far = 3e9f;
    const float next = std::nextafter(far, INFINITY);
    TFrustum frustum;
    // A row in between holds no float at all, so nothing marks it and its columns are
    // clamped; what matters is that the scan ends with the rows of the view.
    frustum.Update(TQuad(TSegment(0.0f, far, 100.0f, far), TSegment(0.0f, next, 100.0f, next)));
    const std::vector<TCellPoint> cells = Cells(frustum);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), TCellPoint(-1, TWorldPoint(0.0f, far).CellRow() - 1));
    EXPECT_EQ(cells.back(), TCellPoint(2, TWorldPoint(0.0f, next).CellRow() + 1));
}

TEST(TFrustumTest, ColumnsAreHeldToOneHundredKilometres)
{
    struct Case {
        const char *name;
        float west;
        int firstColumn, lastColumn;
        bool fits;
    };
    const Case cases[] = {
        {"inside", 99700.0f, 996, 999, true},
        {"reaching the limit", 99800.0f, 997, 1000, true},
        {"across the limit", 99950.0f, 998, 1000, false},
        {"far beyond", 150000.0f, 1000, 1000, false},
        {"far west", -150000.0f, -1000, -1000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFrustum frustum;
        const float east = c.west + 100.0f;
        EXPECT_EQ(frustum.Update(TQuad(TSegment(c.west, 0.0f, east, 0.0f), TSegment(c.west, 50.0f, east, 50.0f))),
                  c.fits);
        EXPECT_EQ(Cells(frustum), RowMajor({{-1, c.firstColumn, c.lastColumn},
                                             {0, c.firstColumn, c.lastColumn},
                                             {1, c.firstColumn, c.lastColumn}}));
    }
}

TEST(TFrustumTest, VisitorsAndCursorsWalkTheListInOrder)
{
    const TFrustum frustum(TWorldPoint(50.0f, 50.0f), 0.0f, 0.0f);
    TRecordingVisitor visitor;
    EXPECT_EQ(frustum.ForEachCell(visitor), 0);
    EXPECT_EQ(visitor.visited, Cells(frustum));

    TFrustumCursor cursor = frustum.Begin();
    EXPECT_EQ(cursor.Index(), 0);
    EXPECT_EQ(cursor.Count(), 9);
    EXPECT_EQ(*cursor.Current(), TCellPoint(-1, -1));
    EXPECT_EQ(cursor.Next().Index(), 1);
    EXPECT_NE(cursor, frustum.Begin());
    cursor.SetEnd();
    EXPECT_FALSE(cursor.IsValid());
    EXPECT_EQ(cursor, frustum.End());

    // A negative index is not valid either.
    EXPECT_FALSE(TFrustumCursor(nullptr, -1, 9).IsValid());
}

TEST(TFrustumTest, CopiesOwnTheirCells)
{
    TFrustum original(TWorldPoint(3000.0f, 3000.0f), 6000.0f, 6000.0f);
    const TFrustum copy(original);
    TFrustum assigned;
    assigned = original;
    const std::vector<TCellPoint> cells = Cells(original);

    original.Reset();
    EXPECT_TRUE(Cells(original).empty());
    EXPECT_EQ(original.GetQuad(), TQuad());
    EXPECT_EQ(Cells(copy), cells);
    EXPECT_EQ(Cells(assigned), cells);
    EXPECT_EQ(copy.GetQuad(), assigned.GetQuad());

    // The copy can be rebuilt on its own.
    TFrustum rebuilt(copy);
    EXPECT_TRUE(rebuilt.Update(TQuad(TSegment(0.0f, 0.0f, 100.0f, 0.0f), TSegment(0.0f, 100.0f, 100.0f, 100.0f))));
    EXPECT_EQ(Cells(rebuilt).size(), 16u);
    EXPECT_EQ(Cells(copy), cells);
}
