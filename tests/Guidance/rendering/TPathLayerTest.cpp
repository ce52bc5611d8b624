#include "TPathLayer.h"

#include "ScreenGlobals.h"
#include "TCelledQuadBuffer.h"
#include "TConfigManager.h"
#include "TPath.h"
#include "TScene.h"
#include "TGlobalVehImplementState.h"
#include "TView.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace {

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Blue(0, 0, 255);
const QColor Grey(128, 128, 128);

// Quad values: the coverage marker, the GPS quality, then channel 4's rate.
constexpr int ValuesPerQuad = 3;
constexpr int RateChannel = 4;

// Levels 0 to 10, 10 to 20 and 20 to 30, grey below, blue above.
TColorMapper Scale(double lowest = 0.0)
{
    TColorMapper mapper(10.0);
    mapper.SetLowColor(Grey);
    mapper.SetHighColor(Blue);
    mapper.SetAllMappings({{lowest, 10.0, Yellow}, {10.0, 20.0, Red}, {20.0, 30.0, Green}}, 0);
    return mapper;
}

std::vector<TWorldPoint> Square(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A coverage path of the world model with the layer drawing it into a 200 × 100 top
// view, one pixel per metre, the field origin at the screen point (100, 50). The map
// is drawn aliased, so a covered pixel shows three quarters of its colour over a
// quarter of the black background.
class PathLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_PreviousState = NavigationSettings;
        NavigationSettings = &m_State;
        m_Antialiased = USE_MAP_ANTIALIASED;
        USE_MAP_ANTIALIASED = false;
        m_Path.valueColumns[RateChannel] = 2;
        TopView(m_Scene);
    }

    static void TopView(TScene &scene)
    {
        scene.SetViewMode(0);
        scene.SetZoom(1.0f);
    }

    void TearDown() override
    {
        USE_MAP_ANTIALIASED = m_Antialiased;
        NavigationSettings = m_PreviousState;
        ConfigManager = nullptr;
    }

    TCelledQuadBuffer &Root()
    {
        if (!m_Path.sharedBuffer)
            m_Path.sharedBuffer = std::make_unique<TCelledQuadBuffer>(ValuesPerQuad);
        return *m_Path.sharedBuffer;
    }

    static void Cover(TCelledQuadBuffer &buffer, const std::vector<TWorldPoint> &ring, float marker,
                      float quality = 0.0f, float rate = 0.0f)
    {
        const float values[ValuesPerQuad] = {marker, quality, rate};
        buffer.AddPolygonSet({ring}, values);
    }

    // One frame of the layer over a black background.
    void Draw(TPathLayer &layer, TScene &scene)
    {
        scene.SetBackgroundColor(QColor(0, 0, 0));
        scene.BeginFrame();
        scene.ClearFrame();
        layer.Render();
    }

    void Draw(TPathLayer &layer) { Draw(layer, m_Scene); }

    // One frame of the layer over a black background, as the pixels of a 200 × 100 scene.
    std::vector<quint32> Frame(TPathLayer &layer, TScene &scene)
    {
        Draw(layer, scene);
        const quint32 *bits = scene.GetSurface()->GetBackBits();
        return std::vector<quint32>(bits, bits + 200 * 100);
    }

    // The layer shows the path's rates; a map view's layer draws every tick.
    void ShowRates(TPathLayer &layer, bool mapView = false)
    {
        layer.SetColorMapping(Scale());
        layer.SetPath(&m_Path, AppliedRateDisplay, RateChannel, 0);
        if (mapView)
            layer.SetDrawnEveryTick(true);
    }

    // What a fresh layer draws of the job in the view that show sets up, in the one frame that
    // draws every quad.
    template <typename Show>
    std::vector<quint32> ExactFrame(Show show)
    {
        TScene scene(200, 100, false);
        show(scene);
        TPathLayer fresh(&scene, 0);
        ShowRates(fresh);
        return Frame(fresh, scene);
    }

    // The same on the top view at a zoom.
    std::vector<quint32> ExactTopFrame(float zoom)
    {
        return ExactFrame([zoom](TScene &scene) {
            TopView(scene);
            scene.SetZoom(zoom);
        });
    }

    static bool Shows(TScene &scene, int x, int y, const QColor &colour)
    {
        const QRgb pixel = scene.GetSurface()->GetBackBits()[y * scene.GetSurface()->GetWidth() + x];
        const auto close = [](int shown, int component) { return std::abs(shown - component * 3 / 4) <= 2; };
        return close(qRed(pixel), colour.red()) && close(qGreen(pixel), colour.green()) &&
               close(qBlue(pixel), colour.blue());
    }

    bool Shows(int x, int y, const QColor &colour) { return Shows(m_Scene, x, y, colour); }

    TConfigManager m_Config;
    TVehImplementState m_State;
    TVehImplementState *m_PreviousState = nullptr;
    bool m_Antialiased = false;
    TPath m_Path {0};
    TScene m_Scene {200, 100, false};
};

TEST_F(PathLayerTest, APathWithoutCoverageLeavesTheImageAlone)
{
    TPathLayer layer(&m_Scene, 0);
    layer.SetColorMapping(Scale());
    Draw(layer);
    // Without a path nothing is drawn either; both leave the background.
    layer.SetPath(&m_Path, CoverageDisplay, -1, 0);
    Draw(layer);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(m_Scene.GetSurface()->GetBackBits()[y * 200 + x], 0xFF000000u) << x << "," << y;
}

TEST_F(PathLayerTest, OverlappingPassesAddUpUnlessTheHigherWins)
{
    struct Case
    {
        const char *name;
        ECoverageDisplayType type;
        int channel;
        int channelType;
        QColor single;
        QColor overlap;
    };
    const Case cases[] = {
        // Every coverage quad draws as 10: twice covered shows 20.
        {"coverage", CoverageDisplay, -1, 0, Red, Green},
        // A rate channel without a channel: like the coverage.
        {"no channel", AppliedRateDisplay, -1, 0, Red, Green},
        // Rates 12 and 15 of channel 4 add to 27.
        {"rate", AppliedRateDisplay, RateChannel, 0, Red, Green},
        // Channels of type 11 and the GPS quality keep the higher value.
        {"rate of type 11", AppliedRateDisplay, RateChannel, 11, Red, Red},
        {"GPS quality", GPSQualityDisplay, -1, 0, Red, Red},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Path.sharedBuffer.reset();
        Cover(Root(), Square(-60, -20, 0, 20), 1.0f, 8.0f, 12.0f);
        Cover(Root(), Square(-20, -20, 40, 20), 1.0f, 15.0f, 15.0f);
        m_Config.SetParam(EParamID(6816 + RateChannel), c.channelType, false);
        TPathLayer layer(&m_Scene, 0);
        layer.SetColorMapping(Scale());
        layer.SetPath(&m_Path, c.type, c.channel, 0);
        Draw(layer);
        EXPECT_TRUE(Shows(60, 50, c.type == GPSQualityDisplay ? Yellow : Red));
        EXPECT_TRUE(Shows(130, 50, c.single));
        EXPECT_TRUE(Shows(90, 50, c.overlap));
        EXPECT_TRUE(Shows(150, 50, QColor(0, 0, 0)));
    }
}

TEST_F(PathLayerTest, HighlightingLoadedCoverageDrawsEachQuadsMarker)
{
    Cover(Root(), Square(-60, -20, -10, 20), 1.0f);
    Cover(Root(), Square(10, -20, 60, 20), 10.0f);
    TPathLayer layer(&m_Scene, 0);
    layer.SetColorMapping(Scale());
    layer.SetPath(&m_Path, CoverageDisplay, -1, 0);
    for (bool highlight : {false, true}) {
        SCOPED_TRACE(highlight);
        m_Config.SetParam(EParamID(12836), highlight, false);
        Draw(layer);
        EXPECT_TRUE(Shows(70, 50, highlight ? Yellow : Red));
        EXPECT_TRUE(Shows(130, 50, Red));
    }
}

