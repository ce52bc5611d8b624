#include "TPivotPattern.h"

#include <benchmark/benchmark.h>

namespace {

class TPointCounter : public TWorldVisitor<TWorldPoint>
{
public:
    void Visit(const TWorldPoint *) override { ++count; }
    long count = 0;
};

// A map view of 2 km across over a pivot of 1 km radius: the view sees most of the three
// circles, so every visible cell is looked up and walked.
void BM_VisitPivotCirclesThroughFrustum(benchmark::State &state)
{
    TPivotPattern pivot;
    pivot.SetPattern(TWorldPoint(0, 0), 1000.0f, 10.0f);
    const TCurve *curves[] = {&pivot.GetCurrentPassCurve(), &pivot.GetInnerPassCurve(), &pivot.GetOuterPassCurve()};
    const TFrustum frustum(TWorldPoint(500, -500), 2000.0f, 2000.0f);
    for (auto _ : state) {
        TPointCounter counter;
        for (const TCurve *curve : curves)
            curve->VisitPoints(frustum, counter);
        benchmark::DoNotOptimize(counter.count);
    }
    state.counters["visits_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VisitPivotCirclesThroughFrustum);

} // namespace
