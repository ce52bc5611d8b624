/*
 * Times drawing a large block of coverage quads into an 800 by 480 image, at two zooms and with
 * both sampling settings. The quads and the rasteriser's setup are made once, outside the timed
 * loop. Each iteration then selects the accumulator, rasterises the buffer if it is visible and
 * resolves the tiles into the image.
 */
#include "TQuadBuffer.h"
#include "TQuadRasteriser.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QTransform>

#include <memory>
#include <vector>

namespace {

constexpr int Width = 800;
constexpr int Height = 480;

// 100 ha of coverage: 200 swaths of 5 m, each 1 km long in pieces of 10 m.
std::unique_ptr<TQuadBuffer> Coverage()
{
    auto buffer = std::make_unique<TQuadBuffer>();
    const float value = 1.0f;
    for (int swath = 0; swath < 200; ++swath) {
        for (int piece = 0; piece < 100; ++piece) {
            const float x0 = -500.0f + 5.0f * swath;
            const float y0 = -500.0f + 10.0f * piece;
            buffer->AddQuad({{x0, y0}, {x0 + 5.0f, y0}, {x0 + 5.0f, y0 + 10.0f}, {x0, y0 + 10.0f}}, &value);
        }
    }
    return buffer;
}

// Args: sampling (1 aliased), pixels per metre × 100.
void RasteriseAndResolveCoverage(benchmark::State &state)
{
    const bool aliased = state.range(0) != 0;
    // Benchmark arguments are integers, so 45 stands for 0.45 pixels per metre: the 1000 m block
    // spans 450 pixels and fits the 480-pixel height.
    const double zoom = state.range(1) / 100.0;
    const std::unique_ptr<TQuadBuffer> coverage = Coverage();
    TQuadRasteriser raster;
    raster.Init(Width, Height, aliased);
    raster.SetModes(TQuadRasteriser::WriteIfEmpty, TQuadRasteriser::EdgeExact);
    raster.SetValueRange(0, 20);
    raster.SetColorRange(QColor(40, 160, 60, 160), 0, -1);
    // Qt applies the left factor first: metres are scaled, then the origin moves to pixel (400,
    // 240).
    raster.SetTransform(QTransform::fromScale(zoom, zoom) * QTransform::fromTranslate(Width / 2, Height / 2));
    std::vector<quint32> image(Width * Height, 0xFF6A8040u);

    for (auto _ : state) {
        raster.SetAccumulator(1);
        if (raster.IsBufferVisible(coverage.get()))
            raster.RasteriseQuadBuffer(coverage.get());
        raster.ResolveTiles(image.data(), Width, Height, 0);
        benchmark::ClobberMemory();
    }
    // Counts all 20,000 quads per iteration, including those outside the view.
    state.SetItemsProcessed(state.iterations() * coverage->m_QuadCount);
}

// The whole field on the screen, and closer in, where most quads are cut or dropped.
BENCHMARK(RasteriseAndResolveCoverage)
    ->Args({1, 45})
    ->Args({0, 45})
    ->Args({1, 400})
    ->Args({0, 400})
    ->Unit(benchmark::kMillisecond);

} // namespace
