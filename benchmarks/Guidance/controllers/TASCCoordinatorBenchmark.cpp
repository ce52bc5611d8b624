/*
 * Times one section decision of the coordinator per iteration, for three booms over a partly
 * covered field. The setup publishes the configuration, the features and one coverage path per
 * boom through globals, links a simulated implement to the controller and stores a single
 * inclusion region. The loop then moves the vehicle along y and asks for a decision at each step.
 * The globals and the controller's link borrow local objects, so they are put back or cleared
 * before the function returns.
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
    // The range check comes before the array access: boom 2 gives the last logic, boom 3 or -1
    // gives null. The implement keeps ownership of what it hands out.
    TBaseECULogic *GetECULogic(int boom) override { return boom >= 0 && boom < Booms ? logics[boom].get() : nullptr; }

    std::array<std::unique_ptr<TBaseECULogic>, Booms> logics;
};

std::vector<TWorldPoint> Rectangle(float x0, float y0, float x1, float y1)
{
    return {TWorldPoint(x0, y0), TWorldPoint(x1, y0), TWorldPoint(x1, y1), TWorldPoint(x0, y1)};
}

// One epoch's section decision for three 64-section booms in a field of 300 m x 300 m
// with 5 m coverage strips in every cell around the vehicle.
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
    boundary.GetInclusionRegionCache()->StoreInclusionRegion({Rectangle(0.0f, 0.0f, 300.0f, 300.0f)});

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
        // Each boom gets 30 x 30 = 900 quads. Strip 14 ends at x = 145 and strip 15 covers 150 to
        // 155, so the vehicle's line at x = 150 runs along a coverage edge.
        for (int strip = 0; strip < 30; ++strip) {
            for (int piece = 0; piece < 30; ++piece)
                paths[boom]->sharedBuffer->AddQuad(Rectangle(10.0f * strip, 10.0f * piece, 10.0f * strip + 5.0f,
                                                             10.0f * piece + 10.0f),
                                                   &value);
        }
        previousPaths[boom] = PathPtr[boom];
        PathPtr[boom] = paths[boom].get();
    }

    TASCCoordinator coordinator;
    coordinator.UpdateBoomGeometry();
    float y = 150.0f;
    for (auto _ : state) {
        TGlobalVehImplementState global;
        global.UpdatePosition(TWorldPoint(150.0f, y), TWorldPoint(0.0f, 1.0f));
        global.UpdateImplementPosition(TWorldPoint(0.0f, 1.0f), false, true);
        coordinator.UpdateSections(true, 3.0f, false);
        // y climbs from 150 in steps of 0.3 until it passes 160, at about 160.2, and then starts
        // again, so the vehicle stays well inside the region however many iterations run.
        y = y < 160.0f ? y + 0.3f : 150.0f;
    }

    for (int boom = 0; boom < Booms; ++boom)
        PathPtr[boom] = previousPaths[boom];
    // The implement is declared after the controller and is therefore destroyed first; clearing
    // the link keeps the controller from holding a dangling pointer while its own destructor runs.
    controller.m_featureManager = nullptr;
    SetAppFeatures(nullptr);
    ConfigManager = nullptr;
}
BENCHMARK(BM_UpdateSections)->Unit(benchmark::kMicrosecond);

} // namespace
