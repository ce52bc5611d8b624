/*
 * Draws the implements behind or in front of the vehicle as a chain. SetVehicleState and
 * SetSections store the positions, directions and section widths; Render combines them with the
 * implement profile, which it reads afresh in each frame. It walks from the vehicle outwards,
 * joins each implement to the point before it with a hitch line, draws a box for an implement in
 * between and the boom for the last one. DrawBoom passes one side of the boom rectangle to
 * DrawSections, which lays the sections out from there. World points are projected just before
 * they are drawn.
 */
#include "TImplementLayer.h"

#include "RenderingNumbers.h"

#include "MapParameters.h"
#include "SectionColors.h"
#include "TBaseECULogic.h"
#include "TFrustum.h"
#include "TGPSInfoProxy.h"
#include "TMapLayerServices.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TView.h"
#include "TWorldModelServices.h"

#include <QPointF>

#include <algorithm>
#include <vector>

namespace {

// Implement profile.
constexpr int TrailerLengthParam = 2;
constexpr int ImplementCountParam = 3;
constexpr int RigidHitchParam = 4;
constexpr int FrontImplementParam = 5;
// Base ids to which BoomAt adds the boom index: boom 2 has its width at 14, its length at 26 and
// its offsets at 38 and 44. Indices 0 to 5 keep the ranges apart, since 36 + 6 is already 42.
constexpr int BoomWidthParam = 12;
constexpr int BoomLengthParam = 24;
constexpr int BoomBehindParam = 36;
constexpr int BoomAcrossParam = 42;
constexpr int SeparateSectionsParam = 7096;
constexpr int ImplementWheelsOffsetParam = 16383;
constexpr int TrailerWheelsOffsetParam = 16384;

// The state and the layer hold two implements.
constexpr int MaxImplements = 2;
// A boom shorter than this counts as this long, its extent widened evenly.
constexpr float ShortestBoom = 0.5f;
// From this many sections on, neighbours of one state are always drawn as one piece.
constexpr int ManySections = 50;

int ImplementCount()
{
    // The clamp keeps loops over this count inside the two-element arrays of the layer, whatever
    // the profile holds.
    return std::clamp(MapParameters::GetInt(ImplementCountParam), 0, MaxImplements);
}

QColor SectionColor(int state)
{
    switch (state) {
    case SectionOperatingInhibited:
        return SectionInhibitedColor;
    case SectionOperatingNoFlow:
        return SectionNoFlowColor;
    case SectionOperatingFlowing:
        return SectionFlowingColor;
    case SectionOperatingASCFlowDiffers:
        return SectionASCFlowDifferColor;
    default:
        return SectionOffColor;
    }
}

std::vector<ESectionOperatingState> SectionStates(int boom)
{
    // Without world model services the list is empty, and DrawSections then takes state 0 for
    // every section.
    return WorldModelServicesPtr ? WorldModelServicesPtr->GetSectionOperatingStates(boom)
                                 : std::vector<ESectionOperatingState>();
}

} // namespace

TImplementLayer::TImplementLayer(TScene *scene, int, ELayerType type)
    : TLayer(scene)
    , m_LayerType(type)
{
}

// Copies only as many implements as the profile counts at this moment. Entries beyond that keep
// earlier values, so after the count grows a state must be set again before Render has proper
// points for the new one.
void TImplementLayer::SetVehicleState(const TVehImplementState &state)
{
    m_State = state;
    m_HeadingVector = state.GetHeadingVector();
    // The flipped heading only moves the vehicle end of the first hitch line; the implements keep
    // their own directions.
    if (MapLayerServicesPtr && MapLayerServicesPtr->IsReverseStationReady(TGPSInfoProxy().GetHeading()))
        m_HeadingVector = -m_HeadingVector;
    for (int i = 0; i < ImplementCount(); ++i) {
        m_ImplementPoints[i] = state.GetImplementPointAt(i);
        m_ImplementDirections[i] = state.GetImplementHeadingAt(i);
        m_ControlPoints[i] = state.GetTowPointAt(i);
    }
}

