/*
 * Draws the guidance lines: straight passes, curves and pivot passes, each by a layer of its own.
 * The AB and curve layers ask OptimalLinesOwner first, so in the optimal-lines mode one of them
 * can leave the frame to the other. With a steering link, lines and marker positions come from it;
 * without one the AB layer still places its markers from the pattern. Recorded curves and pivot
 * passes arrive as strips: the pattern proxy calls back into the layer, which projects the strip,
 * draws it in the surface's current colour and returns a count.
 */
#include "TGuidanceLayers.h"

#include "RenderingNumbers.h"

#include "CurveSegmentDrawing.h"
#include "MapImages.h"
#include "MapParameters.h"
#include "TABLinePatternProxy.h"
#include "TCurvePatternProxy.h"
#include "TDelegate.h"
#include "TFrustum.h"
#include "TGuidanceInfoProxy.h"
#include "TMapLayerServices.h"
#include "TPivotPatternProxy.h"
#include "TQuad.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TSegmentStrip.h"
#include "TView.h"

#include <QRect>

namespace {

constexpr int GuidelineModeParam = 12728;
constexpr int RecordedCurveMode = 1;
constexpr int NoMarkersMode = 6;
// AB line states.
constexpr int APointSet = 1;
constexpr int LineDefined = 2;
// Sub-segments of smooth curves, pixels.
constexpr int CurveStep = 16;

// The steering controller's path, null without a steering link.
TMapLayerServices *Steering()
{
    // Both callers handle null: the AB layer falls back to the pattern's base segment, the curve
    // layer draws nothing.
    return MapLayerServicesPtr && MapLayerServicesPtr->HasSteering() ? MapLayerServicesPtr : nullptr;
}

// In the optimal-lines mode of controlled traffic exactly one of the AB and curve
// layers draws, by the optimal-lines setting.
enum class ELinesOwner { Both, ABLine, Curve };

ELinesOwner OptimalLinesOwner()
{
    // Another mode, absent services or no controlled traffic lets both layers draw. Past this
    // test, setting 1 picks the AB layer and every other value the curve layer.
    if (MapParameters::GetInt(GuidanceModeParam) != OptimalLinesMode || !MapLayerServicesPtr ||
        !MapLayerServicesPtr->HasControlledTraffic())
        return ELinesOwner::Both;
    return MapLayerServicesPtr->GetOptimalLinesSetting() == 1 ? ELinesOwner::ABLine : ELinesOwner::Curve;
}

// The marker image as a w × w square centred on the point, w the A image's width.
void DrawMarker(TRenderSurface *surface, const TView *view, const QImage &image, int w, const TWorldPoint &point)
{
    const QPoint p = view->MapToScreen(point);
    if (!TView::IsPlaceable(p))
        return;
    // A QRect made from two points includes both corners, hence the - 1 below: w = 24 at x = 100
    // covers pixels 88 to 111, which is 24 columns.
    const int left = p.x() - w / 2;
    const int top = p.y() - w / 2;
    surface->DrawImageScaled(image, QRect(QPoint(left, top), QPoint(left + w - 1, top + w - 1)));
}

} // namespace

TABLineLayer::TABLineLayer(TScene *scene)
    : TLayer(scene)
    , m_AMarker(LoadMapImage(QStringLiteral(":/Images/Resources/SmallAPoint.png")))
    , m_BMarker(LoadMapImage(QStringLiteral(":/Images/Resources/SmallBPoint.png")))
{
}

