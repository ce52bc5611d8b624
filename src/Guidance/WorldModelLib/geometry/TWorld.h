#ifndef TWORLD_H
#define TWORLD_H

#include "TCell.h"
#include "TCellPoint.h"
#include "TFrustum.h"
#include "TMemoryPool.h"
#include "TRect.h"
#include "TWorldVisitor.h"

#include <map>

// A polyline store filed by 100 m grid cell, so that drawing touches only the cells a
// view can see. The map's nodes stay in place while cells are added, so a cell being
// walked is never moved; every run and point node comes from the one pool.
template <typename T>
class TWorld
{
public:
    typedef std::map<TCellPoint, TCell<T> > TCellMap;

    TWorld() = default;
    TWorld(const TWorld &) = delete;
    TWorld &operator=(const TWorld &) = delete;
    virtual ~TWorld() { pool.Clear(); }

    // Files previousPoint → newPoint under the cell midway between the cells of its
    // ends (toward the origin when that falls between two), which the one-cell margin
    // of every frustum brings into view. The bounds grow even when the pool fails.
    bool AddSegment(const T &newPoint, const T &previousPoint)
    {
        const TCellPoint a = newPoint.ToCellPoint();
        const TCellPoint b = previousPoint.ToCellPoint();
        const TCellPoint key(static_cast<int>((a.column + b.column) / 2.0),
                             static_cast<int>((a.row + b.row) / 2.0));
        bounds.ExtendToInclude(newPoint, 0.0f);
        bounds.ExtendToInclude(previousPoint, 0.0f);

        const typename TCellMap::iterator found = cells.find(key);
        if (found != cells.end())
            return found->second.AddSegment(pool, newPoint, previousPoint);
        TCell<T> cell;
        if (!cell.AddSegment(pool, newPoint, previousPoint))
            return false;
        cells.emplace(key, cell);
        return true;
    }

    // Forgets everything and releases the pool's memory.
    void Clear()
    {
        cells.clear();
        bounds.Reset();
        pool.Clear();
    }

    const TCell<T> *FindCell(const TCellPoint &key) const
    {
        const typename TCellMap::const_iterator found = cells.find(key);
        return found == cells.end() ? nullptr : &found->second;
    }

    // The visits walk the frustum's cells in list order and skip those never filed.
    int VisitPoints(const TFrustum &frustum, TWorldVisitor<T> &visitor) const
    {
        for (TFrustumCursor cursor = frustum.Begin(); cursor.IsValid(); cursor.Next())
            if (const TCell<T> *cell = FindCell(*cursor.Current()))
                cell->VisitPoints(visitor);
        return 0;
    }

    int VisitIntervals(const TFrustum &frustum, TWorldVisitor<TInterval<T> > &visitor) const
    {
        for (TFrustumCursor cursor = frustum.Begin(); cursor.IsValid(); cursor.Next())
            if (const TCell<T> *cell = FindCell(*cursor.Current()))
                cell->VisitIntervals(visitor);
        return 0;
    }

    int VisitCells(const TFrustum &frustum, TWorldVisitor<TCell<T> > &visitor) const
    {
        for (TFrustumCursor cursor = frustum.Begin(); cursor.IsValid(); cursor.Next())
            if (const TCell<T> *cell = FindCell(*cursor.Current()))
                visitor.Visit(cell);
        return 0;
    }

    TCellMap cells;
    TRect bounds;
    TMemoryPool pool;
};

#endif
