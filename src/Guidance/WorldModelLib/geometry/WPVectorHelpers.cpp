/*
 * Measures, tests, simplifies, buffers and combines polygon rings held in float metres. Boolean
 * work goes through PolygonBoolean, which converts rings to whole millimetres, runs the clipper
 * and flattens its result tree into a list of rings. Buffering takes two steps: OffsetRing builds
 * a raw ring that may cross itself, and a union without a clip resolves the overlaps. The sign of
 * a ring's area carries meaning: a negative ring is a hole. An exception during a boolean ends as
 * a warning and an empty set.
 */
#include "WPVectorHelpers.h"

#include "WorldPointHelpers.h"

#include <QString>
#include <QtGlobal>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace WPVectorHelpers {

namespace {

// The clipper works on whole millimetres.
constexpr float MillimetresPerMetre = 1000.0f;

// 2^63, exactly representable as a float: no 64-bit integer reaches it.
constexpr float Int64Limit = 9223372036854775808.0f;

ClipperLib::cInt ToMillimetres(float metres)
{
    // The range test below is a negated less-than so that NaN, which fails any comparison, is
    // rejected too.
    const float scaled = metres * MillimetresPerMetre;
    // Boundaries come from outside files: a coordinate without an integer form must take
    // the clipper's own failure path rather than an undefined conversion.
    if (!(std::fabs(scaled) < Int64Limit))
        throw ClipperLib::clipperException("Coordinate outside allowed range");
    // The cast cuts towards zero: 1.2345 m becomes 1234.
    return static_cast<ClipperLib::cInt>(scaled);
}

ClipperLib::Path ToPath(const Ring &ring)
{
    ClipperLib::Path path;
    path.reserve(ring.size());
    for (const TWorldPoint &point : ring)
        path.emplace_back(ToMillimetres(point.x), ToMillimetres(point.y));
    return path;
}

Ring ToRing(const ClipperLib::Path &path)
{
    Ring ring;
    ring.reserve(path.size());
    for (const ClipperLib::IntPoint &point : path)
        ring.emplace_back(static_cast<float>(point.X / double(MillimetresPerMetre)),
                          static_cast<float>(point.Y / double(MillimetresPerMetre)));
    return ring;
}

void WarnClipperFailure(const QString &what)
{
    qWarning("%s", qPrintable(QStringLiteral("WPVectorHelpers::PolygonBoolean(): ClipperLib::Clipper threw "
                                             "an exception - %1").arg(what)));
}

// Turns v by angle radians counter-clockwise.
TWorldPoint Rotated(const TWorldPoint &v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return TWorldPoint(static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c));
}

// Unit direction from a to b and its left normal (the direction turned a quarter turn
// counter-clockwise).
TWorldPoint LeftUnitNormal(const TWorldPoint &a, const TWorldPoint &b)
{
    TWorldPoint direction = b - a;
    direction.Normalize();
    return TWorldPoint(-direction.y, direction.x);
}

} // namespace

// Shoelace sum, signed by the order of the points: (0, 0), (2, 0), (2, 1), (0, 1) gives 2 and the
// reverse order −2. Fewer than three points give 0.
double PolygonArea(const Ring &ring)
{
    const size_t n = ring.size();
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const TWorldPoint &a = ring[i];
        const TWorldPoint &b = ring[(i + 1) % n];
        sum += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    return sum * 0.5;
}

// Holes reduce the total only because their points run the opposite way and their area is
// negative.
float PolygonSetArea(const PolygonSet &set)
{
    float area = 0.0f;
    for (const Ring &ring : set)
        area += static_cast<float>(PolygonArea(ring));
    return area;
}

// Counts the edges crossed by a ray from the point towards +x; an odd count means inside. An empty
// ring never enters the loop and gives false.
bool IsPointInPolygon(const TWorldPoint &point, const Ring &ring)
{
    bool inside = false;
    const size_t n = ring.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TWorldPoint &pi = ring[i];
        const TWorldPoint &pj = ring[j];
        // One end of the y range is left out so that a vertex on the ray counts once: at y = 1, an
        // edge from 0 to 1 does not span but the next one from 1 to 2 does. Horizontal edges never
        // span, which keeps the divisor below from being zero.
        const bool spans = (pi.y <= point.y && point.y < pj.y) || (pj.y <= point.y && point.y < pi.y);
        if (spans) {
            const double x = pi.x + (double(pj.x) - pi.x) * (double(point.y) - pi.y) / (double(pj.y) - pi.y);
            if (x > point.x)
                inside = !inside;
        }
    }
    return inside;
}