TEST_F(PathLayerTest, ScaleEndsTakeTheLowColourAndTheLastRangesEnd)
{
    m_Config.SetParam(EParamID(12836), true, false);
    Cover(Root(), Square(-90, -20, -50, 20), 2.0f);
    Cover(Root(), Square(-30, -20, 10, 20), 30.0f);
    // Beyond the top of the scale: held to its top, the last range's end.
    Cover(Root(), Square(30, -20, 70, 20), 45.0f);
    TPathLayer layer(&m_Scene, 0);
    layer.SetColorMapping(Scale(5.0));
    layer.SetPath(&m_Path, CoverageDisplay, -1, 0);
    Draw(layer);
    EXPECT_TRUE(Shows(30, 50, Grey));
    EXPECT_TRUE(Shows(90, 50, Green));
    EXPECT_TRUE(Shows(150, 50, Green));
}

// The three levels of a path with many sections: the detailed one for the near ground
// of a perspective view, the coarser ones further away.
TEST_F(PathLayerTest, ThePerspectiveViewDrawsEachLevelAtItsDepths)
{
    m_Config.SetParam(EParamID(12836), true, false);
    m_Path.SetSectionWidths(std::vector<float>(60, 0.5f));
    ASSERT_EQ(m_Path.GetLevelCount(), 3);
    const float markers[3] = {5.0f, 15.0f, 25.0f};
    const QColor colours[3] = {Yellow, Red, Green};
    for (int level = 0; level < 3; ++level) {
        m_Path.levels[level].buffer = std::make_unique<TCelledQuadBuffer>(ValuesPerQuad);
        Cover(*m_Path.levels[level].buffer, Square(-400, -800, 400, 100), markers[level]);
    }
    TScene scene(200, 100, false);
    scene.SetViewMode(2);
    // Close up, so that the ground in view spans the depths of all three levels.
    scene.SetZoom(8.0f);
    TPathLayer layer(&scene, 0);
    layer.SetColorMapping(Scale());
    layer.SetPath(&m_Path, CoverageDisplay, -1, 0);
    Draw(layer, scene);

    const QTransform transform = scene.GetView()->GetTransform();
    int probed[3] = {};
    for (int y = scene.GetView()->GetSkyHeight() + 1; y < 100; y += 2) {
        const TWorldPoint ground = scene.GetView()->MapToWorld(QPoint(100, y));
        const double depth = transform.m13() * ground.x + transform.m23() * ground.y + transform.m33();
        // Away from the borders between the levels.
        const int level = depth < 0.095 ? 0 : depth > 0.105 && depth < 0.195 ? 1 : depth > 0.205 ? 2 : -1;
        if (level < 0)
            continue;
        ++probed[level];
        EXPECT_TRUE(Shows(scene, 100, y, colours[level])) << "row " << y << " depth " << depth;
    }
    for (int level = 0; level < 3; ++level)
        EXPECT_GT(probed[level], 0) << level;
}

TEST_F(PathLayerTest, ALargerSceneGetsARasterOfItsSize)
{
    Cover(Root(), Square(80, 40, 140, 80), 1.0f);
    TPathLayer layer(&m_Scene, 0);
    layer.SetColorMapping(Scale());
    layer.SetPath(&m_Path, CoverageDisplay, -1, 0);
    TScene larger(400, 200, false);
    TopView(larger);
    layer.SetScene(&larger);
    Draw(layer, larger);
    // The field origin now lies at (200, 100): the square covers 280 to 340 and 140
    // to 180, all beyond the old 200 × 100 raster.
    EXPECT_TRUE(Shows(larger, 310, 160, Red));
    EXPECT_TRUE(Shows(larger, 250, 160, QColor(0, 0, 0)));
}


// Seen from afar a pass puts several of its quads into one pixel; drawing neighbours of
// one colour as one quad must fill exactly the samples the single quads fill. The same
// quads stored out of order have no neighbour next to them and are drawn one by one.
TEST_F(PathLayerTest, NeighbouringQuadsDrawLikeTheSingleQuads)
{
    struct Case
    {
        const char *name;
        int viewMode;
        float zoom;
        ECoverageDisplayType type;
        // Through the outline cleaning of the world model's strips, which may start a quad
        // at another corner.
        bool cleaned;
    };
    const Case cases[] = {
        {"whole field, coverage", 0, 0.2f, CoverageDisplay, false},
        {"whole field, cleaned outlines", 0, 0.2f, CoverageDisplay, true},
        {"whole field, changing rates", 0, 0.2f, AppliedRateDisplay, false},
        {"close up, changing rates", 0, 4.0f, AppliedRateDisplay, false},
        {"perspective, coverage", 2, 1.0f, CoverageDisplay, false},
    };
    // Passes of 12 m with quads of 1.2 m, one pass edge slanted, rates stepping every third quad.
    constexpr int Passes = 30, QuadsPerPass = 300;
    const auto corner = [](int pass, int step) {
        const float x = -180.0f + 12.0f * pass, y = -200.0f + 1.2f * step;
        return pass == 7 ? TWorldPoint(x + 0.3f * (y + 200.0f), y) : TWorldPoint(x, y);
    };
    const auto cover = [&](TCelledQuadBuffer &buffer, int pass, int step, bool cleaned) {
        const float values[ValuesPerQuad] = {10.0f, 0.0f, 5.0f + 5.0f * ((step / 3) % 4)};
        const std::vector<TWorldPoint> quad = {corner(pass, step), corner(pass + 1, step), corner(pass + 1, step + 1),
                                               corner(pass, step + 1)};
        if (cleaned)
            buffer.AddArbitraryQuad(quad, values);
        else
            buffer.AddQuad(quad, values);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<quint32> images[2];
        for (int order = 0; order < 2; ++order) {
            m_Path.sharedBuffer.reset();
            for (int pass = 0; pass < Passes; ++pass)
                for (int parity = 0; parity < 2; ++parity)
                    for (int step = 0; step < QuadsPerPass; ++step)
                        if (order == 0 ? parity == 0 : step % 2 == parity)
                            cover(Root(), pass, step, c.cleaned);
            TScene scene(200, 100, false);
            scene.SetViewMode(c.viewMode);
            scene.SetZoom(c.zoom);
            TPathLayer layer(&scene, 0);
            layer.SetColorMapping(Scale());
            layer.SetPath(&m_Path, c.type, RateChannel, 0);
            Draw(layer, scene);
            const quint32 *bits = scene.GetSurface()->GetBackBits();
            images[order].assign(bits, bits + 200 * 100);
        }
        EXPECT_NE(std::count(images[0].begin(), images[0].end(), 0xFF000000u), 200 * 100);
        const auto differs = std::mismatch(images[0].begin(), images[0].end(), images[1].begin());
        EXPECT_TRUE(differs.first == images[0].end()) << "pixel " << (differs.first - images[0].begin()) % 200 << ","
                                                      << (differs.first - images[0].begin()) / 200;
    }
}

