/*
 * Draws polylines and finds the one nearest to a screen point, using the same walk for both. Each
 * string gets a tree of split points when it is set. DrawLineString walks that tree, drops spans
 * outside four clip planes, stops splitting once the remaining detail is small for its distance,
 * and passes the chords to a handler. Render supplies a handler that draws, Pick one that measures
 * distance. Strings, ids, colours and overrides are matched by position.
 */
#include "TLineStringLayer.h"

#include "WorldPointHelpers.h"

#include "TPickResult.h"
#include "TRenderSurface.h"
#include "TScreenLineDrawer.h"
#include "TScreenLineMinDist.h"
#include "TView.h"
#include "WPVectorHelpers.h"

#include <QPoint>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

// Homogeneous weights at or below this lie behind the eye.
constexpr float NearLimit = 0.01f;
// One bit for each of the four clip planes: 1 + 2 + 4 + 8.
constexpr int AllPlanes = 15;
const QColor HighlightColor(150, 150, 150, 150);
constexpr int HighlightWidth = 4;

} // namespace

// A point after the view's transform, before the divide by its weight.
struct TLineStringLayer::SProjected
{
    double x;
    double y;
    double w;
};

// A piece of a string still to be walked: its end points, the tree node of its interior
// points (-1 for none) and the clip planes it may still cross.
struct TLineStringLayer::SSpan
{
    int node;
    TWorldPoint p;
    TWorldPoint q;
    int mask;
};

TLineStringLayer::TLineStringLayer(TScene *scene, ELayerType type, bool pickable)
    : TLayer(scene)
    , m_Pickable(pickable)
    , m_LayerType(type)
{
}

void TLineStringLayer::SetLineStrings(const std::vector<std::vector<TWorldPoint>> &strings, bool close,
                                      const std::vector<unsigned> &ids)
{
    m_LineStrings.clear();
    m_Ids = ids;
    for (const std::vector<TWorldPoint> &points : strings) {
        m_LineStrings.push_back(BuildLineString(points, close));
        // Without ids a string's position is its id, so three strings get 0, 1 and 2. If a given
        // list is shorter than the strings, those past its end are drawn but can be neither picked
        // nor highlighted.
        if (ids.empty())
            m_Ids.push_back(unsigned(m_LineStrings.size() - 1));
    }
}

void TLineStringLayer::UpdateLineString(unsigned position, const std::vector<TWorldPoint> &points, bool close)
{
    // A position past the end is ignored. The string's id and colours stay as they were.
    if (position < m_LineStrings.size())
        m_LineStrings[position] = BuildLineString(points, close);
}

void TLineStringLayer::SetColors(const std::vector<QColor> &colours)
{
    m_Colors = colours;
}

void TLineStringLayer::SetColorOverrides(const std::vector<std::pair<int, QColor>> &overrides)
{
    // The new set replaces the old one. The key is the string's position, not its id, and the last
    // entry for a position wins.
    m_ColorOverrides.clear();
    for (const auto &entry : overrides)
        m_ColorOverrides[entry.first] = entry.second;
}

void TLineStringLayer::SetLineStyle(int width, bool smooth)
{
    m_Width = width;
    m_Smooth = smooth;
}

TLineString TLineStringLayer::BuildLineString(const std::vector<TWorldPoint> &points, bool close)
{
    TLineString string;
    string.points = points;
    // A ring that already repeats its first point is not extended, and a single point equals
    // itself, so it stays single.
    if (close && !points.empty() && points.front() != points.back())
        string.points.push_back(points.front());
    string.nodes = BuildSimplificationTree(string.points);
    return string;
}

// Works top down: the point farthest from a span's chord splits it, and both halves are queued.
// For five points with the farthest at index 2, node 0 splits at 2, node 1 covers 0 to 2 and
// splits at 1, and node 2 covers 2 to 4 and splits at 3.
std::vector<TSimplificationNode> TLineStringLayer::BuildSimplificationTree(const std::vector<TWorldPoint> &points)
{
    struct SPending
    {
        int parent;
        bool isRight;
        int first;
        int last;
    };
    std::vector<TSimplificationNode> nodes;
    std::vector<SPending> pending {{-1, false, 0, int(points.size()) - 1}};
    while (!pending.empty()) {
        const SPending span = pending.back();
        pending.pop_back();
        // Neighbouring points have nothing between them, so they get no node. Empty input starts
        // with last = -1 and ends here too.
        if (span.last - span.first < 2)
            continue;
        TSimplificationNode node;
        node.split = span.first + 1;
        // Below any real distance, so the first interior point is accepted. The preset split keeps
        // the spans shrinking even if a NaN distance fails every comparison.
        node.maxDeviation = -1.0f;
        for (int i = span.first + 1; i < span.last; ++i) {
            const TWorldPoint closest =
                WPVectorHelpers::ClosestPointOnSegment(points[i], points[span.first], points[span.last]);
            const float deviation = closest.DistanceTo(points[i]);
            // On equal deviations the later point splits.
            if (deviation >= node.maxDeviation) {
                node.maxDeviation = deviation;
                node.split = i;
            }
        }
        const int index = int(nodes.size());
        // Children are linked by index because growing the vector may move the nodes.
        if (span.parent >= 0)
            (span.isRight ? nodes[span.parent].right : nodes[span.parent].left) = index;
        nodes.push_back(node);
        pending.push_back({index, true, node.split, span.last});
        pending.push_back({index, false, span.first, node.split});
    }
    return nodes;
}