bool IsPointInPolygonSet(const TWorldPoint &point, const PolygonSet &set)
{
    bool inOuter = false;
    bool inHole = false;
    for (const Ring &ring : set) {
        if (!IsPointInPolygon(point, ring))
            continue;
        // One containing hole overrides all containing outer rings, whatever their order in the
        // set. A ring of zero area counts as outer.
        if (static_cast<float>(PolygonArea(ring)) < 0.0f)
            inHole = true;
        else
            inOuter = true;
    }
    return inOuter && !inHole;
}

// Each corner's cross product must be zero or positive, so straight corners pass, while a convex
// ring listed in the opposite order fails. An empty ring counts as convex.
bool IsConvex(const Ring &ring)
{
    const size_t n = ring.size();
    for (size_t i = 1; i <= n; ++i) {
        const TWorldPoint e1 = ring[i % n] - ring[i - 1];
        const TWorldPoint e2 = ring[(i + 1) % n] - ring[i % n];
        if (e1.Cross(e2) < 0.0f)
            return false;
    }
    return true;
}

TWorldPoint ClosestPointOnSegment(const TWorldPoint &point, const TWorldPoint &a, const TWorldPoint &b)
{
    const TWorldPoint d = b - a;
    const float length = d.Length();
    // A segment this short counts as the point a, which also avoids dividing by a length near
    // zero.
    if (length <= 1e-5f)
        return a;
    const TWorldPoint unit = d / length;
    // Clamping the distance along the segment keeps the result between the ends: with a = (0, 0),
    // b = (10, 0) and point (12, 3), t drops from 12 to 10 and the result is b.
    const float t = std::clamp(Dot(point - a, unit), 0.0f, length);
    return a + unit * t;
}

Ring SimplifyPolygon(const Ring &points, float tolerance, bool closed)
{
    const int n = static_cast<int>(points.size());
    if (n < 3)
        return {};
    if (tolerance < 0.0f) {
        qWarning("WPVectorHelpers::SimplifyPolygon(): negative tolerance %g treated as 0", double(tolerance));
        tolerance = 0.0f;
    }

    std::vector<bool> keep(points.size(), false);
    keep[0] = true;
    if (closed) {
        // Index n wraps to point 0, so the first span starts and ends at the same point and splits
        // at the point farthest from it. A ring lying wholly within tolerance of point 0 shrinks
        // to that one point.
        SimplifySpan(points, keep, 0, n, tolerance);
    } else {
        keep[n - 1] = true;
        SimplifySpan(points, keep, 0, n - 1, tolerance);
    }

    Ring result;
    result.reserve(std::count(keep.begin(), keep.end(), true));
    for (int i = 0; i < n; ++i) {
        if (keep[i])
            result.push_back(points[i]);
    }
    return result;
}

// Marks in keep the points a span needs; the caller must already have marked both ends. last may
// equal the number of points, hence the modulo on indexes.
void SimplifySpan(const Ring &points, std::vector<bool> &keep, int first, int last, float tolerance)
{
    const int n = static_cast<int>(points.size());
    if (n == 0)
        return;
    const TWorldPoint &a = points[first % n];
    const TWorldPoint &b = points[last % n];

    // Only a point strictly off the span's segment is a candidate, so every recursion
    // narrows the span and ends.
    int farthest = -1;
    float farthestDistance = 0.0f;
    for (int i = first + 1; i < last; ++i) {
        const TWorldPoint &p = points[i % n];
        const float distance = p.DistanceTo(ClosestPointOnSegment(p, a, b));
        if (distance > farthestDistance) {
            farthestDistance = distance;
            farthest = i;
        }
    }
    // A distance equal to the tolerance is dropped. For (0, 0), (5, 0.2), (10, 0), the middle
    // point goes at tolerance 0.5 and stays at 0.1.
    if (farthest < 0 || !(tolerance < farthestDistance))
        return;

    keep[farthest % n] = true;
    SimplifySpan(points, keep, first, farthest, tolerance);
    SimplifySpan(points, keep, farthest, last, tolerance);
}

