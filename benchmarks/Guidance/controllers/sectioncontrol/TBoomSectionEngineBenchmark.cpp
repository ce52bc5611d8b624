/*
 * Times the boom section engine on its own, fed directly with widths, delays, overlap percentages
 * and a covered path. Each iteration sets the boom's position, computes the section states, passes
 * that decision to the schedulers and reads the scheduled states, so the order of the calls
 * carries the data from one to the next. The path is only lent to the engine and outlives it.
 */
#include "TBoomSectionEngine.h"

#include "TCelledQuadBuffer.h"
#include "TPath.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Coverage over the nine 100 m cells around (150, 150): 5 m strips with 5 m gaps, each
// in pieces of 10 m.
std::unique_ptr<TPath> CoveredPath()
{
    auto path = std::make_unique<TPath>(0);
    path->sharedBuffer = std::make_unique<TCelledQuadBuffer>(1);
    const float value = 1.0f;
    for (int strip = 0; strip < 30; ++strip) {
        for (int piece = 0; piece < 30; ++piece) {
            const float x0 = 10.0f * strip;
            const float y0 = 10.0f * piece;
            // Strip 15, for example, spans x = 150 to 155, and the next one starts at 160. With 30
            // strips of 30 pieces the path holds 900 quads.
            path->sharedBuffer->AddQuad({{x0, y0}, {x0 + 5.0f, y0}, {x0 + 5.0f, y0 + 10.0f}, {x0, y0 + 10.0f}},
                                        &value);
        }
    }
    return path;
}

// One epoch of a 64-section, 32 m boom: the decision and its delays.
void BM_BoomSectionEngineEpoch(benchmark::State &state)
{
    const std::unique_ptr<TPath> path = CoveredPath();
    TBoomSectionEngine engine;
    engine.SetSectionWidths(std::vector<float>(64, 0.5f));
    engine.SetSectionDelays(std::vector<TBoomSectionEngine::TDelays>(64, {0.6f, 0.4f}), {{0.3f, 0.2f}});
    engine.SetOverlapPercentages(50, 30);
    float y = 150.0f;
    for (auto _ : state) {
        engine.SetSectionGeometry(TWorldPoint(150.0f, y), TWorldPoint(0.0f, 1.0f), 1.0f);
        const TBoomSectionState decided = engine.ComputeSectionStates(nullptr, path.get());
        engine.UpdateSchedulers(decided, 0.1f);
        benchmark::DoNotOptimize(engine.GetScheduledStates());
        // Steps of 0.5 are exact in a float, so y takes the 21 values from 150 to 160 and then
        // starts again.
        y = y < 160.0f ? y + 0.5f : 150.0f;
    }
    state.counters["epochs_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoomSectionEngineEpoch);

} // namespace
