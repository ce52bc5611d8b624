#include "TBoundaryInclusionRegionCache.h"

#include "TCelledQuadBuffer.h"
#include "TConfigManager.h"
#include "WPVectorHelpers.h"

#include <QWriteLocker>

namespace {

constexpr EParamID LimitModeParam = EParamID(9131);
constexpr int FieldBoundaryLimit = 1;

std::unique_ptr<TCelledQuadBuffer> RegionBuffer(const TBoundaryInclusionRegionCache::TPolygonSet &polygons)
{
    auto buffer = std::make_unique<TCelledQuadBuffer>(1);
    const float value = 1.0f;
    if (!polygons.empty())
        buffer->AddPolygonSet(polygons, &value);
    return buffer;
}

} // namespace

TBoundaryInclusionRegionCache::TBoundaryInclusionRegionCache()
    : m_InclusionRegion(std::make_unique<TCelledQuadBuffer>(1))
    , m_LimitRegion(std::make_unique<TCelledQuadBuffer>(1))
{
}

TBoundaryInclusionRegionCache::~TBoundaryInclusionRegionCache() = default;

TCelledQuadBuffer *TBoundaryInclusionRegionCache::GetLimitRegion() const
{
    const bool fieldBoundary = ConfigManager && ConfigManager->GetParam(LimitModeParam).toInt() == FieldBoundaryLimit;
    return fieldBoundary ? m_InclusionRegion.get() : m_LimitRegion.get();
}

void TBoundaryInclusionRegionCache::StoreInclusionRegion(const TPolygonSet &polygons)
{
    std::unique_ptr<TCelledQuadBuffer> buffer = RegionBuffer(polygons);
    const float area = WPVectorHelpers::PolygonSetArea(polygons);
    {
        QWriteLocker locker(&m_Lock);
        m_InclusionRegion = std::move(buffer);
        m_InclusionArea = area;
    }
    emit InclusionChanged();
}

void TBoundaryInclusionRegionCache::StoreLimitRegion(const TPolygonSet &polygons)
{
    std::unique_ptr<TCelledQuadBuffer> buffer = RegionBuffer(polygons);
    {
        QWriteLocker locker(&m_Lock);
        m_LimitRegion = std::move(buffer);
    }
    emit ASCLimitChanged();
}

void TBoundaryInclusionRegionCache::StoreHeadlandPolygons(const TPolygonSet &polygons)
{
    {
        QWriteLocker locker(&m_Lock);
        m_HeadlandPolygons = polygons;
    }
    emit HeadlandChanged();
}
