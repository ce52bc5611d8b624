#include "TGuidanceCurve.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A 2000-point recorded curve: a long meander with bends tight enough for the offset
// to collapse edges and cut loops on the inner side.
TGuidanceCurve Meander()
{
    TGuidanceCurve curve;
    for (int i = 0; i < 2000; ++i) {
        const float t = float(i) * 0.05f;
        curve.AppendPoint({40.0f * std::sin(t), 2.0f * float(i)});
    }
    return curve;
}

void BM_BuildOffset(benchmark::State &state)
{
    TGuidanceCurve curve = Meander();
    float offset = float(state.range(0));
    for (auto _ : state) {
        // A different value each time, so that the cached result is never reused.
        offset = -offset;
        curve.BuildOffset(offset, false);
        benchmark::DoNotOptimize(curve.GetOffsetPoints().data());
    }
    state.counters["offsets_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildOffset)->Arg(3)->Arg(24);

} // namespace