// Shifts each edge along its left normal and joins the shifted edges at the corners. For a ring of
// positive area that normal points inward, so a negative distance grows the ring and a positive
// one shrinks it.
Ring OffsetRing(const Ring &ring, float distance, float arcStep)
{
    Ring result;
    const size_t n = ring.size();
    const float side = distance > 0.0f ? -1.0f : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        const TWorldPoint &previous = ring[(i + n - 1) % n];
        const TWorldPoint &vertex = ring[i];
        const TWorldPoint &next = ring[(i + 1) % n];

        const TWorldPoint na = LeftUnitNormal(previous, vertex);
        const TWorldPoint nb = LeftUnitNormal(vertex, next);
        // The outgoing direction is the outgoing normal turned back a quarter turn.
        const TWorldPoint ub(nb.y, -nb.x);

        result.push_back(vertex + na * distance);
        // True where the shifted edges leave a gap, which the arc fills; side is also the arc's
        // turning sense from the first normal to the second.
        if (Dot(na, ub) * side > 0.0f) {
            // Rounding can push the dot product of two unit vectors just past 1, where acos would
            // give NaN.
            const double angle = std::acos(std::clamp(double(Dot(na, nb)), -1.0, 1.0));
            // A step that is not positive would ask for endless arc points: cut the
            // corner straight instead.
            const int count = arcStep > 0.0f ? static_cast<int>(angle * std::fabs(distance) / arcStep) : 0;
            const TWorldPoint start = na * distance;
            // These are only the points between the arc's ends, which are pushed separately. A
            // quarter turn at distance −2 with step 1 has length 3.14, so count is 3 and the
            // points lie at 22.5, 45 and 67.5 degrees.
            for (int j = 1; j <= count; ++j)
                result.push_back(vertex + Rotated(start, side * j * angle / (count + 1)));
        } else {
            // The shifted edges leave no gap to fill here; the ring passes through the vertex
            // itself, and the union in the buffer functions resolves the overlap.
            result.push_back(vertex);
        }
        result.push_back(vertex + nb * distance);
    }
    return result;
}

PolygonSet BufferPolygon(const Ring &ring, float distance, float arcStep)
{
    return PolygonBoolean({OffsetRing(ring, distance, arcStep)}, true, {}, Union);
}

PolygonSet BufferPolygonSet(const PolygonSet &set, float distance, float arcStep)
{
    PolygonSet offsets;
    offsets.reserve(set.size());
    // One distance suits outer rings and holes alike: a hole runs the other way, so its left
    // normal also points into the solid. A positive distance shrinks the outer ring and widens the
    // hole.
    for (const Ring &ring : set)
        offsets.push_back(OffsetRing(ring, distance, arcStep));
    return PolygonBoolean(offsets, true, {}, Union);
}

PolygonSet PolygonBoolean(const PolygonSet &subject, bool subjectClosed, const PolygonSet &clip,
                          int operation, std::vector<int> *ringOwners)
{
    // The number is cast straight to ClipperLib::ClipType below, so the values of the operations
    // must match that enum's.
    if (operation < Intersection || operation > ExclusiveOr) {
        qWarning("WPVectorHelpers::PolygonBoolean(): unknown operation %d", operation);
        return {};
    }

    PolygonSet result;
    std::vector<int> owners;
    // The conversions belong inside the try because ToMillimetres throws for a coordinate it
    // cannot express.
    try {
        ClipperLib::Clipper clipper;
        ClipperLib::PolyTree tree;
        for (const Ring &ring : subject)
            clipper.AddPath(ToPath(ring), ClipperLib::ptSubject, subjectClosed);
        for (const Ring &ring : clip)
            clipper.AddPath(ToPath(ring), ClipperLib::ptClip, true);
        clipper.StrictlySimple(true);
        if (!clipper.Execute(static_cast<ClipperLib::ClipType>(operation), tree, ClipperLib::pftPositive,
                             ClipperLib::pftPositive))
            return {};

        // Depth first from every top-level ring: each ring is followed by its holes and the
        // islands inside them, all owned by that top-level ring.
        for (int owner = 0; owner < tree.ChildCount(); ++owner) {
            std::vector<const ClipperLib::PolyNode *> pending{tree.Childs[owner]};
            while (!pending.empty()) {
                const ClipperLib::PolyNode *node = pending.back();
                pending.pop_back();
                result.push_back(ToRing(node->Contour));
                // Kept in step with result, one entry per ring: a ring with one hole followed by a
                // separate ring gives owners 0, 0, 1.
                owners.push_back(owner);
                pending.insert(pending.end(), node->Childs.begin(), node->Childs.end());
            }
        }
    } catch (const std::exception &error) {
        WarnClipperFailure(QString::fromLocal8Bit(error.what()));
        return {};
    } catch (const char *message) {
        WarnClipperFailure(QString::fromLocal8Bit(message));
        return {};
    } catch (const std::string &message) {
        WarnClipperFailure(QString::fromStdString(message));
        return {};
    } catch (...) {
        WarnClipperFailure(QStringLiteral("unknown exception"));
        return {};
    }
    // Reached only on success: after a failure the caller's ringOwners still holds its previous
    // content.
    if (ringOwners)
        *ringOwners = std::move(owners);
    return result;
}

PolygonSet RingBoolean(const Ring &subject, const Ring &clip, int operation, std::vector<int> *ringOwners)
{
    return PolygonBoolean({subject}, true, {clip}, operation, ringOwners);
}

} // namespace WPVectorHelpers
