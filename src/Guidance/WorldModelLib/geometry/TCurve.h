#ifndef TCURVE_H
#define TCURVE_H

#include "TSegment.h"
#include "TWorld.h"
#include "TWorldCellIterator.h"
#include "TWorldIntervalIterator.h"
#include "TWorldPoint.h"
#include "TWorldPointIterator.h"

// A growing polyline kept in a cell store, drawn cell by cell. The owner serialises
// every access.
class TCurve
{
public:
    TCurve() = default;
    TCurve(const TCurve &) = delete;
    TCurve &operator=(const TCurve &) = delete;
    virtual ~TCurve() = default;

    // The first point of a polyline only starts it; every later point files the piece
    // from the point before, even one of zero length. False when memory runs out.
    bool AddPoint(const TWorldPoint &point);
    // The next point begins a new polyline; what is stored stays.
    void Restart();
    // Empties the store and releases its memory.
    void Clear();

    // Invalid while nothing is stored.
    TRect GetBounds() const { return m_World.bounds; }

    // Every stored cell in row-major order.
    void VisitAllPoints(TWorldVisitor<TWorldPoint> &visitor) const;
    void VisitAllCells(TWorldVisitor<TCell<TWorldPoint> > &visitor) const;

    int VisitPoints(const TFrustum &frustum, TWorldVisitor<TWorldPoint> &visitor) const;
    int VisitIntervals(const TFrustum &frustum, TWorldVisitor<TInterval<TWorldPoint> > &visitor) const;
    int VisitCells(const TFrustum &frustum, TWorldVisitor<TCell<TWorldPoint> > &visitor) const;

    // Nothing for a cell that holds nothing.
    void VisitCellPoints(const TCellPoint &cell, TWorldVisitor<TWorldPoint> &visitor) const;
    void VisitCellIntervals(const TCellPoint &cell, TWorldVisitor<TInterval<TWorldPoint> > &visitor) const;

    // Valid while the frustum and the curve are unchanged. The iterators walk the
    // frustum's own cell list, so a frustum that dies with the call is refused.
    TWorldCellIterator BeginCells(const TFrustum &frustum) const;
    TWorldIntervalIterator BeginIntervals(const TFrustum &frustum) const;
    TWorldPointIterator BeginPoints(const TFrustum &frustum) const;
    TWorldCellIterator BeginCells(TFrustum &&) const = delete;
    TWorldIntervalIterator BeginIntervals(TFrustum &&) const = delete;
    TWorldPointIterator BeginPoints(TFrustum &&) const = delete;

private:
    TSegment m_Segment;
    bool m_FirstPoint = true;
    TWorld<TWorldPoint> m_World;
};

#endif
