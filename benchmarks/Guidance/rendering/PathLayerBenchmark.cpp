#include "TCelledQuadBuffer.h"
#include "TColorMapper.h"
#include "TPath.h"
#include "TPathLayer.h"
#include "TQuadBuffer.h"
#include "TScene.h"

#include <benchmark/benchmark.h>

#include <QColor>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <tuple>

namespace {

// A square field recorded by a 12 m boom in passes up and down, kept by 100 m cell. A path
// keeps a sample each boom width on a plain pass, and every tenth of the width while the
// rates change: quads of 12 m or of 1.2 m. The rate, in the second value, changes from
// quad to quad across the colour scale where rates vary, and stays at 10 elsewhere.
std::unique_ptr<TPath> FieldPath(float side, float quadLength, bool ratesVary)
{
    auto path = std::make_unique<TPath>(1);
    path->sharedBuffer = std::make_unique<TCelledQuadBuffer>(2);
    path->valueColumns[0] = 1;
    const int passes = int(std::ceil(side / 12.0f));
    const int quads = int(side / quadLength);
    for (int pass = 0; pass < passes; ++pass) {
        const float x0 = -0.5f * side + 12.0f * pass;
        const float x1 = x0 + 12.0f;
        for (int quad = 0; quad < quads; ++quad) {
            const float y0 = -0.5f * side + quadLength * quad;
            const float y1 = y0 + quadLength;
            const float rate = ratesVary ? 10.0f + 0.9f * float((7 * pass + 13 * quad) % 100) : 10.0f;
            const float values[2] = {10.0f, rate};
            path->sharedBuffer->AddQuad({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, values);
        }
    }
    return path;
}

int QuadCount(const TPath &path)
{
    int quads = 0;
    for (const TCellPoint &cell : path.sharedBuffer->GetOccupiedCells())
        if (const TQuadBuffer *buffer = path.sharedBuffer->GetCell(cell))
            quads += buffer->m_QuadCount;
    return quads;
}

// The side of a square field of the given hectares, in metres.
float FieldSide(int hectares)
{
    return 100.0f * std::sqrt(float(hectares));
}

// Fields are built once per executable: a smoke run repeats each set-up several times.
TPath &CachedField(int hectares, int quadDecimetres, bool ratesVary)
{
    static std::map<std::tuple<int, int, bool>, std::unique_ptr<TPath>> fields;
    std::unique_ptr<TPath> &field = fields[{hectares, quadDecimetres, ratesVary}];
    if (!field)
        field = FieldPath(FieldSide(hectares), quadDecimetres / 10.0f, ratesVary);
    return *field;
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

// One coverage frame of an 800 × 480 map view. Args: view mode, zoom × 100 (0: the whole
// field in the view's height), quad length in decimetres, field area in hectares, what is
// drawn (0: the coverage, 1: rates that change from quad to quad), and what changes before
// every frame: nothing (0), a zoom step (1: the view zooms in twice as close and back out
// in turn) or the camera's place (2: it follows a vehicle at 3 m/s, 10 frames a second).
void CoverageLayerFrame(benchmark::State &state)
{
    const int hectares = int(state.range(3));
    const bool rates = state.range(4) != 0;
    const bool rescale = state.range(5) == 1;
    const bool follow = state.range(5) == 2;
    TPath &path = CachedField(hectares, int(state.range(2)), rates);
    TScene scene(800, 480, true);
    scene.SetViewMode(int(state.range(0)));
    // 0.45 pixels a metre shows 100 ha whole, with a margin.
    const float zoom = state.range(1) > 0 ? state.range(1) / 100.0f : 450.0f / FieldSide(hectares);
    scene.SetZoom(zoom);
    scene.SetCameraPosition(TWorldPoint(0, 0));
    TPathLayer layer(&scene, 0);
    layer.SetColorMapping(CoverageScale());
    layer.SetPath(&path, rates ? AppliedRateDisplay : CoverageDisplay, rates ? 0 : -1, 1);
    // The console draws every tick: the first frame, which joins the cells' quads, is not
    // the one measured; nor, for a job of more quads than the overview takes, are the frames
    // that draw the overviews of the scales of a zoom step, which the console draws once
    // (RateMapZoomWalk counts them).
    scene.BeginFrame();
    layer.Render();
    for (const float first : {rescale ? 2.0f * zoom : zoom, zoom}) {
        scene.SetZoom(first);
        for (int frame = 0; frame == 0 || (layer.IsBuildingOverview() && frame < 1000); ++frame) {
            scene.BeginFrame();
            layer.Render();
        }
    }
    bool zoomedIn = false;
    float cameraY = 0.0f;
    for (auto _ : state) {
        if (rescale) {
            zoomedIn = !zoomedIn;
            scene.SetZoom(zoomedIn ? 2.0f * zoom : zoom);
        }
        if (follow) {
            cameraY = cameraY < 30.0f ? cameraY + 0.3f : 0.0f;
            scene.SetCameraPosition(TWorldPoint(0, cameraY));
        }
        scene.BeginFrame();
        layer.Render();
        benchmark::ClobberMemory();
    }
    state.counters["quads_per_second"] =
        benchmark::Counter(double(state.iterations()) * double(QuadCount(path)), benchmark::Counter::kIsRate);
    state.counters["quads"] = double(QuadCount(path));
}

// The whole field on a top view, and the perspective view inside it, of 10, 100 and 1000 ha;
// rates that change from quad to quad on the top view whole and near and on the perspective
// view, up to a 3000 ha job; frames of a view that stays (the layer keeps its tiles), of a
// view that follows the vehicle and after a zoom step (both drawn whole again, or for a job
// of 1000 ha or more taken from the job's overview: the whole of a top view, the far part of a
// perspective view); and a view
// of the 1000 ha and the 3000 ha job zoomed in once (0.28 and 0.16 pixels a metre), which
// fills the map view, following the vehicle.
BENCHMARK(CoverageLayerFrame)
    ->ArgNames({"mode", "zoom", "quad_dm", "ha", "rates", "change"})
    ->ArgsProduct({{0}, {0}, {120, 12}, {10, 100, 1000}, {0}, {0}})
    ->ArgsProduct({{2}, {200}, {120, 12}, {10, 100, 1000}, {0}, {0}})
    ->ArgsProduct({{0}, {0}, {12}, {10, 100, 1000, 3000}, {1}, {0}})
    ->ArgsProduct({{0}, {0}, {12}, {100, 1000, 3000}, {1}, {1, 2}})
    ->ArgsProduct({{0, 2}, {200}, {12}, {100, 1000, 3000}, {1}, {0, 2}})
    ->Args({0, 28, 12, 1000, 1, 2})
    ->Args({0, 16, 12, 3000, 1, 2})
    ->ArgsProduct({{0}, {0}, {120, 12}, {1000}, {0}, {1, 2}})
    ->ArgsProduct({{2}, {200}, {120, 12}, {1000}, {0}, {1}})
    ->Unit(benchmark::kMillisecond);

// The frame's pixels over a black background: the layer draws over the frame as it was.
void ClearToBlack(TScene &scene)
{
    scene.SetBackgroundColor(QColor(0, 0, 0));
    scene.ClearFrame();
}

std::vector<quint32> Pixels(TScene &scene)
{
    const quint32 *bits = scene.GetSurface()->GetBackBits();
    return std::vector<quint32>(bits, bits + std::size_t(scene.GetSurface()->GetWidth()) *
                                                 std::size_t(scene.GetSurface()->GetHeight()));
}

// What a fresh layer shows of the job in the scene's view, in the one frame that draws every
// quad (a layer not drawn every tick).
std::vector<quint32> ExactFrame(TScene &scene, TPath &path)
{
    TPathLayer fresh(&scene, 0);
    fresh.SetColorMapping(CoverageScale());
    fresh.SetPath(&path, AppliedRateDisplay, 0, 1);
    scene.BeginFrame();
    ClearToBlack(scene);
    fresh.Render();
    return Pixels(scene);
}

// The share of the pixels the exact frame covers of which the frame covers none within a pixel:
// the job missing from the frame beyond the half pixel its overview's samples may lie off.
double MissingShare(const std::vector<quint32> &shown, const std::vector<quint32> &exact, int width, int height)
{
    long covered = 0, missing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (exact[std::size_t(y * width + x)] == 0xFF000000u)
                continue;
            ++covered;
            bool near = false;
            for (int dy = std::max(-1, -y); dy <= 1 && y + dy < height && !near; ++dy)
                for (int dx = std::max(-1, -x); dx <= 1 && x + dx < width && !near; ++dx)
                    near = shown[std::size_t((y + dy) * width + x + dx)] != 0xFF000000u;
            missing += near ? 0 : 1;
        }
    return covered > 0 ? double(missing) / double(covered) : 0.0;
}

// A sanitized build's run of every benchmark, which times nothing, holds a drive walk's frames
// against a few exact frames only: each of them draws the whole job, some two seconds there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// The frames of a walk that miss any of the job, and the largest share one misses.
struct SMissing
{
    int frames = 0;
    double largest = 0.0;

    void Add(double share)
    {
        frames += share > 0.0 ? 1 : 0;
        largest = std::max(largest, share);
    }

    void Report(benchmark::State &state) const
    {
        state.counters["frames_missing_job"] = double(frames);
        state.counters["largest_missing_pct"] = 100.0 * largest;
    }
};

double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// A farmer's zoom walk over a rate map of 1.2 m quads (Arg: the job's hectares) on the top
// view, from a fresh layer: the whole job, then 27 steps in and out over four scales, as far
// as eight times as near and back, every frame counted, the first and the ones that draw an
// overview included. Counters: the frames, the longest and those over the
// 20 ms tick, in processor time of the drawing thread; the frames of the job's whole view
// before the first zoom step (the map opening, as the map view's layer draws it: frames every
// tick until the first overview is done), their longest, and the longest frame of the zoom
// steps after them; the frames that miss any of the job the exact frame of their view shows
// (beyond a pixel), and the largest share one misses. Second Arg: whether the walk waits for
// the first overview (1) or zooms from the second frame on (0).
void RateMapZoomWalk(benchmark::State &state)
{
    const int hectares = int(state.range(0));
    const bool waits = state.range(1) != 0;
    TPath &path = CachedField(hectares, 12, true);
    const float whole = 450.0f / FieldSide(hectares);
    const int walk[] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 0};
    double longest = 0.0;
    double opening = 0.0;
    double longestStep = 0.0;
    double longestOpening = 0.0;
    int openingFrames = 0;
    int over = 0;
    int frames = 0;
    SMissing missing;
    // The exact frame of each scale, the camera staying.
    std::map<int, std::vector<quint32>> exact;
    for (auto _ : state) {
        TScene scene(800, 480, true);
        scene.SetViewMode(0);
        scene.SetCameraPosition(TWorldPoint(0, 0));
        TPathLayer layer(&scene, 0);
        layer.SetColorMapping(CoverageScale());
        layer.SetPath(&path, AppliedRateDisplay, 0, 1);
        layer.SetDrawnEveryTick(true);
        const auto frame = [&](bool opens, int scale) {
            scene.BeginFrame();
            ClearToBlack(scene);
            const double start = ThreadSeconds();
            layer.Render();
            benchmark::ClobberMemory();
            const double took = ThreadSeconds() - start;
            std::vector<quint32> &exactFrame = exact[scale];
            if (exactFrame.empty()) {
                TScene exactScene(800, 480, true);
                exactScene.SetViewMode(0);
                exactScene.SetCameraPosition(TWorldPoint(0, 0));
                exactScene.SetZoom(scene.GetZoom());
                exactFrame = ExactFrame(exactScene, path);
            }
            missing.Add(MissingShare(Pixels(scene), exactFrame, 800, 480));
            longest = std::max(longest, took);
            if (opens) {
                opening += took;
                longestOpening = std::max(longestOpening, took);
                ++openingFrames;
            } else {
                longestStep = std::max(longestStep, took);
            }
            over += took > 0.020 ? 1 : 0;
            ++frames;
        };
        for (int step = -1; step < int(std::size(walk)); ++step) {
            const int scale = step < 0 ? 0 : walk[step];
            scene.SetZoom(whole * float(1 << scale));
            frame(step <= 0, scale);
            // The map view draws every tick until the job's first overview is done; a farmer who
            // zooms at once does not wait for it.
            for (int more = 0; waits && step < 0 && layer.IsBuildingOverview() && more < 1000; ++more)
                frame(true, scale);
        }
    }
    missing.Report(state);
    state.counters["longest_frame_ms"] = 1000.0 * longest;
    state.counters["frames_over_20ms"] = double(over);
    state.counters["opening_ms"] = 1000.0 * opening;
    state.counters["longest_step_ms"] = 1000.0 * longestStep;
    state.counters["longest_opening_ms"] = 1000.0 * longestOpening;
    state.counters["opening_frames"] = double(openingFrames);
    state.counters["frames"] = double(frames);
}
BENCHMARK(RateMapZoomWalk)
    ->ArgNames({"ha", "waits"})
    ->ArgsProduct({{100, 1000, 3000}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A farmer's drive over a rate map of 1.2 m quads (Arg: the job's hectares) in the perspective
// view at 2 pixels a metre, from a fresh layer: the map opening (frames every tick until the
// layer has nothing left to draw), then 50 frames straight on at 3 m/s (10 frames a second), a
// headland turn of 180 degrees over 40 frames and 50 frames back, every frame counted: the
// parts of the field that the view's nearer bands take their samples from follow it. Counters:
// the opening's frames, its first and its longest, the drive's longest frame, that of each of
// its parts and its frames over the 20 ms tick, in processor time of the drawing thread, and the
// frames missing any of the job as in RateMapZoomWalk.
void PerspectiveDriveWalk(benchmark::State &state)
{
    const int hectares = int(state.range(0));
    TPath &path = CachedField(hectares, 12, true);
    double longestOpening = 0.0;
    double firstFrame = 0.0;
    double longestDrive = 0.0;
    // The longest frame of each part of the drive: straight on, the turn, back.
    double longestPart[3] = {};
    int openingFrames = 0;
    int over = 0;
    int frames = 0;
    SMissing missing;
    for (auto _ : state) {
        TScene scene(800, 480, true);
        scene.SetViewMode(2);
        scene.SetZoom(2.0f);
        TWorldPoint place(0, 0);
        TWorldPoint heading(0, -1);
        scene.SetCameraPosition(place);
        scene.AddHeadingSample(heading);
        TPathLayer layer(&scene, 0);
        layer.SetColorMapping(CoverageScale());
        layer.SetPath(&path, AppliedRateDisplay, 0, 1);
        layer.SetDrawnEveryTick(true);
        int held = 0;
        // The same view for the exact frames.
        TScene exactScene(800, 480, true);
        exactScene.SetViewMode(2);
        exactScene.SetZoom(2.0f);
        exactScene.SetCameraPosition(place);
        exactScene.AddHeadingSample(heading);
        const auto frame = [&]() {
            const double start = ThreadSeconds();
            scene.SetCameraPosition(place);
            scene.AddHeadingSample(heading);
            scene.BeginFrame();
            const double cleared = ThreadSeconds();
            ClearToBlack(scene);
            const double clearing = ThreadSeconds() - cleared;
            layer.Render();
            benchmark::ClobberMemory();
            const double took = ThreadSeconds() - start - clearing;
            exactScene.SetCameraPosition(place);
            exactScene.AddHeadingSample(heading);
            if (!Sanitized || ++held % 50 == 1)
                missing.Add(MissingShare(Pixels(scene), ExactFrame(exactScene, path), 800, 480));
            return took;
        };
        firstFrame = std::max(firstFrame, frame());
        longestOpening = std::max(longestOpening, firstFrame);
        ++openingFrames;
        for (int more = 0; layer.IsBuildingOverview() && more < 1000; ++more, ++openingFrames)
            longestOpening = std::max(longestOpening, frame());
        const auto drive = [&](int count, float turn, int part) {
            for (int f = 0; f < count; ++f) {
                const float angle = turn * float(M_PI) / float(count);
                heading = TWorldPoint(heading.x * std::cos(angle) - heading.y * std::sin(angle),
                                      heading.x * std::sin(angle) + heading.y * std::cos(angle));
                place += heading * 0.3f;
                const double took = frame();
                longestDrive = std::max(longestDrive, took);
                longestPart[part] = std::max(longestPart[part], took);
                over += took > 0.020 ? 1 : 0;
                ++frames;
            }
        };
        drive(50, 0.0f, 0);
        drive(40, 1.0f, 1);
        drive(50, 0.0f, 2);
    }
    missing.Report(state);
    state.counters["opening_frames"] = double(openingFrames);
    state.counters["longest_opening_ms"] = 1000.0 * longestOpening;
    state.counters["longest_frame_ms"] = 1000.0 * longestDrive;
    state.counters["first_frame_ms"] = 1000.0 * firstFrame;
    state.counters["longest_straight_ms"] = 1000.0 * longestPart[0];
    state.counters["longest_turn_ms"] = 1000.0 * longestPart[1];
    state.counters["longest_back_ms"] = 1000.0 * longestPart[2];
    state.counters["frames_over_20ms"] = double(over);
    state.counters["frames"] = double(frames);
}
BENCHMARK(PerspectiveDriveWalk)->Arg(100)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
