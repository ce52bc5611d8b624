#include "TFieldBoundarySet.h"

#include "LocalPlaneConversion.h"
#include "WPVectorHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// Cleaned parts are simplified as closed rings to this tolerance, in metres, and kept
// only above this area, in square metres.
constexpr float CleanedRingTolerance = 0.1f;
constexpr double SmallestCleanedArea = 0.5;

TRect BoundsOf(const std::vector<TWorldPoint> &ring)
{
    TRect bounds;
    for (const TWorldPoint &point : ring)
        bounds.ExtendToInclude(point, 0.0f);
    return bounds;
}

} // namespace

void TFieldBoundarySet::Clear()
{
    m_Boundaries.clear();
}

void TFieldBoundarySet::AddBoundary(const std::vector<TGeographicPoint> &points,
                                    const std::vector<TWorldPoint> &ring,
                                    const TFieldBoundaryAttributes &attributes)
{
    TFieldBoundary boundary;
    boundary.m_Category = attributes.m_Category;
    boundary.m_Name = attributes.m_Name;
    boundary.m_ExclusionHeadland = attributes.m_ExclusionHeadland;
    boundary.m_RegionType = attributes.m_RegionType;
    boundary.m_LocalRing = ring;
    boundary.m_GeographicPoints = points;
    boundary.m_Id = m_NextId++;

    const float area = static_cast<float>(WPVectorHelpers::PolygonArea(ring));
    boundary.m_Area = std::abs(area);
    if (area < 0.0f) {
        std::reverse(boundary.m_LocalRing.begin(), boundary.m_LocalRing.end());
        std::reverse(boundary.m_GeographicPoints.begin(), boundary.m_GeographicPoints.end());
    }
    boundary.m_Bounds = BoundsOf(boundary.m_LocalRing);
    m_Boundaries.push_back(std::move(boundary));
}

void TFieldBoundarySet::AddBoundaryFromGeographic(const std::vector<TGeographicPoint> &points,
                                                  const TFieldBoundaryAttributes &attributes)
{
    std::vector<TWorldPoint> ring;
    ring.reserve(points.size());
    for (const TGeographicPoint &point : points)
        ring.push_back(GeoToLocal(point, m_ReferencePoint));
    AddBoundary(points, ring, attributes);
}

void TFieldBoundarySet::AddBoundaryFromRing(const std::vector<TWorldPoint> &ring,
                                            const TFieldBoundaryAttributes &attributes)
{
    // The clipper fills only positively wound area, so of the ring and its reverse the
    // one running counter-clockwise yields the area; a figure eight keeps its larger lobe.
    const std::vector<TWorldPoint> reversed(ring.rbegin(), ring.rend());
    const WPVectorHelpers::PolygonSet asGiven = WPVectorHelpers::RingBoolean(ring, {}, WPVectorHelpers::Union);
    const WPVectorHelpers::PolygonSet asReversed =
        WPVectorHelpers::RingBoolean(reversed, {}, WPVectorHelpers::Union);
    const WPVectorHelpers::PolygonSet &cleaned =
        WPVectorHelpers::PolygonSetArea(asGiven) > WPVectorHelpers::PolygonSetArea(asReversed) ? asGiven
                                                                                                : asReversed;

    for (const WPVectorHelpers::Ring &part : cleaned) {
        const WPVectorHelpers::Ring simplified = WPVectorHelpers::SimplifyPolygon(part, CleanedRingTolerance, true);
        // Holes have a negative area and go with the small parts.
        if (!(WPVectorHelpers::PolygonArea(simplified) > SmallestCleanedArea))
            continue;
        std::vector<TGeographicPoint> points;
        points.reserve(simplified.size());
        for (const TWorldPoint &point : simplified)
            points.push_back(LocalToGeo(point, m_ReferencePoint));
        AddBoundary(points, simplified, attributes);
    }
}

void TFieldBoundarySet::SetReferencePoint(const TGeographicPoint &reference)
{
    for (TFieldBoundary &boundary : m_Boundaries) {
        boundary.m_LocalRing.resize(boundary.m_GeographicPoints.size());
        std::transform(boundary.m_GeographicPoints.begin(), boundary.m_GeographicPoints.end(),
                       boundary.m_LocalRing.begin(),
                       [&reference](const TGeographicPoint &point) { return GeoToLocal(point, reference); });
        boundary.m_Area = static_cast<float>(WPVectorHelpers::PolygonArea(boundary.m_LocalRing));
        boundary.m_Bounds = BoundsOf(boundary.m_LocalRing);
    }
    m_ReferencePoint = reference;
}