// The joined quads of a cell are kept from frame to frame; what the path or the colours
// change in between shows in the next frame.
TEST_F(PathLayerTest, KeptQuadsFollowTheCoverageAndTheColours)
{
    // Passes of 1.2 m quads in cell (0, 0), seen whole at 5 m a pixel.
    const auto pass = [this](float x) {
        const float values[ValuesPerQuad] = {10.0f, 0.0f, 0.0f};
        for (int step = 0; step < 50; ++step)
            Root().AddQuad(Square(x, 1.2f * step, x + 12.0f, 1.2f * (step + 1)), values);
    };
    TScene scene(200, 100, false);
    scene.SetViewMode(0);
    scene.SetZoom(0.2f);
    TPathLayer layer(&scene, 0);
    layer.SetColorMapping(Scale());
    layer.SetPath(&m_Path, CoverageDisplay, -1, 0);
    pass(0.0f);
    Draw(layer, scene);
    EXPECT_TRUE(Shows(scene, 101, 56, Red));
    EXPECT_TRUE(Shows(scene, 106, 56, QColor(0, 0, 0)));

    // The cell grows.
    pass(24.0f);
    Draw(layer, scene);
    EXPECT_TRUE(Shows(scene, 101, 56, Red));
    EXPECT_TRUE(Shows(scene, 106, 56, Red));

    // Cleared and covered elsewhere with as many quads as before.
    m_Path.ClearCoverage();
    m_Path.sharedBuffer = std::make_unique<TCelledQuadBuffer>(ValuesPerQuad);
    pass(48.0f);
    pass(72.0f);
    Draw(layer, scene);
    EXPECT_TRUE(Shows(scene, 101, 56, QColor(0, 0, 0)));
    EXPECT_TRUE(Shows(scene, 110, 56, Red));

    // Other colours for the same values.
    TColorMapper green(10.0);
    green.SetAllMappings({{0.0, 30.0, Green}}, 0);
    layer.SetColorMapping(green);
    Draw(layer, scene);
    EXPECT_TRUE(Shows(scene, 110, 56, Green));
}

// A whole field of quads thinner than a pixel, whose rates change from quad to quad, is
// drawn pass by pass as strips; the same quads recorded in a shuffled order join nothing
// and are drawn quad by quad. The two pictures agree but for at most one pixel in 50,
// within a hair of an edge: on the top view, and on a perspective view whose near quads are
// several pixels and whose far ones are drawn as strips.
TEST_F(PathLayerTest, AFieldOfSubPixelQuadsDrawsAsItsQuadsOneByOne)
{
    struct View
    {
        const char *name;
        int mode;
        float zoom;
    };
    const View views[] = {{"top view", 0, 0.2f}, {"perspective", 2, 0.5f}};
    std::vector<std::vector<TWorldPoint>> quads;
    std::vector<float> rates;
    for (int pass = 0; pass < 20; ++pass)
        for (int step = 0; step < 150; ++step) {
            const float x = -120.0f + 12.0f * float(pass), y = -90.0f + 1.2f * float(step);
            quads.push_back(Square(x, y, x + 12.0f, -90.0f + 1.2f * float(step + 1)));
            rates.push_back(float((7 * pass + 13 * step) % 31));
        }
    std::vector<std::size_t> shuffled(quads.size());
    for (std::size_t i = 0; i < shuffled.size(); ++i)
        shuffled[i] = (i * 7919) % shuffled.size();
    const auto picture = [&](bool inOrder, const View &view) {
        TPath path(0);
        path.valueColumns[RateChannel] = 2;
        path.sharedBuffer = std::make_unique<TCelledQuadBuffer>(ValuesPerQuad);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const std::size_t q = inOrder ? i : shuffled[i];
            const float values[ValuesPerQuad] = {10.0f, 0.0f, rates[q]};
            path.sharedBuffer->AddQuad(quads[q], values);
        }
        TScene scene(200, 100, false);
        scene.SetViewMode(view.mode);
        scene.SetZoom(view.zoom);
        TPathLayer layer(&scene, 0);
        layer.SetColorMapping(Scale());
        layer.SetPath(&path, AppliedRateDisplay, RateChannel, 0);
        Draw(layer, scene);
        const quint32 *bits = scene.GetSurface()->GetBackBits();
        return std::vector<quint32>(bits, bits + 200 * 100);
    };
    for (const View &view : views) {
        SCOPED_TRACE(view.name);
        const std::vector<quint32> strips = picture(true, view);
        const std::vector<quint32> single = picture(false, view);
        long differing = 0;
        for (std::size_t i = 0; i < strips.size(); ++i)
            differing += strips[i] != single[i] ? 1 : 0;
        EXPECT_GT(std::count(single.begin(), single.end(), 0xFF000000u), 0);
        EXPECT_LT(std::count(single.begin(), single.end(), 0xFF000000u), 200 * 100 - 1500);
        EXPECT_LE(differing * 50, 200 * 100);
    }
}

// The tiles of a view that stays are kept; a frame after more coverage, a cell cleared
// away or a move of the view shows what a layer drawing everything afresh shows.
TEST_F(PathLayerTest, AViewThatStaysShowsWhatAFreshLayerShows)
{
    struct Case
    {
        const char *name;
        int viewMode;
        float zoom;
        float cameraX;
    };
    const Case cases[] = {{"whole field", 0, 0.2f, 0.0f}, {"close up", 0, 3.0f, -120.0f}, {"perspective", 2, 1.0f, 0.0f}};
    // A pass of 1.2 m quads with rates stepping every other quad, reaching into new cells.
    const auto pass = [this](int number) {
        for (int step = 0; step < 200; ++step) {
            const float values[ValuesPerQuad] = {10.0f, 0.0f, 5.0f + 5.0f * ((step / 2 + number) % 4)};
            const float x = -150.0f + 12.0f * number, y = -120.0f + 1.2f * step;
            Root().AddQuad(Square(x, y, x + 12.0f, y + 1.2f), values);
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Path.sharedBuffer.reset();
        const auto view = [&c](TScene &scene, float x) {
            scene.SetViewMode(c.viewMode);
            scene.SetZoom(c.zoom);
            scene.SetCameraPosition(TWorldPoint(c.cameraX + x, 0.0f));
        };
        TScene scene(200, 100, false);
        view(scene, 0.0f);
        TPathLayer layer(&scene, 0);
        ShowRates(layer);
        float cameraX = 0.0f;
        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE(step);
            if (step == 3) {
                m_Path.ClearCoverage();
                m_Path.sharedBuffer.reset();
            }
            if (step == 5) {
                cameraX = 7.3f;
                view(scene, cameraX);
            }
            if (step != 4)
                pass(step);
            const std::vector<quint32> kept = Frame(layer, scene);
            const std::vector<quint32> drawn = ExactFrame([&](TScene &fresh) { view(fresh, cameraX); });
            EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0xFF000000u), 200 * 100);
            const auto differs = std::mismatch(kept.begin(), kept.end(), drawn.begin());
            EXPECT_TRUE(differs.first == kept.end()) << "pixel " << (differs.first - kept.begin()) % 200 << ","
                                                     << (differs.first - kept.begin()) / 200;
        }
    }
}


