/*
 * Times two queries against a generated field of circular boundaries: whether a point lies inside
 * the region, and how far the nearest edge is. Each benchmark builds the same field before its
 * loop, so only the queries are timed, and steps through the same repeating positions.
 */
#include "TFieldBoundarySet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// 50 round boundaries of 1000 points each, 40 m across, on a grid 100 m apart: what
// section control asks of a field once per epoch.
TFieldBoundarySet Field()
{
    TFieldBoundarySet set;
    TFieldBoundaryAttributes attributes;
    for (int b = 0; b < 50; ++b) {
        // Ten to a row: b = 23 gives column 3, row 2, centre (300, 200).
        const TWorldPoint centre(100.0f * float(b % 10), 100.0f * float(b / 10));
        std::vector<TWorldPoint> ring;
        for (int i = 0; i < 1000; ++i) {
            const float a = 6.2831855f * float(i) / 1000.0f;
            ring.push_back(centre + TWorldPoint(20.0f * std::cos(a), 20.0f * std::sin(a)));
        }
        // Every fifth ring is excluded, which puts these in columns 0 and 5.
        attributes.m_RegionType = b % 5 == 0 ? RegionTypeExcluded : RegionTypeWork;
        set.AddBoundary(std::vector<TGeographicPoint>(ring.size()), ring, attributes);
    }
    return set;
}

// The vehicle's positions along a pass through the field.
TWorldPoint Position(int i)
{
    // Passes at y 250 to 270 run between the rows of rings, while 290 cuts the row centred on y
    // 300; the positions repeat after 5000.
    return TWorldPoint(float(i % 1000), 250.0f + 10.0f * float((i / 1000) % 5));
}

void BM_IsPointInsideRegion(benchmark::State &state)
{
    const TFieldBoundarySet set = Field();
    const QSet<QString> none;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(set.IsPointInsideRegion(Position(i++), none, none));
    state.counters["queries_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IsPointInsideRegion)->Unit(benchmark::kMicrosecond);

void BM_DistanceToNearestEdge(benchmark::State &state)
{
    const TFieldBoundarySet set = Field();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(set.DistanceToNearestEdge(Position(i++)));
    state.counters["queries_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DistanceToNearestEdge)->Unit(benchmark::kMicrosecond);

} // namespace
