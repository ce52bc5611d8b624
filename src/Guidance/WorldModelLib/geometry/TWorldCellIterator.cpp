/*
 * Steps a frustum cursor through its cell list and halts it only on keys found in the store's map.
 */
#include "TWorldCellIterator.h"

TWorldCellIterator::TWorldCellIterator(const TFrustum &frustum, const TCellMap &cells)
    : m_Cells(&cells), m_Cursor(frustum.Begin())
{
    // In an empty store each lookup would miss, so the cursor goes straight to its end.
    if (m_Cells->empty())
        m_Cursor.SetEnd();
    else
        SkipMissing();
}

void TWorldCellIterator::SkipMissing()
{
    while (m_Cursor.IsValid() && m_Cells->find(*m_Cursor.Current()) == m_Cells->end())
        m_Cursor.Next();
}

void TWorldCellIterator::Advance()
{
    if (!m_Cursor.IsValid())
        return;
    m_Cursor.Next();
    SkipMissing();
}

const TCell<TWorldPoint> *TWorldCellIterator::GetCell() const
{
    if (!m_Cursor.IsValid())
        return nullptr;
    const TCellMap::const_iterator found = m_Cells->find(*m_Cursor.Current());
    return found == m_Cells->end() ? nullptr : &found->second;
}
