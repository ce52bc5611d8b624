/*
 * Keeps a ring of vertices in two parallel arrays and answers inside, crossing and
 * self-intersection questions by walking its edges. FirstEdgeCrossing sees only edges between
 * stored neighbours, so the edge back to the start counts only after Close has stored it; Contains
 * and IntersectsSegment therefore close first, and PercentInside relies on its call to Contains.
 * ExtractLoop takes the vertices as they stand.
 */
#include "TPolygon.h"

#include <cmath>

namespace {

constexpr int InitialReserve = 15;

// Ray crossings towards +x; xAt and yAt read vertex i. An edge counts when y lies above
// its lower end and not above its upper end.
template <typename XAt, typename YAt>
bool RayCrossingsOdd(int count, XAt xAt, YAt yAt, float x, float y)
{
    bool inside = false;
    // j trails i and starts at the last vertex, which brings in the closing edge. On a ring
    // already closed that edge has no length and never counts.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const double xi = xAt(i), yi = yAt(i), xj = xAt(j), yj = yAt(j);
        // Half-open, so a vertex where the ring passes through the ray's height counts once: at y
        // = 5 an edge from 0 to 5 counts, the next from 5 to 10 does not. Level edges never span,
        // which keeps the division below from a zero divisor.
        const bool spans = (yi < y && y <= yj) || (yj < y && y <= yi);
        if (spans && xi + (xj - xi) * (y - yi) / (yj - yi) > x)
            inside = !inside;
    }
    return inside;
}

} // namespace

TPolygon::TPolygon()
{
    m_Xs.reserve(InitialReserve);
    m_NegYs.reserve(InitialReserve);
}

void TPolygon::Clear()
{
    m_Xs.clear();
    m_NegYs.clear();
    m_Cursor = 0;
}

bool TPolygon::AddPoint(float x, float y)
{
    if (Count() >= MaxVertexCount - 1)
        return false;
    Append(x, y);
    return true;
}

void TPolygon::Append(float x, float y)
{
    // No limit is checked here, so Close can still store vertex 3000 after AddPoint has refused at
    // 2999.
    m_Xs.append(x);
    m_NegYs.append(-y);
}

TWorldPoint TPolygon::PointAt(int index) const
{
    return TWorldPoint(m_Xs.at(index), YAt(index));
}

bool TPolygon::First(float &x, float &y)
{
    if (Count() == 0)
        return false;
    x = m_Xs.at(0);
    y = YAt(0);
    m_Cursor = 1;
    return true;
}

bool TPolygon::Next(float &x, float &y)
{
    // A cursor of 0 means that First has not succeeded since construction or Clear.
    if (m_Cursor < 1 || m_Cursor >= Count())
        return false;
    x = m_Xs.at(m_Cursor);
    y = YAt(m_Cursor);
    ++m_Cursor;
    return true;
}

void TPolygon::Close()
{
    if (Count() < 1)
        return;
    const int last = Count() - 1;
    // Exact comparison makes repeated calls add nothing; a single vertex is its own last one and
    // stays alone.
    if (m_Xs.at(0) != m_Xs.at(last) || m_NegYs.at(0) != m_NegYs.at(last))
        Append(m_Xs.at(0), YAt(0));
}

bool TPolygon::Contains(float x, float y)
{
    if (Count() < 2)
        return false;
    Close();
    return RayCrossingsOdd(
        Count(), [this](int i) { return m_Xs.at(i); }, [this](int i) { return YAt(i); }, x, y);
}

bool TPolygon::PointInRing(const float *xs, const float *ys, int count, float x, float y)
{
    return RayCrossingsOdd(
        count, [xs](int i) { return xs[i]; }, [ys](int i) { return ys[i]; }, x, y);
}

bool TPolygon::FirstEdgeCrossing(float x1, float y1, float x2, float y2, float &outX, float &outY) const
{
    // Finds the first crossing in vertex order, which need not be the one nearest to the segment's
    // start.
    for (int i = 1; i < Count(); ++i) {
        if (SegmentsIntersect(x1, y1, x2, y2, m_Xs.at(i - 1), YAt(i - 1), m_Xs.at(i), YAt(i), outX, outY))
            return true;
    }
    return false;
}

