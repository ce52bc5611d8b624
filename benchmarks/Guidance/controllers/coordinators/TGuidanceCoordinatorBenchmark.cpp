#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceCoordinator.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TUserLogAccessor.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"

#include <benchmark/benchmark.h>

namespace {

// A steering link whose engine always has a path and puts the vehicle on line 2.
class TGuidingLink : public TIdleSteeringLink
{
public:
    bool HasPath() const override { return true; }
    bool IsGuidancePathAvailable(int) const override { return true; }
    bool IsControllerReady() const override { return true; }
    bool CanEngage() const override { return true; }
    bool GetCalibrationStatus(int, bool *) const override { return true; }
    void GetGuidanceError(double x, double, double, int *swath, double *crossTrack, int *direction) const override
    {
        *swath = 2;
        *crossTrack = 0.01 * x;
        *direction = 1;
    }
};

// One GPS epoch message through the guidance coordinator's dispatch: the three proxy
// snapshots, the guidance of an identical curve, the engage state, the master-switch
// lock and the U-turn step, with a steering system that guides.
void BM_GuidanceEpoch(benchmark::State &state)
{
    TConfigManager config;
    TUserLogAccessor log;
    ConfigManager = &config;
    UserLogAccessorPtr = &log;
    config.SetParam(EParamID(12730), 2, false);
    config.SetParam(EParamID(15626), 5.0, false);
    CreateNavigationSettings();
    TGuidingLink steering;
    TVerdaController controller;
    controller.m_steeringAPI = &steering;
    controller.m_steeringLinked = true;
    TGuidanceInfoProxy().SetEngageAllowed(true);

    TGuidanceCoordinator coordinator;
    const quint16 epoch[2] = {1, 1};
    for (auto _ : state)
        coordinator.HandleMessage(epoch, 4);
    benchmark::DoNotOptimize(TGuidanceInfoProxy().GetSwathNumber());

    controller.m_steeringAPI = nullptr;
    UserLogAccessorPtr = nullptr;
    ConfigManager = nullptr;
    state.counters["epochs_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GuidanceEpoch)->Unit(benchmark::kMicrosecond);

} // namespace
