/*
 * Turns a polyline into records and lets callers walk along it by distance while the points they
 * get back follow arcs. UpdateCurveSegmentVector builds the records; a position is a record index
 * with a distance along the straight chord to the next point. Advancing counts in those chord
 * lengths, and InterpolateCurveSegment bends the result onto the circles.
 */
#include "CurveSegmentVector.h"

#include "TSegment.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MinRadius = 0.02;
constexpr double MaxRadius = 1000.0;

// Reads points at each index of the vector, so the sizes must have been compared first.
bool SamePoints(const TCurveSegmentVector &vector, const std::vector<TWorldPoint> &points)
{
    for (int i = 0; i < vector.size(); ++i) {
        if (points[size_t(i)] != vector[i].point)
            return false;
    }
    return true;
}

// The circle through p[i] and both its neighbours, from the crossing of the two
// perpendicular bisectors.
SCurveSegment InnerRecord(const std::vector<TWorldPoint> &p, size_t i)
{
    const TWorldPoint m1 = (p[i - 1] + p[i]) * 0.5f;
    const TWorldPoint m2 = (p[i] + p[i + 1]) * 0.5f;
    // Each bisector runs from the chord's midpoint along the chord turned by 90 degrees: for (0,
    // 0) to (2, 0) it starts at (1, 0) and points along (0, 2).
    const TSegment bisector1(m1, m1 + TWorldPoint(p[i - 1].y - p[i].y, p[i].x - p[i - 1].x));
    const TSegment bisector2(m2, m2 + TWorldPoint(p[i].y - p[i + 1].y, p[i + 1].x - p[i].x));

    SCurveSegment record;
    record.hasArc = bisector1.IntersectLines(bisector2, record.center);
    if (record.hasArc) {
        const double radius = p[i].DistanceTo(record.center);
        // Beyond 1000 m the run counts as straight and radius keeps its default.
        if (radius > MaxRadius)
            record.hasArc = false;
        else
            record.radius = std::max(radius, MinRadius);
    }
    record.point = p[i];
    record.length = p[i + 1].DistanceTo(p[i]);
    return record;
}

// Moves p along its ray from the centre until it lies on the circle; without an arc the straight
// point stands.
TWorldPoint OntoCircle(const SCurveSegment &record, const TWorldPoint &p)
{
    if (!record.hasArc)
        return p;
    const TWorldPoint radial = p - record.center;
    return record.center + radial * float(record.radius / radial.Length());
}

} // namespace

void InitCurveSegmentVector(TCurveSegmentVector &vector)
{
    vector = TCurveSegmentVector();
}

int CurveSegmentVectorSize(const TCurveSegmentVector &vector)
{
    return vector.size();
}

bool UpdateCurveSegmentVector(TCurveSegmentVector &vector, const std::vector<TWorldPoint> &points)
{
    const size_t n = points.size();
    if (n == size_t(vector.size()) && (n == 0 || SamePoints(vector, points)))
        return false;

    TCurveSegmentVector rebuilt;
    // Fewer than two points leave the path empty. The two end points lack a neighbour on one side,
    // so they keep hasArc false.
    if (n >= 2) {
        rebuilt.reserve(int(n));
        SCurveSegment first;
        first.point = points[0];
        first.length = points[1].DistanceTo(points[0]);
        rebuilt.append(first);
        for (size_t i = 1; i + 1 < n; ++i)
            rebuilt.append(InnerRecord(points, i));
        SCurveSegment last;
        last.point = points[n - 1];
        rebuilt.append(last);
    }
    vector = rebuilt;
    return true;
}

TWorldPoint InterpolateCurveSegment(const TCurveSegmentVector &vector, int index, double t)
{
    if (index >= vector.size() - 1)
        return vector.isEmpty() ? TWorldPoint() : vector.last().point;
    const SCurveSegment &a = vector[index];
    const SCurveSegment &b = vector[index + 1];
    const float ft = float(t);
    const TWorldPoint straight = a.point * (1.0f - ft) + b.point * ft;
    // Both circles pass through the points of a and b, so the blend meets them at t 0 and 1 and
    // changes gradually from one arc to the other in between.
    return OntoCircle(a, straight) * (1.0f - ft) + OntoCircle(b, straight) * ft;
}

TWorldPoint CurvePositionPoint(const TCurveSegmentVector &vector, const SCurvePosition &pos)
{
    if (pos.index < 0 || pos.index >= vector.size())
        return TWorldPoint();
    const double length = vector[pos.index].length;
    const double t = length > 1e-8 ? pos.distance / length : 0.0;
    return InterpolateCurveSegment(vector, pos.index, t);
}

float AdvanceCurvePosition(const TCurveSegmentVector &vector, SCurvePosition &pos, float delta)
{
    const int count = vector.size();
    if (count <= 0)
        return 0.0f;
    pos.distance += delta;
    double moved = delta;
    // With lengths 3, 2 and 0 and a start 1 m into record 0, a delta of 10 runs to 11, then 8,
    // then 6 left over at the last record: 10 - 6 = 4 m were moved.
    while (pos.distance >= vector[pos.index].length) {
        pos.distance -= vector[pos.index].length;
        if (pos.index == count - 1) {
            moved -= pos.distance;
            pos.distance = vector[pos.index].length;
            break;
        }
        ++pos.index;
    }
    // The overshoot is negative here, so subtracting it brings moved nearer to 0: -3 from 1 m
    // gives -1.
    while (pos.distance < 0.0) {
        if (pos.index == 0) {
            moved -= pos.distance;
            pos.distance = 0.0;
            break;
        }
        --pos.index;
        pos.distance += vector[pos.index].length;
    }
    return float(moved);
}

SCurvePosition NearestCurvePosition(const TCurveSegmentVector &vector, const TWorldPoint &p)
{
    SCurvePosition best;
    if (vector.size() < 2)
        return best;
    float bestDistance = 0.0f;
    for (int i = 0; i + 1 < vector.size(); ++i) {
        TWorldPoint u = vector[i + 1].point - vector[i].point;
        u.Normalize();
        const TWorldPoint along = p - vector[i].point;
        // The foot is sought on the straight chord and held within it; the distance is then
        // measured to the bent path.
        const double s = std::clamp(double(along.x * u.x + along.y * u.y), 0.0, vector[i].length);
        const SCurvePosition candidate{i, s};
        const float distance = (p - CurvePositionPoint(vector, candidate)).Length();
        if (i == 0 || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

TWorldPoint CurvePositionDirection(const TCurveSegmentVector &vector, const SCurvePosition &pos)
{
    // Looks one centimetre to each side; at an end of the path one of the two stays put and the
    // other alone gives the direction.
    SCurvePosition ahead = pos;
    SCurvePosition behind = pos;
    AdvanceCurvePosition(vector, ahead, 0.01f);
    AdvanceCurvePosition(vector, behind, -0.01f);
    const TWorldPoint d = CurvePositionPoint(vector, ahead) - CurvePositionPoint(vector, behind);
    const float length = d.Length();
    return length > 1e-8f ? d / length : d;
}
