/*
 * Draws the vehicle symbol from the pose last given to SetVehicleState. Render works out the
 * facing direction and a sideways normal, and hands them to helpers that build their shapes in
 * field metres, map them through m_View and paint them on m_Surface, so the symbol scales with the
 * view. The boundary marker differs: it is an unscaled image placed at a mapped point.
 */
#include "TVehicleLayer.h"

#include "RenderingNumbers.h"

#include "MapImages.h"
#include "MapParameters.h"
#include "TGPSInfoProxy.h"
#include "TMapLayerServices.h"
#include "TRenderSurface.h"
#include "TView.h"

#include <QPointF>

#include <algorithm>

namespace {

constexpr int ImplementWidthParam = 12;
constexpr int DrawbarLengthParam = 12838;
const QString MarkerImagePath = QStringLiteral(":/Icons/Resources/BoundaryOffsetMarker.png");

// The driver sits facing backwards: the symbol points the other way.
bool IsReverseStation()
{
    // Dereferences MapLayerServicesPtr unchecked: Render has tested it before calling, and a new
    // caller must do the same.
    return MapLayerServicesPtr->IsReverseStationReady(TGPSInfoProxy().GetHeading());
}

} // namespace

TVehicleLayer::TVehicleLayer(TScene *scene, int, ELayerType type)
    : TLayer(scene)
    , m_LayerType(type)
    , m_MarkerImage(LoadMapImage(MarkerImagePath))
{
}

void TVehicleLayer::SetVehicleState(const TVehImplementState &state)
{
    m_BodyPoint = state.GetAxlePoint();
    m_HeadingVector = state.GetHeadingVector();
    m_ReferencePoint = state.GetVehicleReferencePoint();
}

void TVehicleLayer::SetCrossHairsColor(const QColor &colour)
{
    m_CrossHairsColor = colour;
    // Set after the copy, so it replaces the caller's own alpha. The drawbar and its hitch box use
    // this colour too.
    m_CrossHairsColor.setAlpha(128);
}

void TVehicleLayer::Render()
{
    if (!MapLayerServicesPtr || !MapLayerServicesPtr->IsGPSTimeValid())
        return;
    m_FillColor = GetColor();
    // Until SetAlpha is called m_Alpha is 0 and the fill colour is fully transparent.
    m_FillColor.setAlpha(int(m_Alpha));
    const TWorldPoint direction = IsReverseStation() ? -m_HeadingVector : m_HeadingVector;
    // A quarter turn of the direction at half its length, so that going normal * width to both
    // sides spans exactly width. Direction (0, 1) gives (-0.5, 0), and a width of 3 then puts the
    // corners 1.5 to each side.
    const TWorldPoint normal(-0.5f * direction.y, 0.5f * direction.x);
    // With 1 m to the rear and 4 m to the front, a 12 m implement gives an arrow 5 m wide.
    const float rear = MapParameters::GetFloat(RearHitchParam);
    const float front = MapParameters::GetFloat(WheelbaseParam) + MapParameters::GetFloat(FrontHitchParam);
    // Never wider than long.
    const float width = float(std::min(MapParameters::GetDouble(ImplementWidthParam), double(front + rear)));

    DrawArrow(direction, normal, width, rear, front);
    DrawCrossHairs(direction, normal, width);
    const float drawbar = MapParameters::GetFloat(DrawbarLengthParam);
    if (drawbar > 0.0f) {
        const TWorldPoint tip = m_BodyPoint + direction * front;
        // Facing backwards, the drawbar still leaves from the front hitch, along the
        // direction of travel, back across the arrow.
        if (IsReverseStation())
            DrawDrawbar(tip + m_HeadingVector * rear, m_HeadingVector, normal, width, drawbar);
        else
            DrawDrawbar(tip, direction, normal, width, drawbar);
    }
    if (m_ShowBoundaryOffsetMarker)
        DrawBoundaryOffsetMarker();
}

