#ifndef TWORLDPOINTITERATOR_H
#define TWORLDPOINTITERATOR_H

#include "TWorldIntervalIterator.h"

// Walks the points of the stored cells of a frustum: run by run as the run iterator
// goes, newest point first within a run.
class TWorldPointIterator
{
public:
    typedef TCell<TWorldPoint>::TPointNode TPointNode;

    TWorldPointIterator(const TFrustum &frustum, const TWorldCellIterator::TCellMap &cells);
    TWorldPointIterator(TFrustum &&, const TWorldCellIterator::TCellMap &) = delete;
    virtual ~TWorldPointIterator() = default;

    // The next point of the run, else the newest point of the next run.
    void Advance();

    bool IsValid() const { return m_Current != nullptr; }
    // Null once every point was visited.
    const TWorldPoint *GetPoint() const { return m_Current ? &m_Current->value : nullptr; }

private:
    void TakeFirstPoint();

    TWorldIntervalIterator m_Intervals;
    const TPointNode *m_Current = nullptr;
};

#endif
