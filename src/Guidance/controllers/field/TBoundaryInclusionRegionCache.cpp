/*
 * Turns the controller's boundary polygons into three regions that are ready to query: the
 * inclusion region, the limit region for section control and the headland region. Each update asks
 * the controller for rings at a given offset, fills a fresh quad buffer from them and swaps it in
 * under the write lock. A change of the inclusion region refreshes all three, while a headland
 * change refreshes the limit only in headland mode. The geometry is computed before the lock is
 * taken, so readers wait only for the swap.
 */
#include "TBoundaryInclusionRegionCache.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"

#include "TAppFeatures.h"
#include "TBoundaryController.h"
#include "TCelledQuadBuffer.h"
#include "TConfigManager.h"
#include "THeadlandManager.h"
#include "TVerdaController.h"
#include "WPVectorHelpers.h"

#include <QWriteLocker>

namespace {

constexpr EParamID LimitOffParam = EParamID(9130);
// Base of a run of ids: the active path number is added to it, so path 2 reads parameter 14.
constexpr EParamID FirstSwathWidthParam = EParamID(12);

enum ELimitMode : int { Unlimited = 0, FieldBoundaryLimit = 1, SafetyZoneLimit = 2, HeadlandLimit = 3 };

std::unique_ptr<TCelledQuadBuffer> RegionBuffer(const TBoundaryInclusionRegionCache::TPolygonSet &rings,
                                                const std::vector<int> &groups)
{
    auto buffer = std::make_unique<TCelledQuadBuffer>(1);
    TBoundaryInclusionRegionCache::FillQuadBufferFromRegion(*buffer, rings, groups);
    return buffer;
}

} // namespace

// The buffers start out empty rather than null, so GetLimitRegion has one to return before the
// first update.
TBoundaryInclusionRegionCache::TBoundaryInclusionRegionCache(const TBoundaryController *controller)
    : m_Controller(controller)
    , m_InclusionRegion(std::make_unique<TCelledQuadBuffer>(1))
    , m_LimitRegion(std::make_unique<TCelledQuadBuffer>(1))
    , m_HeadlandRegion(std::make_unique<TCelledQuadBuffer>(1))
{
}

// Defined where TCelledQuadBuffer is a complete type, which unique_ptr needs to delete the
// buffers.
TBoundaryInclusionRegionCache::~TBoundaryInclusionRegionCache() = default;

// With the field boundary as limit, the inclusion region itself serves as the limit. The cache
// keeps ownership, and the next store of that region destroys the buffer, so don't hold the
// pointer across an update.
TCelledQuadBuffer *TBoundaryInclusionRegionCache::GetLimitRegion() const
{
    return ConsoleParam(LimitModeParam).toInt() == FieldBoundaryLimit ? m_InclusionRegion.get() : m_LimitRegion.get();
}

bool TBoundaryInclusionRegionCache::IsLimitInForce() const
{
    const TAppFeatures *features = m_Controller ? m_Controller->GetFeatures() : nullptr;
    return ConsoleParam(LimitModeParam).toInt() != Unlimited && features && features->IsEnabled(AutoSectionControlFeature)
        && !ConsoleParam(LimitOffParam).toBool();
}

bool TBoundaryInclusionRegionCache::IsLimitFeatureAvailable() const
{
    const TAppFeatures *features = m_Controller ? m_Controller->GetFeatures() : nullptr;
    return features && features->IsAvailable(LimitFeature);
}

// Rings with equal neighbouring group numbers go in as one polygon, so a hole stays with its outer
// ring. Groups 0, 0, 1 give two polygons: rings 0 and 1 together, then ring 2. With empty groups
// each ring is a polygon of its own.
void TBoundaryInclusionRegionCache::FillQuadBufferFromRegion(TCelledQuadBuffer &buffer, const TPolygonSet &rings,
                                                             const std::vector<int> &groups)
{
    buffer.Clear();
    const float value = 1.0f;
    TPolygonSet polygon;
    for (size_t i = 0; i < rings.size(); ++i) {
        polygon.push_back(rings[i]);
        // The size checks must come first: they keep groups[i + 1] within bounds when groups is
        // shorter than rings.
        const bool endOfGroup = i + 1 >= rings.size() || i + 1 >= groups.size() || groups[i + 1] != groups[i];
        if (endOfGroup) {
            buffer.AddPolygonSet(polygon, &value);
            polygon.clear();
        }
    }
}

