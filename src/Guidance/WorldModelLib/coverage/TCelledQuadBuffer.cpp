/*
 * Sorts quads into 100 m cells and keeps, beside a cell's quads, a coarse mask of the squares they
 * touch. Single polygons and quads go whole to the cell of their middle, while a polygon set is
 * cut recursively along cell borders until each piece fits one cell. Both paths take their buffer
 * from GetOrCreateCell, add the geometry and then call MarkCell, which has to come last because it
 * reads the new quads back from that buffer. Rows, mask rows and the cell list describe the same
 * cells and are cleared together.
 */
#include "TCelledQuadBuffer.h"

#include "WPVectorHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float CellSize = TCellPoint::CellSize;
// The grid covers -15000 m up to, but not including, 15000 m on both axes.
constexpr float GridLow = -TCelledQuadBuffer::GridOrigin * CellSize;
constexpr float GridHigh = (TCelledQuadBuffer::GridSize - TCelledQuadBuffer::GridOrigin) * CellSize;

bool IsIndexInGrid(int index)
{
    return index >= 0 && index < TCelledQuadBuffer::GridSize;
}

// Cell range [first, end) of the coordinates low .. high; false when it is empty (or a
// coordinate is not finite). Far-off coordinates are held one cell beyond the grid: the
// range then still reaches outside the grid, so the set is cut along the grid's border and
// what lies beyond is dropped, and the cell numbers stay small.
bool CellRange(float low, float high, int &first, int &end)
{
    // The limits are -151 and 151. A set from x = 14950 to 20000 gives cells 149 and 150; the
    // piece in 150 is then refused by GetOrCreateCell.
    const float lowest = -float(TCelledQuadBuffer::GridOrigin + 1);
    const float highest = float(TCelledQuadBuffer::GridSize - TCelledQuadBuffer::GridOrigin + 1);
    // The computed value has to be the first argument: std::max and std::min return their first
    // argument when it is NaN, so the NaN reaches the comparison below and is refused there.
    const float from = std::max(std::floor(low / CellSize), lowest);
    const float to = std::min(std::floor(high / CellSize) + 1.0f, highest);
    if (!(from < to))
        return false;
    first = int(from);
    end = int(to);
    return true;
}

} // namespace

TCelledQuadBuffer::TCelledQuadBuffer(int valuesPerQuad)
    : m_ValuesPerQuad(valuesPerQuad)
{
}

TCelledQuadBuffer::~TCelledQuadBuffer()
{
    TCelledQuadBuffer::Clear();
}

void TCelledQuadBuffer::AddPolygon(const std::vector<TWorldPoint> &ring, const float *values)
{
    // An empty ring has no mean; the division would be by zero.
    if (ring.empty())
        return;
    TWorldPoint sum;
    for (const TWorldPoint &point : ring)
        sum += point;
    const TWorldPoint mean = sum / float(ring.size());
    if (TQuadBuffer *cell = CellOfPoint(mean)) {
        cell->AddPolygon(ring, values);
        MarkCell(mean.ToCellPoint());
    }
}

void TCelledQuadBuffer::AddQuad(const std::vector<TWorldPoint> &quad, const float *values)
{
    if (quad.size() < 4)
        return;
    // Corners reaching from x = 96 to 106 give a centre of 101, so the quad is stored in column 1
    // although part of it lies in column 0.
    const TWorldPoint centre = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
    if (TQuadBuffer *cell = CellOfPoint(centre)) {
        cell->AddQuad(quad, values);
        MarkCell(centre.ToCellPoint());
    }
}

void TCelledQuadBuffer::AddArbitraryQuad(const std::vector<TWorldPoint> &quad, const float *values)
{
    if (quad.size() < 4)
        return;
    const TWorldPoint centre = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
    if (TQuadBuffer *cell = CellOfPoint(centre)) {
        cell->AddArbitraryQuad(quad, values);
        MarkCell(centre.ToCellPoint());
    }
}

