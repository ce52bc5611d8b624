/*
 * Times conversions between geographic coordinates and the local plane around one fixed reference
 * point. Two benchmarks convert a single point in either direction. The other two send the same 10
 * 000 points through the cell converter and through the plain conversion, so their results can be
 * compared directly.
 */
#include "LocalPlaneConversion.h"
#include "TCellGeoConverter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const TGeographicPoint Reference(52.1, -1.7, 95.0);

// A field pass of 10 000 points 0.5 m apart, running back and forth across cells.
std::vector<TWorldPoint> FieldPoints()
{
    std::vector<TWorldPoint> points;
    points.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        const int pass = i / 1000;
        const float along = 0.5f * static_cast<float>(i % 1000);
        // Even passes run up in x and odd ones back down, 12 m further along negative y: point 999
        // is (499.5, 0), point 1000 is (500, -12) and point 1999 is (0.5, -12).
        points.emplace_back(pass % 2 == 0 ? along : 500.0f - along, -12.0f * static_cast<float>(pass));
    }
    return points;
}

void BM_GeoToLocal(benchmark::State &state)
{
    const TGeographicPoint point(52.1031, -1.6952, 97.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(GeoToLocal(point, Reference));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeoToLocal);

void BM_LocalToGeo(benchmark::State &state)
{
    const TWorldPoint point(327.5f, -345.25f);
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalToGeo(point, Reference));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalToGeo);

void BM_CellGeoConverter10000Points(benchmark::State &state)
{
    const std::vector<TWorldPoint> points = FieldPoints();
    for (auto _ : state) {
        // Constructed anew in each iteration, so whatever the converter sets up or keeps between
        // points is paid for within the 10 000 points and not carried over to the next round.
        TCellGeoConverter converter(Reference);
        for (const TWorldPoint &point : points)
            benchmark::DoNotOptimize(converter.ToGeographic(point));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_CellGeoConverter10000Points);

void BM_LocalToGeo10000Points(benchmark::State &state)
{
    const std::vector<TWorldPoint> points = FieldPoints();
    for (auto _ : state)
        for (const TWorldPoint &point : points)
            benchmark::DoNotOptimize(LocalToGeo(point, Reference));
    // Counts points instead of rounds, which makes the rate comparable with the single-point
    // benchmark as well.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_LocalToGeo10000Points);

} // namespace