void TABLineLayer::Render()
{
    if (OptimalLinesOwner() == ELinesOwner::Curve)
        return;
    TMapLayerServices *steering = Steering();
    const TABLinePatternProxy pattern;
    const int state = pattern.GetState();
    // The pattern's own segment places the markers unless the steering link supplies the path ends
    // below.
    TSegment markers = pattern.GetBaseSegment();
    if (state == LineDefined && steering) {
        const int current = pattern.GetCurrentSwathIndex();
        const TQuad quad = m_Scene->GetFrustum()->GetQuad();
        const QColor dark = GetColor().darker(150);
        // The current pass last, on top of its neighbours.
        const std::pair<int, QColor> passes[] = {{current + 1, dark}, {current - 1, dark}, {current, GetColor()}};
        for (const auto &pass : passes) {
            TSegment segment;
            // A pass for which the link gives no line is left out; the others still draw.
            if (steering->GetGuidanceLine(pass.first, segment))
                DrawClippedSegment(segment, pass.second, quad);
        }
        markers = steering->GetPathEnds(!steering->IsCurveComplete());
    }
    // The A image's width sizes both markers, so B is scaled to match A.
    const int w = m_AMarker.width();
    if (state == APointSet || state == LineDefined)
        DrawMarker(m_Surface, m_View, m_AMarker, w, markers.Start());
    if (state == LineDefined)
        DrawMarker(m_Surface, m_View, m_BMarker, w, markers.End());
}

// The pass as an unbounded line across the view quad, whatever the distance from A to B.
void TABLineLayer::DrawClippedSegment(const TSegment &segment, const QColor &colour, const TQuad &quad)
{
    m_Surface->SetColor(colour);
    TSegment chord;
    if (quad.ClipSegment(segment, chord))
        m_Surface->DrawLine(m_View->MapToScreenF(chord.Start()), m_View->MapToScreenF(chord.End()), true);
}

TCurveLayer::TCurveLayer(TScene *scene)
    : TLayer(scene)
    , m_AMarker(LoadMapImage(QStringLiteral(":/Images/Resources/SmallCurveAPoint.png")))
    , m_BMarker(LoadMapImage(QStringLiteral(":/Images/Resources/SmallCurveBPoint.png")))
{
    InitCurveSegmentVector(m_SwathVector);
    InitCurveSegmentVector(m_PlannedPathVector);
    // The controller's ResetCurveLayerMarkers reaches OnResetCurveLayerMarkers.
    if (MapLayerServicesPtr)
        MapLayerServicesPtr->ConnectCurveLayer(this);
}

// Ends the marker hold at once: with both fields cleared, DrawCurveMarkers draws nothing in the
// controlled-traffic modes until a curve is started again.
void TCurveLayer::OnResetCurveLayerMarkers()
{
    m_MarkersHeld = false;
    m_MarkerCountdown = 0;
}

// Called back by the pattern proxy through the sink made in DrawStrips. The strip is mapped in
// place, so the projection has to come before the drawing.
int TCurveLayer::RenderSegmentStrip(TSegmentStrip &strip)
{
    m_View->MapSegmentStrip(strip);
    return m_Surface->DrawSegmentStrip(strip);
}

int TCurveLayer::RenderSegmentStripF(TSegmentStripF &strip)
{
    m_View->MapSegmentStrip(strip);
    return m_Surface->DrawSegmentStrip(strip, true, 1);
}

