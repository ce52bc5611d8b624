/*
 * Turns a map view into the list of grid cells that cover it. For a quad, Update traces the four
 * edges into two tables holding the lowest and highest column met in each row, widens these by the
 * margin and lists the cells between them. SetRect needs no tables and walks its rectangle
 * directly. Both empty the list first and fill it through Append, which drops cells once the array
 * is full, so room has to be made beforehand: Update counts first, SetRect doubles as it goes.
 */
#include "TFrustum.h"

#include "TRect.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Holds a column to ±MaxColumn; clamped is set when that moved it.
int ClampColumn(std::int64_t column, bool &clamped)
{
    // Clamping in 64 bits first makes the narrowing lossless. A column of 1500 becomes 1000 and
    // raises clamped; the flag is never lowered here, so one variable can gather the result of
    // many calls.
    const std::int64_t held = std::clamp<std::int64_t>(column, -TFrustum::MaxColumn, TFrustum::MaxColumn);
    clamped = clamped || held != column;
    return static_cast<int>(held);
}

} // namespace

TFrustum::TFrustum() : m_Cells(new TCellPoint[InitialCapacity]) {}

TFrustum::TFrustum(const TQuad &view) : TFrustum()
{
    Update(view);
}

TFrustum::TFrustum(const TWorldPoint &centre, float width, float height) : TFrustum()
{
    SetRect(centre, width, height);
}

TFrustum::TFrustum(const TRect &rect) : TFrustum()
{
    SetRect(rect.Center(), rect.Width(), rect.Height());
}

// The row tables and row bounds are not copied: they are scratch data that Update rewrites before
// reading.
TFrustum::TFrustum(const TFrustum &other)
    : m_Capacity(other.m_Capacity), m_Count(other.m_Count), m_Cells(new TCellPoint[other.m_Capacity]),
      m_View(other.m_View)
{
    std::copy(other.m_Cells.get(), other.m_Cells.get() + other.m_Count, m_Cells.get());
}

TFrustum &TFrustum::operator=(const TFrustum &other)
{
    if (this != &other) {
        // Allocated before any member changes, so a failed allocation leaves this frustum as it
        // was.
        std::unique_ptr<TCellPoint[]> cells(new TCellPoint[other.m_Capacity]);
        std::copy(other.m_Cells.get(), other.m_Cells.get() + other.m_Count, cells.get());
        m_Cells = std::move(cells);
        m_Capacity = other.m_Capacity;
        m_Count = other.m_Count;
        m_View = other.m_View;
    }
    return *this;
}

TFrustum::~TFrustum() = default;

void TFrustum::Reset()
{
    // The array and its capacity stay, ready for the next view.
    m_Count = 0;
    m_View = TQuad();
}

int TFrustum::ForEachCell(TFrustumCellVisitor &visitor) const
{
    for (int i = 0; i < m_Count; ++i)
        visitor.VisitCell(&m_Cells[i]);
    return 0;
}

void TFrustum::GrowEmpty(int capacity)
{
    if (capacity <= m_Capacity)
        return;
    // The old cells are lost, which is harmless only while m_Count is 0, as it is when Update
    // calls this.
    m_Cells.reset(new TCellPoint[capacity]);
    m_Capacity = capacity;
}

void TFrustum::Append(int column, int row)
{
    if (m_Count < m_Capacity)
        m_Cells[m_Count++] = TCellPoint(column, row);
}

void TFrustum::MarkColumn(std::int64_t rowIndex, int column)
{
    if (rowIndex < 0 || rowIndex >= RowTableSize)
        return;
    m_RowMinColumn[rowIndex] = std::min(m_RowMinColumn[rowIndex], column);
    m_RowMaxColumn[rowIndex] = std::max(m_RowMaxColumn[rowIndex], column);
}

void TFrustum::ScanEdge(const TWorldPoint &a, const TWorldPoint &b)
{
    const TCellPoint cellA = a.ToCellPoint();
    const TCellPoint cellB = b.ToCellPoint();
    // Marking both ends is enough for an edge within one row, since its outermost columns are at
    // its ends.
    MarkColumn(cellA.row - m_MinRow, cellA.column);
    MarkColumn(cellB.row - m_MinRow, cellB.column);
    if (cellA.row == cellB.row)
        return;

    // Where the edge crosses a row boundary it touches the cells on both sides of it.
    const TSegment edge(a, b);
    const bool aIsLower = cellA.row < cellB.row;
    const float highY = aIsLower ? b.y : a.y;
    const int lastRow = aIsLower ? cellB.row : cellA.row;
    // Counting rows rather than stepping y keeps the loop finite where 100 m is below
    // the float spacing.
    for (std::int64_t row = std::int64_t(aIsLower ? cellA.row : cellB.row) + 1; row <= lastRow; ++row) {
        const float y = static_cast<float>(row) * TCellPoint::CellSize;
        if (!(y < highY))
            break;
        float x = 0.0f;
        if (!edge.XAtY(y, x))
            continue;
        const TCellPoint above = TWorldPoint(x, y).ToCellPoint();
        MarkColumn(above.row - m_MinRow, above.column);
        // The edge leaves the row below at this same x, so that row gets the column too.
        MarkColumn(above.row - m_MinRow - 1, above.column);
    }
}

