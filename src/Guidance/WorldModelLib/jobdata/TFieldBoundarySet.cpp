/*
 * Keeps a field's boundaries as matching local and geographic rings and answers questions about
 * the work region they form. Every way of adding ends in AddBoundary, which gives the id, the
 * winding, the area and the bounds that later queries build on. The conversions use the stored
 * reference point, so it belongs before the first boundary; a later change rebuilds the local
 * rings from the geographic ones. The point test and the polygon computation share one
 * classification of boundaries into included, excluded and ignored, made afresh on each call, so
 * changed attributes count at once.
 */
#include "TFieldBoundarySet.h"

#include "LocalPlaneConversion.h"
#include "WPVectorHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cleaned parts are simplified as closed rings to this tolerance, in metres, and kept
// only above this area, in square metres.
constexpr float CleanedRingTolerance = 0.1f;
constexpr double SmallestCleanedArea = 0.5;

// Offset regions get arcs about this many metres apart round their corners and are then
// simplified as open rings to the cleaning tolerance.
constexpr float RegionArcStep = 1.0f;

TRect BoundsOf(const std::vector<TWorldPoint> &ring)
{
    TRect bounds;
    for (const TWorldPoint &point : ring)
        bounds.ExtendToInclude(point, 0.0f);
    return bounds;
}

// What a boundary does to the work region for one pair of category sets; an ignored one neither
// adds area nor cuts any out.
enum class ERegionRole
{
    Include,
    Exclude,
    Ignore,
};

