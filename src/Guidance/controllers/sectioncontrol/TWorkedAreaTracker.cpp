/*
 * Measures one boom's coverage in two ways. Update holds the locks, decides between a full rebuild
 * and a local recount, and leaves square metres per cell in a map that GetCoveredArea sums. Both
 * routes end in UpdateCellBlock, which draws coverage into the raster and then counts it under the
 * region's quads. GetAppliedArea bypasses raster and map and adds up the path's quads directly.
 */
#include "TWorkedAreaTracker.h"

#include "ConsoleObjects.h"
#include "ControllersNumbers.h"

#include "CellNeighbourhood.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TCelledQuadBuffer.h"
#include "TPath.h"
#include "TQuadBuffer.h"
#include "TQuadRasteriser.h"
#include "TRect.h"

#include <QReadLocker>
#include <QTransform>

#include <algorithm>

namespace {

constexpr int GridPixels = 300;
constexpr float CellSize = TCellPoint::CellSize;
// The cells a map entry may have: the same 300 x 300 cells as the celled buffers.
constexpr int CellRange = TCelledQuadBuffer::GridOrigin;
constexpr int CellGrid = TCelledQuadBuffer::GridSize;
// A rebuild visits one block of 3 x 3 cells in three per axis.
constexpr int BlockStep = 3;

bool IsStoredCell(int column, int row)
{
    return column >= -CellRange && column < CellRange && row >= -CellRange && row < CellRange;
}

// Unique only for cells that pass IsStoredCell. With 300 cells per axis, cell (0, 0) gets 150 *
// 300 + 150 = 45150.
int CellKey(int column, int row)
{
    return (row + CellRange) * CellGrid + (column + CellRange);
}

} // namespace

TWorkedAreaTracker::TWorkedAreaTracker(int boom)
    : m_Rasteriser(std::make_unique<TQuadRasteriser>())
    , m_Boom(boom)
{
    m_Rasteriser->Init(GridPixels, GridPixels, false);
    m_Rasteriser->SetTransform(QTransform());
    // A full 300 m square counts exactly its area, whatever the rasteriser's edge rule.
    TQuadBuffer square(1);
    const float value = 1.0f;
    const float side = float(GridPixels);
    square.AddQuad({TWorldPoint(0.0f, 0.0f), TWorldPoint(side, 0.0f), TWorldPoint(side, side), TWorldPoint(0.0f, side)},
                   &value);
    // Every tile starts at 1, so the whole square counts as covered. Were the edge rule to count
    // 301 x 301 = 90601 pixels for the 90000 square metres, each pixel would be worth about 0.993.
    m_Rasteriser->ClearTiles(1);
    m_Rasteriser->ResetAccumulator();
    m_Rasteriser->SetModes(TQuadRasteriser::WriteCount, TQuadRasteriser::EdgeExact);
    m_Rasteriser->RasteriseQuadBuffer(&square);
    m_AreaPerPixel = side * side / float(m_Rasteriser->GetAccumulatedCount());
}

TWorkedAreaTracker::~TWorkedAreaTracker()
{
    m_Rasteriser->Release();
}

TPath *TWorkedAreaTracker::Path() const
{
    return m_Boom >= 0 && m_Boom < TPath::BoomCount ? PathPtr[m_Boom] : nullptr;
}

void TWorkedAreaTracker::Update(const TCellPoint &implementCell)
{
    TPath *path = Path();
    if (!path)
        return;
    TBoundaryInclusionRegionCache *cache = ConsoleRegionCache();
    // A read locker given null does nothing, so a missing cache needs no branch. Both locks stay
    // held until m_Region is null again, since the region and the quad buffers are used by pointer
    // throughout the update.
    QReadLocker cacheLocker(cache ? &cache->GetLock() : nullptr);
    QReadLocker pathLocker(&path->lock);
    m_Region = cache ? cache->GetInclusionRegion() : nullptr;

    bool rebuild = m_Dirty || *path->GetCoverageBounds() == TRect();
    // Clearing the path leaves old figures in cells far from the implement, which a local recount
    // would never reach; a changed count forces the rebuild.
    if (path->GetClearCount() != m_ClearCountSeen) {
        m_ClearCountSeen = path->GetClearCount();
        rebuild = true;
    }
    if (rebuild) {
        Rebuild(*path->GetCoverageBounds());
        m_Dirty = false;
    }
    // Needed after a rebuild too: the pending quad is in no cell buffer yet, so the rebuild may
    // have skipped the block it lies in.
    UpdateCellBlock(implementCell);
    m_Region = nullptr;
    pathLocker.unlock();
    cacheLocker.unlock();
}

