#ifndef TWORLDINTERVALITERATOR_H
#define TWORLDINTERVALITERATOR_H

#include "TWorldCellIterator.h"

// Walks the runs of the stored cells of a frustum, cell by cell in the frustum's order
// and newest run first within a cell.
class TWorldIntervalIterator
{
public:
    typedef TCell<TWorldPoint>::TIntervalNode TIntervalNode;

    TWorldIntervalIterator(const TFrustum &frustum, const TWorldCellIterator::TCellMap &cells);
    TWorldIntervalIterator(TFrustum &&, const TWorldCellIterator::TCellMap &) = delete;
    virtual ~TWorldIntervalIterator() = default;

    // The next run of the cell, else the first run of the next stored cell.
    void Advance();

    bool IsValid() const { return m_Cells.IsValid() && m_Current != nullptr; }
    // Null once every run was visited.
    const TInterval<TWorldPoint> *GetInterval() const { return m_Current ? &m_Current->value : nullptr; }
    const TWorldCellIterator &GetCellIterator() const { return m_Cells; }

private:
    void TakeFirstRun();

    TWorldCellIterator m_Cells;
    const TIntervalNode *m_Current = nullptr;
};

#endif