// The index also selects the profile entries for the size and offset of the boom drawn, so widths
// and index must belong to the same boom.
void TImplementLayer::SetSections(const QVector<float> &widths, int boom)
{
    m_SectionWidths = widths;
    m_BoomIndex = boom;
}

void TImplementLayer::SetCrossHairsColor(const QColor &colour)
{
    m_CrossHairsColor = colour;
    m_CrossHairsColor.setAlpha(128);
}

// m_Alpha starts at 0, so colours made here are fully transparent until SetAlpha has been called.
QColor TImplementLayer::WithAlpha(QColor colour) const
{
    colour.setAlpha(int(m_Alpha));
    return colour;
}

TImplementLayer::SBoom TImplementLayer::BoomAt(int boom)
{
    SBoom result;
    result.width = MapParameters::GetFloat(BoomWidthParam + boom);
    result.length = MapParameters::GetFloat(BoomLengthParam + boom);
    result.offset = TWorldPoint(MapParameters::GetFloat(BoomBehindParam + boom),
                                MapParameters::GetFloat(BoomAcrossParam + boom));
    // A front implement lies ahead of its point, so the backward offset changes sign. This comes
    // before the widening below, which works on the signed value.
    if (MapParameters::GetBool(FrontImplementParam))
        result.offset.x = -result.offset.x;
    // Length 0.2 at offset 1.0 becomes length 0.5 at offset 0.85: the centre stays at 1.1.
    if (result.length < ShortestBoom) {
        result.offset.x += (result.length - ShortestBoom) * 0.5f;
        result.length = ShortestBoom;
    }
    return result;
}

TImplementLayer::SBoomCorners TImplementLayer::BoomCorners(const SBoom &boom, const TWorldPoint &e,
                                                           const TWorldPoint &f, const TWorldPoint &h)
{
    // The boom spans the lateral offsets y - width / 2 to y + width / 2, and lies x to
    // x + length behind the implement point.
    SBoomCorners corners;
    // As h is half a unit long, factors of h are doubled. Width 12 with y = 1 gives e - h * 10,
    // which is 5 to one side; adding h * 24 puts r1 at 7 on the other.
    corners.r[0] = e - h * (boom.width - 2.0f * boom.offset.y) - f * boom.offset.x;
    corners.r[1] = corners.r[0] + h * (2.0f * boom.width);
    corners.r[2] = corners.r[1] - f * boom.length;
    corners.r[3] = corners.r[0] - f * boom.length;
    return corners;
}

