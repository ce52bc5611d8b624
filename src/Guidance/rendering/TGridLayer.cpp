/*
 * Draws the grid lines of the field plane over the rectangle that bounds the visible quad. Render
 * turns the corners of that rectangle into cell indices, steps from the first to the last row and
 * column, and hands each line to one of two drawing paths, chosen once per frame. Both paths draw
 * in the colour set before the loops.
 */
#include "TGridLayer.h"

#include "ScreenGlobals.h"
#include "TRect.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TSegment.h"

namespace {

constexpr float GridCellSize = 100.0f;
// At or below this zoom the grid is too dense to be of use.
constexpr float SmallestGridZoom = 0.2f;

} // namespace

TGridLayer::TGridLayer(TScene *scene)
    : TLayer(scene)
{
}

void TGridLayer::Render()
{
    const float zoom = m_Scene->GetZoom();
    // Written as a negated test so that a zoom that is not a number also draws nothing.
    if (!(zoom > SmallestGridZoom))
        return;
    const TQuad view = m_Scene->GetFrustum()->GetQuad();
    const TRect bounds = view.BoundingRect();
    const TCellPoint first = bounds.MinCorner().ToCellPoint();
    const TCellPoint last = bounds.MaxCorner().ToCellPoint();
    m_Surface->SetColor(GetColor());
    // In the rotating top view close up, the image's own cut is cheaper than clipping.
    const bool direct = m_Scene->GetViewMode() == 1 && zoom <= 1.0f;
    const auto draw = [this, direct, &view](const TSegment &line, bool antialiasSteep) {
        if (direct)
            DrawDirect(line);
        else
            DrawClipped(view, line, antialiasSteep);
    };

    float y = GridCellSize * float(first.row);
    // Both end rows count: rows 1 to 3 give lines at y = 100, 200 and 300.
    for (int i = 0; i <= last.row - first.row; ++i, y += GridCellSize)
        draw(TSegment(TWorldPoint(bounds.X(), y), TWorldPoint(bounds.MaxX(), y)), USE_MAP_ANTIALIASED);
    float x = GridCellSize * float(first.column);
    for (int i = 0; i <= last.column - first.column; ++i, x += GridCellSize)
        draw(TSegment(TWorldPoint(x, bounds.Y()), TWorldPoint(x, bounds.MaxY())), true);
}

void TGridLayer::DrawClipped(const TQuad &view, const TSegment &line, bool antialiasSteep)
{
    TSegment clipped;
    // In a rotated view the bounding rectangle is larger than the quad, so a line can miss the
    // quad altogether.
    if (!view.ClipSegment(line, clipped))
        return;
    m_Surface->DrawLine(m_View->MapToScreenF(clipped.Start()), m_View->MapToScreenF(clipped.End()), antialiasSteep);
}

void TGridLayer::DrawDirect(const TSegment &line)
{
    m_Surface->DrawPixelLine(m_View->MapToScreen(line.Start()), m_View->MapToScreen(line.End()));
}
