#include "TTaskDataHelper.h"

#include "Task.h"

#include <benchmark/benchmark.h>

using namespace TC::Task_data::Elements::Client;

namespace {

// A task whose last time holds the given number of data log values, spread over the
// sections of three devices of 24 sections and 50 process data objects each, as a
// season's logging leaves them. The devices' descriptions are read once per call; each
// value then costs look-ups only, so the time grows with the values alone.
void BM_GetDeviceTotals(benchmark::State &state)
{
    Element_man manager = Element_man::create();
    Task_data root = manager.get_client_root();
    std::vector<Device_element> sections;
    for (int d = 0; d < 3; ++d) {
        Device device(QStringLiteral("Implement %1").arg(d), quint64(0x100 + d));
        root.add_device(device);
        for (int s = 0; s < 24; ++s) {
            Device_element element(quint16(s), s == 0 ? 1 : 4, QStringLiteral("Section %1").arg(s), quint16(s), 0);
            device.add_element(element);
            element.create_child_objects(true).object_id().set(quint16(100 + s), true);
            sections.push_back(element);
        }
        for (int p = 0; p < 50; ++p) {
            Device_process_data data = device.create_process_data(true);
            data.object_id().set(quint16(100 + p), true);
            data.ddi().set(quint16(p + 1), true);
            data.designator().set(QStringLiteral("Value %1").arg(p), true);
        }
    }
    Task task = root.create_tasks(true);
    Time time = task.create_time(true);
    for (int v = 0; v < state.range(0); ++v) {
        Data_log_value value = time.create_data_log_values(true);
        value.ddi().set(quint16(v % 60 + 1), true);
        value.value().set(v, true);
        value.device_element_id().set_target(sections[size_t(v) % sections.size()]);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(TTaskDataHelper::GetDeviceTotals(task, {}));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Element_man::destroy(manager);
}
BENCHMARK(BM_GetDeviceTotals)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