void TCurveLayer::Render()
{
    if (OptimalLinesOwner() == ELinesOwner::ABLine)
        return;
    // Nothing of a curve is known without a steering link.
    TMapLayerServices *steering = Steering();
    if (!steering)
        return;
    const int mode = MapParameters::GetInt(GuidanceModeParam);
    // Only the recorded-curve mode can hide the guidelines; in the other modes they count as shown
    // whatever the parameter holds.
    const bool guidelinesShown = mode != RecordedCurveMode || MapParameters::GetInt(GuidelineModeParam) != 0;
    const TQuad quad = m_Scene->GetFrustum()->GetQuad();
    m_Surface->SetColor(QColor(0, 0, 0, 255));
    // Counts segments of the recorded curve only. It stays 0 when the planned path or no curve is
    // drawn, which selects smooth strips at the end of the frame.
    int drawn = 0;
    const bool complete = steering->IsCurveComplete();
    const bool started = steering->IsCurveStarted();
    if (complete) {
        std::vector<TWorldPoint> points;
        steering->GetPathPoints(points);
        UpdateCurveSegmentVector(m_PlannedPathVector, points);
        DrawCurveSegmentVector(m_PlannedPathVector, *m_Scene, CurveStep);
    } else if (started && guidelinesShown) {
        std::vector<TWorldPoint> points;
        steering->GetRecordedCurve(points);
        drawn = DrawRecordedCurve(points, quad);
    }

    // A complete curve keeps its markers even while the guidelines are hidden.
    if (mode != NoMarkersMode && (complete || guidelinesShown)) {
        const TSegment ends = steering->GetPathEnds(!complete);
        DrawCurveMarkers(ends, complete, started);
        if (started && steering->SteeringHasPath()) {
            const TWorldPoint vehicle = steering->GetVehicleReferencePoint();
            QPointF a;
            QPointF b;
            if (m_View->ProjectSegment(ends.End(), vehicle, a, b, m_Surface->GetWidth(), m_Surface->GetHeight())) {
                m_Surface->SetColor(QColor(219, 50, 11, 255));
                m_Surface->DrawDashedLine(a, b, true, 1.0);
            }
        }
    }

    m_Surface->SetColor(GetColor());
    const TGuidanceInfoProxy guidance;
    const int swath = guidance.GetSwathNumber();
    // In the optimal-lines mode swath 0 draws no pass; in the other modes it is drawn like any
    // other number.
    if (guidance.IsSteeringEngaged() && !(mode == OptimalLinesMode && swath == 0)) {
        std::vector<TWorldPoint> points;
        steering->GetGuidancePathPoints(swath, points, false);
        UpdateCurveSegmentVector(m_SwathVector, points);
        DrawCurveSegmentVector(m_SwathVector, *m_Scene, CurveStep);
    }

    // The choice applies from the next frame.
    const int viewMode = m_Scene->GetViewMode();
    // The range test guards the array index. Counts from 990 to 1010 change nothing, so a curve of
    // about 1000 segments does not flip between strip types from frame to frame: 989 turns smooth
    // strips on, 1011 turns them off.
    if (viewMode >= 0 && viewMode <= 2) {
        if (drawn < SmoothStripLimit)
            m_SmoothStrips[viewMode] = true;
        else if (drawn > IntegerStripLimit)
            m_SmoothStrips[viewMode] = false;
    }
}

// Picks the strip type by the choice an earlier frame left for this view mode and returns the
// proxy's count, which Render uses for the next choice. A view mode outside 0 to 2 has no stored
// choice and gets integer strips.
int TCurveLayer::DrawStrips(const std::vector<TWorldPoint> &points)
{
    const int viewMode = m_Scene->GetViewMode();
    if (viewMode >= 0 && viewMode <= 2 && m_SmoothStrips[viewMode]) {
        TTypedDelegate<TCurveLayer, TSegmentStripF> sink(this, &TCurveLayer::RenderSegmentStripF);
        return TCurvePatternProxy::RenderSegmentStripsF(points, sink, 0);
    }
    TTypedDelegate<TCurveLayer, TSegmentStrip> sink(this, &TCurveLayer::RenderSegmentStrip);
    return TCurvePatternProxy::RenderSegmentStrips(points, sink, 0);
}

