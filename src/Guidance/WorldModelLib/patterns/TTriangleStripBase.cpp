#include "TTriangleStripBase.h"

#include "TSegment.h"

bool TTriangleStripBase::AddPoint(const TWorldPoint &point)
{
    if (m_Count >= MaxPoints)
        return false;
    m_Points[m_Count++] = point;
    return true;
}

bool TTriangleStripBase::AddSegment(const TSegment &segment)
{
    if (m_Count >= MaxPoints - 1)
        return false;
    m_Points[m_Count++] = segment.End();
    m_Points[m_Count++] = segment.Start();
    return true;
}

void TTriangleStripBase::Restart()
{
    if (m_Count < 2) {
        m_Count = 0;
        return;
    }
    if (m_Count > 3) {
        // A sink that drew fewer than two points (or claims more than are held) leaves
        // no drawn end to continue from; the strip's own end is the seamless choice then.
        const int end = (m_RenderedCount >= 2 && m_RenderedCount <= m_Count) ? m_RenderedCount : m_Count;
        m_Points[0] = m_Points[end - 2];
        m_Points[1] = m_Points[end - 1];
    }
    m_Count = 2;
}

void TTriangleStripBase::Clear()
{
    m_Count = 0;
    m_RenderedCount = 0;
}
