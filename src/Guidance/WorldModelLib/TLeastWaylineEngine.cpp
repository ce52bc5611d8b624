/*
 * Answers waylines by moving a stored reference sideways by n swath widths. The setters check a
 * range and answer 1, or answer 0 and keep the former value. GetWayline needs an accepted
 * reference first; pattern 3 moves every vertex it writes by its own heading, and the other
 * patterns move the first two points together.
 */
#include "TLeastWaylineEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxSwath = 10000;
constexpr double Pi = 3.14159265358979323846;

// Swath n lies on the side of the direction turned a quarter clockwise for n > 0.
void MoveSideways(double heading, int n, double width, double &x, double &y)
{
    // With heading 0 (east), n = 2 and width 10, side is -90 degrees and the point moves 20 south;
    // n = -1 turns side to +90 degrees and moves it 10 north.
    const double side = heading - (n > 0 ? 1.0 : -1.0) * Pi / 2.0;
    const double distance = std::abs(n) * width;
    x += distance * std::cos(side);
    y += distance * std::sin(side);
}

} // namespace

TLeastWaylineEngine::TLeastWaylineEngine(int maxReference, int maxPoints)
    : m_MaxReference(maxReference), m_MaxPoints(maxPoints)
{
}

int TLeastWaylineEngine::SetReference(int count, const double *xs, const double *ys)
{
    // A refused count leaves the former reference in place, and GetWayline goes on answering from
    // it.
    if (count < 2 || count > m_MaxReference)
        return 0;
    m_Reference.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        m_Reference[size_t(i)] = {xs[i], ys[i]};
    return 1;
}

int TLeastWaylineEngine::SetPatternType(int type)
{
    if (type < 1 || type > 5)
        return 0;
    m_PatternType = type;
    return 1;
}

int TLeastWaylineEngine::SetSwathWidth(double width)
{
    if (width < 0.1 || width > 10000.0)
        return 0;
    m_SwathWidth = width;
    return 1;
}

int TLeastWaylineEngine::SetSmoothingRadius(double radius)
{
    if (radius < 0.0 || radius > 50.0)
        return 0;
    m_SmoothingRadius = radius;
    return 1;
}

int TLeastWaylineEngine::SetTolerance(double tolerance)
{
    if (tolerance < 0.01 || tolerance > 0.3)
        return 0;
    m_Tolerance = tolerance;
    return 1;
}

int TLeastWaylineEngine::GetWayline(int n, double *xs, double *ys, int)
{
    if (std::abs(n) > MaxSwath || m_Reference.size() < 2)
        return 0;
    return m_PatternType == 3 ? CurveWayline(n, xs, ys) : LineWayline(n, xs, ys);
}

int TLeastWaylineEngine::LineWayline(int n, double *xs, double *ys) const
{
    // Later points of a longer reference play no part. Both ends get the same shift, so the
    // wayline stays parallel and keeps its length.
    const SEnginePoint &s = m_Reference.front();
    const SEnginePoint &e = m_Reference[1];
    const double heading = std::atan2(e.y - s.y, e.x - s.x);
    double dx = 0.0;
    double dy = 0.0;
    if (n != 0)
        MoveSideways(heading, n, m_SwathWidth, dx, dy);
    xs[0] = s.x + dx;
    ys[0] = s.y + dy;
    xs[1] = e.x + dx;
    ys[1] = e.y + dy;
    return 2;
}

int TLeastWaylineEngine::CurveWayline(int n, double *xs, double *ys) const
{
    const int segments = int(m_Reference.size()) - 1;
    // The caller's arrays need room for m_MaxPoints at most; a longer reference is cut off at its
    // end.
    const int count = std::min(segments + 1, m_MaxPoints);
    auto segmentHeading = [this](int g) {
        const SEnginePoint &a = m_Reference[size_t(g)];
        const SEnginePoint &b = m_Reference[size_t(g + 1)];
        return std::atan2(b.y - a.y, b.x - a.x);
    };
    for (int g = 0; g < count; ++g) {
        // Each vertex moves across the mean direction of the segments either side of it.
        const double before = segmentHeading(std::max(g - 1, 0));
        // The clamped indexes make the first and last vertex use their single segment twice, so
        // they move square to it.
        double after = segmentHeading(std::min(g, segments - 1));
        // Headings jump at 180 degrees. For 170 and -170 the plain mean is 0, the opposite
        // direction; -170 becomes 190 here and the mean is 180.
        if (after - before > Pi)
            after -= 2.0 * Pi;
        else if (before - after > Pi)
            after += 2.0 * Pi;
        xs[g] = m_Reference[size_t(g)].x;
        ys[g] = m_Reference[size_t(g)].y;
        if (n != 0)
            MoveSideways((before + after) / 2.0, n, m_SwathWidth, xs[g], ys[g]);
    }
    return count;
}
