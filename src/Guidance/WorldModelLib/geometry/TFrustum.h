#ifndef TFRUSTUM_H
#define TFRUSTUM_H

#include "TCellPoint.h"
#include "TFrustumCursor.h"
#include "TQuad.h"

#include <cstdint>
#include <memory>

class TRect;

// Receives the cells of a frustum one by one.
class TFrustumCellVisitor
{
public:
    virtual void VisitCell(const TCellPoint *cell) = 0;

protected:
    ~TFrustumCellVisitor() = default;
};

// The visible area of a map view and the 100 m cells it touches, grown by one cell all
// round so that segments filed under a neighbouring cell but reaching into the view are
// found too. The cells are listed row-major: north to south, within a row west to east.
// Rebuilt on every redraw, so the cell array is reused and only ever grows.
class TFrustum
{
public:
    static constexpr int InitialCapacity = 2000;
    // Views spanning more scanned rows than this have an empty cell list.
    static constexpr int MaxScannedRows = 199;
    static constexpr int MaxCellsFromQuad = 100000;
    static constexpr int MaxCellsFromRect = 99999;
    // Columns are held to ±100 km from the plane's origin.
    static constexpr int MaxColumn = 1000;

    TFrustum();
    explicit TFrustum(const TQuad &view);
    TFrustum(const TWorldPoint &centre, float width, float height);
    explicit TFrustum(const TRect &rect);
    // A copy takes the view and the cells, with room for as many cells as the source.
    TFrustum(const TFrustum &other);
    TFrustum &operator=(const TFrustum &other);
    virtual ~TFrustum();

    // The view becomes the quad and the cells those its boundary touches and everything
    // between, plus the margin ring. False when columns had to be held to ±MaxColumn.
    bool Update(const TQuad &view);
    // The view becomes the axis-parallel rectangle around centre grown by one cell on
    // every side, and the cells every cell of it.
    void SetRect(const TWorldPoint &centre, float width, float height);
    void Reset();

    TQuad GetQuad() const { return m_View; }
    int ForEachCell(TFrustumCellVisitor &visitor) const;
    TFrustumCursor Begin() const { return TFrustumCursor(m_Cells.get(), 0, m_Count); }
    TFrustumCursor End() const { return TFrustumCursor(m_Cells.get(), m_Count, m_Count); }

private:
    static constexpr int RowTableSize = MaxScannedRows + 1;

    void MarkColumn(std::int64_t rowIndex, int column);
    void ScanEdge(const TWorldPoint &a, const TWorldPoint &b);
    // Replaces the array by an empty one of the given size when that is larger.
    void GrowEmpty(int capacity);
    void Append(int column, int row);

    int m_Capacity = InitialCapacity;
    // The scan's first and last rows, one beyond the view's: in 64 bits, since beside a
    // view where the rows saturate they lie outside the range of a cell's row.
    std::int64_t m_MinRow = 0;
    std::int64_t m_MaxRow = 0;
    int m_RowMinColumn[RowTableSize] = {};
    int m_RowMaxColumn[RowTableSize] = {};
    int m_Count = 0;
    std::unique_ptr<TCellPoint[]> m_Cells;
    TQuad m_View;
};

#endif
