#include "TGuidanceLayers.h"

#include "MapLayerEnvironment.h"
#include "TABLinePatternProxy.h"
#include "TControlledTrafficManager.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TView.h"

#include <QColor>

#include <gtest/gtest.h>

namespace guidance_layers_test {

namespace {

// The map, grey so that the curve's black shows.
const QColor Background(60, 60, 60);

// A steering link with a straight line of passes 10 m apart running north-south, a
// planned curve and a recorded one.
class TGuidanceLink : public TStationLink
{
public:
    bool GetGuidanceLine(int swath, TSegment &line) const override
    {
        if (swath == missingSwath)
            return false;
        line = TSegment(TWorldPoint(float(swath) * 10.0f + 0.25f, 0.25f), TWorldPoint(float(swath) * 10.0f + 0.25f, 1.25f));
        return true;
    }
    bool GetPathPoints(std::vector<TWorldPoint> &points) const override
    {
        points = planned;
        return planned.size() > 1;
    }
    void GetRecordedCurve(std::vector<TWorldPoint> &points) const override { points = recorded; }
    TSegment GetPathEnds(bool) const override { return ends; }
    bool IsCurveStarted() const override { return started; }
    bool HasPath() const override { return pathReady; }

    int missingSwath = 1000;
    std::vector<TWorldPoint> planned;
    std::vector<TWorldPoint> recorded;
    TSegment ends;
    bool started = false;
    bool pathReady = false;
};

// The curve layer's strip choice, as the next frame will use it.
class TInspectedCurveLayer : public TCurveLayer
{
public:
    using TCurveLayer::TCurveLayer;
    bool SmoothStrips(int mode) const { return m_SmoothStrips[mode]; }
};

// A 200 × 100 top view at one pixel per metre over a grey map, the field origin in the
// middle, guided by the link above.
class GuidanceLayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Env.controller.m_steeringAPI = &m_Link;
        m_Scene.SetViewMode(0);
        m_Scene.SetZoom(1.0f);
        m_Scene.SetBackgroundColor(Background);
        // A pattern in use, with no point set yet.
        TABLinePatternProxy().Reset(false);
    }

    void TearDown() override
    {
        m_Env.controller.m_controlledTrafficManager = nullptr;
        TABLinePatternProxy().Reset(false);
    }

    void Frame(TLayer &layer)
    {
        m_Scene.BeginFrame();
        m_Scene.ClearFrame();
        layer.SetColor(QColor(255, 255, 0));
        layer.Render();
    }

    QColor Pixel(int x, int y) { return QColor(m_Scene.GetSurface()->GetBackBits()[y * 200 + x]); }
    // What a vertical one-pixel line near the column shows in row 20; the map for nothing.
    QColor LineAt(int x)
    {
        for (int column = x - 1; column <= x + 1; ++column)
            if (Pixel(column, 20) != Background)
                return Pixel(column, 20);
        return Background;
    }
    int Drawn()
    {
        int count = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                count += Pixel(x, y) != Background;
        return count;
    }
    // A marker square of the 15-pixel images around the pixel.
    bool MarkerAt(int x, int y)
    {
        int count = 0;
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx)
                count += Pixel(x + dx, y + dy) != Background;
        return count > 60;
    }
    QPoint Screen(const TWorldPoint &point) { return m_Scene.GetView()->MapToScreen(point); }

    static void DefineLine(int currentSwath)
    {
        TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(0.25f, 30.25f), TWorldPoint(0.25f, -30.25f)), 10.0f);
        TABLinePatternProxy().SetCurrentSwathIndex(currentSwath);
    }

    TMapLayerEnvironment m_Env;
    TGuidanceLink m_Link;
    TScene m_Scene {200, 100, false};
};

TEST_F(GuidanceLayersTest, TheCurrentPassLiesOverItsDarkerNeighboursAcrossTheWholeView)
{
    TABLineLayer layer(&m_Scene);
    DefineLine(2);
    m_Link.ends = TSegment(TWorldPoint(-60.25f, 30.25f), TWorldPoint(-60.25f, -30.25f));
    Frame(layer);
    const QColor dark = QColor(255, 255, 0).darker(150);
    EXPECT_EQ(LineAt(100 + 20), QColor(255, 255, 0));
    EXPECT_EQ(LineAt(100 + 10), dark);
    EXPECT_EQ(LineAt(100 + 30), dark);
    EXPECT_EQ(LineAt(100), Background);
    // The passes run from the top of the view to the bottom, whatever A and B.
    EXPECT_NE(Pixel(120, 1), Background);
    EXPECT_NE(Pixel(120, 98), Background);
    // A pass the link has no straight line for is left out.
    m_Link.missingSwath = 3;
    Frame(layer);
    EXPECT_EQ(LineAt(100 + 30), Background);
    EXPECT_TRUE(MarkerAt(Screen(m_Link.ends.Start()).x(), Screen(m_Link.ends.Start()).y()));
    EXPECT_TRUE(MarkerAt(Screen(m_Link.ends.End()).x(), Screen(m_Link.ends.End()).y()));
}

TEST_F(GuidanceLayersTest, WithOnlyTheAPointSetOnlyItsMarkerShows)
{
    TABLineLayer layer(&m_Scene);
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(TGPSInfoProxy().WorldPointToLatLon(TWorldPoint(-40.25f, 10.25f), latitude, longitude));
    TABLinePatternProxy().SetNextPoint(latitude, longitude);
    ASSERT_EQ(TABLinePatternProxy().GetState(), 1);
    Frame(layer);
    const QPoint a = Screen(TABLinePatternProxy().GetBaseSegment().Start());
    EXPECT_TRUE(MarkerAt(a.x(), a.y()));
    int elsewhere = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            elsewhere += (std::abs(x - a.x()) > 8 || std::abs(y - a.y()) > 8) && Pixel(x, y) != Background;
    EXPECT_EQ(elsewhere, 0);
}

