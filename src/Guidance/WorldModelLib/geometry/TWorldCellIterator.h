#ifndef TWORLDCELLITERATOR_H
#define TWORLDCELLITERATOR_H

#include "TFrustumCursor.h"
#include "TWorld.h"
#include "TWorldPoint.h"

// Walks the cells of a frustum that a store holds. A valid cursor always stands on a
// stored cell. Valid while the frustum's cell list and the store are unchanged.
class TWorldCellIterator
{
public:
    typedef TWorld<TWorldPoint>::TCellMap TCellMap;

    TWorldCellIterator(const TFrustum &frustum, const TCellMap &cells);
    TWorldCellIterator(TFrustum &&, const TCellMap &) = delete;
    virtual ~TWorldCellIterator() = default;

    // Moves the cursor past the visible cells the store does not hold.
    void SkipMissing();
    // The next stored cell.
    void Advance();

    bool IsValid() const { return m_Cursor.IsValid(); }
    // Null when the cursor is at its end.
    const TCell<TWorldPoint> *GetCell() const;
    const TFrustumCursor &GetCursor() const { return m_Cursor; }

private:
    const TCellMap *m_Cells;
    TFrustumCursor m_Cursor;
};

#endif
