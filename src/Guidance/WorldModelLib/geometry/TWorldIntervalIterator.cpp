/*
 * Follows the linked runs of one cell and, when they end, advances the cell iterator and takes the
 * head of the next stored cell's list.
 */
#include "TWorldIntervalIterator.h"

TWorldIntervalIterator::TWorldIntervalIterator(const TFrustum &frustum, const TWorldCellIterator::TCellMap &cells)
    : m_Cells(frustum, cells)
{
    TakeFirstRun();
}

void TWorldIntervalIterator::Advance()
{
    if (m_Current != nullptr)
        m_Current = m_Current->next;
    if (m_Current == nullptr && m_Cells.IsValid()) {
        m_Cells.Advance();
        TakeFirstRun();
    }
}

void TWorldIntervalIterator::TakeFirstRun()
{
    const TCell<TWorldPoint> *cell = m_Cells.GetCell();
    m_Current = cell ? cell->intervals.head : nullptr;
}