// In the perspective view the curve is drawn in runs inside the view quad, each as it
// closes; the other views draw it whole.
int TCurveLayer::DrawRecordedCurve(const std::vector<TWorldPoint> &points, const TQuad &quad)
{
    if (m_Scene->GetViewMode() != PerspectiveMode)
        return DrawStrips(points);
    // An empty curve counts as all inside and goes straight to DrawStrips.
    bool allInside = true;
    for (const TWorldPoint &point : points)
        allInside = allInside && quad.ContainsPoint(point);
    if (allInside)
        return DrawStrips(points);
    int drawn = 0;
    std::vector<TWorldPoint> run;
    for (size_t j = 0; j + 1 < points.size(); ++j) {
        const TSegment segment(points[j], points[j + 1]);
        const bool firstInside = quad.ContainsPoint(segment.Start());
        const bool secondInside = quad.ContainsPoint(segment.End());
        TSegment part;
        if (firstInside && secondInside) {
            // Both ends are added, so neighbouring segments repeat their shared point: P0, P1, P2
            // become P0, P1, P1, P2.
            run.push_back(segment.Start());
            run.push_back(segment.End());
        } else if (firstInside || secondInside) {
            // The last argument names the end to be cut: 1 when the curve leaves the view and the
            // end lies outside, 0 when it enters and the start does.
            if (quad.ClipSegmentPart(segment, part, firstInside ? 1 : 0)) {
                run.push_back(part.Start());
                run.push_back(part.End());
                if (run.size() >= 3) {
                    drawn += DrawStrips(run);
                    run.clear();
                }
            }
        } else {
            TWorldPoint crossing;
            // Two outside ends can still have a chord through the view between them. The sides are
            // tested first because ClipSegment takes the segment as an unbounded line and would
            // also accept one that reaches the quad only when extended.
            bool crosses = false;
            for (const TSegment &side : {quad.Edge1(), quad.Edge2(), quad.SideStart(), quad.SideEnd()})
                crosses = crosses || segment.SegmentIntersect(side, crossing);
            if (crosses && quad.ClipSegment(segment, part)) {
                run.push_back(part.Start());
                run.push_back(part.End());
                drawn += DrawStrips(run);
                run.clear();
            }
        }
    }
    // A curve that ends inside the view leaves its last run open, so that run is drawn here.
    return drawn + DrawStrips(run);
}

void TCurveLayer::DrawCurveMarkers(const TSegment &segment, bool complete, bool started)
{
    const int mode = MapParameters::GetInt(GuidanceModeParam);
    // While the curve is started the hold is armed. The first frame without the start flag loads
    // the countdown with 50 and still draws; each later frame takes one off and draws, until a
    // frame finds 0 and returns. The countdown moves only when Render gets as far as this call, so
    // it measures drawn frames, not time.
    if (mode == OptimalLinesMode || mode == ProjectLinesMode) {
        if (started) {
            m_MarkersHeld = true;
        } else if (m_MarkersHeld) {
            m_MarkersHeld = false;
            m_MarkerCountdown = MarkerHoldFrames;
        } else if (m_MarkerCountdown < 1) {
            return;
        } else {
            --m_MarkerCountdown;
        }
    }
    // The hold alone shows nothing: once the start flag has dropped, the curve must also be
    // complete.
    if (!complete && !started)
        return;
    const int w = m_AMarker.width();
    DrawMarker(m_Surface, m_View, m_AMarker, w, segment.Start());
    if (complete)
        DrawMarker(m_Surface, m_View, m_BMarker, w, segment.End());
}

TPivotLayer::TPivotLayer(TScene *scene)
    : TLayer(scene)
{
}

int TPivotLayer::RenderSegmentStrip(TSegmentStrip &strip)
{
    m_View->MapSegmentStrip(strip);
    return m_Surface->DrawSegmentStrip(strip);
}

// The sink draws in whatever colour the surface holds, so each colour must be set before the
// passes that use it. The neighbours come after the current pass and therefore lie over it where
// they meet.
void TPivotLayer::Render()
{
    TTypedDelegate<TPivotLayer, TSegmentStrip> sink(this, &TPivotLayer::RenderSegmentStrip);
    const TPivotPatternProxy pattern;
    const TFrustum &frustum = *m_Scene->GetFrustum();
    m_Surface->SetColor(GetColor());
    pattern.RenderCurrentPass(frustum, sink);
    m_Surface->SetColor(GetColor().darker(150));
    pattern.RenderOuterPass(frustum, sink);
    pattern.RenderInnerPass(frustum, sink);
}
