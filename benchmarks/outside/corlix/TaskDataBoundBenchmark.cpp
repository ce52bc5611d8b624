#include "Element.h"
#include "Isoman_tc_server.h"
#include "LargeTaskSet.h"
#include "Task.h"
#include "Task_data_summary.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using namespace TC::Task_data::Elements::Client;

// The process's resident memory now and at its peak, in MB, from the kernel's own count.
struct SResident
{
    double currentMb = 0.0;
    double peakMb = 0.0;
};

SResident Resident()
{
    SResident resident;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return resident;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const auto kb = [&line](const char *key) { return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toDouble(); };
        if (line.startsWith("VmRSS:"))
            resident.currentMb = kb("VmRSS:") / 1024.0;
        else if (line.startsWith("VmHWM:"))
            resident.peakMb = kb("VmHWM:") / 1024.0;
    }
    return resident;
}

// The set of that many tasks as a main file in a folder of its own.
struct TSetOnDisk
{
    explicit TSetOnDisk(int tasks)
    {
        QFile file(path());
        ok = folder.isValid() && file.open(QIODevice::WriteOnly) && file.write(LargeTaskSet(tasks)) > 0;
    }
    QString path() const { return folder.filePath(QStringLiteral("TASKDATA.XML")); }

    QTemporaryDir folder;
    bool ok = false;
};

// The import as the console takes a set: the task controller lets go of the document it
// held, then reads the new one from the main file. Two imports of the set must hold no more
// than one, and the set at the import's bound far less than the console's memory.
void TaskDataImportMemory(benchmark::State &state)
{
    const int tasks = int(state.range(0));
    SResident before;
    SResident first;
    SResident second;
    for (auto _ : state) {
        state.PauseTiming();
        Element_man held;
        {
            const TSetOnDisk set(tasks);
            if (!set.ok) {
                state.SkipWithError("the generated set could not be written");
                return;
            }
            before = Resident();
            state.ResumeTiming();
            for (int import = 0; import < 2; ++import) {
                Element_man::destroy(held);
                held = Element_man::create();
                if (!held.load_from_xml(set.path().toUtf8()) || held.get_client_root().num_tasks() != tasks) {
                    state.SkipWithError("the generated set does not load");
                    return;
                }
                (import == 0 ? first : second) = Resident();
            }
        }
        Element_man::destroy(held);
    }
    state.counters["rss_mb_before"] = before.currentMb;
    state.counters["rss_mb_after_first"] = first.currentMb;
    state.counters["rss_mb_after_second"] = second.currentMb;
    state.counters["peak_rss_mb"] = second.peakMb;
    std::printf("Importing %d tasks twice: resident %.0f MB before, %.0f MB after the first, %.0f MB after the "
                "second, peak %.0f MB\n",
                tasks, before.currentMb, first.currentMb, second.currentMb, second.peakMb);
}
BENCHMARK(TaskDataImportMemory)->Arg(5000)->Arg(58975)->Iterations(1)->Unit(benchmark::kMillisecond);

// What Export Task Data does with the whole task data of that many tasks: the CSV summary,
// which names each task's customer, farm and field, and the ISO XML copy. Its CPU time
// grows with the tasks, no faster: 58,975 tasks cost less than 15 times what 5,000 do.
void TaskDataExport(benchmark::State &state)
{
    const int tasks = int(state.range(0));
    Element_man manager = Element_man::create();
    if (!manager.load_from_xml_data(LargeTaskSet(tasks), QString())) {
        state.SkipWithError("the generated set does not load");
        return;
    }
    const Task_data root = manager.get_client_root();
    QTemporaryDir target;
    for (auto _ : state) {
        const bool summary = TC::Task_data::Elements::Enhanced::Task_data(root).write_csv_summary(
            target.path(), QLatin1Char(';'), QLatin1Char('.'), QStringLiteral("summary.csv"));
        const bool copy = manager.save_to_xml(target.filePath(QStringLiteral("TASKDATA.XML")).toUtf8(), false);
        if (!summary || !copy) {
            state.SkipWithError("the export was not written");
            break;
        }
    }
    Element_man::destroy(manager);
}
BENCHMARK(TaskDataExport)->Arg(5000)->Arg(58975)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// OK on a task saves the set in the background; a stop then (its task stopped, a change)
// saves at once: the time from the stop's save until the file is whole, at the moment of OK
// (arg 1: 0 ms after it) or half a second after (500 ms). The console must end within 10 s.
void TaskDataStopSaveAfterOk(benchmark::State &state)
{
    const int tasks = int(state.range(0));
    const TSetOnDisk set(tasks);
    if (!set.ok) {
        state.SkipWithError("the generated set was not written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Isoman::TC::Server server;
        server.create_taskdata(set.path().toUtf8());
        Task_data data = server.taskdata();
        if (!data.valid()) {
            state.SkipWithError("the generated set does not load");
            break;
        }
        data.get_tasks(tasks / 2).designator().set(QStringLiteral("Chosen"), true);
        const bool background = server.save_taskdata(set.path().toUtf8(), true);
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(1)));
        data.get_tasks(tasks / 2).designator().set(QStringLiteral("Stopped"), true);
        state.ResumeTiming();
        const bool stopped = server.save_taskdata(set.path().toUtf8(), false);
        server.wait_for_save_taskdata(true);
        state.PauseTiming();
        if (!background || !stopped)
            state.SkipWithError("the set was not saved");
        state.ResumeTiming();
    }
}
BENCHMARK(TaskDataStopSaveAfterOk)->Args({5000, 0})->Args({5000, 500})->Args({58975, 0})->Args({58975, 500})->Iterations(1)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The lookups a chosen task makes, its customer, farm and field by their links, as the
// boundary controller and the summary make them for one task and every task.
void TaskLinkLookups(benchmark::State &state)
{
    const int tasks = int(state.range(0));
    Element_man manager = Element_man::create();
    if (!manager.load_from_xml_data(LargeTaskSet(tasks), QString())) {
        state.SkipWithError("the generated set does not load");
        return;
    }
    const Task_data root = manager.get_client_root();
    const Task last = root.get_tasks(tasks - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(last.get_partfield().valid());
        benchmark::DoNotOptimize(last.customer().target().valid());
        benchmark::DoNotOptimize(last.farm().target().valid());
    }
    Element_man::destroy(manager);
}
BENCHMARK(TaskLinkLookups)->Arg(5000)->Arg(58975)->Unit(benchmark::kMicrosecond);

} // namespace