void TLineStringLayer::ComputeClipPlanes(TClipPlane planes[4], int x0, int x1, int y0, int y1) const
{
    const QPoint corners[4] = {QPoint(x0, y0), QPoint(x1, y0), QPoint(x1, y1), QPoint(x0, y1)};
    TWorldPoint world[4];
    for (int i = 0; i < 4; ++i)
        world[i] = m_View->MapToWorld(corners[i]);
    for (int i = 0; i < 4; ++i) {
        // Each plane runs along one side of the rectangle. The corner order decides which way the
        // normals point, and DrawLineString relies on positive distances being inside. Unit length
        // makes its dot products true distances that can be compared with a deviation.
        TWorldPoint normal = (world[i] - world[(i + 1) % 4]).Perpendicular();
        normal.Normalize();
        planes[i] = {world[i], normal};
    }
}

TLineStringLayer::SProjected TLineStringLayer::Project(const TWorldPoint &point) const
{
    const double x = point.x;
    const double y = point.y;
    const QTransform &t = m_Transform;
    // Written out because QTransform::map gives coordinates already divided by the weight, while
    // the walk and the near clipping need the weight itself.
    return {t.m11() * x + t.m21() * y + t.dx(), t.m12() * x + t.m22() * y + t.dy(),
            t.m13() * x + t.m23() * y + t.m33()};
}

void TLineStringLayer::DrawLineString(const TLineString &string, const TClipPlane planes[4],
                                      TScreenLineHandler &handler)
{
    if (string.points.size() < 2)
        return;
    // Stored once for the string, since Project reads it for every span end.
    m_Transform = m_View->GetTransform();
    // Walked depth first, left half before right, so the chords come in string order.
    std::vector<SSpan> spans {{string.nodes.empty() ? -1 : 0, string.points.front(), string.points.back(),
                               AllPlanes}};
    while (!spans.empty()) {
        // A copy, because the pushes below may reuse or move its place in the vector.
        const SSpan span = spans.back();
        spans.pop_back();
        int mask = span.mask;
        if (span.node >= 0) {
            const float deviation = string.nodes[span.node].maxDeviation;
            bool outside = false;
            for (int i = 0; i < 4 && !outside; ++i) {
                if (!(span.mask & (1 << i)))
                    continue;
                // All points of the span lie within deviation of its chord. With deviation 2,
                // distances of -3 and -5 put the whole span outside, while 3 and 4 put it inside,
                // so this plane's bit is cleared and the halves need not test it again. Spans
                // without a node skip these tests and reach the handler even when out of view.
                const float e = Dot(span.p - planes[i].point, planes[i].normal);
                const float f = Dot(span.q - planes[i].point, planes[i].normal);
                // No point of the span can reach across this plane into the view.
                outside = e < -deviation && f < -deviation;
                if (e > deviation && f > deviation)
                    mask &= ~(1 << i);
            }
            if (outside)
                continue;
        }
        const SProjected p = Project(span.p);
        const SProjected q = Project(span.q);
        const float nearer = float(std::min(p.w, q.w));
        // The tolerance grows with the smaller weight, so distant spans need fewer chords: a
        // weight of 4 allows a deviation of 2, a weight of 1 only 0.5. An end at or behind the eye
        // gives 0, which forces splitting down to single segments, so that the near clipping works
        // on real edges instead of a rough chord.
        const float tolerance = nearer > 0.0f ? 0.5f * nearer : 0.0f;
        if (span.node >= 0 && string.nodes[span.node].maxDeviation >= tolerance) {
            const TSimplificationNode &node = string.nodes[span.node];
            const TWorldPoint s = string.points[node.split];
            spans.push_back({node.right, s, span.q, mask});
            spans.push_back({node.left, span.p, s, mask});
            continue;
        }
        ClipSegmentToNearPlane(p, q, handler);
    }
}

