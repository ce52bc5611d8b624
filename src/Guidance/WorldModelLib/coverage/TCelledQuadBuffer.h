#ifndef TCELLEDQUADBUFFER_H
#define TCELLEDQUADBUFFER_H

#include "TBaseQuadBuffer.h"
#include "TCellPoint.h"
#include "TQuadBuffer.h"

#include <array>
#include <cstdint>
#include <memory>

// Quads kept per 100 m cell of a 300 x 300 grid around the local origin (cell columns and
// rows -150 .. 149), each cell its own TQuadBuffer created where geometry falls. Geometry
// whose cell lies outside the grid is dropped.
class TCelledQuadBuffer : public TBaseQuadBuffer
{
public:
    static constexpr int GridSize = 300;
    static constexpr int GridOrigin = 150; // grid index of cell column or row 0

    // Where a cell's quads lie, coarsely: the squares of 6.25 m that the bounding box of each
    // quad touches, over the cell and a margin of a few squares around it (a quad centred in
    // the cell may reach over its border), each with the last quad that touched it. A map
    // that cannot draw a large job's quads in one frame shows these squares meanwhile: every
    // covered place lies in a marked square. A quad reaching past the margin leaves the cell
    // unmasked: its quads must be placed one by one.
    struct SCellMask
    {
        static constexpr int CellSquares = 16;
        static constexpr int Margin = 4;
        static constexpr int Side = CellSquares + 2 * Margin;
        static constexpr float SquareSize = 100.0f / CellSquares;
        // The cell's quads marked, from the first, while its buffer stays the same one.
        int marked = 0;
        std::uint64_t generation = 0;
        bool masked = true;
        // By row, then column, from the margin's corner of lowest x and y; None for none. A
        // quad past the last index a square holds marks it as that index: a cell of so many
        // quads shows the colour of one of its later quads there.
        static constexpr std::uint16_t None = 0xffff;
        static constexpr int LastIndex = None - 1;
        std::array<std::uint16_t, Side * Side> last;
    };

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
    // The cell's mask as the quads added through this buffer left it; null where none was
    // added. Quads added to the cell's buffer directly are not in it: a reader takes the
    // quads from the mask's count on (or all, where the buffer's generation differs) alone.
    const SCellMask *GetCellMask(const TCellPoint &cell) const;

private:
    using TCellRow = std::array<std::unique_ptr<TQuadBuffer>, GridSize>;
    using TMaskRow = std::array<std::unique_ptr<SCellMask>, GridSize>;

    // Marks the quads the cell's buffer gained since its mask was brought up to date.
    void MarkCell(const TCellPoint &cell);

    TQuadBuffer *CellOfPoint(const TWorldPoint &point);
    void SplitIntoCells(const std::vector<std::vector<TWorldPoint>> &rings, int x0, int y0, int x1, int y1,
                        const float *values);

    int m_ValuesPerQuad;
    std::array<std::unique_ptr<TCellRow>, GridSize> m_Rows; // by cell row, then by cell column
    std::array<std::unique_ptr<TMaskRow>, GridSize> m_MaskRows;

public:
    // The cells that exist, in the order they were created.
    std::vector<TCellPoint> m_Cells;
};

#endif
