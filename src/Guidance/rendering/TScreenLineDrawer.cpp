/*
 * Chooses the surface call that draws each segment.
 */
#include "TScreenLineDrawer.h"

#include "TRenderSurface.h"

void TScreenLineDrawer::HandleLine(const QPointF &a, const QPointF &b)
{
    // A width of 1 or less, even 0, draws a thin line.
    if (m_LineWidth > 1)
        m_Surface->DrawThickLine(a, b, m_Smooth, m_LineWidth);
    else if (m_Smooth)
        m_Surface->DrawAntialiasedLine(a, b);
    else
        m_Surface->DrawLine(a, b, false);
}
