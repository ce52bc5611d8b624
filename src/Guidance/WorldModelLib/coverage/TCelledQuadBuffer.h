#ifndef TCELLEDQUADBUFFER_H
#define TCELLEDQUADBUFFER_H

#include "TBaseQuadBuffer.h"
#include "TCellPoint.h"
#include "TQuadBuffer.h"

#include <array>
#include <memory>

// Quads kept per 100 m cell of a 300 x 300 grid around the local origin (cell columns and
// rows -150 .. 149), each cell its own TQuadBuffer created where geometry falls. Geometry
// whose cell lies outside the grid is dropped.
class TCelledQuadBuffer : public TBaseQuadBuffer
{
public:
    static constexpr int GridSize = 300;
    static constexpr int GridOrigin = 150; // grid index of cell column or row 0

    explicit TCelledQuadBuffer(int valuesPerQuad = 1);
    TCelledQuadBuffer(const TCelledQuadBuffer &) = delete;
    TCelledQuadBuffer &operator=(const TCelledQuadBuffer &) = delete;

    // Into the cell of the mean of the ring's points.
    void AddPolygon(const std::vector<TWorldPoint> &ring, const float *values) override;
    // Into the cell of the quad's centre, whole, even where it crosses a cell border.
    void AddQuad(const std::vector<TWorldPoint> &quad, const float *values) override;
    void AddArbitraryQuad(const std::vector<TWorldPoint> &quad, const float *values) override;
    // Deletes every cell.
    void Clear() override;
    virtual ~TCelledQuadBuffer();

    // Cuts the polygon set along the cell borders and triangulates each piece into its own
    // cell, so that no cell's quads reach over its border.
    void AddPolygonSet(const std::vector<std::vector<TWorldPoint>> &rings, const float *values);

    // Null outside the grid or when the cell was never created; never creates.
    TQuadBuffer *GetCell(const TCellPoint &cell) const;
    // Null outside the grid.
    TQuadBuffer *GetOrCreateCell(const TCellPoint &cell);
    bool IsEmpty() const;
    // The cells that exist, in the order they were created.
    const std::vector<TCellPoint> &GetOccupiedCells() const { return m_Cells; }

private:
    using TCellRow = std::array<std::unique_ptr<TQuadBuffer>, GridSize>;

    TQuadBuffer *CellOfPoint(const TWorldPoint &point);
    void SplitIntoCells(const std::vector<std::vector<TWorldPoint>> &rings, int x0, int y0, int x1, int y1,
                        const float *values);

    int m_ValuesPerQuad;
    std::array<std::unique_ptr<TCellRow>, GridSize> m_Rows; // by cell row, then by cell column

public:
    // The cells that exist, in the order they were created.
    std::vector<TCellPoint> m_Cells;
};

#endif
