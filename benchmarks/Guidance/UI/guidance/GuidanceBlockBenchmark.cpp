/*
 * Times repeated UpdateBlock calls on one guidance block. The setup puts local config, job and
 * view objects behind the global and controller pointers, then switches the elements on before the
 * block is constructed. Each pass sets a new cross track error and refreshes.
 */
#include "TConfigManager.h"
#include "TGuidanceBlock.h"
#include "TGuidanceInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"
#include "TViewManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// One dashboard refresh of a guidance block showing every element: the texts change
// each time, the pictures are only handed on.
void BM_GuidanceBlockRefresh(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_guidance";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    TConfigManager config;
    ConfigManager = &config;
    TJobInfo job;
    JobInfoPtr = &job;
    TVerdaController controller;
    TViewManager views(nullptr);
    controller.m_viewManager = &views;
    TUnitAbbreviations::Initialize();
    config.SetParam(EParamID(12742), true, false);
    for (int first : {13444, 13432, 13452, 13448, 13436, 13440})
        config.SetParam(EParamID(first), true, false);
    TGuidanceBlock block(0, EParamID(13428));
    float error = -0.5f;
    for (auto _ : state) {
        TGuidanceInfoProxy().SetCrossTrackError(error);
        // Sweeps up from -0.5 in steps of 0.01 and starts over once past 0.5, so consecutive
        // refreshes get different errors.
        error = error > 0.5f ? -0.5f : error + 0.01f;
        block.UpdateBlock();
    }
    // These pointers refer to locals, so they are cleared before the function returns.
    controller.m_viewManager = nullptr;
    JobInfoPtr = nullptr;
    ConfigManager = nullptr;
    state.counters["refreshes_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GuidanceBlockRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