// The work categories are asked first, so a category in both sets is worked.
ERegionRole ClassifyBoundary(const TFieldBoundary &boundary, const QSet<QString> &workCategories,
                             const QSet<QString> &excludedCategories)
{
    switch (boundary.m_RegionType) {
    case RegionTypeWork:
        return ERegionRole::Include;
    case RegionTypeExcluded:
        return ERegionRole::Exclude;
    case RegionTypeCategorized:
        // Tested before the sets, so a boundary without a category stays ignored even if a set
        // contains the empty string.
        if (boundary.m_Category.isEmpty())
            return ERegionRole::Ignore;
        if (workCategories.contains(boundary.m_Category))
            return ERegionRole::Include;
        if (excludedCategories.contains(boundary.m_Category))
            return ERegionRole::Exclude;
        return ERegionRole::Ignore;
    default:
        return ERegionRole::Ignore;
    }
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
    // The counter only goes up, so the id of a removed boundary is not given out again by this
    // set.
    boundary.m_Id = m_NextId++;

    // The area carries the winding as its sign: the ring (0,0), (0,10), (10,10), (10,0) runs
    // clockwise and gives -100, so it is stored reversed with an area of 100.
    const float area = static_cast<float>(WPVectorHelpers::PolygonArea(ring));
    boundary.m_Area = std::abs(area);
    if (area < 0.0f) {
        std::reverse(boundary.m_LocalRing.begin(), boundary.m_LocalRing.end());
        // Reversed along with the ring to keep point k of both lists the same corner, and because
        // SetReferencePoint rebuilds the ring from these points and would otherwise bring the
        // clockwise order back.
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
    // On equal areas the reversed result is taken. If neither direction yields any area there are
    // no parts, and nothing is added.
    const WPVectorHelpers::PolygonSet &cleaned =
        WPVectorHelpers::PolygonSetArea(asGiven) > WPVectorHelpers::PolygonSetArea(asReversed) ? asGiven
                                                                                                : asReversed;

    for (const WPVectorHelpers::Ring &part : cleaned) {
        // Simplified before the area test, so the limit applies to the ring that would really be
        // stored.
        const WPVectorHelpers::Ring simplified = WPVectorHelpers::SimplifyPolygon(part, CleanedRingTolerance, true);
        // Holes have a negative area and go with the small parts.
        if (!(WPVectorHelpers::PolygonArea(simplified) > SmallestCleanedArea))
            continue;
        // Cleaning can add and drop corners, so the geographic points are worked out anew from the
        // final ring, one for each of its points.
        std::vector<TGeographicPoint> points;
        points.reserve(simplified.size());
        for (const TWorldPoint &point : simplified)
            points.push_back(LocalToGeo(point, m_ReferencePoint));
        // Each part gets its own id but the same attributes, so one call may add several
        // boundaries of the same name.
        AddBoundary(points, simplified, attributes);
    }
}

void TFieldBoundarySet::SetReferencePoint(const TGeographicPoint &reference)
{
    // Starting from the geographic points rather than moving the old local rings keeps rounding
    // errors from adding up over repeated changes.
    for (TFieldBoundary &boundary : m_Boundaries) {
        // The transform writes into existing elements, so the ring needs its full length first.
        boundary.m_LocalRing.resize(boundary.m_GeographicPoints.size());
        std::transform(boundary.m_GeographicPoints.begin(), boundary.m_GeographicPoints.end(),
                       boundary.m_LocalRing.begin(),
                       [&reference](const TGeographicPoint &point) { return GeoToLocal(point, reference); });
        boundary.m_Area = static_cast<float>(WPVectorHelpers::PolygonArea(boundary.m_LocalRing));
        boundary.m_Bounds = BoundsOf(boundary.m_LocalRing);
    }
    // From here on, added boundaries are converted with the new reference too, and so share a
    // plane with those just rebuilt.
    m_ReferencePoint = reference;
}

int TFieldBoundarySet::IndexOf(int id) const
{
    const auto found = std::find_if(m_Boundaries.begin(), m_Boundaries.end(),
                                    [id](const TFieldBoundary &boundary) { return boundary.m_Id == id; });
    // An index holds only until the set changes: with ids 0, 1 and 2, removing id 1 moves id 2
    // from index 2 to index 1.
    return found == m_Boundaries.end() ? -1 : int(found - m_Boundaries.begin());
}

bool TFieldBoundarySet::RemoveBoundary(int id)
{
    const int index = IndexOf(id);
    if (index < 0)
        return false;
    m_Boundaries.erase(m_Boundaries.begin() + index);
    return true;
}

bool TFieldBoundarySet::SetBoundaryAttributes(int id, const TFieldBoundaryAttributes &attributes)
{
    const int index = IndexOf(id);
    if (index < 0)
        return false;
    TFieldBoundary &boundary = m_Boundaries[size_t(index)];
    boundary.m_Category = attributes.m_Category;
    boundary.m_Name = attributes.m_Name;
    boundary.m_ExclusionHeadland = attributes.m_ExclusionHeadland;
    boundary.m_RegionType = attributes.m_RegionType;
    return true;
}

TFieldBoundaryAttributes TFieldBoundarySet::GetBoundaryAttributes(int id) const
{
    // For an unknown id these defaults go back, and their region type is RegionTypeWork, so the
    // answer alone does not show that the id is missing.
    TFieldBoundaryAttributes attributes;
    const int index = IndexOf(id);
    if (index >= 0) {
        const TFieldBoundary &boundary = m_Boundaries[size_t(index)];
        attributes.m_Category = boundary.m_Category;
        attributes.m_Name = boundary.m_Name;
        attributes.m_ExclusionHeadland = boundary.m_ExclusionHeadland;
        attributes.m_RegionType = boundary.m_RegionType;
    }
    return attributes;
}

float TFieldBoundarySet::GetBoundaryArea(int id) const
{
    const int index = IndexOf(id);
    return index < 0 ? 0.0f : m_Boundaries[size_t(index)].m_Area;
}

std::vector<int> TFieldBoundarySet::GetBoundaryIds() const
{
    std::vector<int> ids;
    ids.reserve(m_Boundaries.size());
    for (const TFieldBoundary &boundary : m_Boundaries)
        ids.push_back(boundary.m_Id);
    return ids;
}

std::vector<std::vector<TWorldPoint>> TFieldBoundarySet::GetLocalRings() const
{
    std::vector<std::vector<TWorldPoint>> rings;
    rings.reserve(m_Boundaries.size());
    // Same order as GetBoundaryIds, so ring k belongs to id k as long as the set is not changed
    // between the two calls.
    for (const TFieldBoundary &boundary : m_Boundaries)
        rings.push_back(boundary.m_LocalRing);
    return rings;
}

QStringList TFieldBoundarySet::GetCategories() const
{
    QSet<QString> categories;
    for (const TFieldBoundary &boundary : m_Boundaries) {
        if (!boundary.m_Category.isEmpty())
            categories.insert(boundary.m_Category);
    }
    return categories.values();
}

bool TFieldBoundarySet::IsPointInAnyBoundary(const TWorldPoint &point) const
{
    // Region types and categories play no part here: excluded and disabled boundaries count as
    // well.
    return std::any_of(m_Boundaries.begin(), m_Boundaries.end(), [&point](const TFieldBoundary &boundary) {
        return WPVectorHelpers::IsPointInPolygon(point, boundary.m_LocalRing);
    });
}

float TFieldBoundarySet::DistanceToNearestEdge(const TWorldPoint &point) const
{
    float nearest = std::numeric_limits<float>::max();
    for (const TFieldBoundary &boundary : m_Boundaries) {
        const std::vector<TWorldPoint> &ring = boundary.m_LocalRing;
        const size_t n = ring.size();
        for (size_t k = 0; k < n; ++k) {
            // The modulo closes the ring: with four points, k = 3 gives the edge from ring[3] to
            // ring[0]. The distance has no sign, so a point inside a boundary gets a positive one
            // too.
            const TWorldPoint closest = WPVectorHelpers::ClosestPointOnSegment(point, ring[k], ring[(k + 1) % n]);
            nearest = std::min(nearest, point.DistanceTo(closest));
        }
    }
    return nearest;
}

bool TFieldBoundarySet::IsPointInsideRegion(const TWorldPoint &point, const QSet<QString> &workCategories,
                                            const QSet<QString> &excludedCategories) const
{
    bool included = false;
    for (const TFieldBoundary &boundary : m_Boundaries) {
        const ERegionRole role = ClassifyBoundary(boundary, workCategories, excludedCategories);
        if (role == ERegionRole::Ignore || !WPVectorHelpers::IsPointInPolygon(point, boundary.m_LocalRing))
            continue;
        // One exclusion settles the answer whatever the order of the boundaries, whereas an
        // inclusion is only noted, since a later boundary may still exclude the point.
        if (role == ERegionRole::Exclude)
            return false;
        included = true;
    }
    return included;
}

std::vector<std::vector<TWorldPoint>> TFieldBoundarySet::ComputeRegion(const QSet<QString> &workCategories,
                                                                       const QSet<QString> &excludedCategories,
                                                                       float offset, bool subtractAllBeforeOffset,
                                                                       bool ignorePlainExclusions,
                                                                       std::vector<int> *ringOwners) const
{
    // Exclusions are sorted by whether they are cut out before or after the offset. For a 100 m
    // work square, an offset of 10 and a 20 m excluded square in its middle, an early cut leaves a
    // hole about 40 m across, a late one a hole of 20 m.
    WPVectorHelpers::PolygonSet work;
    WPVectorHelpers::PolygonSet earlyExclusions;
    WPVectorHelpers::PolygonSet lateExclusions;
    for (const TFieldBoundary &boundary : m_Boundaries) {
        switch (ClassifyBoundary(boundary, workCategories, excludedCategories)) {
        case ERegionRole::Include:
            work.push_back(boundary.m_LocalRing);
            break;
        case ERegionRole::Exclude:
            // The flag is asked first, so a flagged exclusion is cut out even with
            // ignorePlainExclusions set.
            if (boundary.m_ExclusionHeadland)
                earlyExclusions.push_back(boundary.m_LocalRing);
            else if (!ignorePlainExclusions)
                (subtractAllBeforeOffset ? earlyExclusions : lateExclusions).push_back(boundary.m_LocalRing);
            break;
        case ERegionRole::Ignore:
            break;
        }
    }

    WPVectorHelpers::PolygonSet region =
        WPVectorHelpers::PolygonBoolean(work, true, earlyExclusions, WPVectorHelpers::Difference);
    // With an offset of zero or less the region keeps its full size, and early and late exclusions
    // are cut from the same outline.
    if (offset > 0.0f) {
        const WPVectorHelpers::PolygonSet offsetRegion =
            WPVectorHelpers::BufferPolygonSet(region, offset, RegionArcStep);
        region.clear();
        for (const WPVectorHelpers::Ring &ring : offsetRegion) {
            WPVectorHelpers::Ring simplified = WPVectorHelpers::SimplifyPolygon(ring, CleanedRingTolerance, false);
            if (!simplified.empty())
                region.push_back(std::move(simplified));
        }
    }
    // Runs even without late exclusions, because this step fills ringOwners, whose entries must
    // match the rings returned.
    return WPVectorHelpers::PolygonBoolean(region, true, lateExclusions, WPVectorHelpers::Difference, ringOwners);
}

bool TFieldBoundarySet::IsDuplicateBoundary(const std::vector<TWorldPoint> &ring, float fraction) const
{
    const TRect bounds = BoundsOf(ring);
    const float area = static_cast<float>(WPVectorHelpers::PolygonArea(ring));
    // For a ring of 1000 m² and a fraction of 0.05 the limit is 50 m²: a boundary of 960 m² goes
    // on to the next test, one of 940 m² does not. A clockwise ring makes the limit negative,
    // which no difference can stay below.
    const float limit = fraction * area;
    for (const TFieldBoundary &boundary : m_Boundaries) {
        if (!(limit > std::abs(area - boundary.m_Area)))
            continue;
        // The comparisons of area and bounds are cheap and come first, so that the polygon
        // clipping runs only for likely candidates.
        if (!TRect::Intersection(bounds, boundary.m_Bounds).IsValid())
            continue;
        // Only the ring's part outside the boundary is measured. What the boundary covers beyond
        // the ring is held in check by the area test: in the example it stays below 100 m².
        const WPVectorHelpers::PolygonSet uncovered =
            WPVectorHelpers::RingBoolean(ring, boundary.m_LocalRing, WPVectorHelpers::Difference);
        if (limit > WPVectorHelpers::PolygonSetArea(uncovered))
            return true;
    }
    return false;
}