void TWorkedAreaTracker::Rebuild(const TRect &bounds)
{
    m_CellAreas.clear();
    const TCellPoint first = bounds.MinCorner().ToCellPoint();
    TCellPoint last = bounds.MaxCorner().ToCellPoint();
    // Caps the loops at about one grid's length per axis, however far apart the bounds lie.
    last.column = std::min(last.column, first.column + CellGrid);
    last.row = std::min(last.row, first.row + CellGrid);
    // Each centre covers its neighbours on both sides, hence the limit of last + 1. For columns 0
    // to 5 the centres are 0, 3 and 6; stopping at 5 would leave column 5 uncounted.
    for (int column = first.column; column <= last.column + 1; column += BlockStep) {
        for (int row = first.row; row <= last.row + 1; row += BlockStep) {
            if (!HasNoCoverageNear(column, row))
                UpdateCellBlock(TCellPoint(column, row));
        }
    }
}

// Looks two cells out, the same reach as UpdateCellBlock, so a skipped block has no filed quad
// that could touch it. Its cells get no map entry and add nothing to the sum.
bool TWorkedAreaTracker::HasNoCoverageNear(int column, int row) const
{
    const TPath *path = Path();
    bool none = true;
    ForCellsAround(TCellPoint(column, row), 2, [&](const TCellPoint &cell) {
        if (path->GetCellBuffer(cell) || path->GetSectionCellBuffer(cell, 0))
            none = false;
    });
    return none;
}

void TWorkedAreaTracker::UpdateCellBlock(const TCellPoint &centre)
{
    const TPath *path = Path();
    // Shifts the block's lower corner to pixel 0. For centre column 5 the shift is -400 m, so 400
    // to 700 m falls on pixels 0 to 300.
    m_Rasteriser->SetTransform(
        QTransform::fromTranslate(-(centre.column - 1) * double(CellSize), -(centre.row - 1) * double(CellSize)));
    m_Rasteriser->ClearTiles(0);
    m_Rasteriser->SetModes(TQuadRasteriser::WriteAdd, TQuadRasteriser::EdgeExact);
    // Quads are filed under the cell of their centre, so those of the outer ring may
    // still reach into the block.
    ForCellsAround(centre, 2, [&](const TCellPoint &cell) {
        m_Rasteriser->SetAccumulator(1);
        if (const TQuadBuffer *quads = path->GetCellBuffer(cell))
            m_Rasteriser->RasteriseQuadBuffer(quads);
        if (const TQuadBuffer *quads = path->GetSectionCellBuffer(cell, 0))
            m_Rasteriser->RasteriseQuadBuffer(quads);
    });
    TQuadBuffer pending(PendingQuadValues);
    path->AddCoverageQuad(&pending, 0, true);
    m_Rasteriser->RasteriseQuadBuffer(&pending);

    // The count restarts for each cell so that every cell keeps its own figure. Without a region,
    // or without region quads in the cell, it stays 0, and that zero replaces any earlier figure.
    ForCellsAround(centre, 1, [&](const TCellPoint &cell) {
        m_Rasteriser->SetModes(TQuadRasteriser::WriteCount, TQuadRasteriser::EdgeExact);
        m_Rasteriser->ResetAccumulator();
        if (m_Region) {
            if (const TQuadBuffer *region = m_Region->GetCell(cell))
                m_Rasteriser->RasteriseQuadBuffer(region);
        }
        if (IsStoredCell(cell.column, cell.row))
            m_CellAreas[CellKey(cell.column, cell.row)] = m_AreaPerPixel * float(m_Rasteriser->GetAccumulatedCount());
    });
}

float TWorkedAreaTracker::GetCoveredArea() const
{
    float area = 0.0f;
    for (const auto &cell : m_CellAreas)
        area += cell.second;
    return area;
}

float TWorkedAreaTracker::GetAppliedArea() const
{
    TPath *path = Path();
    if (!path)
        return 0.0f;
    // Takes the path's lock itself and does not depend on a preceding Update; calling it with that
    // lock already held would nest the read lock.
    QReadLocker locker(&path->lock);
    float area = 0.0f;
    for (const TCelledQuadBuffer *layer : {path->GetQuadBufferRoot(), path->GetSectionQuadBuffer(0)}) {
        if (!layer)
            continue;
        for (const TCellPoint &cell : layer->GetOccupiedCells()) {
            if (const TQuadBuffer *quads = layer->GetCell(cell))
                area += quads->GetArea();
        }
    }
    // The strip still being worked is not filed in either layer, so its area is added separately.
    TQuadBuffer pending(PendingQuadValues);
    path->AddCoverageQuad(&pending, 0, true);
    return area + pending.GetArea();
}