bool TFrustum::Update(const TQuad &view)
{
    m_Count = 0;
    m_View = view;

    const TSegment edge1 = view.Edge1();
    const TSegment edge2 = view.Edge2();
    const TWorldPoint corners[4] = {edge1.Start(), edge1.End(), edge2.Start(), edge2.End()};
    // 64 bits keep the row difference below from overflowing when corners lie at opposite ends of
    // the int range.
    std::int64_t lowest = INT_MAX;
    std::int64_t highest = INT_MIN;
    for (const TWorldPoint &corner : corners) {
        lowest = std::min<std::int64_t>(lowest, corner.CellRow());
        highest = std::max<std::int64_t>(highest, corner.CellRow());
    }
    // One for the inclusive count and two for the margin: corners in rows 10 to 14 give 7 rows, 9
    // to 15. Above the limit the view is kept, the list stays empty and the answer is still true,
    // as no column was held.
    const std::int64_t rows = highest - lowest + 3;
    if (rows > MaxScannedRows)
        return true;
    m_MinRow = lowest - 1;
    m_MaxRow = highest + 1;
    const int n = static_cast<int>(rows);
    std::fill(m_RowMinColumn, m_RowMinColumn + n, INT_MAX);
    std::fill(m_RowMaxColumn, m_RowMaxColumn + n, INT_MIN);

    ScanEdge(edge1.Start(), edge1.End());
    ScanEdge(edge2.Start(), edge2.End());
    ScanEdge(edge1.Start(), edge2.Start());
    ScanEdge(edge1.End(), edge2.End());

    // The margin rows take the columns of their inner neighbours.
    m_RowMinColumn[0] = m_RowMinColumn[1];
    m_RowMaxColumn[0] = m_RowMaxColumn[1];
    m_RowMinColumn[n - 1] = m_RowMinColumn[n - 2];
    m_RowMaxColumn[n - 1] = m_RowMaxColumn[n - 2];

    // One cell of margin either side, held to the plane's column range; the tables then
    // hold each row's first and last listed column.
    bool clamped = false;
    int needed = 0;
    for (int i = 0; i < n; ++i) {
        const int from = ClampColumn(std::int64_t(m_RowMinColumn[i]) - 1, clamped);
        const int to = ClampColumn(std::int64_t(m_RowMaxColumn[i]) + 1, clamped);
        // A row without marks still holds INT_MAX and INT_MIN, which are held to 1000 and −1000;
        // putting the pair in order makes such a row span the full width. Columns 4 to 6 become 3
        // to 7, adding 5 to needed.
        m_RowMinColumn[i] = std::min(from, to);
        m_RowMaxColumn[i] = std::max(from, to);
        needed += m_RowMaxColumn[i] - m_RowMinColumn[i] + 1;
    }
    // Sized from the exact count, so that a large or rotated view loses no cell below
    // the array's limit.
    GrowEmpty(std::min(needed, MaxCellsFromQuad));

    // If more than the array's limit is needed, Append drops the last cells in this order, those
    // of the highest rows.
    for (int i = 0; i < n; ++i) {
        // No cell lies beyond the rows a point can name.
        const std::int64_t row = m_MinRow + i;
        if (row < INT_MIN || row > INT_MAX)
            continue;
        for (int column = m_RowMinColumn[i]; column <= m_RowMaxColumn[i]; ++column)
            Append(column, static_cast<int>(row));
    }
    return !clamped;
}

void TFrustum::SetRect(const TWorldPoint &centre, float width, float height)
{
    m_Count = 0;
    // A width of 500 around x = 1000 reaches from 650 to 1350, the extra 100 on each side being
    // the margin cell.
    const TWorldPoint lowerLeft(centre.x - width * 0.5f - TCellPoint::CellSize,
                                centre.y - height * 0.5f - TCellPoint::CellSize);
    const TWorldPoint upperRight(centre.x + width * 0.5f + TCellPoint::CellSize,
                                 centre.y + height * 0.5f + TCellPoint::CellSize);

    const TCellPoint first = lowerLeft.ToCellPoint();
    const TCellPoint last = upperRight.ToCellPoint();
    bool full = false;
    // 64-bit counters can step past a last row or column of INT_MAX, so the loops end.
    for (std::int64_t row = first.row; row <= last.row && !full; ++row) {
        for (std::int64_t column = first.column; column <= last.column && !full; ++column) {
            Append(static_cast<int>(column), static_cast<int>(row));
            if (m_Count < m_Capacity)
                continue;
            // Starting from 2000 places the array doubles up to 64000; another doubling would pass
            // MaxCellsFromRect, so the list ends there. Unlike GrowEmpty, this copies the cells,
            // because the list is half built.
            if (2 * m_Count <= MaxCellsFromRect) {
                std::unique_ptr<TCellPoint[]> cells(new TCellPoint[2 * m_Count]);
                std::copy(m_Cells.get(), m_Cells.get() + m_Count, cells.get());
                m_Cells = std::move(cells);
                m_Capacity = 2 * m_Count;
            } else {
                // Every further cell would be dropped.
                full = true;
            }
        }
    }

    m_View = TQuad(TSegment(lowerLeft, TWorldPoint(upperRight.x, lowerLeft.y)),
                   TSegment(TWorldPoint(lowerLeft.x, upperRight.y), upperRight));
}
