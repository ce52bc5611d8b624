/*
 * Feeds a polyline point by point into a cell store and passes queries on to it. m_Segment
 * remembers the last point and m_FirstPoint tells whether the next one joins it, so only AddPoint,
 * Restart and Clear affect how the line continues.
 */
#include "TCurve.h"

// Points A, B, C store the pieces A-B and B-C. After Restart, D stores nothing and E stores D-E,
// with no piece from C to D.
bool TCurve::AddPoint(const TWorldPoint &point)
{
    if (m_FirstPoint) {
        m_Segment.SetBoth(point);
        m_FirstPoint = false;
        return true;
    }
    // Taken before the segment advances, as the store needs the old end to find the run to
    // continue.
    const TWorldPoint previous = m_Segment.End();
    m_Segment.Advance(point);
    return m_World.AddSegment(point, previous);
}

void TCurve::Restart()
{
    m_FirstPoint = true;
}

void TCurve::Clear()
{
    m_World.Clear();
    // Without this the next point would be joined to the last point of the erased line.
    m_FirstPoint = true;
}

// This is not the order of drawing: within a cell the newest points come first.
void TCurve::VisitAllPoints(TWorldVisitor<TWorldPoint> &visitor) const
{
    for (const auto &entry : m_World.cells)
        entry.second.VisitPoints(visitor);
}

void TCurve::VisitAllCells(TWorldVisitor<TCell<TWorldPoint> > &visitor) const
{
    for (const auto &entry : m_World.cells)
        visitor.Visit(&entry.second);
}

int TCurve::VisitPoints(const TFrustum &frustum, TWorldVisitor<TWorldPoint> &visitor) const
{
    return m_World.VisitPoints(frustum, visitor);
}

int TCurve::VisitIntervals(const TFrustum &frustum, TWorldVisitor<TInterval<TWorldPoint> > &visitor) const
{
    return m_World.VisitIntervals(frustum, visitor);
}

int TCurve::VisitCells(const TFrustum &frustum, TWorldVisitor<TCell<TWorldPoint> > &visitor) const
{
    return m_World.VisitCells(frustum, visitor);
}

void TCurve::VisitCellPoints(const TCellPoint &cell, TWorldVisitor<TWorldPoint> &visitor) const
{
    if (const TCell<TWorldPoint> *found = m_World.FindCell(cell))
        found->VisitPoints(visitor);
}

void TCurve::VisitCellIntervals(const TCellPoint &cell, TWorldVisitor<TInterval<TWorldPoint> > &visitor) const
{
    if (const TCell<TWorldPoint> *found = m_World.FindCell(cell))
        found->VisitIntervals(visitor);
}

TWorldCellIterator TCurve::BeginCells(const TFrustum &frustum) const
{
    return TWorldCellIterator(frustum, m_World.cells);
}

TWorldIntervalIterator TCurve::BeginIntervals(const TFrustum &frustum) const
{
    return TWorldIntervalIterator(frustum, m_World.cells);
}

TWorldPointIterator TCurve::BeginPoints(const TFrustum &frustum) const
{
    return TWorldPointIterator(frustum, m_World.cells);
}
