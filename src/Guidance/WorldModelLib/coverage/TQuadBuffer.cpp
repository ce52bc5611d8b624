#include "TQuadBuffer.h"

#include "TTriangulator.h"
#include "WPVectorHelpers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

namespace {

// Quality refinement: no angle below one degree, at most a hundred added points per call.
constexpr double MinimumAngleDegrees = 1.0;
constexpr int MaxAddedPoints = 100;

// Hole seeds sit this far inside their ring.
constexpr double HoleSeedDistance = 0.001;

// Points are merged when closer than 1e-5 m; candidates are found by their distance from
// the origin in steps of 10 micrometres.
constexpr double MergeKeyStep = 0.00001;
constexpr double MergeDistanceSquared = 1e-10;

// The points of a polygon set without duplicates, each input point mapped to its unique one.
class TUniquePoints
{
public:
    int IndexOf(const TWorldPoint &point)
    {
        const QPointF candidate(point.x, point.y);
        const double radius = std::sqrt(candidate.x() * candidate.x() + candidate.y() * candidate.y());
        std::vector<int> &sameKey = m_ByKey[std::floor(radius / MergeKeyStep + 0.5)];
        for (int index : sameKey) {
            const QPointF d = m_Points[index] - candidate;
            if (d.x() * d.x() + d.y() * d.y() < MergeDistanceSquared)
                return index;
        }
        m_Points.push_back(candidate);
        sameKey.push_back(int(m_Points.size()) - 1);
        return sameKey.back();
    }

    const std::vector<QPointF> &Points() const { return m_Points; }

private:
    std::vector<QPointF> m_Points;
    std::unordered_map<double, std::vector<int>> m_ByKey;
};

// A point just inside a clockwise ring: off the middle of its edge from point 1 to point 2,
// on the right of that edge. Should that edge have no length, the next edge that has one
// is used, since a seed off a point could fall outside the hole and carve away its ring.
QPointF HoleSeed(const std::vector<TWorldPoint> &ring)
{
    const std::size_t n = ring.size();
    for (std::size_t i = 1; i <= n; ++i) {
        const QPointF p1(ring[i % n].x, ring[i % n].y);
        const QPointF p2(ring[(i + 1) % n].x, ring[(i + 1) % n].y);
        const QPointF d = p2 - p1;
        const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
        if (length > 0.0)
            return (p1 + p2) * 0.5 + QPointF(d.y(), -d.x()) * (HoleSeedDistance / length);
    }
    return QPointF(ring[0].x, ring[0].y);
}

TWorldPoint ToWorldPoint(const QPointF &point)
{
    return TWorldPoint(float(point.x()), float(point.y()));
}

// Triangle x with triangle p inserted into the edge they share: the corners of x in order,
// with p's third corner after the first corner that starts the shared edge.
std::vector<TWorldPoint> MergedOutline(const std::array<TWorldPoint, 3> &x, const std::array<TWorldPoint, 3> &p)
{
    std::vector<TWorldPoint> outline;
    bool inserted = false;
    for (int k = 0; k < 3; ++k) {
        outline.push_back(x[k]);
        if (inserted)
            continue;
        for (int m = 0; m < 3; ++m) {
            if (p[m] == x[k] && p[(m + 2) % 3] == x[(k + 1) % 3]) {
                outline.push_back(p[(m + 1) % 3]);
                inserted = true;
                break;
            }
        }
    }
    return outline;
}

} // namespace

namespace {

std::uint64_t NextGeneration()
{
    static std::atomic<std::uint64_t> generations {0};
    return ++generations;
}

} // namespace

TQuadBuffer::TQuadBuffer(int valuesPerQuad)
    : m_ValuesPerQuad(valuesPerQuad), m_Generation(NextGeneration())
{
    m_Values.reserve(1);
    m_X.reserve(4);
    m_Y.reserve(4);
}

TQuadBuffer::~TQuadBuffer()
{
    TQuadBuffer::Clear();
}

void TQuadBuffer::AddPolygon(const std::vector<TWorldPoint> &ring, const float *values)
{
    Triangulate({ring}, values);
}