bool TPolygon::IntersectsSegment(float x1, float y1, float x2, float y2)
{
    if (Count() < 2)
        return false;
    Close();
    float x = 0.0f, y = 0.0f;
    return FirstEdgeCrossing(x1, y1, x2, y2, x, y);
}

int TPolygon::PercentInside(float x1, float y1, float x2, float y2)
{
    const bool firstInside = Contains(x1, y1);
    // Two inside ends give 100 without a look at the edges, even if the ring dents in between
    // them.
    if (firstInside && Contains(x2, y2))
        return 100;
    float cx = 0.0f, cy = 0.0f;
    if (!FirstEdgeCrossing(x1, y1, x2, y2, cx, cy))
        return 0;
    const float ex = firstInside ? x1 : x2;
    const float ey = firstInside ? y1 : y2;
    // From (0, 0) inside to (10, 0) outside with a crossing at x = 4 the result is 40; fractions
    // are cut off. A segment without length finds no crossing and has already returned 0.
    return static_cast<int>(100.0f * Distance(ex, ey, cx, cy) / Distance(x2, y2, x1, y1));
}

bool TPolygon::ExtractLoop(TPolygon &loop)
{
    if (Count() < 2)
        return false;
    for (int m = 1; m < Count(); ++m) {
        // Starts two back, as the edge just before shares a vertex with edge m − 1 → m.
        for (int k = m - 2; k >= 1; --k) {
            float cx = 0.0f, cy = 0.0f;
            if (!SegmentsIntersect(m_Xs.at(m - 1), YAt(m - 1), m_Xs.at(m), YAt(m), m_Xs.at(k), YAt(k),
                                   m_Xs.at(k - 1), YAt(k - 1), cx, cy))
                continue;
            // If edge 3 → 4 crosses edge 0 → 1, loop gains crossing, 1, 2, 3, crossing, and this
            // polygon keeps 0, crossing, 4 onwards. Points are added behind whatever loop already
            // holds.
            loop.AddPoint(cx, cy);
            for (int i = k; i < m; ++i)
                loop.AddPoint(m_Xs.at(i), YAt(i));
            loop.AddPoint(cx, cy);
            m_Xs[k] = cx;
            m_NegYs[k] = -cy;
            RemoveRange(k + 1, m - 1 - k);
            return true;
        }
    }
    return false;
}

void TPolygon::RemoveRange(int index, int count)
{
    if (index < 0 || index >= Count() || count <= 0)
        return;
    // A count reaching past the end is cut to the vertices left; both arrays must lose the same
    // range to stay paired.
    const int removed = qMin(count, Count() - index);
    m_Xs.remove(index, removed);
    m_NegYs.remove(index, removed);
}

bool TPolygon::operator==(const TPolygon &other) const
{
    if (Count() != other.Count())
        return false;
    // Order and starting vertex matter, and a closed ring differs from the same ring left open.
    for (int i = 0; i < Count(); ++i) {
        if (PointAt(i) != other.PointAt(i))
            return false;
    }
    return true;
}

bool TPolygon::SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                 float &outX, float &outY)
{
    // Near zero for parallel segments, so overlapping ones on the same line report no crossing
    // either.
    const double den = (double(x2) - x1) * (double(y4) - y3) - (double(x4) - x3) * (double(y2) - y1);
    if (std::fabs(den) < 1e-14)
        return false;
    const auto same = [](float ax, float ay, float bx, float by) { return ax == bx && ay == by; };
    if (same(x1, y1, x3, y3) || same(x1, y1, x4, y4) || same(x2, y2, x3, y3) || same(x2, y2, x4, y4))
        return false;
    // ua and ub are the fractions along the first and second segment. For (0, 0) → (10, 0) and (4,
    // −5) → (4, 5), den is 100, ua 0.4 and ub 0.5, giving (4, 0).
    const double ua = ((double(x4) - x3) * (double(y1) - y3) - (double(y4) - y3) * (double(x1) - x3)) / den;
    const double ub = ((double(x2) - x1) * (double(y1) - y3) - (double(y2) - y1) * (double(x1) - x3)) / den;
    if (ua < 0.0 || ua > 1.0 || ub < 0.0 || ub > 1.0)
        return false;
    outX = float(x1 + ua * (double(x2) - x1));
    outY = float(y1 + ua * (double(y2) - y1));
    return true;
}

float TPolygon::Distance(float x1, float y1, float x2, float y2)
{
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}