// In the perspective view a point behind the eye has no pixel: its marker is left out
// rather than placed at the sentinel the view answers for it.
TEST_F(GuidanceLayersTest, AMarkerBehindThePerspectiveEyeIsLeftOut)
{
    TABLineLayer layer(&m_Scene);
    m_Scene.SetViewMode(2);
    m_Scene.SetCameraPosition(TWorldPoint(0.0f, 0.0f));
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(TGPSInfoProxy().WorldPointToLatLon(TWorldPoint(0.25f, 200.25f), latitude, longitude));
    TABLinePatternProxy().SetNextPoint(latitude, longitude);
    ASSERT_EQ(TABLinePatternProxy().GetState(), 1);
    Frame(layer);
    ASSERT_FALSE(TView::IsPlaceable(Screen(TABLinePatternProxy().GetBaseSegment().Start())));
    EXPECT_EQ(Drawn(), 0);
}

// In the optimal-lines mode of controlled traffic exactly one of the two layers draws.
TEST_F(GuidanceLayersTest, OptimalLinesAreDrawnByTheABLayerOrTheCurveLayerByTheSetting)
{
    TABLineLayer ab(&m_Scene);
    TCurveLayer curve(&m_Scene);
    DefineLine(0);
    m_Link.planned = {{-50.25f, -20.25f}, {0.25f, 10.25f}, {50.25f, -20.25f}};
    TControlledTrafficManager manager;
    struct Case
    {
        int mode;
        bool manager;
        int optimalLines;
        bool abDraws, curveDraws;
    };
    const Case cases[] = {
        {4, true, 1, true, false}, {4, true, 0, false, true}, {4, false, 1, true, true}, {0, true, 1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.manager << " " << c.optimalLines);
        m_Env.SetParam(12730, c.mode);
        m_Env.SetParam(12733, c.optimalLines);
        m_Env.controller.m_controlledTrafficManager = c.manager ? &manager : nullptr;
        Frame(ab);
        EXPECT_EQ(Drawn() > 0, c.abDraws);
        Frame(curve);
        EXPECT_EQ(Drawn() > 0, c.curveDraws);
    }
}

TEST_F(GuidanceLayersTest, CurveMarkersOfTheLinesModesStay51FramesAfterTheStartDropsUnlessReset)
{
    TCurveLayer curve(&m_Scene);
    m_Env.SetParam(12730, 5);
    m_Link.planned = {{-50.25f, 0.25f}, {50.25f, 0.25f}};
    m_Link.ends = TSegment(TWorldPoint(-50.25f, 0.25f), TWorldPoint(50.25f, 0.25f));
    m_Link.started = true;
    Frame(curve);
    const QPoint a = Screen(m_Link.ends.Start());
    EXPECT_TRUE(MarkerAt(a.x(), a.y()));
    m_Link.started = false;
    for (int frame = 0; frame < 51; ++frame) {
        Frame(curve);
        ASSERT_TRUE(MarkerAt(a.x(), a.y())) << frame;
    }
    Frame(curve);
    EXPECT_FALSE(MarkerAt(a.x(), a.y()));

    m_Link.started = true;
    Frame(curve);
    m_Link.started = false;
    curve.OnResetCurveLayerMarkers();
    Frame(curve);
    EXPECT_FALSE(MarkerAt(a.x(), a.y())) << "the reset removes them at once";

    // In the other modes a complete curve keeps its markers.
    m_Env.SetParam(12730, 2);
    for (int frame = 0; frame < 60; ++frame)
        Frame(curve);
    EXPECT_TRUE(MarkerAt(a.x(), a.y()));
}

TEST_F(GuidanceLayersTest, TheStripChoiceFollowsTheSegmentsDrawnWithABand)
{
    TInspectedCurveLayer curve(&m_Scene);
    m_Env.SetParam(12730, 2);
    m_Link.started = true;
    auto record = [this](int segments) {
        m_Link.recorded.clear();
        // A zigzag inside the view, every segment at least a pixel long.
        for (int i = 0; i <= segments; ++i)
            m_Link.recorded.emplace_back(float(i % 150) - 75.25f, float(i % 2) * 20.0f - 10.25f);
    };
    struct Step
    {
        int segments;
        bool smooth;
    };
    const Step steps[] = {{1011, false}, {1000, false}, {989, true}, {1000, true}, {1011, false}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.segments);
        record(step.segments);
        Frame(curve);
        EXPECT_EQ(curve.SmoothStrips(0), step.smooth);
    }
}

TEST_F(GuidanceLayersTest, WithoutASteeringLinkTheCurveDrawsNothingAndTheABLineOnlyItsPoints)
{
    m_Env.controller.m_steeringAPI = nullptr;
    TCurveLayer curve(&m_Scene);
    Frame(curve);
    EXPECT_EQ(Drawn(), 0);

    // The AB layer keeps to the pattern's own A and B without passes.
    DefineLine(2);
    TABLineLayer ab(&m_Scene);
    Frame(ab);
    const TSegment base = TABLinePatternProxy().GetBaseSegment();
    EXPECT_EQ(LineAt(100 + 20), Background);
    EXPECT_EQ(LineAt(100 + 30), Background);
    EXPECT_TRUE(MarkerAt(Screen(base.Start()).x(), Screen(base.Start()).y()));
    EXPECT_TRUE(MarkerAt(Screen(base.End()).x(), Screen(base.End()).y()));
    m_Env.controller.m_steeringAPI = &m_Link;
}

} // namespace

} // namespace guidance_layers_test
