/*
 * Follows the linked points of one run and, when they end, advances the run iterator and takes the
 * next run's head, or null when no run is left.
 */
#include "TWorldPointIterator.h"

TWorldPointIterator::TWorldPointIterator(const TFrustum &frustum, const TWorldCellIterator::TCellMap &cells)
    : m_Intervals(frustum, cells)
{
    TakeFirstPoint();
}

void TWorldPointIterator::Advance()
{
    if (m_Current == nullptr)
        return;
    m_Current = m_Current->next;
    if (m_Current == nullptr) {
        m_Intervals.Advance();
        TakeFirstPoint();
    }
}

void TWorldPointIterator::TakeFirstPoint()
{
    const TInterval<TWorldPoint> *run = m_Intervals.IsValid() ? m_Intervals.GetInterval() : nullptr;
    m_Current = run ? run->points.head : nullptr;
}
