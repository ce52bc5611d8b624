#include "TSable4PP.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A winding curve of 2980 points a metre apart, as long as a recording can be, with the
// steering link's settings.
void LoadLongCurve(TSable4PP &engine)
{
    engine.SetTolerance(0.05);
    engine.SetSmoothingRadius(5.0);
    engine.SetSearchAhead(1);
    engine.SetLinkMode(1);
    engine.SetPatternType(3);
    std::vector<double> xs, ys;
    for (int i = 0; i < 2980; ++i) {
        xs.push_back(double(i));
        ys.push_back(40.0 * std::sin(i / 80.0));
    }
    engine.SetReference(int(xs.size()), xs.data(), ys.data());
}

// One position a second along the curve, 3 m off it: measure, monitor, measure again.
void BM_TrackPositionOnALongCurve(benchmark::State &state)
{
    TSable4PP engine;
    LoadLongCurve(engine);
    double heading = 0.0, crossTrack = 0.0;
    int i = 0;
    for (auto _ : state) {
        const double x = double(100 + i % 2700);
        benchmark::DoNotOptimize(engine.Track(x, 40.0 * std::sin(x / 80.0) - 3.0, heading, crossTrack, 1, 0));
        ++i;
    }
    state.counters["positions_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrackPositionOnALongCurve);

// A swath change under guide-lock: the monitor generates the new curve swath.
void BM_SwathChangeGeneratesTheCurveSwath(benchmark::State &state)
{
    TSable4PP engine;
    LoadLongCurve(engine);
    engine.SetGuideLock(1);
    double heading = 0.0, crossTrack = 0.0;
    int swath = 1;
    for (auto _ : state) {
        engine.SetCurrentSwath(swath);
        benchmark::DoNotOptimize(engine.Track(500.0, 0.0, heading, crossTrack, 0, 0));
        swath = swath == 1 ? 2 : 1;
    }
    state.counters["swaths_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SwathChangeGeneratesTheCurveSwath);

} // namespace
