#ifndef TFRUSTUMCURSOR_H
#define TFRUSTUMCURSOR_H

#include "TCellPoint.h"

// Walks the visible-cell list of a frustum; valid while the frustum's list is unchanged.
class TFrustumCursor
{
public:
    TFrustumCursor(const TCellPoint *cells, int index, int count) : m_Cells(cells), m_Index(index), m_Count(count) {}

    bool IsValid() const { return static_cast<unsigned>(m_Index) < static_cast<unsigned>(m_Count); }
    const TCellPoint *Current() const { return m_Cells + m_Index; }
    TFrustumCursor &Next()
    {
        ++m_Index;
        return *this;
    }
    void SetEnd() { m_Index = m_Count; }

    // Cursors compare by position only.
    bool operator==(const TFrustumCursor &other) const { return m_Index == other.m_Index; }
    bool operator!=(const TFrustumCursor &other) const { return m_Index != other.m_Index; }

    int Index() const { return m_Index; }
    int Count() const { return m_Count; }

private:
    const TCellPoint *m_Cells;
    int m_Index;
    int m_Count;
};

#endif
