#include "TCelledQuadBuffer.h"

#include "QuadTestSupport.h"
#include "TWarningCapture.h"
#include "WPVectorHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace celled_quad_buffer_test {

using namespace QuadTestSupport;
// The path-layer tests in one unit with this file have a square of their own.
using QuadTestSupport::Square;

namespace {

using Ring = std::vector<TWorldPoint>;

const float One[] = {1.0f};

Ring SquareAround(const TWorldPoint &centre, float half)
{
    return Square(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
}

float TotalArea(const TCelledQuadBuffer &buffer)
{
    float area = 0.0f;
    for (const TCellPoint &cell : buffer.m_Cells)
        area += buffer.GetCell(cell)->m_Area;
    return area;
}

// Every corner of the cell's quads lies within the cell, up to the clipper's millimetre.
void ExpectInsideCell(const TCelledQuadBuffer &buffer, const TCellPoint &cell)
{
    const TQuadBuffer *quads = buffer.GetCell(cell);
    ASSERT_NE(quads, nullptr);
    const float tolerance = 0.001f;
    for (int i = 0; i < 4 * quads->m_QuadCount; ++i) {
        EXPECT_GE(quads->m_X[i], TCellPoint::CellMin(cell.column) - tolerance);
        EXPECT_LE(quads->m_X[i], TCellPoint::CellMax(cell.column) + tolerance);
        EXPECT_GE(quads->m_Y[i], TCellPoint::CellMin(cell.row) - tolerance);
        EXPECT_LE(quads->m_Y[i], TCellPoint::CellMax(cell.row) + tolerance);
    }
}

} // namespace

TEST(TCelledQuadBufferTest, QuadsGoToTheCellOfTheirCentreOrNowhere)
{
    const struct
    {
        TWorldPoint centre;
        std::optional<TCellPoint> cell;
    } cases[] = {
        {{-15000.0f, 50.0f}, TCellPoint(-150, 0)},
        {{14999.5f, -14999.5f}, TCellPoint(149, -150)},
        {{-0.5f, -0.5f}, TCellPoint(-1, -1)},
        {{250.0f, 1050.0f}, TCellPoint(2, 10)},
        {{15000.0f, 50.0f}, std::nullopt},
        {{50.0f, 15000.0f}, std::nullopt},
        {{-15000.5f, 50.0f}, std::nullopt},
        {{std::numeric_limits<float>::quiet_NaN(), 50.0f}, std::nullopt},
        {{1e30f, 50.0f}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre.x << ", " << c.centre.y);
        for (bool arbitrary : {false, true}) {
            TCelledQuadBuffer buffer;
            if (arbitrary)
                buffer.AddArbitraryQuad(SquareAround(c.centre, 0.25f), One);
            else
                buffer.AddQuad(SquareAround(c.centre, 0.25f), One);
            if (!c.cell) {
                EXPECT_TRUE(buffer.IsEmpty());
                continue;
            }
            ASSERT_EQ(buffer.m_Cells.size(), 1u);
            EXPECT_EQ(buffer.m_Cells.front(), *c.cell);
            ASSERT_NE(buffer.GetCell(*c.cell), nullptr);
            EXPECT_EQ(buffer.GetCell(*c.cell)->m_QuadCount, 1);
        }
    }
}

TEST(TCelledQuadBufferTest, WholeShapesStayInTheirOneCellAcrossBorders)
{
    TCelledQuadBuffer buffer;
    // Centre (100, 5) is in cell (1, 0); the quad reaches into cell (0, 0).
    buffer.AddQuad(Square(90, 0, 110, 10), One);
    // The mean of the corners, (100, 3.3), decides, not where most of the area lies.
    buffer.AddPolygon({{0, 0}, {290, 0}, {10, 10}}, One);
    ASSERT_EQ(buffer.m_Cells, std::vector<TCellPoint>{TCellPoint(1, 0)});
    EXPECT_EQ(buffer.GetCell(TCellPoint(1, 0))->m_QuadCount, 2);
    EXPECT_FLOAT_EQ(TotalArea(buffer), 200.0f + 1450.0f);

    buffer.AddPolygon({}, One);
    EXPECT_EQ(buffer.m_Cells.size(), 1u) << "an empty ring has no cell";
}

TEST(TCelledQuadBufferTest, PolygonSetIsCutAlongTheCellBorders)
{
    const Ring outer = Square(50, 10, 250, 90);
    const Ring hole = Reversed(Square(140, 40, 160, 60));
    const struct
    {
        const char *what;
        std::vector<Ring> set;
        std::vector<float> areas; // of cells (0, 0), (1, 0), (2, 0)
    } cases[] = {
        {"rectangle over three columns", {outer}, {4000, 8000, 4000}},
        {"with a hole on the middle cell's border", {outer, hole}, {4000, 7600, 4000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TCelledQuadBuffer buffer;
        buffer.AddPolygonSet(c.set, One);
        ASSERT_EQ(buffer.m_Cells.size(), 3u) << "no piece in a fourth cell";
        for (int column = 0; column < 3; ++column) {
            const TCellPoint cell(column, 0);
            ASSERT_NE(buffer.GetCell(cell), nullptr) << "column " << column;
            EXPECT_NEAR(buffer.GetCell(cell)->m_Area, c.areas[column], 1e-2) << "column " << column;
            ExpectInsideCell(buffer, cell);
            ExpectValidShapes(*buffer.GetCell(cell));
        }
    }
}

TEST(TCelledQuadBufferTest, PolygonSetOverManyCellsKeepsItsArea)
{
    // About 640 m across: some hundred cells in both directions, the grid's origin inside.
    Ring circle;
    for (int i = 0; i < 90; ++i) {
        const double angle = 2.0 * M_PI * i / 90;
        circle.emplace_back(float(20 + 320 * std::cos(angle)), float(-30 + 320 * std::sin(angle)));
    }
    const std::vector<Ring> set = {circle, Reversed(Square(-150, -150, 50, 50))};
    TCelledQuadBuffer buffer;
    buffer.AddPolygonSet(set, One);
    // Cutting snaps to the millimetre, along some two kilometres of outline.
    EXPECT_NEAR(TotalArea(buffer), WPVectorHelpers::PolygonSetArea(set), 2.5);
    for (const TCellPoint &cell : buffer.m_Cells)
        ExpectInsideCell(buffer, cell);
    EXPECT_EQ(buffer.GetCell(TCellPoint(-1, -1)), nullptr) << "a cell wholly in the hole gets nothing";
    EXPECT_NE(buffer.GetCell(TCellPoint(0, 0)), nullptr);
}

TEST(TCelledQuadBufferTest, PolygonSetOffTheGridIsDropped)
{
    const struct
    {
        Ring ring;
        TCellPoint cell;
        const char *what;
    } partly[] = {
        {Square(14950, 10, 15050, 90), TCellPoint(149, 0), "over the east border"},
        {Square(14950, 10, 1e7f, 90), TCellPoint(149, 0), "far over the east border"},
        {Square(-1e7f, 10, -14950, 90), TCellPoint(-150, 0), "far over the west border"},
        {Square(10, 14950, 90, 1e9f), TCellPoint(0, 149), "far over the south border"},
    };
    for (const auto &c : partly) {
        TCelledQuadBuffer buffer;
        buffer.AddPolygonSet({c.ring}, One);
        ASSERT_EQ(buffer.m_Cells, std::vector<TCellPoint>{c.cell}) << c.what;
        EXPECT_NEAR(buffer.GetCell(c.cell)->m_Area, 50.0f * 80.0f, 1e-2) << c.what;
    }

    TCelledQuadBuffer buffer;
    buffer.AddPolygonSet({Square(1e7f, 0, 1e7f + 10, 10)}, One);
    buffer.AddPolygonSet({{}}, One);
    buffer.AddPolygonSet({}, One);
    EXPECT_TRUE(buffer.IsEmpty());
    {
        TWarningCapture capture;
        buffer.AddPolygonSet({{{0, 0}, {10, 0}, {std::numeric_limits<float>::infinity(), 10}}}, One);
        EXPECT_FALSE(capture.Warnings().isEmpty()) << "the clipper's failure is logged";
    }
    EXPECT_TRUE(buffer.IsEmpty());
}

TEST(TCelledQuadBufferTest, EveryQuadOfOneCallGetsTheSameValues)
{
    TCelledQuadBuffer buffer(2);
    const float values[] = {3.0f, 7.0f};
    buffer.AddPolygonSet({Square(50, 10, 250, 190)}, values);
    ASSERT_FALSE(buffer.IsEmpty());
    for (const TCellPoint &cell : buffer.m_Cells) {
        const TQuadBuffer *quads = buffer.GetCell(cell);
        EXPECT_EQ(quads->m_ValuesPerQuad, 2);
        ASSERT_EQ(quads->m_Values.size(), std::size_t(2 * quads->m_QuadCount));
        for (int q = 0; q < quads->m_QuadCount; ++q) {
            EXPECT_EQ(quads->m_Values[2 * q], 3.0f);
            EXPECT_EQ(quads->m_Values[2 * q + 1], 7.0f);
        }
    }
}

// The last quad marked in the square of the cell's mask that holds the place; -1 where none is,
// -2 where the place lies beyond the mask, -3 where the cell has no mask or is not masked.
int MarkedAt(const TCelledQuadBuffer &buffer, const TCellPoint &cell, const TWorldPoint &place)
{
    using SCellMask = TCelledQuadBuffer::SCellMask;
    const SCellMask *mask = buffer.GetCellMask(cell);
    if (!mask || !mask->masked)
        return -3;
    const int x = int(std::floor((place.x - TCellPoint::CellMin(cell.column)) / SCellMask::SquareSize)) + SCellMask::Margin;
    const int y = int(std::floor((place.y - TCellPoint::CellMin(cell.row)) / SCellMask::SquareSize)) + SCellMask::Margin;
    if (x < 0 || y < 0 || x >= SCellMask::Side || y >= SCellMask::Side)
        return -2;
    const std::uint16_t marked = mask->last[std::size_t(y * SCellMask::Side + x)];
    return marked == SCellMask::None ? -1 : int(marked);
}

// Each cell's mask marks the squares of 6.25 m that the bounding box of each of its quads
// touches, with the last quad touching each, over the cell and a margin of 25 m, however the
// quads came: one by one, whole across a border, cut from a polygon set; a quad reaching past
// the margin leaves its cell unmasked, and one whose corners are no number too.
TEST(TCelledQuadBufferTest, EachCellsMaskMarksTheSquaresItsQuadsTouch)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Probe
    {
        TCellPoint cell;
        TWorldPoint place;
        int marked;
    };
    struct Case
    {
        const char *name;
        std::vector<Ring> quads;
        std::vector<Ring> polygonSet;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"a quad within its cell",
         {Square(10.0f, 10.0f, 20.0f, 11.2f)},
         {},
         {{{0, 0}, {10.0f, 10.0f}, 0},
          {{0, 0}, {19.9f, 11.1f}, 0},
          // Its box's squares run from 6.25 to 25 m on x, 6.25 to 12.5 on y.
          {{0, 0}, {6.3f, 12.4f}, 0},
          {{0, 0}, {25.1f, 11.0f}, -1},
          {{0, 0}, {15.0f, 12.6f}, -1}}},
        {"a later quad over an earlier one",
         {Square(10.0f, 10.0f, 40.0f, 11.2f), Square(20.0f, 10.0f, 21.0f, 11.2f)},
         {},
         {{{0, 0}, {20.5f, 10.5f}, 1}, {{0, 0}, {35.0f, 10.5f}, 0}}},
        {"a quad across the cell's border, within the margin",
         {Square(85.0f, 40.0f, 110.0f, 41.2f)},
         {},
         {{{0, 0}, {109.0f, 41.0f}, 0}, {{0, 0}, {86.0f, 40.5f}, 0}, {{1, 0}, {105.0f, 40.5f}, -3}}},
        {"a quad past the margin", {Square(50.0f, 0.0f, 140.0f, 1.2f)}, {}, {{{0, 0}, {60.0f, 0.5f}, -3}}},
        {"a quad of no number", {Square(nan, 10.0f, 20.0f, 11.2f)}, {}, {{{0, 0}, {15.0f, 10.5f}, -3}}},
        {"a polygon set cut into cells",
         {},
         {Square(-10.0f, 90.0f, 10.0f, 110.0f)},
         {{{-1, 0}, {-5.0f, 95.0f}, 0},
          {{0, 1}, {5.0f, 105.0f}, 0},
          {{0, 0}, {5.0f, 95.0f}, 0},
          // The cut pieces stay within their cell, the margin unmarked.
          {{0, 0}, {-7.0f, 95.0f}, -1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCelledQuadBuffer buffer;
        for (const Ring &quad : c.quads)
            buffer.AddQuad(quad, One);
        if (!c.polygonSet.empty())
            buffer.AddPolygonSet(c.polygonSet, One);
        for (const Probe &probe : c.probes)
            EXPECT_EQ(probe.marked, MarkedAt(buffer, probe.cell, probe.place))
                << "cell " << probe.cell.column << "," << probe.cell.row << " at " << probe.place.x << ","
                << probe.place.y;
    }
}

// A cell's mask holds the quads added through the buffer: those added to the cell's own buffer
// are left to its reader until the next quad the buffer adds there marks them too; a cell
// cleared behind its back is marked afresh, and clearing the buffer drops every mask.
TEST(TCelledQuadBufferTest, AMaskCatchesUpWithItsCellAndGoesWithIt)
{
    TCelledQuadBuffer buffer;
    const TCellPoint cell(2, -1);
    buffer.AddQuad(Square(210.0f, -90.0f, 220.0f, -88.8f), One);
    buffer.GetCell(cell)->AddQuad(Square(250.0f, -50.0f, 260.0f, -48.8f), One);
    ASSERT_NE(buffer.GetCellMask(cell), nullptr);
    EXPECT_EQ(1, buffer.GetCellMask(cell)->marked);
    EXPECT_EQ(-1, MarkedAt(buffer, cell, {255.0f, -49.0f}));
    buffer.AddQuad(Square(280.0f, -20.0f, 290.0f, -18.8f), One);
    EXPECT_EQ(3, buffer.GetCellMask(cell)->marked);
    EXPECT_EQ(1, MarkedAt(buffer, cell, {255.0f, -49.0f}));
    EXPECT_EQ(2, MarkedAt(buffer, cell, {285.0f, -19.0f}));
    buffer.GetCell(cell)->Clear();
    buffer.AddQuad(Square(230.0f, -70.0f, 240.0f, -68.8f), One);
    EXPECT_EQ(1, buffer.GetCellMask(cell)->marked);
    EXPECT_EQ(-1, MarkedAt(buffer, cell, {215.0f, -89.0f}));
    EXPECT_EQ(0, MarkedAt(buffer, cell, {235.0f, -69.0f}));
    buffer.Clear();
    EXPECT_EQ(buffer.GetCellMask(cell), nullptr);
}

TEST(TCelledQuadBufferTest, LookUpNeverCreatesAndClearRemovesEveryCell)
{
    TCelledQuadBuffer buffer(4);
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.GetCell(TCellPoint(3, 4)), nullptr);
    EXPECT_EQ(buffer.GetCell(TCellPoint(150, 0)), nullptr);
    EXPECT_EQ(buffer.GetCell(TCellPoint(0, -151)), nullptr);
    EXPECT_EQ(buffer.GetOrCreateCell(TCellPoint(-151, 0)), nullptr);
    EXPECT_TRUE(buffer.IsEmpty());

    TQuadBuffer *created = buffer.GetOrCreateCell(TCellPoint(3, 4));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->m_ValuesPerQuad, 4);
    EXPECT_EQ(buffer.GetOrCreateCell(TCellPoint(3, 4)), created);
    EXPECT_EQ(buffer.GetCell(TCellPoint(3, 4)), created);
    EXPECT_EQ(buffer.GetCell(TCellPoint(4, 4)), nullptr) << "same row, other cell";
    buffer.GetOrCreateCell(TCellPoint(-7, 4));
    EXPECT_EQ(buffer.m_Cells, (std::vector<TCellPoint>{TCellPoint(3, 4), TCellPoint(-7, 4)}));

    buffer.Clear();
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_TRUE(buffer.m_Cells.empty());
    EXPECT_EQ(buffer.GetCell(TCellPoint(3, 4)), nullptr);
    const float four[] = {1.0f, 2.0f, 3.0f, 4.0f};
    buffer.AddQuad(SquareAround({350, 450}, 1), four);
    EXPECT_EQ(buffer.m_Cells, std::vector<TCellPoint>{TCellPoint(3, 4)});
}

} // namespace celled_quad_buffer_test
