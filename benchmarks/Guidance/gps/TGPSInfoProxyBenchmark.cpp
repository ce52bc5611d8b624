#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TUserLogAccessor.h"

#include <benchmark/benchmark.h>

namespace {

// One receiver epoch as the GPS coordinator hands it over: the UTM record, then the GPS
// record with a fresh course, all filters on, the vehicle driving a gentle curve at
// 3 m/s. Argument 1 lets the user log admit the update's entries, 0 refuses them.
void BM_SetGPSDataEx(benchmark::State &state)
{
    TConfigManager config;
    TUserLogAccessor log;
    ConfigManager = &config;
    UserLogAccessorPtr = &log;
    if (state.range(0) == 0)
        config.SetUserLogCategories(0);

    TGPSInfoProxy proxy;
    proxy.Reset();
    proxy.SetFilterOptions(true, true, true);
    proxy.MarkVTGReceived();
    TGPSUTMPosition utm;
    TGPSDataEx record;
    record.FixQuality = 4;
    record.Speed = 3.0f;
    int epoch = 0;
    for (auto _ : state) {
        ++epoch;
        utm.LocalX = 0.3f * float(epoch % 1000);
        utm.LocalY = -0.01f * float(epoch % 1000);
        record.Heading = 1.5f + 0.001f * float(epoch % 1000);
        proxy.SetUTMPosition(utm);
        proxy.SetGPSDataEx(record, true);
        proxy.CheckHeadingAfterFix();
    }
    benchmark::DoNotOptimize(proxy.GetPosition());

    UserLogAccessorPtr = nullptr;
    ConfigManager = nullptr;
    state.counters["epochs_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SetGPSDataEx)->Arg(0)->Arg(1);

} // namespace