void TVehicleLayer::DrawArrow(const TWorldPoint &direction, const TWorldPoint &normal, float width, float rear,
                              float front)
{
    const TWorldPoint rearCentre = m_BodyPoint - direction * rear;
    const TWorldPoint tip = m_BodyPoint + direction * front;
    m_Surface->SetColor(QColor(0, 0, 0, 255));
    const TWorldPoint left[3] = {rearCentre - normal * width, tip, rearCentre};
    const TWorldPoint right[3] = {tip, rearCentre, rearCentre + normal * width};
    QPointF screen[3];
    m_View->MapToScreenF(left, screen, 3, 3);
    m_Surface->DrawFilledPolygon(m_FillColor, screen, 3, 0.5, true);
    m_View->MapToScreenF(right, screen, 3, 3);
    m_Surface->DrawFilledPolygon(m_FillColor.darker(200), screen, 3, 0.5, true);
}

void TVehicleLayer::DrawCrossHairs(const TWorldPoint &direction, const TWorldPoint &normal, float width)
{
    m_Surface->SetColor(m_CrossHairsColor);
    // The normal is half as long as the direction, so the factors 0.2 and 0.1 give arms of equal
    // length: with a width of 5 each reaches 0.5 m from the reference point.
    const TWorldPoint arms[4] = {m_ReferencePoint + direction * (0.1f * width),
                                 m_ReferencePoint - direction * (0.1f * width),
                                 m_ReferencePoint + normal * (0.2f * width), m_ReferencePoint - normal * (0.2f * width)};
    QPointF screen[4];
    m_View->MapToScreenF(arms, screen, 4, 4);
    m_Surface->DrawLine(screen[2], screen[3], true);
    m_Surface->DrawLine(screen[0], screen[1], true);
}

void TVehicleLayer::DrawDrawbar(const TWorldPoint &start, const TWorldPoint &direction, const TWorldPoint &normal,
                                float width, float length)
{
    // The bar's width in metres: the normal is half a metre long.
    const float barWidth = width < 4.0f ? 0.5f : width < 8.0f ? 1.0f : 2.0f;
    const TWorldPoint end = start + direction * length;
    // The corners follow the outline in order; swapping two neighbours would make the bar cross
    // itself.
    const TWorldPoint bar[4] = {end - normal * barWidth, end + normal * barWidth, start + normal * barWidth,
                                start - normal * barWidth};
    QPointF screen[4];
    m_View->MapToScreenF(bar, screen, 4, 4);
    m_Surface->DrawFilledPolygon(m_CrossHairsColor, screen, 4, 0.0, true);

    // The box is a square a quarter metre wider than the bar on each side. For a width of 6 the
    // bar is 1 m wide and the box 1.5 m by 1.5 m, starting at the bar's end.
    const TWorldPoint left = bar[0] - normal * 0.5f;
    const TWorldPoint right = bar[1] + normal * 0.5f;
    const TWorldPoint ahead = direction * (barWidth + 0.5f);
    const TWorldPoint box[4] = {left, right, right + ahead, left + ahead};
    m_View->MapToScreenF(box, screen, 4, 4);
    m_Surface->DrawPolygonOutline(m_CrossHairsColor, 2, screen, 4, true);
}

void TVehicleLayer::DrawBoundaryOffsetMarker()
{
    TWorldPoint boundaryPoint;
    if (!MapLayerServicesPtr || !MapLayerServicesPtr->GetVehicleBoundaryPoint(boundaryPoint))
        return;
    const QPoint point = m_View->MapToScreen(boundaryPoint);
    // Tested before the int arithmetic below. A 32 by 40 image at pixel (200, 100) gets its top
    // left corner at (184, 60).
    if (!TView::IsPlaceable(point))
        return;
    // Standing on the point, centred over it.
    m_Surface->DrawImageAt(point.x() - int(0.5 * m_MarkerImage.width()), point.y() - m_MarkerImage.height(),
                           m_MarkerImage);
}