void TImplementLayer::Render()
{
    if (!MapLayerServicesPtr || !MapLayerServicesPtr->IsGPSTimeValid())
        return;
    if (TSystemSettingsProxy().GetActiveImplement() == TSystemSettings::DefaultImplementProfile)
        return;
    const QColor outline = WithAlpha(QColor(0, 0, 0));
    const QColor boxColour = WithAlpha(QColor(128, 128, 128));
    const SBoom shown = BoomAt(m_BoomIndex);
    const bool front = MapParameters::GetBool(FrontImplementParam);
    const bool rigid = MapParameters::GetBool(RigidHitchParam);
    const TWorldPoint body = m_State.GetAxlePoint();
    // The vehicle's front tip or rear centre.
    TWorldPoint start = front ? body + m_HeadingVector * (MapParameters::GetFloat(WheelbaseParam) +
                                                          MapParameters::GetFloat(FrontHitchParam))
                              : body - m_HeadingVector * MapParameters::GetFloat(RearHitchParam);
    const int count = ImplementCount();
    for (int i = 0; i < count; ++i) {
        m_Surface->SetColor(outline);
        const TWorldPoint &e = m_ImplementPoints[i];
        const TWorldPoint &f = m_ImplementDirections[i];
        // The normal of f at half its length; the box, boom, section and cross-hair code all rely
        // on this scale.
        const TWorldPoint h(-0.5f * f.y, 0.5f * f.x);
        const bool last = i == count - 1;
        // Drawn before the last implement's own parts, so that the boom shown lies on top.
        if (last && m_ShowOtherBooms)
            DrawOtherBooms(e, f, h);

        float barLength = 1.0f;
        const float trailerWheels = MapParameters::GetFloat(TrailerWheelsOffsetParam);
        if (trailerWheels > 0.0f) {
            const float trailer = MapParameters::GetFloat(TrailerLengthParam);
            // With the wheels offset at 3, a trailer length of 5 gives 6 and a length of 2 gives 3
            // + 1 = 4. Without a positive offset the bar stays at 1.
            barLength = trailer > trailerWheels ? 2.0f * trailerWheels : trailerWheels + trailer / 2.0f;
        }
        TWorldPoint hitchEnd = e + f * barLength;
        // The hitch line ends at the boom edge facing the vehicle. In front that is the far end of
        // the span: length 1 and a profile offset of 2, stored as -2, give e + f. Behind, it is
        // the near end, e - f * 2, measured from the control point instead if the hitch is not
        // rigid and the wheels offset is negative. An implement in between keeps the front of its
        // box.
        if (front)
            hitchEnd = e - f * (shown.length + shown.offset.x);
        else if (last && !rigid && MapParameters::GetFloat(ImplementWheelsOffsetParam) < 0.0f)
            hitchEnd = m_ControlPoints[i] - f * shown.offset.x;
        else if (last)
            hitchEnd = e - f * shown.offset.x;
        DrawHitchLine(start, hitchEnd);

        if (last) {
            DrawBoom(shown, hitchEnd, e, f, h, front);
        } else {
            // Because h is half a unit, the box is as wide as the value of half: a trailer length
            // of 6 gives 3, and lengths up to 4 give the minimum of 2.
            const float half = std::max(0.5f * MapParameters::GetFloat(TrailerLengthParam), 2.0f);
            const TWorldPoint q0 = e - h * half;
            const TWorldPoint q1 = q0 + h * (2.0f * half);
            const TWorldPoint box[4] = {q0, q1, q1 + f * barLength, q0 + f * barLength};
            DrawFilled(boxColour, box, 4, 0.5);
        }
        if (!front && !rigid) {
            DrawCrossHairs(m_ControlPoints[i], f, h);
            m_Surface->SetColor(outline);
        }
        // The next hitch line starts at this implement's point.
        start = e;
    }
}

void TImplementLayer::DrawOtherBooms(const TWorldPoint &e, const TWorldPoint &f, const TWorldPoint &h)
{
    const int booms = MapParameters::GetInt(BoomCountParam);
    for (int boom = 0; boom < booms; ++boom) {
        if (boom != m_BoomIndex)
            DrawFilled(QColor(Qt::gray), BoomCorners(BoomAt(boom), e, f, h).r, 4, 0.0);
    }
}

void TImplementLayer::DrawHitchLine(TWorldPoint from, TWorldPoint to)
{
    // In the perspective view a point behind the eye would project wrongly: the line is
    // cut to the visible ground first.
    if (m_Scene->GetViewMode() == 2) {
        const TQuad view = m_Scene->GetFrustum()->GetQuad();
        TSegment cut;
        if (!view.ContainsPoint(from)) {
            if (!view.ClipSegmentPart(TSegment(from, to), cut, 0))
                return;
            // The second cut starts from the shortened line, so both ends finish inside the view.
            // If either cut fails, no line is drawn.
            from = cut.Start();
        }
        if (!view.ContainsPoint(to)) {
            if (!view.ClipSegmentPart(TSegment(from, to), cut, 1))
                return;
            to = cut.End();
        }
    }
    const TWorldPoint line[2] = {from, to};
    DrawThickLines(line, 2);
}

void TImplementLayer::DrawThickLines(const TWorldPoint *points, int count)
{
    // Room for three points, the most a caller passes; count points give count - 1 lines.
    QPointF screen[3];
    m_View->MapToScreenF(points, screen, count, 3);
    for (int i = 1; i < count; ++i)
        m_Surface->DrawThickLine(screen[i - 1], screen[i], true, GetLineWidth());
}