// A layer keeps each cell's quads joined at the few scales it was drawn at last. Zooming in
// and back out, following the vehicle, looking in perspective and the coverage growing in
// between show in every frame what a layer drawing that frame afresh shows.
TEST_F(PathLayerTest, ZoomStepsAndMovesShowWhatAFreshLayerShows)
{
    struct View
    {
        int viewMode;
        float zoom;
        float cameraX;
        float cameraY;
        // Passes recorded before the frame: new ones beside the others, and ones over the
        // first pass, in the cells it fills.
        int newPasses;
        int overlaps;
    };
    // Whole, twice as close, a scale never drawn, back to each; then moves along at the
    // near scale that bring passes in and out of the view, a perspective view, one more
    // pass at a scale the cells were joined at before; last a view that stays (kept from
    // its second frame), more quads in the cells it keeps, and the frame after.
    const View views[] = {
        {0, 0.3f, 0.0f, 0.0f, 0, 0},     {0, 0.6f, 0.0f, 0.0f, 0, 0},      {0, 0.3f, 0.0f, 0.0f, 0, 0},
        {0, 1.2f, 0.0f, 0.0f, 0, 0},     {0, 0.6f, 0.0f, 0.0f, 0, 0},      {0, 0.3f, 0.0f, 0.0f, 1, 0},
        {0, 0.6f, 0.0f, 0.0f, 0, 0},     {0, 3.0f, -40.0f, 0.3f, 0, 0},    {0, 3.0f, -40.3f, 20.6f, 0, 0},
        {0, 3.0f, 60.0f, 0.9f, 0, 0},    {2, 1.0f, 0.0f, -60.0f, 0, 0},    {2, 1.0f, 0.0f, -30.0f, 0, 0},
        {0, 0.6f, 0.0f, 0.0f, 1, 0},     {0, 0.3f, 0.0f, 0.0f, 0, 0},      {0, 0.3f, 0.0f, 0.0f, 0, 0},
        {0, 0.3f, 0.0f, 0.0f, 0, 1},     {0, 0.3f, 0.0f, 0.0f, 0, 0}};
    // Passes of 1.2 m quads whose rates change from quad to quad, in several cells.
    int passes = 0;
    const auto pass = [this, &passes](int number) {
        for (int step = 0; step < 250; ++step) {
            const float values[ValuesPerQuad] = {10.0f, 0.0f, float((7 * passes + 13 * step) % 31)};
            const float x = -150.0f + 12.0f * float(number), y = -150.0f + 1.2f * float(step);
            Root().AddQuad(Square(x, y, x + 12.0f, y + 1.2f), values);
        }
        ++passes;
    };
    int placed = 0;
    while (placed < 20)
        pass(placed++);
    const auto show = [](TScene &scene, const View &view) {
        scene.SetViewMode(view.viewMode);
        scene.SetZoom(view.zoom);
        scene.SetCameraPosition(TWorldPoint(view.cameraX, view.cameraY));
    };
    TScene scene(200, 100, false);
    TPathLayer layer(&scene, 0);
    ShowRates(layer);
    for (std::size_t v = 0; v < std::size(views); ++v) {
        SCOPED_TRACE(v);
        for (int n = 0; n < views[v].newPasses; ++n)
            pass(placed++);
        for (int n = 0; n < views[v].overlaps; ++n)
            pass(0);
        show(scene, views[v]);
        const std::vector<quint32> kept = Frame(layer, scene);
        const std::vector<quint32> drawn = ExactFrame([&](TScene &fresh) { show(fresh, views[v]); });
        EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [](quint32 pixel) { return pixel != 0xFF000000u; }),
                  1000);
        const auto differs = std::mismatch(kept.begin(), kept.end(), drawn.begin());
        EXPECT_TRUE(differs.first == kept.end()) << "pixel " << (differs.first - kept.begin()) % 200 << ","
                                                 << (differs.first - kept.begin()) / 200;
    }
}

} // namespace

namespace {

// A job too large to draw afresh every frame: 300 passes of 1,000 quads 12 m wide and 1.2 m
// long, whose rates change from block to block of 5 passes and 50 quads (60 m square).
constexpr int LargeJobPasses = 300;
constexpr int LargeJobSteps = 1000;

float BlockRate(int pass, int step, int round)
{
    return float((((pass / 5) * 7 + (step / 50) * 3 + round) % 31 + 31) % 31);
}

// Passes west of the job's first have negative numbers; passes begin at south.
void RecordLargeJobPasses(TCelledQuadBuffer &buffer, int firstPass, int passes, int round, float south = -600.0f)
{
    for (int pass = firstPass; pass < firstPass + passes; ++pass)
        for (int step = 0; step < LargeJobSteps; ++step) {
            const float values[ValuesPerQuad] = {10.0f, 0.0f, BlockRate(pass, step, round)};
            const float x = -1800.0f + 12.0f * float(pass), y = south + 1.2f * float(step);
            buffer.AddQuad(Square(x, y, x + 12.0f, y + 1.2f), values);
        }
}

// Each pixel shows what the other picture shows at that pixel or at one of its neighbours:
// the two sampled the same blocks within a pixel of each other. The pixels along the edges,
// whose neighbours lie beyond the picture, are left out.
::testing::AssertionResult WithinAPixel(const std::vector<quint32> &shown, const std::vector<quint32> &exact,
                                        int width, int height)
{
    long differing = 0;
    for (int y = 1; y + 1 < height; ++y)
        for (int x = 1; x + 1 < width; ++x) {
            const quint32 pixel = shown[std::size_t(y * width + x)];
            if (pixel == exact[std::size_t(y * width + x)])
                continue;
            ++differing;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = exact[std::size_t((y + dy) * width + x + dx)] == pixel;
                }
            if (!near)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " shows " << std::hex << pixel
                                                     << ", which no pixel beside it shows";
        }
    // Only the pixels along the blocks' edges may differ.
    if (differing * 5 > long(width) * long(height))
        return ::testing::AssertionFailure() << differing << " pixels differ";
    return ::testing::AssertionSuccess();
}

} // namespace

// A top view of a job of some 300,000 quads draws from its overview: zooming in and back out,
// following the vehicle, a view that stays while the coverage grows, more coverage in new
// cells beyond the overview's margin on each side of the job and over old ones, and the job cleared and recorded anew show in every frame what a
// fresh layer's first frame, which draws the job's quads, shows, to within a pixel along the
// edges of the rates' blocks.
TEST_F(PathLayerTest, ALargeJobsTopViewShowsWhatItsQuadsShow)
{
    struct Step
    {
        float zoom;
        float cameraX;
        float cameraY;
        // Passes recorded before the frame: new ones beside the job (beyond the overview's
        // margin), ones over its first passes, or the job cleared and recorded again with
        // other rates.
        int newPasses;
        int overlaps;
        bool recordedAnew;
        // New passes west of the job, and north and south of its first passes.
        int westPasses = 0;
        int northPasses = 0;
        int southPasses = 0;
    };
    const Step steps[] = {
        {0.05f, 0.0f, 0.0f, 0, 0, false},   {0.1f, 0.0f, 0.0f, 0, 0, false},  {0.05f, 0.0f, 0.0f, 0, 0, false},
        {0.1f, 300.0f, 40.0f, 0, 0, false}, {0.1f, 1500.0f, 44.0f, 40, 0, false}, {0.1f, 1500.0f, 44.0f, 0, 0, false},
        {0.1f, 1500.0f, 44.0f, 5, 0, false}, {0.1f, -1700.0f, 44.0f, 0, 0, false, 50, 0, 0},
        {0.1f, -1500.0f, 1300.0f, 0, 0, false, 0, 25, 0}, {0.1f, -1500.0f, -1300.0f, 0, 0, false, 0, 0, 25},
        {0.05f, 0.0f, 0.0f, 0, 5, false},
        {0.07f, -200.0f, 0.0f, 0, 0, true}, {0.07f, -200.0f, 0.0f, 0, 0, false}};
    struct Mode
    {
        const char *name;
        int channelType;
    };
    const Mode modes[] = {{"rates add up", 0}, {"the higher rate wins", 11}};
    for (const Mode &mode : modes) {
        SCOPED_TRACE(mode.name);
        m_Config.SetParam(EParamID(6816 + RateChannel), mode.channelType, false);
        m_Path.sharedBuffer.reset();
        RecordLargeJobPasses(Root(), 0, LargeJobPasses, 0);
        int passes = LargeJobPasses;
        int westPasses = 0;
        TScene scene(200, 100, false);
        TopView(scene);
        TPathLayer layer(&scene, 0);
        ShowRates(layer);
        int sampled = 0;
        for (std::size_t s = 0; s < std::size(steps); ++s) {
            SCOPED_TRACE(s);
            const Step &step = steps[s];
            RecordLargeJobPasses(Root(), passes, step.newPasses, 0);
            passes += step.newPasses;
            RecordLargeJobPasses(Root(), -westPasses - step.westPasses, step.westPasses, 0);
            westPasses += step.westPasses;
            RecordLargeJobPasses(Root(), 0, step.northPasses, 0, 600.0f);
            RecordLargeJobPasses(Root(), 0, step.southPasses, 0, -1800.0f);
            RecordLargeJobPasses(Root(), 0, step.overlaps, 1);
            if (step.recordedAnew) {
                m_Path.ClearCoverage();
                m_Path.sharedBuffer.reset();
                RecordLargeJobPasses(Root(), 0, passes, 2);
            }
            const auto show = [&step](TScene &view) {
                view.SetZoom(step.zoom);
                view.SetCameraPosition(TWorldPoint(step.cameraX, step.cameraY));
            };
            show(scene);
            const std::vector<quint32> shown = Frame(layer, scene);
            TScene freshScene(200, 100, false);
            TopView(freshScene);
            show(freshScene);
            TPathLayer fresh(&freshScene, 0);
            ShowRates(fresh);
            const std::vector<quint32> exact = Frame(fresh, freshScene);
            EXPECT_GT(std::count_if(exact.begin(), exact.end(), [](quint32 pixel) { return pixel != 0xFF000000u; }),
                      2000);
            EXPECT_TRUE(WithinAPixel(shown, exact, 200, 100));
            sampled += shown != exact ? 1 : 0;
            // The fresh layer's next frame takes the overview it has just drawn.
            EXPECT_TRUE(WithinAPixel(Frame(fresh, freshScene), exact, 200, 100));
        }
        // The frames were the overview's: sampled half a pixel apart, some differ.
        EXPECT_GT(sampled, 0);
    }
}

