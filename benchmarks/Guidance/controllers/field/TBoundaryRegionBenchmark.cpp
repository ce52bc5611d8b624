/*
 * Times the refill of the inclusion region cache for a field that has been through a save and a
 * load. A boundary set is built in memory from rectangles, written as a shape file into a
 * temporary field folder and read back by the boundary controller. The loop then calls the cache's
 * change handler again and again on that same loaded field. Building, saving and loading happen
 * before the loop and are not timed.
 */
#include "BoundaryHelpers.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TConfigManager.h"
#include "TFieldBoundarySet.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

std::vector<TWorldPoint> Rectangle(float x0, float y0, float x1, float y1)
{
    // The corners run round the rectangle from (x0, y0), and the first one is not repeated at the
    // end.
    return {TWorldPoint(x0, y0), TWorldPoint(x1, y0), TWorldPoint(x1, y1), TWorldPoint(x0, y1)};
}

// The region polygons and the cache's refill (inclusion buffer, safety-zone limit buffer
// and headland polygons) for a 100 ha field, 1000 m by 1000 m, with four excluded
// regions, two of them with an exclusion headland: what every boundary edit costs.
void BM_ComputeRegionAndRefill(benchmark::State &state)
{
    TConfigManager config;
    ConfigManager = &config;
    config.SetParam(EParamID(9131), 2, false);
    config.SetParam(EParamID(12), 24.0, false);
    const TGeographicPoint reference(52.0, 5.0, 40.0);
    TGPSReferenceData data;
    data.Latitude = reference.latitude;
    data.Longitude = reference.longitude;
    data.Height = reference.height;
    // The GPS proxy gets the same reference point as the boundary set below, so both refer local
    // coordinates to one origin.
    TGPSInfoProxy().SetReferenceData(data);

    QTemporaryDir folder;
    TFieldBoundarySet set;
    set.SetReferencePoint(reference);
    TFieldBoundaryAttributes work;
    set.AddBoundaryFromRing(Rectangle(0, -1000, 1000, 0), work);
    for (int i = 0; i < 4; ++i) {
        TFieldBoundaryAttributes excluded;
        excluded.m_RegionType = RegionTypeExcluded;
        excluded.m_ExclusionHeadland = i % 2 == 0;
        // The regions start at x = 150, 350, 550 and 750 and are 60 m wide, so 140 m stays free
        // between neighbours. Their heights differ too: 100 m for the first, 130 m for the last.
        // The first and third get the headland.
        const float x = 150.0f + 200.0f * float(i);
        set.AddBoundaryFromRing(Rectangle(x, -600, x + 60, -500 + 10.0f * float(i)), excluded);
    }
    const QString field = folder.filePath(QStringLiteral("North"));
    // The boundaries folder must exist before the shape file is written into it.
    QDir().mkpath(field + "/" + TSystemSettings::BoundariesFolder);
    BoundaryHelpers::SaveBoundaryToShapeFile(set, field + "/" + TSystemSettings::BoundariesFolder + "/"
                                                      + TSystemSettings::BoundariesFolder
                                                      + TSystemSettings::ShpExtension);
    TBoundaryController boundary(nullptr);
    boundary.LoadField(field);
    TBoundaryInclusionRegionCache *cache = boundary.GetInclusionRegionCache();
    for (auto _ : state)
        cache->OnActiveInclusionRegionChanged();
    benchmark::DoNotOptimize(cache->GetInclusionArea());
    // Square metres to hectares: 10 000 square metres make one.
    state.counters["area_ha"] = cache->GetInclusionArea() / 10000.0f;
    ConfigManager = nullptr;
}
BENCHMARK(BM_ComputeRegionAndRefill)->Unit(benchmark::kMillisecond);

} // namespace
