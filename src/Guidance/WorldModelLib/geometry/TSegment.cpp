/*
 * Does plane geometry on one directed segment: moving it, crossing it with others, projecting
 * points on it and placing a vehicle among parallel passes. ProjectPoint underlies the distances:
 * the line distances use its foot as it is, while ClosestPoint runs that foot through Classify and
 * falls back to an end point. The pass methods and SignedDistance multiply the line distance by
 * signs for the side of the point and the direction of travel. The two end points are the whole
 * state, so nothing needs refreshing after a change.
 */
#include "TSegment.h"

#include "WorldPointHelpers.h"

#include "TCellPoint.h"
#include "TRect.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PiDouble = 3.14159265358979323846;

// The bounds may come in either order and both count as inside; a NaN value gives false.
bool Between(float value, float a, float b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

bool IsZero(const TWorldPoint &vector)
{
    return vector.x == 0.0f && vector.y == 0.0f;
}

// Sign of the side of p against the line through start along a: 1 on the left on the
// ground (where (a.y, −a.x) points) or on the line, −1 on the right.
int SideOf(const TWorldPoint &p, const TWorldPoint &start, const TWorldPoint &a)
{
    return Dot(p - start, a.Perpendicular()) >= 0.0f ? 1 : -1;
}

// 1 when dir runs along a, −1 when it runs against it.
int TravelSign(const TWorldPoint &a, const TWorldPoint &dir)
{
    return Dot(a, dir) < 0.0f ? -1 : 1;
}

// Rounds to the nearest whole number of widths, halves upward: 7 at width 3 gives floor(2.33 +
// 0.5) = 2, and 7.5 gives 3. The width must be above zero, which both callers ensure by returning
// early.
int NearestPass(float distance, float width)
{
    return static_cast<int>(std::floor(distance / width + 0.5));
}

} // namespace

TSegment TSegment::FromPointHeading(const TWorldPoint &p, float heading, float length)
{
    const double h = heading * PiDouble / 180.0;
    // Sine feeds x and cosine feeds y because the heading starts at +y: heading 90 and length 10
    // from the origin end close to (10, 0).
    const float dx = static_cast<float>(length * std::sin(h));
    const float dy = static_cast<float>(length * std::cos(h));
    return TSegment(p, TWorldPoint(p.x + dx, p.y + dy));
}

void TSegment::Set(const TWorldPoint &start, const TWorldPoint &end)
{
    m_Start = start;
    m_End = end;
}

void TSegment::SetBoth(const TWorldPoint &point)
{
    m_End = point;
    m_Start = m_End;
}

void TSegment::Advance(const TWorldPoint &point)
{
    m_Start = m_End;
    m_End = point;
}

void TSegment::Reverse()
{
    std::swap(m_Start, m_End);
}

void TSegment::OrientNorthward()
{
    if (m_End.y > m_Start.y)
        Reverse();
}

TSegment &TSegment::operator+=(const TWorldPoint &vector)
{
    m_Start += vector;
    m_End += vector;
    return *this;
}

TSegment &TSegment::operator-=(const TWorldPoint &vector)
{
    m_Start -= vector;
    m_End -= vector;
    return *this;
}

TSegment TSegment::Translated(const TWorldPoint &vector) const
{
    return TSegment(m_Start + vector, m_End + vector);
}

float TSegment::Heading() const
{
    const TWorldPoint d = m_End - m_Start;
    // x difference first: headings are measured from +y towards +x.
    float degrees = static_cast<float>(std::atan2(double(d.x), double(d.y)) * 180.0 / PiDouble);
    // atan2 answers between −180 and 180, so a segment pointing along −x comes out as −90 and
    // becomes 270. A zero-length segment gives 0.
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}

bool TSegment::XAtY(float y, float &x) const
{
    // The equal-y test also protects the division below. When the answer is false, x keeps its old
    // value.
    if (m_Start.y == m_End.y || !Between(y, m_Start.y, m_End.y))
        return false;
    x = m_Start.x + (m_End.x - m_Start.x) / (m_End.y - m_Start.y) * (y - m_Start.y);
    return true;
}

TCellPoint TSegment::MidpointCell() const
{
    return Midpoint().ToCellPoint();
}