namespace firstoverview {

// Each pixel the picture shows over the black background is one that the exact picture shows
// there or within so many pixels of it: the picture shows a part of the exact one.
::testing::AssertionResult ShowsPartOf(const std::vector<quint32> &shown, const std::vector<quint32> &exact,
                                       int width, int height, int radius = 1)
{
    for (int y = radius; y + radius < height; ++y)
        for (int x = radius; x + radius < width; ++x) {
            const quint32 pixel = shown[std::size_t(y * width + x)];
            if (pixel == 0xFF000000u)
                continue;
            bool near = false;
            for (int dy = -radius; dy <= radius && !near; ++dy)
                for (int dx = -radius; dx <= radius && !near; ++dx)
                    near = exact[std::size_t((y + dy) * width + x + dx)] == pixel;
            if (!near)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " shows " << std::hex << pixel
                                                     << ", which the exact picture does not show there";
        }
    return ::testing::AssertionSuccess();
}

long Covered(const std::vector<quint32> &picture)
{
    return std::count_if(picture.begin(), picture.end(), [](quint32 pixel) { return pixel != 0xFF000000u; });
}

// The pixels the exact picture covers of which the picture covers none within so many pixels.
long Missing(const std::vector<quint32> &shown, const std::vector<quint32> &exact, int width, int height, int radius)
{
    long missing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (exact[std::size_t(y * width + x)] == 0xFF000000u)
                continue;
            bool near = false;
            for (int dy = std::max(-radius, -y); dy <= radius && y + dy < height && !near; ++dy)
                for (int dx = std::max(-radius, -x); dx <= radius && x + dx < width && !near; ++dx)
                    near = shown[std::size_t((y + dy) * width + x + dx)] != 0xFF000000u;
            missing += near ? 0 : 1;
        }
    return missing;
}

// The frame misses no pixel the exact frame covers, to within so many pixels, and shows
// nothing the exact frame does not show there, to within shownRadius pixels (as many where -1):
// a frame of coarse squares standing in reaches further beyond the job than it lacks of it.
::testing::AssertionResult ShowsTheJob(const std::vector<quint32> &shown, const std::vector<quint32> &exact, int width,
                                       int height, int radius, int shownRadius = -1)
{
    const long missing = Missing(shown, exact, width, height, radius);
    if (missing > 0)
        return ::testing::AssertionFailure() << missing << " pixels of the job are missing";
    return ShowsPartOf(shown, exact, width, height, shownRadius < 0 ? radius : shownRadius);
}

// How far, in pixels, the coarse squares of a job's stand-in (6.25 m, marked wherever the
// bounding box of a quad touches one) reach beyond the quads where a metre spans so many pixels.
int StandInReach(double pixelsPerMetre)
{
    return int(std::ceil(2.0 * 6.25 * pixelsPerMetre)) + 1;
}

} // namespace firstoverview

namespace farpart {

// The most pixels a metre of the field along either of its axes spans on the screen at the
// place (x, y) of the view.
double MetreOnScreen(const QTransform &view, double x, double y)
{
    const QTransform inverse = view.inverted();
    const double w = 1.0 / (inverse.m13() * x + inverse.m23() * y + inverse.m33());
    return std::max(std::hypot(view.m11() - x * view.m13(), view.m12() - y * view.m13()),
                    std::hypot(view.m21() - x * view.m23(), view.m22() - y * view.m23()))
           / w;
}

// The pixels where the picture differs from the exact one all lie where a metre spans no more
// than this many pixels: where a sample taken from an overview of as many pixels a metre lies
// within half a pixel of the view on either axis.
::testing::AssertionResult DiffersOnlyWhereCoarser(const std::vector<quint32> &shown,
                                                    const std::vector<quint32> &exact, const QTransform &view,
                                                    int width, double pixelsPerMetre)
{
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == exact[i])
            continue;
        const double x = double(int(i) % width) + 0.5, y = double(int(i) / width) + 0.5;
        const double metre = MetreOnScreen(view, x, y);
        if (metre > pixelsPerMetre * 1.001)
            return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs where a metre spans "
                                                 << metre << " pixels";
    }
    return ::testing::AssertionSuccess();
}

// Passes of 1,000 quads 1.2 m long side by side, whose rates change from block to block of so
// many passes and quads.
struct SJob
{
    const char *name;
    float passWidth;
    int passesABlock;
    int quadsABlock;
    // Whether the blocks are large enough on the screen that the picture shows each one within
    // a pixel of its place.
    bool largeBlocks;

    void Record(TCelledQuadBuffer &buffer, int firstPass, int passes, int round) const
    {
        for (int pass = firstPass; pass < firstPass + passes; ++pass)
            for (int step = 0; step < LargeJobSteps; ++step) {
                const float rate = float(((pass / passesABlock) * 7 + (step / quadsABlock) * 3 + round) % 31);
                const float values[ValuesPerQuad] = {10.0f, 0.0f, rate};
                const float x = -1800.0f + passWidth * float(pass), y = -600.0f + 1.2f * float(step);
                const TWorldPoint corners[4] = {{x, y}, {x + passWidth, y}, {x + passWidth, y + 1.2f}, {x, y + 1.2f}};
                buffer.AddQuad(std::vector<TWorldPoint>(corners, corners + 4), values);
            }
    }
};

} // namespace farpart

