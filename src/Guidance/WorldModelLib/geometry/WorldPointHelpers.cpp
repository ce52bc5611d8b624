#include "WorldPointHelpers.h"

#include "TGeographicPoint.h"

#include <cmath>

namespace {

// Half-width vector to the right of the unit direction dir on the ground.
TWorldPoint HalfWidthToRight(float width, const TWorldPoint &dir)
{
    const float half = width / 2.0f;
    return TWorldPoint(-half * dir.y, half * dir.x);
}

} // namespace

bool IsPlausiblePlaneCoordinate(double value)
{
    // Written so that NaN fails as well.
    return std::fabs(value) <= MaximumPlaneCoordinate;
}

bool IsPlausiblePlanePoint(const TWorldPoint &point)
{
    return IsPlausiblePlaneCoordinate(point.x) && IsPlausiblePlaneCoordinate(point.y);
}

TWorldPoint UnitNormalBetween(const TWorldPoint &a, const TWorldPoint &b)
{
    const float distance = a.DistanceTo(b);
    if (distance == 0.0f)
        return TWorldPoint(0.0f, 1.0f);
    return TWorldPoint::NormalBetween(a, b) / distance;
}

TWorldPoint UnitDirectionBetween(const TWorldPoint &a, const TWorldPoint &b)
{
    const float distance = a.DistanceTo(b);
    if (distance == 0.0f)
        return TWorldPoint(0.0f, 1.0f);
    return (b - a) / distance;
}

bool IntersectLines(TWorldPoint &out, const TWorldPoint &p1, const TWorldPoint &p2, const TWorldPoint &p3,
                    const TWorldPoint &p4)
{
    const double den = double(p4.y - p3.y) * (p2.x - p1.x) - double(p4.x - p3.x) * (p2.y - p1.y);
    if (den == 0.0)
        return false;
    const double k = (double(p1.y - p3.y) * (p4.x - p3.x) - double(p4.y - p3.y) * (p1.x - p3.x)) / den;
    out.Set(float(p1.x + k * (p2.x - p1.x)), float(p1.y + k * (p2.y - p1.y)));
    return true;
}

TWorldPoint ProjectPointOnLine(const TWorldPoint &p, const TWorldPoint &a, const TWorldPoint &b)
{
    const TWorldPoint d = b - a;
    if (d.x == 0.0f && d.y == 0.0f)
        return a;
    const TWorldPoint toP = p - a;
    const float k = (d.x * toP.x + d.y * toP.y) / (d.x * d.x + d.y * d.y);
    return a + d * k;
}

float AngleBetween(const TWorldPoint &a, const TWorldPoint &v, const TWorldPoint &b)
{
    const TWorldPoint u = v - a;
    const TWorldPoint w = v - b;
    // Adding 0 turns a cross product of −0 into +0, so that turning straight back is π
    // and never −π.
    const double cross = double(u.Cross(w)) + 0.0;
    return float(std::atan2(cross, double(u.x * w.x + u.y * w.y)));
}

void MakeOffsetPair(const TWorldPoint &centre, float width, const TWorldPoint &dir, TWorldPoint &out1,
                    TWorldPoint &out2)
{
    const TWorldPoint half = HalfWidthToRight(width, dir);
    out1 = centre + half;
    out2 = centre - half;
}

void MakeSwathCorners(const TWorldPoint &p, const TWorldPoint &q, float width, TWorldPoint corners[4])
{
    MakeStartCrossSection(p, q, width, corners[0], corners[1]);
    MakeEndCrossSection(p, q, width, corners[2], corners[3]);
}

void MakeStartCrossSection(const TWorldPoint &p, const TWorldPoint &q, float width, TWorldPoint &out1,
                           TWorldPoint &out2)
{
    MakeOffsetPair(p, width, UnitDirectionBetween(p, q), out1, out2);
}

void MakeEndCrossSection(const TWorldPoint &p, const TWorldPoint &q, float width, TWorldPoint &out1,
                         TWorldPoint &out2)
{
    MakeOffsetPair(q, width, UnitDirectionBetween(p, q), out1, out2);
}

bool IsPlausibleGeodetic(double latitude, double longitude)
{
    // Written so that NaN fails as well.
    return std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 180.0;
}

bool IsPlausibleGeodetic(const TGeographicPoint &point)
{
    return IsPlausibleGeodetic(point.latitude, point.longitude) && std::fabs(point.height) <= MaximumHeight;
}
