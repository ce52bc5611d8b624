#include "TBoomSectionState.h"
#include "TPath.h"
#include "TSystemSettings.h"

#include <QTemporaryDir>
#include <QWriteLocker>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

constexpr int Booms = 3;
constexpr int SectionsPerBoom = 64;
constexpr float SectionWidth = 0.5f;
// 10 km/h at five ticks a second.
constexpr float StepPerTick = 0.55f;

// One section-control tick of a three-boom implement with 64 sections each (levels of
// detail on) driving east: every boom gets its line and values, and since one section
// toggles every tick each boom keeps and draws its sample; every 33rd sample a boom
// writes its batch to its coverage file.
void BM_SectionControlTick(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("field") + TSystemSettings::CoverageExtension);
    std::array<std::unique_ptr<TPath>, Booms> paths;
    std::array<TBoomSectionState, Booms> sections;
    for (int b = 0; b < Booms; ++b) {
        paths[b] = std::make_unique<TPath>(b);
        paths[b]->SetSectionWidths(std::vector<float>(SectionsPerBoom, SectionWidth));
        bool hadCoverage = false;
        paths[b]->Open(job, QString(), QString(), TGeographicPoint(52.0, 13.0, 40.0), 11, hadCoverage, nullptr);
        sections[b] = TBoomSectionState(SectionsPerBoom, true);
    }
    const float values[TCoverageSegment::ValueCount] = {120.0f, 80.0f};
    const float boomWidth = SectionsPerBoom * SectionWidth;

    float x = -10000.0f;
    unsigned tick = 0;
    for (auto _ : state) {
        for (int b = 0; b < Booms; ++b) {
            sections[b].Toggle(tick % SectionsPerBoom);
            TPath &path = *paths[b];
            QWriteLocker locker(&path.lock);
            path.SetBoomLine(TWorldPoint(x, (b - 1) * boomWidth), TWorldPoint(1.0f, 0.0f), sections[b]);
            path.Update(values, 0.9f, 0.0f);
        }
        ++tick;
        x += StepPerTick;
        if (x > 10000.0f)
            x = -10000.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionControlTick)->Unit(benchmark::kMicrosecond);

} // namespace
