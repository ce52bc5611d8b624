#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TSystemSettings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const TGeographicPoint FileOrigin(52.0, 13.0, 40.0);
const TGeographicPoint MovedOrigin(52.0005, 13.0007, 41.0);

// 1000 samples of a 24 m boom driving north with two runs of sections on, four rate
// channels and one further channel: a long flush of a newest-format job.
std::vector<TCoverageSegment> DrivenSamples()
{
    std::vector<TCoverageSegment> samples(1000);
    for (int i = 0; i < 1000; ++i) {
        TCoverageSegment &s = samples[std::size_t(i)];
        const float y = -0.5f * float(i);
        s.Set(TWorldPoint(24.0f, y), TWorldPoint(0.0f, y));
        s.sectionMask = 0x00FF0FFFu;
        s.edgeOffsets = {0.0f, 12.0f, 16.0f, 24.0f};
        s.values = {100.0f, 120.0f, 80.0f, 2.5f, 0, 0, 0, 0, 35.0f};
        s.depth = 0.2f;
        s.gpsQuality = 0.9f;
    }
    return samples;
}

// Argument 0: the path works in the file's plane; 1: its reference has moved since the
// file was started, so every point is re-projected.
void BM_CoverageFileAppend1000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("field") + TSystemSettings::CoverageExtension);
    const std::vector<TCoverageSegment> samples = DrivenSamples();
    const TGeographicPoint &pathReference = state.range(0) ? MovedOrigin : FileOrigin;
    for (auto _ : state) {
        state.PauseTiming();
        TCoverageFile file(name, 11, 0, 4, {8});
        file.DeleteFiles();
        file.Append({}, FileOrigin, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(file.Append(samples, pathReference, true));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CoverageFileAppend1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