void TLineStringLayer::ClipSegmentToNearPlane(const SProjected &p, const SProjected &q, TScreenLineHandler &handler)
{
    const auto divided = [](const SProjected &a) { return QPointF(a.x / a.w, a.y / a.w); };
    // The point of the chord from a to b where the weight is the near limit.
    const auto atNearLimit = [](const SProjected &a, const SProjected &b) {
        // With weights -0.01 and 0.07, t is 0.02 / 0.08 = 0.25. The weight at the cut is the limit
        // itself, hence the divide by NearLimit.
        const float t = float((NearLimit - a.w) / (b.w - a.w));
        return QPointF((a.x + t * (b.x - a.x)) / NearLimit, (a.y + t * (b.y - a.y)) / NearLimit);
    };
    // A chord with both ends behind the limit matches no branch and is dropped. The end behind is
    // passed first to atNearLimit, but the handler still gets the ends in string order.
    if (p.w > NearLimit && q.w > NearLimit)
        handler.HandleLine(divided(p), divided(q));
    else if (p.w > NearLimit && q.w < NearLimit)
        handler.HandleLine(divided(p), atNearLimit(q, p));
    else if (p.w < NearLimit && q.w > NearLimit)
        handler.HandleLine(atNearLimit(p, q), divided(q));
}

bool TLineStringLayer::IsHighlighted(int position) const
{
    // The sign is tested before the cast, as -1 means no highlight and would turn into the largest
    // unsigned id.
    return m_HighlightedId >= 0 && position < int(m_Ids.size()) && m_Ids[position] == unsigned(m_HighlightedId);
}

void TLineStringLayer::Render()
{
    TScreenLineDrawer drawer(m_Surface, 1, false);
    TClipPlane planes[4];
    // One set of planes, covering the surface below the sky, serves all the strings.
    ComputeClipPlanes(planes, 0, m_Surface->GetWidth(), m_View->GetSkyHeight(), m_Surface->GetHeight());
    const auto draw = [&](int position, const QColor &colour, int width) {
        m_Surface->SetColor(colour);
        drawer.SetLineWidth(width);
        drawer.SetSmooth(m_Smooth);
        DrawLineString(m_LineStrings[position], planes, drawer);
    };
    for (int i = 0; i < int(m_LineStrings.size()); ++i) {
        // Drawn first, so the highlight lies beneath the string's own line.
        if (IsHighlighted(i))
            draw(i, HighlightColor, HighlightWidth);
        // An override comes before the colour list, and the list before the layer colour. A fully
        // transparent override hides the string and does not fall back to the list; its highlight
        // is still drawn.
        const auto colourOverride = m_ColorOverrides.constFind(i);
        if (colourOverride != m_ColorOverrides.constEnd()) {
            if (colourOverride->alpha() >= 1)
                draw(i, *colourOverride, m_Width);
        } else if (i < int(m_Colors.size())) {
            if (m_Colors[i].alpha() >= 1)
                draw(i, m_Colors[i], m_Width);
        } else {
            draw(i, GetColor(), m_Width);
        }
    }
}

bool TLineStringLayer::Pick(int x, int y, float radius, TPickResult &result)
{
    if (!m_Pickable)
        return false;
    const int sky = m_View->GetSkyHeight();
    TClipPlane planes[4];
    // The planes enclose just the square around the point, so most distant spans are dropped
    // early. For x = 100 and radius 5 it spans 95 to 105, and its rows are kept out of the sky.
    ComputeClipPlanes(planes, int(x - radius), int(x + radius), std::max(sky, int(y - radius)),
                      std::max(sky, int(y + radius)));
    // Starting at the radius means that only a strictly nearer string counts. When none does, the
    // distance stays at the radius, the id and pixel are left untouched, and the result is false.
    result.distance = radius;
    for (int i = 0; i < int(m_LineStrings.size()); ++i) {
        // A new meter for each string, so that its shortest distance belongs to that string alone.
        TScreenLineMinDist nearest(QPoint(x, y), radius);
        DrawLineString(m_LineStrings[i], planes, nearest);
        // A later string wins only when strictly nearer.
        if (result.distance > nearest.GetShortestDistance() && i < int(m_Ids.size())) {
            result.distance = nearest.GetShortestDistance();
            result.itemId = int(m_Ids[i]);
            result.x = nearest.GetNearestPixel().x();
            result.y = nearest.GetNearestPixel().y();
        }
    }
    return radius > result.distance;
}

void TLineStringLayer::Highlight(const TPickResult &result)
{
    // The id is stored, not the position, so strings that share an id light up together.
    m_HighlightedId = result.itemId;
}

void TLineStringLayer::ClearHighlight()
{
    m_HighlightedId = -1;
}
