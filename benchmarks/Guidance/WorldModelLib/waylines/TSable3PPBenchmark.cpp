#include "TSable3PP.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// One position along a winding curve of 1000 points a metre apart, the most the older
// engine takes, 3 m off it: the curve's nearest segment is searched over the whole list.
void BM_OlderEngineTracksALongCurve(benchmark::State &state)
{
    TSable3PP engine;
    engine.SetPatternType(3);
    std::vector<double> xs, ys;
    for (int i = 0; i < 1000; ++i) {
        xs.push_back(double(i));
        ys.push_back(40.0 * std::sin(i / 80.0));
    }
    engine.SetReference(int(xs.size()), xs.data(), ys.data());
    double heading = 0.0, crossTrack = 0.0;
    int i = 0;
    for (auto _ : state) {
        const double x = double(50 + i % 900);
        benchmark::DoNotOptimize(engine.Track(x, 40.0 * std::sin(x / 80.0) - 3.0, heading, crossTrack, 1, 0));
        ++i;
    }
    state.counters["positions_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OlderEngineTracksALongCurve);

} // namespace