void TCelledQuadBuffer::Clear()
{
    // The buffers are deleted here, so pointers obtained from GetCell or GetOrCreateCell must not
    // be used afterwards.
    for (std::unique_ptr<TCellRow> &row : m_Rows)
        row.reset();
    for (std::unique_ptr<TMaskRow> &row : m_MaskRows)
        row.reset();
    // Left filled, the list would name a cell twice once it is created again.
    m_Cells.clear();
}

void TCelledQuadBuffer::AddPolygonSet(const std::vector<std::vector<TWorldPoint>> &rings, const float *values)
{
    bool any = false;
    TWorldPoint low;
    TWorldPoint high;
    for (const std::vector<TWorldPoint> &ring : rings) {
        for (const TWorldPoint &point : ring) {
            // The box starts at the first point found; starting at the origin would stretch the
            // range of a distant set back to cell 0.
            if (!any) {
                low = high = point;
                any = true;
            }
            low.x = std::min(low.x, point.x);
            low.y = std::min(low.y, point.y);
            high.x = std::max(high.x, point.x);
            high.y = std::max(high.y, point.y);
        }
    }
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    if (any && CellRange(low.x, high.x, x0, x1) && CellRange(low.y, high.y, y0, y1))
        SplitIntoCells(rings, x0, y0, x1, y1, values);
}

TQuadBuffer *TCelledQuadBuffer::GetCell(const TCellPoint &cell) const
{
    const int column = cell.column + GridOrigin;
    const int row = cell.row + GridOrigin;
    // The range tests stand before the m_Rows access because they guard its index.
    if (!IsIndexInGrid(column) || !IsIndexInGrid(row) || !m_Rows[row])
        return nullptr;
    return (*m_Rows[row])[column].get();
}

TQuadBuffer *TCelledQuadBuffer::GetOrCreateCell(const TCellPoint &cell)
{
    const int column = cell.column + GridOrigin;
    const int row = cell.row + GridOrigin;
    if (!IsIndexInGrid(column) || !IsIndexInGrid(row))
        return nullptr;
    if (!m_Rows[row])
        m_Rows[row] = std::make_unique<TCellRow>();
    std::unique_ptr<TQuadBuffer> &buffer = (*m_Rows[row])[column];
    if (!buffer) {
        buffer = std::make_unique<TQuadBuffer>(m_ValuesPerQuad);
        // Listed only when its buffer is created, so a cell appears once. Later growth of the list
        // does not move the buffers, which are held by pointer.
        m_Cells.push_back(cell);
    }
    return buffer.get();
}

const TCelledQuadBuffer::SCellMask *TCelledQuadBuffer::GetCellMask(const TCellPoint &cell) const
{
    const int column = cell.column + GridOrigin;
    const int row = cell.row + GridOrigin;
    if (!IsIndexInGrid(column) || !IsIndexInGrid(row) || !m_MaskRows[row])
        return nullptr;
    return (*m_MaskRows[row])[column].get();
}

