#include "TDataLoader.h"
#include "TFieldValueMap.h"
#include "TGeographicPoint.h"
#include "TPerPointDataIoJob.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

const TGeographicPoint Reference(52.0, 9.0, 60.0);

// A job of 100,000 epochs at 10 Hz along a straight pass, the crop sensor online with
// nine values of which one changes every epoch.
QString RecordJob(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("Job_PPD.pbz");
    SJobPerPointDataInitialSetup setup;
    setup.dateTime = QDateTime(QDate(2026, 5, 4), QTime(10, 0));
    setup.implement.width = 12.0f;
    setup.implement.booms = {QVector<float>(24, 0.5f)};
    setup.sensorSetup.items.fill({104, QStringLiteral("N")}, 9);
    TPerPointDataIoJob io;
    io.Open(path);
    io.WriteInitialSetup(setup);
    SJobPerPointData point;
    point.date = QDate(2026, 5, 4);
    point.time = QTime(10, 0);
    point.boomMasks = {{0xFFFFFFu}};
    point.implementMidPointLatitude = Reference.latitude;
    point.implementMidPointLongitude = Reference.longitude;
    point.implementHeading = 90.0f;
    point.sensorData.online = true;
    point.sensorData.values.fill(100.0f, 9);
    for (int n = 0; n < 100000; ++n) {
        point.time = point.time.addMSecs(100);
        point.implementMidPointLongitude += 2e-5;
        point.sensorData.values[1] = 100.0f + float(n % 50);
        io.AddPoint(point);
    }
    io.Close(true);
    return path;
}

// A job's per-point data read back into a field value map as the data loader does when
// the job is loaded.
void BM_PerPointDataReadIntoMap(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = RecordJob(dir);
    TFieldValueMap map;
    for (auto _ : state) {
        map.Clear();
        TDataLoader::LoadPerPointDataIntoMap(path, &map, Reference);
        benchmark::DoNotOptimize(map.GetMaximumValue());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_PerPointDataReadIntoMap)->Unit(benchmark::kMillisecond);

// One value per epoch along a straight track, spread over a 12 m boom.
void BM_FieldValueMapAddValue(benchmark::State &state)
{
    TFieldValueMap map;
    map.SetWidth(12.0f);
    const TWorldPoint across(0.0f, 1.0f);
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.5f;
        if (x > 20000.0f) {
            state.PauseTiming();
            map.Clear();
            x = 0.0f;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(map.AddValue(Reference, TWorldPoint(x, 250.0f), across, 100.0f + std::fmod(x, 7.0f)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FieldValueMapAddValue);

} // namespace