// A perspective view of a job of some 300,000 quads takes the far part of the view, where the
// ground is coarser on the screen than the overview's pixels, from the overview, drawn over the
// map view's frames, and draws the near part: following the vehicle, turning, while passes are
// recorded over the job, and a view that stays while they are. Every frame differs from what a
// fresh layer's first frame, which draws all of the quads, shows only where the overview's
// samples lie within half a pixel of the view's on either axis; where the rates' blocks are
// large, it shows them to within a pixel along their edges.
TEST_F(PathLayerTest, ALargeJobsPerspectiveViewTakesItsFarPartFromTheOverview)
{
    struct Step
    {
        float cameraX;
        float cameraY;
        // Heading samples towards this direction before the frame; none for the one before.
        float towardsX = 0.0f;
        float towardsY = 0.0f;
        // Passes recorded over the job's from this one on before the frame.
        int overlapFrom = 0;
        int overlaps = 0;
    };
    const Step steps[] = {{0.0f, 700.0f},
                          {0.0f, 690.0f},
                          {30.0f, 660.0f},
                          {30.0f, 660.0f},
                          {30.0f, 660.0f, 0.0f, 0.0f, 148, 3},
                          {-900.0f, 700.0f, 0.3f, -1.0f},
                          {-900.0f, 700.0f, 0.0f, 0.0f, 80, 2},
                          {-900.0f, 700.0f},
                          {1500.0f, -100.0f, -1.0f, 0.2f}};
    // The second's edges lie off the overview's pixel grid, which starts at the job's corner.
    const farpart::SJob jobs[] = {{"blocks of 60 m", 12.0f, 5, 50, true},
                                  {"a rate each pass of 12.3 m and each 8.4 m", 12.3f, 1, 7, false}};
    const auto perspective = [](TScene &view, const Step &step) {
        view.SetViewMode(2);
        view.SetZoom(0.5f);
        view.SetCameraPosition(TWorldPoint(step.cameraX, step.cameraY));
        if (step.towardsX != 0.0f || step.towardsY != 0.0f)
            // More than the scene averages over.
            for (int sample = 0; sample < 20; ++sample)
                view.AddHeadingSample(TWorldPoint(step.towardsX, step.towardsY));
    };
    for (const farpart::SJob &job : jobs) {
        SCOPED_TRACE(job.name);
        m_Path.sharedBuffer.reset();
        job.Record(Root(), 0, LargeJobPasses, 0);
        TScene scene(200, 100, false);
        TPathLayer layer(&scene, 0);
        ShowRates(layer, true);
        TScene freshScene(200, 100, false);
        int sampled = 0;
        for (std::size_t s = 0; s < std::size(steps); ++s) {
            SCOPED_TRACE(s);
            const Step &step = steps[s];
            job.Record(Root(), step.overlapFrom, step.overlaps, 1);
            perspective(scene, step);
            perspective(freshScene, step);
            TPathLayer fresh(&freshScene, 0);
            ShowRates(fresh);
            const std::vector<quint32> exact = Frame(fresh, freshScene);
            EXPECT_GT(std::count_if(exact.begin(), exact.end(), [](quint32 pixel) { return pixel != 0xFF000000u; }),
                      4000);
            const auto close = [&](const std::vector<quint32> &shown) {
                // The finest overview of a job this large has half a pixel a metre, the finer of
                // the windows nearer than its part four times as many.
                EXPECT_TRUE(farpart::DiffersOnlyWhereCoarser(shown, exact, scene.GetView()->GetTransform(), 200, 2.0));
                if (job.largeBlocks)
                    EXPECT_TRUE(WithinAPixel(shown, exact, 200, 100));
            };
            // The first view's frames draw its overview, showing the job meanwhile from its cells'
            // coarse squares beyond the near part (where a metre spans up to two pixels), and then
            // from the overview, its windows standing in coarser while they are drawn.
            std::vector<quint32> shown = Frame(layer, scene);
            if (s == 0) {
                EXPECT_TRUE(layer.IsBuildingOverview());
                for (int frame = 0; frame < 1000 && layer.IsBuildingOverview(); ++frame) {
                    SCOPED_TRACE(frame);
                    EXPECT_TRUE(
                        farpart::DiffersOnlyWhereCoarser(shown, exact, scene.GetView()->GetTransform(), 200, 2.0));
                    EXPECT_TRUE(firstoverview::ShowsTheJob(shown, exact, 200, 100, 2, firstoverview::StandInReach(2.0)));
                    shown = Frame(layer, scene);
                }
                EXPECT_FALSE(layer.IsBuildingOverview());
            }
            close(shown);
            sampled += shown != exact ? 1 : 0;
        }
        // The far parts were the overview's: sampled up to half a pixel apart, some differ.
        EXPECT_GT(sampled, 0);
    }
}

// A finished window serves a perspective view only while it holds the band of the view it is
// sampled for, along both axes of the field: a vehicle that comes to another part of the field
// along its heading, north, south, east or west, takes that band from the quads (or from a new
// window) and never from a window that left it, whose samples there would be blank. Each frame
// after the move differs from a fresh layer's exact frame only where the overview's or the
// windows' samples may lie half a pixel off.
TEST_F(PathLayerTest, AFinishedWindowServesOnlyTheBandItHoldsAlongBothAxes)
{
    struct Case
    {
        const char *name;
        float fromX;
        float fromY;
        float headingX;
        float headingY;
        // How far the vehicle goes along its heading between two frames.
        float move;
    };
    const Case cases[] = {{"north", 0.0f, -900.0f, 0.0f, 1.0f, 420.0f},
                          {"south", 300.0f, 900.0f, 0.0f, -1.0f, 420.0f},
                          {"east", -1700.0f, 0.0f, 1.0f, 0.0f, 420.0f},
                          {"west", 1700.0f, -100.0f, -1.0f, 0.0f, 420.0f}};
    const farpart::SJob job {"blocks of 60 m", 12.0f, 5, 50, true};
    job.Record(Root(), 0, LargeJobPasses, 0);
    const auto perspective = [](TScene &view, float x, float y, float towardsX, float towardsY) {
        view.SetViewMode(2);
        view.SetZoom(0.5f);
        view.SetCameraPosition(TWorldPoint(x, y));
        // More than the scene averages over.
        for (int sample = 0; sample < 20; ++sample)
            view.AddHeadingSample(TWorldPoint(towardsX, towardsY));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TScene scene(200, 100, false);
        TPathLayer layer(&scene, 0);
        ShowRates(layer, true);
        perspective(scene, c.fromX, c.fromY, c.headingX, c.headingY);
        Frame(layer, scene);
        for (int frame = 0; frame < 1000 && layer.IsBuildingOverview(); ++frame)
            Frame(layer, scene);
        ASSERT_FALSE(layer.IsBuildingOverview());
        const float toX = c.fromX + c.move * c.headingX, toY = c.fromY + c.move * c.headingY;
        perspective(scene, toX, toY, c.headingX, c.headingY);
        const std::vector<quint32> exact =
            ExactFrame([&](TScene &fresh) { perspective(fresh, toX, toY, c.headingX, c.headingY); });
        ASSERT_GT(std::count_if(exact.begin(), exact.end(), [](quint32 pixel) { return pixel != 0xFF000000u; }), 4000);
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            const std::vector<quint32> shown = Frame(layer, scene);
            EXPECT_TRUE(farpart::DiffersOnlyWhereCoarser(shown, exact, scene.GetView()->GetTransform(), 200, 2.0));
            EXPECT_TRUE(WithinAPixel(shown, exact, 200, 100));
        }
    }
}

