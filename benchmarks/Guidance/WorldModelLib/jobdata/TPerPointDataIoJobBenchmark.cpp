#include "TPerPointDataIoJob.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> Allocations {0};

SJobPerPointDataInitialSetup MakeSetup()
{
    SJobPerPointDataInitialSetup setup;
    setup.dateTime = QDateTime(QDate(2026, 5, 4), QTime(10, 0));
    setup.products = {{1, QStringLiteral("Liquid N"), 30}, {0, QStringLiteral("Seed"), 126}};
    setup.implement.function = 0;
    setup.implement.width = 36.0f;
    setup.implement.booms = {QVector<float>(40, 0.5f), QVector<float>(40, 0.5f)};
    setup.implement.tanks = {{0, 0}, {1, 1}};
    setup.sensorSetup.items.fill({104, QStringLiteral("N")}, 9);
    return setup;
}

// An epoch of a steady drive: time, position and one sensor value change, the sections
// and rates stay.
void Advance(SJobPerPointData &point, int n)
{
    point.time = point.time.addMSecs(100);
    point.vehicleSteerPointLatitude += 1e-7;
    point.implementMidPointLatitude += 1e-7;
    point.sensorData.values[n % 9] += 0.1f;
}

// The central controller's per-epoch AddPoint in steady state, members written to a
// real file as they fill up.
void BM_PerPointDataAddPoint(benchmark::State &state)
{
    QTemporaryDir dir;
    TPerPointDataIoJob io;
    io.Open(dir.filePath("Job_PPD.pbz"));
    io.WriteInitialSetup(MakeSetup());

    SJobPerPointData point;
    point.date = QDate(2026, 5, 4);
    point.time = QTime(10, 0);
    point.masterSwitchStatus = true;
    point.boomMasks = {{0xFFFFFFFFu, 0xFFu}, {0xFFFFFFFFu, 0x0Fu}};
    point.tankTargetRates = {150.0f, 20.0f};
    point.tankActualRates = {149.0f, 20.5f};
    point.sensorData.online = true;
    point.sensorData.values.fill(1.0f, 9);

    int n = 0;
    // Past the first members, so that the pending element reuses its messages.
    for (; n < 2000; ++n) {
        Advance(point, n);
        io.AddPoint(point);
    }
    const long long before = Allocations;
    for (auto _ : state) {
        Advance(point, ++n);
        benchmark::DoNotOptimize(io.AddPoint(point));
    }
    state.counters["allocations_per_point"] =
        benchmark::Counter(static_cast<double>(Allocations - before) / static_cast<double>(state.iterations()));
    io.Close(true);
}
BENCHMARK(BM_PerPointDataAddPoint);

} // namespace

// Counts every allocation of the process, so a benchmark can show what its steady state
// allocates.
void *operator new(std::size_t size)
{
    ++Allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

// Every other form of new and delete too: a form left to the library (or to the address
// checker) would allocate by its own allocator what the ones above free with free().
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    ++Allocations;
    return std::malloc(size ? size : 1);
}

void *operator new[](std::size_t size)
{
    return operator new(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