void TCelledQuadBuffer::MarkCell(const TCellPoint &cell)
{
    // A buffer found here also proves that the cell lies in the grid, so the mask rows below are
    // indexed without another test.
    const TQuadBuffer *buffer = GetCell(cell);
    if (!buffer)
        return;
    std::unique_ptr<TMaskRow> &row = m_MaskRows[cell.row + GridOrigin];
    if (!row)
        row = std::make_unique<TMaskRow>();
    std::unique_ptr<SCellMask> &mask = (*row)[cell.column + GridOrigin];
    if (!mask)
        mask = std::make_unique<SCellMask>();
    // A buffer cleared behind the mask's back is marked afresh.
    if (!mask->masked && mask->generation == buffer->GetGeneration())
        return;
    // A first marking, a changed generation or a shrunken quad count makes the old squares
    // meaningless, so marking restarts from quad 0.
    if (mask->marked == 0 || mask->generation != buffer->GetGeneration() || buffer->m_QuadCount < mask->marked) {
        mask->last.fill(SCellMask::None);
        mask->marked = 0;
        mask->masked = true;
        mask->generation = buffer->GetGeneration();
    }
    constexpr int side = SCellMask::Side;
    constexpr float square = SCellMask::SquareSize;
    // Squares from the margin's corner.
    const float originX = float(cell.column) * CellSize - SCellMask::Margin * square;
    const float originY = float(cell.row) * CellSize - SCellMask::Margin * square;
    // Quads already marked are skipped. Going in ascending order lets a later quad overwrite an
    // earlier one in a shared square.
    for (int q = mask->marked; q < buffer->m_QuadCount; ++q) {
        const float *xs = buffer->m_X.data() + 4 * q;
        const float *ys = buffer->m_Y.data() + 4 * q;
        const float lowX = std::min({xs[0], xs[1], xs[2], xs[3]}), highX = std::max({xs[0], xs[1], xs[2], xs[3]});
        const float lowY = std::min({ys[0], ys[1], ys[2], ys[3]}), highY = std::max({ys[0], ys[1], ys[2], ys[3]});
        // In column 0 the origin is -25 m: a quad from x = 3 to 10 gives 28 / 6.25 and 35 / 6.25,
        // so squares 4 and 5.
        const float x0 = std::floor((lowX - originX) / square), x1 = std::floor((highX - originX) / square);
        const float y0 = std::floor((lowY - originY) / square), y1 = std::floor((highY - originY) / square);
        // Also what is no number.
        if (!(x0 >= 0.0f && y0 >= 0.0f && x1 < float(side) && y1 < float(side))) {
            // The squares are incomplete from here on, and the cell stays unmasked until its
            // buffer's generation changes.
            mask->masked = false;
            break;
        }
        const std::uint16_t index = std::uint16_t(std::min(q, SCellMask::LastIndex));
        for (int y = int(y0); y <= int(y1); ++y)
            std::fill_n(mask->last.begin() + y * side + int(x0), int(x1) - int(x0) + 1, index);
    }
    mask->marked = buffer->m_QuadCount;
}

bool TCelledQuadBuffer::IsEmpty() const
{
    // Tells whether cells exist, not whether they hold quads: one made by GetOrCreateCell alone
    // counts.
    return m_Cells.empty();
}

TQuadBuffer *TCelledQuadBuffer::CellOfPoint(const TWorldPoint &point)
{
    // Also keeps far-off and non-finite points away from the integer cell conversion.
    if (!(point.x >= GridLow && point.x < GridHigh && point.y >= GridLow && point.y < GridHigh))
        return nullptr;
    return GetOrCreateCell(point.ToCellPoint());
}

void TCelledQuadBuffer::SplitIntoCells(const std::vector<std::vector<TWorldPoint>> &rings, int x0, int y0, int x1,
                                       int y1, const float *values)
{
    // Blocks the geometry misses clip to nothing and end here, so no cell is created for them.
    if (rings.empty())
        return;
    const int nx = x1 - x0;
    const int ny = y1 - y0;
    if (nx < 2 && ny < 2) {
        if (TQuadBuffer *cell = GetOrCreateCell(TCellPoint(x0, y0))) {
            cell->Triangulate(rings, values);
            MarkCell(TCellPoint(x0, y0));
        }
        return;
    }
    if (nx <= 0)
        return;

    // Halve the range and cut the set to each block; an odd count lets the last block reach
    // past the range, where the set clips to nothing.
    const int fx = std::max(1, nx / 2);
    // Steps of at least 1 keep the loops advancing. Five columns by one row give steps 2 and 1, so
    // blocks start at columns 0, 2 and 4, and each recursion gets a smaller range.
    const int fy = std::max(1, ny / 2);
    for (int x = x0; x < x1; x += fx) {
        for (int y = y0; y < y1; y += fy) {
            const float left = x * CellSize;
            const float right = (x + fx) * CellSize;
            const float top = y * CellSize;
            const float bottom = (y + fy) * CellSize;
            const std::vector<TWorldPoint> block{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            SplitIntoCells(WPVectorHelpers::PolygonBoolean(rings, true, {block}, WPVectorHelpers::Intersection),
                           x, y, x + fx, y + fy, values);
        }
    }
}