void TSegment::ExtendRect(TRect &rect) const
{
    rect.ExtendToInclude(m_Start, 0.0f);
    rect.ExtendToInclude(m_End, 0.0f);
}

TWorldPoint TSegment::Direction() const
{
    const float length = Length();
    if (length > 0.0f)
        return (m_End - m_Start) / length;
    return TWorldPoint(0.0f, 1.0f);
}

TWorldPoint TSegment::RightNormal() const
{
    const float length = Length();
    if (length > 0.0f)
        return (m_End - m_Start).Perpendicular() / length;
    return TWorldPoint(0.0f, 1.0f);
}

TWorldPoint TSegment::LeftNormal() const
{
    const TWorldPoint d = m_End - m_Start;
    return TWorldPoint(-d.y, d.x);
}

// A segment from (0, 0) to (0, −10) has the normal (−1, 0), so a distance of 2 moves it to x = −2.
// A zero-length segment moves along +y instead.
TSegment TSegment::Offset(float distance) const
{
    return Translated(RightNormal() * distance);
}

void TSegment::OffsetInPlace(float distance)
{
    *this += RightNormal() * distance;
}

bool TSegment::IntersectLines(const TSegment &other, TWorldPoint &out) const
{
    const TWorldPoint t = m_End - m_Start;
    const TWorldPoint u = other.m_End - other.m_Start;
    const double den = double(u.y) * t.x - double(t.y) * u.x;
    // den is the product of both lengths and the sine of the angle between them, so a zero-length
    // segment also ends here.
    if (std::fabs(den) <= ParallelThreshold)
        return false;
    // k is the fraction of this segment at which the lines meet, and may lie outside 0 to 1. For
    // (0, 0)→(10, 0) and (4, −2)→(4, 2), den is 40 and k is 16 / 40 = 0.4, giving (4, 0).
    const double k =
        (double(u.x) * (m_Start.y - other.m_Start.y) - double(u.y) * (m_Start.x - other.m_Start.x)) / den;
    out.Set(float(m_Start.x + k * t.x), float(m_Start.y + k * t.y));
    return true;
}

bool TSegment::Intersect(const TSegment &other, TWorldPoint &out) const
{
    if (!IntersectLines(other, out))
        return false;
    return Between(out.y, m_Start.y, m_End.y) && Between(out.x, m_Start.x, m_End.x);
}

bool TSegment::SegmentIntersect(const TSegment &other, TWorldPoint &out) const
{
    const TWorldPoint &a1 = m_Start;
    const TWorldPoint &a2 = m_End;
    const TWorldPoint &b1 = other.m_Start;
    const TWorldPoint &b2 = other.m_End;

    // Cheap rejection by bounding boxes. The comparisons are strict, so boxes that merely touch go
    // on to the exact test.
    if (std::max(b1.x, b2.x) < std::min(a1.x, a2.x) || std::min(b1.x, b2.x) > std::max(a1.x, a2.x)
        || std::max(b1.y, b2.y) < std::min(a1.y, a2.y) || std::min(b1.y, b2.y) > std::max(a1.y, a2.y))
        return false;

    const double den = double(b2.y - b1.y) * (a2.x - a1.x) - double(b2.x - b1.x) * (a2.y - a1.y);
    if (std::fabs(den) <= ParallelThreshold)
        return false;
    const double ua = (double(b2.x - b1.x) * (a1.y - b1.y) - double(b2.y - b1.y) * (a1.x - b1.x)) / den;
    // The half-open range lets a crossing at a vertex shared by two consecutive polyline pieces
    // count for the piece that starts there, not for both.
    if (ua < 0.0 || ua >= 1.0)
        return false;
    const double ub = (double(a2.x - a1.x) * (a1.y - b1.y) - double(a2.y - a1.y) * (a1.x - b1.x)) / den;
    if (ub < 0.0 || ub >= 1.0)
        return false;

    // Up to here out is untouched; from here on even a false answer leaves the crossing in it.
    out.Set(float(a1.x + ua * (a2.x - a1.x)), float(a1.y + ua * (a2.y - a1.y)));
    return Between(out.y, a1.y, a2.y);
}

