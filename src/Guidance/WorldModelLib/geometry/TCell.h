#ifndef TCELL_H
#define TCELL_H

#include "TInterval.h"
#include "TLinkedList.h"
#include "TRect.h"
#include "TWorldVisitor.h"

// What a cell store keeps under one grid cell: the runs of the polylines that pass
// through it, newest run first, and the bounds of all their points. Copies are shallow;
// the runs and points live in the store's pool.
template <typename T>
class TCell
{
public:
    typedef TLinkNode<TInterval<T> > TIntervalNode;
    typedef TLinkNode<T> TPointNode;

    TCell() = default;
    TCell(const TCell &) = default;
    TCell &operator=(const TCell &) = default;
    virtual ~TCell() = default;

    // Continues the run whose newest point is previousPoint, or opens a run starting at
    // previousPoint. False when the pool has no memory left.
    bool AddSegment(TMemoryPool &pool, const T &newPoint, const T &previousPoint)
    {
        for (TIntervalNode *run = intervals.head; run != nullptr; run = run->next) {
            if (!(run->value.points.head->value == previousPoint))
                continue;
            run->value.bounds.ExtendToInclude(newPoint, 0.0f);
            if (run->value.points.Push(pool, newPoint)) {
                bounds.ExtendToInclude(newPoint, 0.0f);
                return true;
            }
        }
        if (!NewInterval(pool, previousPoint))
            return false;
        return AddSegment(pool, newPoint, previousPoint);
    }

    // A new run holding the single point, in front of the others.
    bool NewInterval(TMemoryPool &pool, const T &point)
    {
        TInterval<T> run;
        run.bounds.ExtendToInclude(point, 0.0f);
        if (!run.points.Push(pool, point))
            return false;
        bounds.ExtendToInclude(point, 0.0f);
        return intervals.Push(pool, run);
    }

    // Every point, runs newest first, points newest first.
    void VisitPoints(TWorldVisitor<T> &visitor) const
    {
        for (const TIntervalNode *run = intervals.head; run != nullptr; run = run->next)
            for (const TPointNode *node = run->value.points.head; node != nullptr; node = node->next)
                visitor.Visit(&node->value);
    }

    void VisitIntervals(TWorldVisitor<TInterval<T> > &visitor) const
    {
        for (const TIntervalNode *run = intervals.head; run != nullptr; run = run->next)
            visitor.Visit(&run->value);
    }

    TLinkedList<TInterval<T> > intervals;
    TRect bounds;
};

#endif
