/*
 * Passes each segment straight to the surface and stores none, so a new width or smoothing affects
 * only later segments.
 */
#ifndef TSCREENLINEDRAWER_H
#define TSCREENLINEDRAWER_H

#include "TScreenLineHandler.h"

class TRenderSurface;

// Draws each segment on a render surface in the surface's current colour.
class TScreenLineDrawer : public TScreenLineHandler
{
public:
    TScreenLineDrawer(TRenderSurface *surface, int lineWidth, bool smooth)
        : m_Surface(surface), m_LineWidth(lineWidth), m_Smooth(smooth)
    {
    }

    void SetLineWidth(int lineWidth) { m_LineWidth = lineWidth; }
    void SetSmooth(bool smooth) { m_Smooth = smooth; }

    void HandleLine(const QPointF &a, const QPointF &b) override;

private:
    // Borrowed, never deleted here; it must not be null and must outlive the last HandleLine()
    // call.
    TRenderSurface *m_Surface;
    int m_LineWidth;
    bool m_Smooth;
};

#endif