TBoundaryInclusionRegionCache::TPolygonSet TBoundaryInclusionRegionCache::ComputeRegion(
    float offset, bool exclusionsBeforeOffset, bool flaggedExclusionsOnly, std::vector<int> *groups) const
{
    if (!m_Controller) {
        if (groups)
            groups->clear();
        // The groups are cleared as well, so no indices from an earlier call are left beside an
        // empty region.
        return {};
    }
    return m_Controller->ComputeRegion(offset, exclusionsBeforeOffset, flaggedExclusionsOnly, groups);
}

// A disabled headland counts as width 0, which ComputeRegion takes as no inward move.
float TBoundaryInclusionRegionCache::EnabledHeadlandWidth() const
{
    const THeadlandManager *headland = VerdaControllerPtr ? VerdaControllerPtr->m_headlandManager : nullptr;
    return headland && headland->IsHeadlandEnabled() ? headland->GetHeadlandWidth() : 0.0f;
}

void TBoundaryInclusionRegionCache::StoreInclusionRegion(const TPolygonSet &polygons, const std::vector<int> &groups)
{
    const float area = WPVectorHelpers::PolygonSetArea(polygons);
    std::unique_ptr<TCelledQuadBuffer> buffer = RegionBuffer(polygons, groups);
    {
        // The locked block ends before the signal, so a directly connected receiver can take the
        // lock itself. Buffer and area change together.
        QWriteLocker locker(&m_Lock);
        m_InclusionRegion = std::move(buffer);
        m_InclusionArea = area;
    }
    emit InclusionChanged();
}

void TBoundaryInclusionRegionCache::StoreLimitRegion(const TPolygonSet &polygons, const std::vector<int> &groups)
{
    std::unique_ptr<TCelledQuadBuffer> buffer = RegionBuffer(polygons, groups);
    // Every receiver lives in another thread, so telling them under the lock holds no
    // one up.
    QWriteLocker locker(&m_Lock);
    m_LimitRegion = std::move(buffer);
    emit ASCLimitChanged();
}

// Takes no groups: all rings go into the buffer as a single polygon set, and the rings themselves
// are kept beside it.
void TBoundaryInclusionRegionCache::StoreHeadlandPolygons(const TPolygonSet &polygons)
{
    auto region = std::make_unique<TCelledQuadBuffer>(1);
    const float value = 1.0f;
    region->AddPolygonSet(polygons, &value);
    {
        QWriteLocker locker(&m_Lock);
        m_HeadlandPolygons = polygons;
        m_HeadlandRegion = std::move(region);
    }
    emit HeadlandChanged();
}

// The inclusion region is stored first because GetLimitRegion may return that very buffer, so it
// must be current when the limit change is announced.
void TBoundaryInclusionRegionCache::OnActiveInclusionRegionChanged()
{
    std::vector<int> groups;
    const TPolygonSet rings = ComputeRegion(0.0f, true, false, &groups);
    StoreInclusionRegion(rings, groups);
    OnASCLimitChanged();
    UpdateHeadlandPolygons();
}

void TBoundaryInclusionRegionCache::OnASCLimitChanged()
{
    std::vector<int> groups;
    TPolygonSet rings;
    switch (ConsoleParam(LimitModeParam).toInt()) {
    case FieldBoundaryLimit:
        rings = ComputeRegion(0.0f, true, false, &groups);
        break;
    // Keeps half a swath width from the edge: a width of 6 gives an offset of 3. Excluded regions
    // are cut out before the offset, so the same margin surrounds them.
    case SafetyZoneLimit: {
        const int path = ConsoleParam(ActivePathParam).toInt();
        const double width = ConsoleParam(EParamID(FirstSwathWidthParam + path)).toDouble();
        rings = ComputeRegion(float(width * 0.5), true, false, &groups);
        break;
    }
    case HeadlandLimit: {
        const THeadlandManager *headland = VerdaControllerPtr ? VerdaControllerPtr->m_headlandManager : nullptr;
        // Only excluded regions flagged for an exclusion headland get the margin here; the others
        // are cut out after the offset, at their own outline.
        if (headland && headland->IsHeadlandEnabled())
            rings = ComputeRegion(headland->GetHeadlandWidth(), false, false, &groups);
        break;
    }
    default:
        break;
    }
    StoreLimitRegion(rings, groups);
}

void TBoundaryInclusionRegionCache::UpdateHeadlandPolygons()
{
    // Unflagged excluded regions are not cut out at all here, unlike in the limit region.
    StoreHeadlandPolygons(ComputeRegion(EnabledHeadlandWidth(), false, true, nullptr));
}

void TBoundaryInclusionRegionCache::OnHeadlandChanged()
{
    UpdateHeadlandPolygons();
    // The other modes don't use the headland width, so their limit region stays valid.
    if (ConsoleParam(LimitModeParam).toInt() == HeadlandLimit)
        OnASCLimitChanged();
}