// A map view's layer draws a large job's first overview over its first frames. A zoom to a scale
// that needs an overview of its own: the overview is drawn over several frames, each of which
// shows the job to within a pixel (the coarser overview of the scale before stands in
// meanwhile), and a view that stays while it is drawn then shows what the finished overview
// shows; a perspective view in between starts its own. Zooming back to the scale
// before and in again draws no overview.
TEST_F(PathLayerTest, ANewScalesOverviewIsDrawnOverFramesAndKept)
{
    RecordLargeJobPasses(Root(), 0, LargeJobPasses, 0);
    const float wide = 0.05f, near = 0.1f;
    const std::vector<quint32> exactWide = ExactTopFrame(wide), exactNear = ExactTopFrame(near);
    TScene scene(200, 100, false);
    TopView(scene);
    TPathLayer layer(&scene, 0);
    ShowRates(layer);
    // A map view's layer: its first frames draw the first overview.
    layer.SetDrawnEveryTick(true);
    scene.SetZoom(wide);
    std::vector<quint32> opened = Frame(layer, scene);
    for (int frame = 0; frame < 1000 && layer.IsBuildingOverview(); ++frame)
        opened = Frame(layer, scene);
    EXPECT_TRUE(WithinAPixel(opened, exactWide, 200, 100));
    ASSERT_FALSE(layer.IsBuildingOverview());

    scene.SetZoom(near);
    Frame(layer, scene);
    EXPECT_TRUE(layer.IsBuildingOverview());
    // A perspective view in between starts the overview its far part takes; the top view's
    // goes on when the view comes back.
    scene.SetViewMode(2);
    Frame(layer, scene);
    EXPECT_TRUE(layer.IsBuildingOverview());
    TopView(scene);
    scene.SetZoom(near);
    std::vector<quint32> shown = Frame(layer, scene);
    EXPECT_TRUE(layer.IsBuildingOverview());
    int frames = 1;
    while (layer.IsBuildingOverview() && frames < 1000) {
        EXPECT_TRUE(WithinAPixel(shown, exactNear, 200, 100)) << "frame " << frames;
        shown = Frame(layer, scene);
        ++frames;
    }
    EXPECT_GT(frames, 2);
    EXPECT_FALSE(layer.IsBuildingOverview());
    // Another layer whose overview at this scale is done, drawn by a view that came to it.
    TScene otherScene(200, 100, false);
    TopView(otherScene);
    TPathLayer other(&otherScene, 0);
    ShowRates(other);
    otherScene.SetZoom(near);
    for (int frame = 0; frame < 1000 && (frame < 2 || other.IsBuildingOverview()); ++frame)
        Frame(other, otherScene);
    otherScene.SetZoom(wide);
    Frame(other, otherScene);
    otherScene.SetZoom(near);
    const std::vector<quint32> finished = Frame(other, otherScene);
    EXPECT_TRUE(WithinAPixel(finished, exactNear, 200, 100));
    EXPECT_TRUE(Frame(layer, scene) == finished) << "the view that stayed shows another drawing";

    for (const float zoom : {wide, near}) {
        scene.SetZoom(zoom);
        EXPECT_TRUE(WithinAPixel(Frame(layer, scene), zoom == wide ? exactWide : exactNear, 200, 100));
        EXPECT_FALSE(layer.IsBuildingOverview()) << "zoom " << zoom;
    }
}


// No frame of a map view waits for a large job's first overview: while it is drawn, over the
// first frames, each frame shows the whole job from the coarse squares of its cells, and the
// map keeps drawing until the overview is done; a zoom meanwhile shows the whole job at the new
// scale. Once it is done, the view shows what the job's quads show, to within a pixel, at both
// scales.
TEST_F(PathLayerTest, AMapViewsFirstOverviewAppearsOverItsFirstFrames)
{
    using firstoverview::ShowsTheJob;
    using firstoverview::StandInReach;
    RecordLargeJobPasses(Root(), 0, LargeJobPasses, 0);
    const float wide = 0.05f, near = 0.1f;
    const std::vector<quint32> exactWide = ExactTopFrame(wide), exactNear = ExactTopFrame(near);
    TScene scene(200, 100, false);
    TopView(scene);
    TPathLayer layer(&scene, 0);
    ShowRates(layer, true);
    scene.SetZoom(wide);
    std::vector<quint32> shown = Frame(layer, scene);
    ASSERT_TRUE(layer.IsBuildingOverview());
    int frames = 1;
    for (; frames < 3 && layer.IsBuildingOverview(); ++frames) {
        EXPECT_TRUE(ShowsTheJob(shown, exactWide, 200, 100, 1, StandInReach(wide))) << "frame " << frames;
        shown = Frame(layer, scene);
    }
    ASSERT_TRUE(layer.IsBuildingOverview()) << "the first overview took " << frames << " frames";
    // A zoom before the first overview is done.
    scene.SetZoom(near);
    shown = Frame(layer, scene);
    EXPECT_TRUE(layer.IsBuildingOverview());
    EXPECT_TRUE(ShowsTheJob(shown, exactNear, 200, 100, 1, StandInReach(near)));
    for (; frames < 1000 && layer.IsBuildingOverview(); ++frames)
        shown = Frame(layer, scene);
    EXPECT_FALSE(layer.IsBuildingOverview());
    EXPECT_TRUE(WithinAPixel(shown, exactNear, 200, 100));
    scene.SetZoom(wide);
    EXPECT_TRUE(WithinAPixel(Frame(layer, scene), exactWide, 200, 100));
    EXPECT_FALSE(layer.IsBuildingOverview());
}

// A job spread wider than its stand-in may be (a field and a quad some 17 km away) still draws
// its first overview over the map view's first frames, meanwhile drawing its quads itself, and
// then shows what they show.
TEST_F(PathLayerTest, AJobTooWideForItsStandInStillDrawsItsFirstOverview)
{
    RecordLargeJobPasses(Root(), 0, LargeJobPasses, 0);
    Cover(Root(), Square(12000.0f, 12000.0f, 12012.0f, 12001.2f), 10.0f, 0.0f, 15.0f);
    const float wide = 0.05f;
    const std::vector<quint32> exact = ExactTopFrame(wide);
    TScene scene(200, 100, false);
    TopView(scene);
    scene.SetZoom(wide);
    TPathLayer layer(&scene, 0);
    ShowRates(layer, true);
    std::vector<quint32> shown = Frame(layer, scene);
    int frames = 1;
    for (; frames < 40 && layer.IsBuildingOverview(); ++frames) {
        EXPECT_TRUE(firstoverview::ShowsTheJob(shown, exact, 200, 100, 1)) << "frame " << frames;
        shown = Frame(layer, scene);
    }
    EXPECT_FALSE(layer.IsBuildingOverview()) << "after " << frames << " frames";
    EXPECT_TRUE(WithinAPixel(shown, exact, 200, 100));
}

// A view zoomed in on a large job before its first overview is done shows every cell of the job
// in the view from its first frame: the part of the overview drawn so far stands in, coarser,
// and the view draws the cells it does not hold yet. Zooms from the job's first frame on and
// after a few frames of the whole job, in towards its middle and towards a corner of it; every
// covered pixel of a fresh layer's exact frame lies within half a pixel of the stand-in (plus
// one of the exact frame's own sampling) of a covered pixel of the frame, and each of its
// pixels shows a rate the exact frame shows as near.
TEST_F(PathLayerTest, AViewZoomedInWhileTheJobOpensShowsEveryCellInIt)
{
    using firstoverview::ShowsTheJob;
    RecordLargeJobPasses(Root(), 0, LargeJobPasses, 0);
    // The whole job's first overview has 0.0625 pixels a metre.
    const float wide = 0.05f;
    struct Case
    {
        const char *name;
        int wholeFrames;
        float zoom;
        float cameraX;
        float cameraY;
    };
    const Case cases[] = {{"eight times as near at once", 0, 0.4f, 0.0f, 0.0f},
                          {"four times as near at once, off the middle", 0, 0.2f, -1100.0f, 300.0f},
                          {"four times as near after three frames", 3, 0.2f, 600.0f, -200.0f},
                          {"twice as near at a corner after two frames", 2, 0.1f, -1500.0f, -500.0f},
                          {"eight times as near after a frame", 1, 0.4f, 1100.0f, 0.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TScene scene(200, 100, false);
        TopView(scene);
        TPathLayer layer(&scene, 0);
        ShowRates(layer, true);
        scene.SetZoom(wide);
        for (int frame = 0; frame < c.wholeFrames; ++frame)
            Frame(layer, scene);
        scene.SetZoom(c.zoom);
        scene.SetCameraPosition(TWorldPoint(c.cameraX, c.cameraY));
        const std::vector<quint32> exact = ExactFrame([&c](TScene &view) {
            TopView(view);
            view.SetZoom(c.zoom);
            view.SetCameraPosition(TWorldPoint(c.cameraX, c.cameraY));
        });
        ASSERT_GT(firstoverview::Covered(exact), 5000);
        const int radius = int(std::ceil(0.5 * double(c.zoom) / 0.0625)) + 1;
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            const std::vector<quint32> shown = Frame(layer, scene);
            EXPECT_TRUE(layer.IsBuildingOverview() || frame > 0);
            EXPECT_TRUE(ShowsTheJob(shown, exact, 200, 100, radius));
        }
    }
}

