/*
 * Measures two costs of showing a map: reading the settings of a view, and painting the map widget
 * into an image. Both benchmarks publish a local config through ConfigManager and a view manager
 * through the controller, and set parameters before the object under test is made. The pointers
 * are reset afterwards, since they refer to locals.
 */
#include "TConfigManager.h"
#include "TMapViewSettings.h"
#include "TMapWidget.h"
#include "TRenderSurface.h"
#include "TSceneCoordinator.h"
#include "TVerdaController.h"
#include "TViewManager.h"
#include "UIBenchmarkApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>

namespace {

// What a rendering thread reads of a mapped view each frame.
void BM_MappedViewSettingsPerFrame(benchmark::State &state)
{
    TConfigManager config;
    ConfigManager = &config;
    TVerdaController controller;
    TViewManager views(nullptr);
    controller.m_viewManager = &views;
    config.SetParam(EParamID(12850), 1, false);
    config.SetParam(EParamID(12846), 12.5, false);
    config.SetParam(EParamID(12856), 0x41, false);
    config.SetParam(EParamID(12860), 2, false);
    config.SetParam(EParamID(6843 + 2), 3, false);
    // Fetched once outside the loop, so the timing covers just the four getters.
    const TMapViewSettings settings = views.GetViewSettings(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.GetViewMode());
        benchmark::DoNotOptimize(settings.GetZoom());
        benchmark::DoNotOptimize(settings.GetLayerFlags());
        benchmark::DoNotOptimize(settings.GetLayerData());
    }
    controller.m_viewManager = nullptr;
    ConfigManager = nullptr;
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MappedViewSettingsPerFrame);

// One full-size repaint of the main map from its scene's finished frame.
void BM_MapWidgetFullPaint(benchmark::State &state)
{
    UIBenchmarkApplication();
    TConfigManager config;
    ConfigManager = &config;
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    // The same size goes to the parameters, the widget and the image, 800 by 480 in the first run,
    // so each render covers the whole target.
    config.SetParam(EParamID(12852), width, false);
    config.SetParam(EParamID(12854), height, false);
    {
        // The enclosing block destroys the widget, scene and managers while ConfigManager still
        // points at a live config.
        TVerdaController controller;
        TViewManager views(nullptr);
        controller.m_viewManager = &views;
        TSceneCoordinator scene(QStringLiteral("BenchScene"), 0, false, nullptr, nullptr);
        controller.m_sceneCoordinators.insert(0, &scene);
        TMapWidget map(nullptr, 0, false, nullptr, nullptr);
        map.resize(width, height);
        QImage target(width, height, QImage::Format_ARGB32_Premultiplied);
        for (auto _ : state)
            map.render(&target, QPoint(), QRegion(0, 0, width, height), QWidget::RenderFlags());
        // The container holds the address of the local scene, so it is emptied before the scene is
        // destroyed.
        controller.m_sceneCoordinators.clear();
        controller.m_viewManager = nullptr;
    }
    ConfigManager = nullptr;
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MapWidgetFullPaint)->Args({800, 480})->Args({1024, 768});

} // namespace
