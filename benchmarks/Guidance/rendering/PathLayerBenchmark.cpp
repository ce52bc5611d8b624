#include "TCelledQuadBuffer.h"
#include "TColorMapper.h"
#include "TPath.h"
#include "TPathLayer.h"
#include "TScene.h"

#include <benchmark/benchmark.h>

#include <QColor>

#include <memory>

namespace {

// 100 ha recorded by a 12 m boom: 84 passes of 1 km up and down the field, kept by 100 m
// cell. A path keeps a sample each boom width on a plain pass, and every tenth of the
// width while the rates change: quads of 12 m or of 1.2 m.
std::unique_ptr<TPath> FieldPath(float quadLength)
{
    auto path = std::make_unique<TPath>(1);
    path->sharedBuffer = std::make_unique<TCelledQuadBuffer>(2);
    const float values[2] = {10.0f, 0.0f};
    const int quads = int(1000.0f / quadLength);
    for (int pass = 0; pass < 84; ++pass) {
        const float x0 = -500.0f + 12.0f * pass;
        const float x1 = x0 + 12.0f;
        for (int quad = 0; quad < quads; ++quad) {
            const float y0 = -500.0f + quadLength * quad;
            const float y1 = y0 + quadLength;
            path->sharedBuffer->AddQuad({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, values);
        }
    }
    return path;
}

TColorMapper CoverageScale()
{
    TColorMapper mapper(10.0);
    mapper.SetLowColor(QColor(200, 200, 0));
    mapper.SetHighColor(QColor(0, 255, 0));
    std::vector<TColorMapping> mappings;
    for (int step = 0; step < 100; ++step)
        mappings.push_back({10.0 + 0.9 * step, 10.0 + 0.9 * (step + 1), QColor(0, 150 + step, 0)});
    mapper.SetAllMappings(mappings, 0);
    return mapper;
}

// One coverage frame of an 800 × 480 map view. Args: view mode, zoom × 100, quad length
// in decimetres.
void CoverageLayerFrame(benchmark::State &state)
{
    const std::unique_ptr<TPath> path = FieldPath(state.range(2) / 10.0f);
    TScene scene(800, 480, true);
    scene.SetViewMode(int(state.range(0)));
    scene.SetZoom(state.range(1) / 100.0f);
    scene.SetCameraPosition(TWorldPoint(0, 0));
    TPathLayer layer(&scene, 0);
    layer.SetColorMapping(CoverageScale());
    layer.SetPath(path.get(), CoverageDisplay, -1, 1);
    for (auto _ : state) {
        scene.BeginFrame();
        layer.Render();
        benchmark::ClobberMemory();
    }
}

// The whole field on a top view, and the perspective view inside it.
BENCHMARK(CoverageLayerFrame)
    ->Args({0, 45, 120})
    ->Args({0, 45, 12})
    ->Args({2, 200, 120})
    ->Args({2, 200, 12})
    ->Unit(benchmark::kMillisecond);

} // namespace