// Every frame of a fresh layer's walks, while its overviews and windows are drawn, shows every
// recorded place of the job in its view: a farmer who zooms in and out over a large job from
// its first frame on, or opens the perspective view on it and drives and turns, sees no worked
// ground missing, only coarser: the job's squares standing in reach up to two of their 6.25 m
// beyond the quads, and an overview's samples lie up to half of its pixel off (the first has
// 0.0625 pixels a metre; a perspective view's finest a quarter, its windows take bands where a
// metre spans up to two pixels).
TEST_F(PathLayerTest, EveryFrameOfAFreshLayersWalkShowsTheJobInItsView)
{
    using firstoverview::ShowsTheJob;
    using firstoverview::StandInReach;
    struct SWalk
    {
        const char *name;
        int frames;
        // Sets up the view of the frame.
        void (*view)(TScene &, int);
        // How far each frame may lack a covered pixel of the exact frame, and how far the
        // colour it shows may lie from where the exact frame shows it.
        int radius;
        int shownRadius;
    };
    static constexpr float Zooms[] = {0.05f, 0.1f, 0.2f, 0.4f, 0.2f, 0.1f, 0.05f, 0.4f, 0.1f, 0.05f};
    const SWalk walks[] = {
        {"zooms from the whole job on the top view", int(std::size(Zooms)),
         [](TScene &view, int frame) {
             TopView(view);
             view.SetZoom(Zooms[frame]);
         },
         int(std::ceil(0.5 * 0.4 / 0.0625)) + 1, StandInReach(0.4)},
        {"opens the perspective view, drives and turns", 14,
         [](TScene &view, int frame) {
             view.SetViewMode(2);
             view.SetZoom(0.5f);
             // Straight on northwards, then a quarter turn a frame from the eighth on.
             const double turn = double(std::max(0, frame - 7)) * M_PI / 4.0;
             view.SetCameraPosition(TWorldPoint(0.0f, -30.0f * float(std::min(frame, 7))));
             for (int sample = 0; sample < 20; ++sample)
                 view.AddHeadingSample(TWorldPoint(float(std::sin(turn)), float(std::cos(turn))));
         },
         5, StandInReach(2.0)},
    };
    const farpart::SJob job {"blocks of 60 m", 12.0f, 5, 50, true};
    job.Record(Root(), 0, LargeJobPasses, 0);
    for (const SWalk &walk : walks) {
        SCOPED_TRACE(walk.name);
        TScene scene(200, 100, false);
        TPathLayer layer(&scene, 0);
        ShowRates(layer, true);
        int standingIn = 0;
        for (int frame = 0; frame < walk.frames; ++frame) {
            SCOPED_TRACE(frame);
            walk.view(scene, frame);
            const std::vector<quint32> shown = Frame(layer, scene);
            standingIn += layer.IsBuildingOverview() ? 1 : 0;
            const std::vector<quint32> exact = ExactFrame([&](TScene &view) { walk.view(view, frame); });
            ASSERT_GT(firstoverview::Covered(exact), 2000);
            EXPECT_TRUE(ShowsTheJob(shown, exact, 200, 100, walk.radius, walk.shownRadius));
        }
        // The walk was drawn while the layer's rasters were.
        EXPECT_GT(standingIn, walk.frames / 2);
    }
}

// A perspective view that turns on the spot, as at a headland, sweeps its bands over the field
// faster than a window is drawn: meanwhile the raster that serves the band beyond stands in for
// each band, coarser, and every frame of the turn shows the job a fresh layer's exact frame
// shows, to within half a pixel of the stand-in. Once the view stays, its windows are drawn
// about the new bands and it shows what a layer opened at the new heading shows, not the
// stand-in it showed meanwhile.
TEST_F(PathLayerTest, AViewTurningOnTheSpotShowsTheJobFromStandInsUntilItsWindowsAreDrawn)
{
    const farpart::SJob job {"blocks of 60 m", 12.0f, 5, 50, true};
    job.Record(Root(), 0, LargeJobPasses, 0);
    const auto perspective = [](TScene &view, float degrees) {
        view.SetViewMode(2);
        view.SetZoom(0.5f);
        view.SetCameraPosition(TWorldPoint(0.0f, 0.0f));
        const double turn = double(degrees) * M_PI / 180.0;
        // More than the scene averages over.
        for (int sample = 0; sample < 20; ++sample)
            view.AddHeadingSample(TWorldPoint(float(std::sin(turn)), float(std::cos(turn))));
    };
    const auto exactAt = [&](float degrees) {
        return ExactFrame([&](TScene &view) { perspective(view, degrees); });
    };
    TScene scene(200, 100, false);
    TPathLayer layer(&scene, 0);
    ShowRates(layer, true);
    perspective(scene, 90.0f);
    Frame(layer, scene);
    for (int frame = 0; frame < 1000 && layer.IsBuildingOverview(); ++frame)
        Frame(layer, scene);
    ASSERT_FALSE(layer.IsBuildingOverview());
    // The finest overview has a quarter of a pixel a metre; the finer band a metre of up to two
    // pixels.
    const int radius = 5;
    float degrees = 90.0f;
    int standingIn = 0;
    for (int step = 1; step <= 8; ++step) {
        degrees = 90.0f + 22.5f * float(step);
        SCOPED_TRACE(degrees);
        perspective(scene, degrees);
        const std::vector<quint32> exact = exactAt(degrees);
        const std::vector<quint32> shown = Frame(layer, scene);
        standingIn += layer.IsBuildingOverview() ? 1 : 0;
        EXPECT_TRUE(firstoverview::ShowsTheJob(shown, exact, 200, 100, radius));
    }
    // Some of the turn's bands left their windows.
    EXPECT_GT(standingIn, 0);
    const std::vector<quint32> exact = exactAt(degrees);
    std::vector<quint32> shown = Frame(layer, scene);
    for (int frame = 0; frame < 1000 && layer.IsBuildingOverview(); ++frame)
        shown = Frame(layer, scene);
    EXPECT_FALSE(layer.IsBuildingOverview());
    // What a layer opened at the new heading shows once its windows are done.
    TScene otherScene(200, 100, false);
    perspective(otherScene, degrees);
    TPathLayer other(&otherScene, 0);
    ShowRates(other, true);
    std::vector<quint32> finished = Frame(other, otherScene);
    for (int frame = 0; frame < 1000 && other.IsBuildingOverview(); ++frame)
        finished = Frame(other, otherScene);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(farpart::DiffersOnlyWhereCoarser(shown, exact, scene.GetView()->GetTransform(), 200, 2.0));
        EXPECT_TRUE(shown == finished) << "the view that stayed shows another drawing";
        shown = Frame(layer, scene);
    }
}
