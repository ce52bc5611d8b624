/*
 * Times three polygon operations on generated wobbly rings: a union of one ring with nothing, a
 * ring minus a smaller ring, and an intersection with a square. Each benchmark builds its input
 * before the timed loop, so only the boolean call is measured, and reports iterations per second
 * as its polygon rate.
 */
#include "WPVectorHelpers.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace WPVectorHelpers;

namespace {

// A field boundary of 2000 vertices: a wobbly ring some 800 m across.
Ring Boundary(float radius, int vertices = 2000)
{
    Ring ring;
    ring.reserve(vertices);
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2.0 * M_PI * i / vertices;
        // Whole numbers of waves, 17 and 113, make the ring meet itself at the full turn without a
        // step; the radius stays within 7% of the nominal one.
        const double r = radius * (1.0 + 0.05 * std::sin(17.0 * angle) + 0.02 * std::sin(113.0 * angle));
        ring.emplace_back(float(r * std::cos(angle)), float(r * std::sin(angle)));
    }
    return ring;
}

void CleanBoundary(benchmark::State &state)
{
    const PolygonSet boundary = {Boundary(400.0f)};
    for (auto _ : state)
        benchmark::DoNotOptimize(PolygonBoolean(boundary, true, {}, Union));
    state.counters["polygons_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void RemoveHeadland(benchmark::State &state)
{
    const Ring outer = Boundary(400.0f);
    // The same shape scaled by 370/400 about the origin, so it lies wholly inside the outer ring.
    const Ring headland = Boundary(370.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(RingBoolean(outer, headland, Difference));
    state.counters["polygons_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void CutToCell(benchmark::State &state)
{
    const PolygonSet boundary = {Boundary(400.0f)};
    const PolygonSet cell = {{{300, 0}, {400, 0}, {400, 100}, {300, 100}}};
    for (auto _ : state)
        benchmark::DoNotOptimize(PolygonBoolean(boundary, true, cell, Intersection));
    state.counters["polygons_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(CleanBoundary)->Unit(benchmark::kMicrosecond);
BENCHMARK(RemoveHeadland)->Unit(benchmark::kMicrosecond);
BENCHMARK(CutToCell)->Unit(benchmark::kMicrosecond);