int TSegment::Classify(const TWorldPoint &p) const
{
    // Equal x values take the else branch, where p.x must match exactly to reach the y test. A
    // foot from ProjectPoint does, because its x step is then zero.
    if (m_End.x > m_Start.x) {
        if (p.x < m_Start.x)
            return -1;
        if (p.x > m_End.x)
            return 1;
    } else {
        if (p.x > m_Start.x)
            return -1;
        if (p.x < m_End.x)
            return 1;
    }
    if (m_End.y > m_Start.y) {
        if (p.y < m_Start.y)
            return -1;
        return p.y > m_End.y ? 1 : 0;
    }
    if (p.y > m_Start.y)
        return -1;
    return p.y < m_End.y ? 1 : 0;
}

TWorldPoint TSegment::ProjectPoint(const TWorldPoint &p) const
{
    const TWorldPoint d = m_End - m_Start;
    if (IsZero(d))
        return m_Start;
    // k is not clamped: for (0, 0)→(10, 0) and p = (12, 3) it is 1.2 and the foot is (12, 0).
    // ClosestPoint then answers (10, 0), so the line distance is 3 but the segment distance about
    // 3.61.
    const float k = Dot(d, p - m_Start) / Dot(d, d);
    return m_Start + d * k;
}

TWorldPoint TSegment::ClosestPoint(const TWorldPoint &p) const
{
    if (IsZero(m_End - m_Start))
        return m_Start;
    const TWorldPoint foot = ProjectPoint(p);
    switch (Classify(foot)) {
    case -1:
        return m_Start;
    case 1:
        return m_End;
    default:
        return foot;
    }
}

float TSegment::DistanceToPoint(const TWorldPoint &p) const
{
    return p.DistanceTo(ProjectPoint(p));
}

float TSegment::DistanceSquaredToLine(const TWorldPoint &p) const
{
    return p.DistanceSquared(ProjectPoint(p));
}

float TSegment::DistanceToSegment(const TWorldPoint &p) const
{
    return p.DistanceTo(ClosestPoint(p));
}

float TSegment::DistanceSquaredToSegment(const TWorldPoint &p) const
{
    return p.DistanceSquared(ClosestPoint(p));
}

int TSegment::GetPassOffset(const TWorldPoint &p, const TWorldPoint &dir, float width, float shift,
                            float &offset, int &pass) const
{
    // Without a positive width there are no passes to divide by; the result is 1 whatever dir is.
    if (width <= 0.0f) {
        offset = 0.0f;
        pass = 0;
        return 1;
    }
    const TWorldPoint a = m_End - m_Start;
    const int travel = TravelSign(a, dir);
    TWorldPoint q = p;
    if (travel < 0) {
        // Normalised first, so that shift stays in metres whatever the segment's length.
        TWorldPoint unitNormal = a.Perpendicular();
        unitNormal.Normalize();
        q += unitNormal * shift * 2.0f;
    }
    const int side = SideOf(q, m_Start, a);
    const float distance = DistanceToPoint(q);
    const int nearest = NearestPass(distance, width);
    // For (0, 0)→(0, −10), p = (−7, −5) and width 3, driving along gives offset 1 and pass 2.
    // Driving against it with shift 0.5 moves q to x = −8, so nearest is 3, offset (8 − 9) · −1 =
    // 1 and pass 3.
    offset = (distance - width * nearest) * travel * side;
    pass = nearest * side;
    return travel;
}

int TSegment::GetPassOffsetLeft(const TWorldPoint &p, const TWorldPoint &dir, float width, float &offset,
                                int &pass) const
{
    if (width <= 0.0f) {
        offset = 0.0f;
        pass = 0;
        return 1;
    }
    const float distance = DistanceToPoint(p);
    const TWorldPoint a = m_End - m_Start;
    const int nearest = NearestPass(distance, width);
    const int travel = TravelSign(a, dir);
    offset = travel * (distance - width * nearest);
    // With the segment (0, 0)→(0, −10) and width 3, a point 7 to the right gives pass 2 and a
    // point 7 to the left gives pass −2; driving along, the offset is 1 for both.
    pass = SideOf(p, m_Start, a) < 0 ? nearest : -nearest;
    return travel;
}

float TSegment::SignedDistance(const TWorldPoint &p, const TWorldPoint &dir) const
{
    const TWorldPoint a = m_End - m_Start;
    // A point 7 to the left gives 7 when driving along the segment and −7 when driving against it.
    return SideOf(p, m_Start, a) * DistanceToPoint(p) * TravelSign(a, dir);
}