void TImplementLayer::DrawFilled(const QColor &fill, const TWorldPoint *points, int count, double outlineWidth)
{
    QPointF screen[4];
    m_View->MapToScreenF(points, screen, count, 4);
    m_Surface->DrawFilledPolygon(fill, screen, count, outlineWidth, true);
}

void TImplementLayer::DrawBoom(const SBoom &boom, const TWorldPoint &hitch, const TWorldPoint &e, const TWorldPoint &f,
                               const TWorldPoint &h, bool front)
{
    const SBoomCorners corners = BoomCorners(boom, e, f, h);
    // The implement point lies beside the boom: a link joins them.
    if (2.0f * std::abs(boom.offset.y) > boom.width) {
        // The test above holds when the boom does not reach the implement's centre line: width 6
        // at offset 4 spans 1 to 7. The link goes half a boom length into the span, forwards for a
        // front implement, then sideways to the middle of the nearer boom edge, which is r0 for a
        // positive offset and r1 otherwise.
        const TWorldPoint halfLength = f * (boom.length / 2.0f);
        const TWorldPoint bend = front ? hitch + halfLength : hitch - halfLength;
        const TWorldPoint link[3] = {hitch, bend, (boom.offset.y > 0.0f ? corners.r[0] : corners.r[1]) - halfLength};
        DrawThickLines(link, 3);
    }
    // r0 and r3 are the two corners of one side; the sections grow from there along h towards r1
    // and r2.
    DrawSections(corners.r[0], corners.r[3], h);
}

void TImplementLayer::DrawSections(const TWorldPoint &p0, const TWorldPoint &p1, const TWorldPoint &h)
{
    const std::vector<ESectionOperatingState> states = SectionStates(m_BoomIndex);
    // A section past the end of the state list counts as state 0, which SectionColor sends through
    // its switch like any other value.
    const auto stateOf = [&states](int section) { return section < int(states.size()) ? int(states[section]) : 0; };
    m_Surface->SetColor(WithAlpha(QColor(0, 0, 0)));
    const int sections = m_SectionWidths.size();
    const bool separate = sections < ManySections && MapParameters::GetBool(SeparateSectionsParam);
    float across = 0.0f;
    TWorldPoint e0 = p0;
    TWorldPoint e1 = p1;
    for (int i = 0; i < sections; ++i) {
        across += m_SectionWidths[i];
        // across is the summed width up to the end of section i, and the factor 2 makes up for the
        // half-length h.
        const TWorldPoint g0 = p0 + h * (2.0f * across);
        const TWorldPoint g1 = p1 + h * (2.0f * across);
        // Neighbours in one state are drawn as one piece.
        if (i + 1 < sections && !separate && stateOf(i + 1) == stateOf(i))
            continue;
        // The piece reaches back to the end of the last one drawn. Widths 3, 3 and 4 with the
        // first two in one state give pieces from 0 to 6 and from 6 to 10. The last section is
        // never skipped, so a run that is still open gets closed.
        const TWorldPoint piece[4] = {e0, e1, g1, g0};
        DrawFilled(WithAlpha(SectionColor(stateOf(i))), piece, 4, 0.5);
        e0 = g0;
        e1 = g1;
    }
    m_Surface->SetOpacity(1.0f);
}

void TImplementLayer::DrawCrossHairs(const TWorldPoint &centre, const TWorldPoint &f, const TWorldPoint &h)
{
    // The factors differ because h is half as long as f: all four arms come out 0.4 long.
    const TWorldPoint arms[4] = {centre + f * 0.4f, centre - f * 0.4f, centre + h * 0.8f, centre - h * 0.8f};
    QPointF screen[4];
    m_View->MapToScreenF(arms, screen, 4, 4);
    m_Surface->SetColor(m_CrossHairsColor);
    m_Surface->DrawLine(screen[2], screen[3], true);
    m_Surface->DrawLine(screen[0], screen[1], true);
}
