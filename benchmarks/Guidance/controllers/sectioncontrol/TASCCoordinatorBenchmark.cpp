/*
 * Shows how the cost of a section decision changes with the size of the field. The area argument
 * sets the side of the inclusion region and, through it, the number of coverage quads per boom,
 * while the vehicle keeps to a short stretch at the centre. The coverage is built before the state
 * loop and so stays out of the measured time, however large it gets. Globals and the controller's
 * link point to locals of the benchmark function, which puts them back or clears them at its end.
 */
#include "TASCCoordinator.h"

#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TBaseECULogic.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TCelledQuadBuffer.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGlobalVehImplementState.h"
#include "TPath.h"
#include "TVerdaController.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int Booms = 3;
constexpr int Sections = 64;

// Hands out one simulated section logic per boom.
class TBenchmarkImplement : public TFeatureManager
{
public:
    TBenchmarkImplement() : TFeatureManager(nullptr, nullptr, nullptr, nullptr)
    {
        for (int boom = 0; boom < Booms; ++boom)
            logics[boom] = std::make_unique<TBaseECULogic>(boom);
    }
    // Any boom outside 0 to 2 gives null; the pointers stay owned by the array and are valid as
    // long as the implement lives.
    TBaseECULogic *GetECULogic(int boom) override { return boom >= 0 && boom < Booms ? logics[boom].get() : nullptr; }

    std::array<std::unique_ptr<TBaseECULogic>, Booms> logics;
};

std::vector<TWorldPoint> Rectangle(float x0, float y0, float x1, float y1)
{
    return {TWorldPoint(x0, y0), TWorldPoint(x1, y0), TWorldPoint(x1, y1), TWorldPoint(x0, y1)};
}

// One epoch's section decision for three 64-section booms in a square field (Arg: its
// area in hectares) with 5 m coverage strips every 10 m over all of it.
void BM_UpdateSections(benchmark::State &state)
{
    TConfigManager config;
    ConfigManager = &config;
    TAppFeatures features;
    SetAppFeatures(&features);
    TVerdaController controller;
    TBenchmarkImplement implement;
    controller.m_featureManager = &implement;
    TBoundaryController boundary(nullptr);
    // A hectare is a square of 100 m, so the side grows with the root of the area: 10 ha gives
    // about 316 m, 100 ha 1000 m and 1000 ha about 3162 m.
    const float side = 100.0f * std::sqrt(float(state.range(0)));
    // The cast drops the remainder: a side of 316 m gives 31 strips, and the last few metres at
    // the far edges stay uncovered. The quads per boom are the square of this number: 961, 10 000
    // and 99 856 for the three areas.
    const int strips = int(side / 10.0f);
    boundary.GetInclusionRegionCache()->StoreInclusionRegion({Rectangle(0.0f, 0.0f, side, side)});

    config.SetParam(EParamID(12917), 2, false);
    config.SetParam(EParamID(3), 1, false);
    config.SetParam(EParamID(6572), Booms, false);
    config.SetParam(EParamID(9131), 1, false);
    std::array<std::unique_ptr<TPath>, Booms> paths;
    std::array<TPath *, Booms> previousPaths {};
    const float value = 1.0f;
    for (int boom = 0; boom < Booms; ++boom) {
        config.SetParam(EParamID(48 + boom), Sections, false);
        config.SetParam(EParamID(73 + boom), 50, false);
        config.SetParam(EParamID(79 + boom), 50, false);
        for (int section = 0; section < Sections; ++section) {
            config.SetParamIndexed(EParamID(1633), boom, section, 0.5, false);
            config.SetParamIndexed(EParamID(4033), boom, section, 0.3 * boom, false);
        }
        paths[boom] = std::make_unique<TPath>(boom);
        paths[boom]->sharedBuffer = std::make_unique<TCelledQuadBuffer>(1);
        for (int strip = 0; strip < strips; ++strip) {
            for (int piece = 0; piece < strips; ++piece)
                paths[boom]->sharedBuffer->AddQuad(Rectangle(10.0f * strip, 10.0f * piece, 10.0f * strip + 5.0f,
                                                             10.0f * piece + 10.0f),
                                                   &value);
        }
        // PathPtr outlives this function but the new paths do not, so the old pointers are kept
        // for putting back after the loop.
        previousPaths[boom] = PathPtr[boom];
        PathPtr[boom] = paths[boom].get();
    }

    TASCCoordinator coordinator;
    coordinator.UpdateBoomGeometry();
    const float centre = side / 2.0f;
    float y = centre;
    for (auto _ : state) {
        // The state object is new in each iteration, so its construction and both updates are part
        // of the measured time.
        TGlobalVehImplementState global;
        global.UpdatePosition(TWorldPoint(centre, y), TWorldPoint(0.0f, 1.0f));
        global.UpdateImplementPosition(TWorldPoint(0.0f, 1.0f), false, true);
        coordinator.UpdateSections(true, 3.0f, false);
        // Going back to the centre after some 10 m keeps the coverage around the vehicle
        // comparable between iterations and between field sizes.
        y = y < centre + 10.0f ? y + 0.3f : centre;
    }

    for (int boom = 0; boom < Booms; ++boom)
        PathPtr[boom] = previousPaths[boom];
    // Locals are destroyed in reverse order, the implement before the controller, so the link is
    // cut while both still exist.
    controller.m_featureManager = nullptr;
    SetAppFeatures(nullptr);
    ConfigManager = nullptr;
    state.counters["epochs_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateSections)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