void TQuadBuffer::AddQuad(const std::vector<TWorldPoint> &quad, const float *values)
{
    if (quad.size() < 4)
        return;
    for (int i = 0; i < m_ValuesPerQuad; ++i)
        m_Values.push_back(values[i]);
    for (int i = 0; i < 4; ++i) {
        const TWorldPoint &corner = quad[i];
        if (m_X.empty()) {
            m_MinX = m_MaxX = corner.x;
            m_MinY = m_MaxY = corner.y;
        } else {
            m_MinX = std::min(m_MinX, corner.x);
            m_MaxX = std::max(m_MaxX, corner.x);
            m_MinY = std::min(m_MinY, corner.y);
            m_MaxY = std::max(m_MaxY, corner.y);
        }
        m_X.push_back(corner.x);
        m_Y.push_back(corner.y);
    }
    m_Area += static_cast<float>(WPVectorHelpers::PolygonArea(quad));
    ++m_QuadCount;
}

void TQuadBuffer::AddArbitraryQuad(const std::vector<TWorldPoint> &quad, const float *values)
{
    // The union with nothing keeps only what the outline winds around counter-clockwise
    // and drops collinear corners.
    const WPVectorHelpers::PolygonSet cleaned =
        WPVectorHelpers::RingBoolean(quad, {}, WPVectorHelpers::Union);
    if (cleaned.empty())
        return;
    const std::vector<TWorldPoint> &p = cleaned.front();

    if (p.size() == 3) {
        AddQuad({p[0], p[1], p[2], p[0]}, values);
    } else if (p.size() == 4) {
        // Split at the first reflex corner into two triangles.
        for (int h : {1, 2, 3, 0}) {
            const TWorldPoint incoming = p[h] - p[(h + 3) % 4];
            const TWorldPoint outgoing = p[(h + 1) % 4] - p[h];
            if (incoming.Cross(outgoing) < 0.0f) {
                AddQuad({p[h], p[(h + 1) % 4], p[(h + 2) % 4], p[h]}, values);
                AddQuad({p[h], p[(h + 2) % 4], p[(h + 3) % 4], p[h]}, values);
                return;
            }
        }
        AddQuad(p, values);
    }
}

void TQuadBuffer::Clear()
{
    m_Values.clear();
    m_X.clear();
    m_Y.clear();
    m_QuadCount = 0;
    m_Area = 0.0f;
    m_Generation = NextGeneration();
}

void TQuadBuffer::Triangulate(const std::vector<std::vector<TWorldPoint>> &rings, const float *values)
{
    if (rings.empty())
        return;
    if (rings.size() == 1) {
        const std::vector<TWorldPoint> &ring = rings.front();
        if (ring.size() == 3) {
            AddQuad({ring[0], ring[1], ring[2], ring[0]}, values);
            return;
        }
        if (ring.size() == 4) {
            AddArbitraryQuad(ring, values);
            return;
        }
    }

    TUniquePoints unique;
    std::vector<std::pair<int, int>> segments;
    std::vector<QPointF> holes;
    for (const std::vector<TWorldPoint> &ring : rings) {
        std::vector<int> indices;
        indices.reserve(ring.size());
        for (const TWorldPoint &point : ring)
            indices.push_back(unique.IndexOf(point));
        for (std::size_t i = 0; i < indices.size(); ++i)
            segments.emplace_back(indices[i], indices[(i + 1) % indices.size()]);
        if (WPVectorHelpers::PolygonArea(ring) < 0.0)
            holes.push_back(HoleSeed(ring));
    }
    if (unique.Points().size() < 3)
        return;

    std::vector<TTriangulator::STriangle> triangles;
    if (!TTriangulator::Triangulate(unique.Points(), segments, holes, MinimumAngleDegrees, MaxAddedPoints,
                                    triangles))
        return;

    // Pair each triangle with the first free neighbour that makes a convex quad with it.
    std::vector<bool> consumed(triangles.size(), false);
    const auto corners = [&triangles](std::size_t index) {
        const TTriangulator::STriangle &triangle = triangles[index];
        return std::array<TWorldPoint, 3>{ToWorldPoint(triangle.corners[0]), ToWorldPoint(triangle.corners[1]),
                                          ToWorldPoint(triangle.corners[2])};
    };
    for (std::size_t j = 0; j < triangles.size(); ++j) {
        if (consumed[j])
            continue;
        const std::array<TWorldPoint, 3> x = corners(j);
        bool paired = false;
        for (int t : triangles[j].neighbours) {
            if (t < 0 || consumed[t])
                continue;
            const std::vector<TWorldPoint> candidate = MergedOutline(x, corners(t));
            if (candidate.size() == 4 && WPVectorHelpers::IsConvex(candidate)) {
                consumed[t] = true;
                consumed[j] = true;
                AddQuad(candidate, values);
                paired = true;
                break;
            }
        }
        if (!paired) {
            consumed[j] = true;
            AddQuad({x[0], x[1], x[2], x[0]}, values);
        }
    }
}
