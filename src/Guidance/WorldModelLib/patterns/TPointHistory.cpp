/*
 * Recorded points collect here until taken as offsets from the origin.
 */
#include "TPointHistory.h"

bool TPointHistory::AddPoint(const TWorldPoint &point)
{
    if (!m_Enabled)
        return true;
    if (m_Count >= Capacity)
        return false;
    if (m_Count > 0 && !(point != m_Points[m_Count - 1]))
        return true;
    m_Points[m_Count++] = point;
    return true;
}

int TPointHistory::TakePoints(TWorldPoint *out)
{
    for (int i = 0; i < m_Count; ++i) {
        // Shifts the buffer itself, so a second take before Clear subtracts again.
        m_Points[i] -= m_Origin;
        out[i] = m_Points[i];
    }
    return m_Count;
}
