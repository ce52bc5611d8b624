#include "TLLBenchmarkLayer.h"
#include "TLLImplementLayer.h"
#include "TLLPerimeterLayer.h"
#include "TLLTopopointsLayer.h"

#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGPSReferenceData.h"
#include "TLLAdapter.h"
#include "TPickResult.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TVerdaController.h"
#include "TView.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ll_marker_layers_test {

namespace {

constexpr QRgb White = 0xFFFFFF;
constexpr double Pi = 3.14159265358979323846;

TLLAdapter *Adapter()
{
    return TLLAdapter::Instance();
}

struct TConfigHolder
{
    TConfigHolder() { ConfigManager = &m_Config; }
    ~TConfigHolder() { ConfigManager = nullptr; }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, true); }

    TConfigManager m_Config;
};

// A 200 × 100 top view at one pixel per metre: the field origin at the screen point
// (100, 50), east to the right, north up. Points sit half a metre into their pixel.
class MarkerLayersTest : public ::testing::Test, protected TConfigHolder
{
protected:
    MarkerLayersTest()
    {
        Adapter()->SetPerimeters({});
        Adapter()->SetBenchmarks({});
        Adapter()->SetTopopoints({}, false);
        Adapter()->SetTopopoints({}, true);
        Frame();
    }

    void Frame(int mode = 0)
    {
        m_Scene.SetViewMode(mode);
        m_Scene.SetZoom(1.0f);
        m_Scene.SetCameraPosition(TWorldPoint(0, 0));
        m_Scene.BeginFrame();
        m_Scene.ClearFrame();
    }

    QRgb Pixel(int x, int y) { return m_Scene.GetSurface()->GetBackBits()[y * 200 + x] & 0xFFFFFF; }

    // Connects the layers to the levelling plug-in's adapter, as in the console.
    TVerdaController m_Controller;
    TScene m_Scene {200, 100, false};
};

// --- Perimeters -----------------------------------------------------------------------------

// A view whose projection the test gives: each point's x and y are the homogeneous x·w
// and y·w, and its weight is held apart.
class TGivenProjection : public TView
{
public:
    void ProjectPoints(const TWorldPoint *points, QPointF *out, double *weights, int count) const override
    {
        for (int i = 0; i < count; ++i) {
            out[i] = QPointF(points[i].x, points[i].y);
            weights[i] = given.at(i);
        }
    }

    std::vector<double> given;
};

class TProjectedPerimeterLayer : public TLLPerimeterLayer
{
public:
    TProjectedPerimeterLayer(TScene *scene, TView *view) : TLLPerimeterLayer(scene) { m_View = view; }
};

TEST_F(MarkerLayersTest, PerimetersAreClosedAndDrawnInWhite)
{
    TLLPerimeterLayer layer(&m_Scene);
    // A square 60 × 30 m around the origin, and an empty perimeter.
    Adapter()->SetPerimeters({{{-30, -15}, {30, -15}, {30, 15}, {-30, 15}}, {}});
    const QVector<QVector<TWorldPoint>> perimeters = layer.GetPerimeters();
    ASSERT_EQ(perimeters.size(), 2);
    ASSERT_EQ(perimeters[0].size(), 5);
    EXPECT_EQ(perimeters[0].last(), perimeters[0].first());
    EXPECT_TRUE(perimeters[1].isEmpty());

    layer.Render();
    // Four sides, the last one back to the first point.
    EXPECT_EQ(Pixel(100, 35), White);
    EXPECT_EQ(Pixel(130, 50), White);
    EXPECT_EQ(Pixel(100, 65), White);
    EXPECT_EQ(Pixel(70, 50), White);
    EXPECT_EQ(Pixel(100, 50), 0u);

    // A ring already closed is closed again.
    Adapter()->SetPerimeters({{{0, 0}, {10, 0}, {0, 0}}});
    EXPECT_EQ(layer.GetPerimeters().at(0).size(), 4);
}

TEST_F(MarkerLayersTest, PerimeterSegmentsAreCutWhereTheyPassBehindTheEye)
{
    TGivenProjection view;
    TProjectedPerimeterLayer layer(&m_Scene, &view);
    // a = (0, -50) at weight -1 (behind), b = (150, 50) at weight 1. The cut at weight
    // 0.01 lies half way plus a little: (75.75, 0.5) / 0.01 = (7575, 50), far right of
    // the screen, so the line runs along row 50 from column 150 to the right edge.
    Adapter()->SetPerimeters({{{0, -50}, {150, 50}}});
    view.given = {-1.0, 1.0, -1.0};
    layer.Render();
    EXPECT_EQ(Pixel(160, 50), White);
    EXPECT_EQ(Pixel(199, 50), White);
    EXPECT_EQ(Pixel(140, 50), 0u);
    EXPECT_EQ(Pixel(75, 25), 0u) << "nothing towards the point behind the eye";

    // Wholly behind: nothing.
    Frame();
    view.given = {0.005, -2.0, 0.005};
    layer.Render();
    for (int x = 0; x < 200; ++x)
        ASSERT_EQ(Pixel(x, 50), 0u) << x;
}

// --- Topopoints and benchmarks ---------------------------------------------------------------

// The adapter's icons, loaded once for the process: it appends them on every call.
void LoadAdapterIcons()
{
    static const bool loaded = (Adapter()->InitializeLayers(), true);
    (void)loaded;
}

// Whether every opaque pixel of the icon shows with the icon centred on the point.
bool ShowsIconAt(const QImage &icon, const QPoint &centre, const std::function<QRgb(int, int)> &pixel)
{
    const int left = centre.x() - (icon.width() - 1) / 2;
    const int top = centre.y() - (icon.height() - 1) / 2;
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb source = icon.pixel(x, y);
            if (qAlpha(source) != 255)
                continue;
            ++opaque;
            if (pixel(left + x, top + y) != (source & 0xFFFFFF))
                return false;
        }
    }
    return opaque > 0;
}

TEST_F(MarkerLayersTest, TopopointsAndPerimeterPointsTakeTheirOwnIconsCentred)
{
    TLLTopopointsLayer layer(&m_Scene);
    Adapter()->SetTopopoints({{-39.5f, 0.5f}}, false);
    Adapter()->SetTopopoints({{40.5f, 0.5f}}, true);
    Adapter()->AddTopopoint({0.5f, 20.5f}, false);
    EXPECT_EQ(layer.GetTopopoints(false).size(), 2);
    EXPECT_EQ(layer.GetTopopoints(true).size(), 1);

    // Without icons nothing is drawn, but the points are kept.
    layer.Render();
    EXPECT_EQ(Pixel(60, 50), 0u);

    LoadAdapterIcons();
    layer.InitializeLayersSlot();
    Frame();
    layer.Render();
    const std::vector<QImage> icons = Adapter()->GetTopopointIcons();
    ASSERT_GE(icons.size(), 2u);
    const auto pixel = [this](int x, int y) { return Pixel(x, y); };
    EXPECT_TRUE(ShowsIconAt(icons[0], QPoint(60, 50), pixel));
    EXPECT_TRUE(ShowsIconAt(icons[0], QPoint(100, 70), pixel)) << "the added point";
    EXPECT_TRUE(ShowsIconAt(icons[1], QPoint(140, 50), pixel));
    EXPECT_FALSE(ShowsIconAt(icons[0], QPoint(140, 50), pixel));
}

class BenchmarkLayerTest : public MarkerLayersTest
{
protected:
    BenchmarkLayerTest()
    {
        LoadAdapterIcons();
        m_Layer.InitializeLayersSlot();
        // Four benchmarks 40 m apart west to east; the second without a label.
        Adapter()->SetBenchmarks({{11, {-59.5f, 0.5f}, QStringLiteral("Base"), QStringLiteral("Station")},
                                  {12, {-19.5f, 0.5f}, QString(), QStringLiteral("Master")},
                                  {13, {20.5f, 0.5f}, QStringLiteral("BM 3"), QStringLiteral("third")},
                                  {14, {60.5f, 0.5f}, QStringLiteral("BM 4"), QStringLiteral("fourth")}});
        m_Layer.Render();
    }

    TLLBenchmarkLayer m_Layer {&m_Scene};
};

TEST_F(BenchmarkLayerTest, TheThirdAndLaterBenchmarksShareTheThirdIcon)
{
    const std::vector<QImage> icons = Adapter()->GetBenchmarkIcons();
    ASSERT_GE(icons.size(), 3u);
    const auto pixel = [this](int x, int y) { return Pixel(x, y); };
    const QPoint screen[] = {{40, 50}, {80, 50}, {120, 50}, {160, 50}};
    EXPECT_TRUE(ShowsIconAt(icons[0], screen[0], pixel));
    EXPECT_TRUE(ShowsIconAt(icons[1], screen[1], pixel));
    EXPECT_TRUE(ShowsIconAt(icons[2], screen[2], pixel));
    EXPECT_TRUE(ShowsIconAt(icons[2], screen[3], pixel));
    EXPECT_FALSE(ShowsIconAt(icons[1], screen[3], pixel));
}

TEST_F(BenchmarkLayerTest, LabelsShowWhiteOnAShadowRightOfTheIcon)
{
    // The label box starts at the icon's right edge (centre + 16) and 8 px above the
    // centre, 30 rows high.
    auto whitePixels = [this](int left, int right) {
        int white = 0;
        for (int y = 42; y < 72; ++y)
            for (int x = left; x < right; ++x)
                white += Pixel(x, y) == White ? 1 : 0;
        return white;
    };
    EXPECT_GT(whitePixels(136, 200), 0) << "BM 3";
    // Between the second benchmark's icon and the third's: where its label would begin.
    EXPECT_EQ(whitePixels(96, 104), 0) << "the benchmark without a label shows its icon only";
}

TEST_F(BenchmarkLayerTest, PickFindsTheNearestBenchmarkByCityBlockDistance)
{
    struct Case
    {
        float maximum;
        bool found;
    };
    for (const Case &c : {Case {10.0f, true}, Case {7.0f, false}}) {
        TPickResult result;
        // 4 px right and 3 px down of the third benchmark: 7 px away.
        EXPECT_EQ(m_Layer.Pick(124, 53, c.maximum, result), c.found) << c.maximum;
        if (!c.found)
            continue;
        EXPECT_EQ(result.itemId, 2);
        EXPECT_FLOAT_EQ(result.distance, 1.0f);
        EXPECT_EQ(result.x, 120);
        EXPECT_EQ(result.y, 50);
        EXPECT_EQ(result.texts, (QVector<QString> {QStringLiteral("BM 3"), QStringLiteral("third")}));
    }
}

// --- Surveying implements -------------------------------------------------------------------

class LevellingImplementLayerTest : public MarkerLayersTest
{
protected:
    LevellingImplementLayerTest()
    {
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        TGPSInfoProxy().SetReferenceData(reference);
        // Implement 0 8 m wide, implement 1 4 m; both 6 m long.
        for (const auto &param : {std::pair<int, double> {16486, 8.0}, {16488, 6.0}, {16487, 4.0}, {16489, 6.0}})
            SetParam(param.first, param.second);
        Place(true, TWorldPoint(-40, 0));
        Place(false, TWorldPoint(40, 0));
    }
    ~LevellingImplementLayerTest() override
    {
        Adapter()->SetImplementPosition(true, TLLPosition());
        Adapter()->SetImplementPosition(false, TLLPosition());
        TGPSInfoProxy().ClearReferenceData();
    }

    // The pose of an implement at the point, angle 0.
    void Place(bool first, const TWorldPoint &point)
    {
        double latitude = 0.0;
        double longitude = 0.0;
        ASSERT_TRUE(TGPSInfoProxy().WorldPointToLatLon(point, latitude, longitude));
        TLLPosition pose;
        pose.latitude = latitude * Pi / 180.0;
        pose.longitude = longitude * Pi / 180.0;
        pose.heading = 0.0;
        Adapter()->SetImplementPosition(first, pose);
    }

    // The yellow of an implement's rectangle over black, 0 where none is drawn.
    int YellowAt(int x, int y) { return qRed(Pixel(x, y)); }

    TLLImplementLayer m_Layer {&m_Scene};
};

TEST_F(LevellingImplementLayerTest, TheSecondImplementIsDrawnOnlyWhenTheSurveyHasTwo)
{
    // With angle 0 u points east and v north: the rectangle of implement 0 spans x from
    // -8 to 0 m of its pose (its origin lies a half width left of it) and 6 m south:
    // screen 52 to 60 by 50 to 56; implement 1 screen 136 to 140.
    struct Case
    {
        int implements;
        bool second;
    };
    for (const Case &c : {Case {1, false}, Case {2, true}}) {
        SetParam(16447, c.implements);
        // A change of 16447 alone takes effect with the next implement setting.
        m_Layer.OnConfigParameterChangedSlot();
        Frame();
        m_Layer.Render();
        EXPECT_GT(YellowAt(56, 53), 0) << c.implements;
        EXPECT_EQ(YellowAt(138, 53) > 0, c.second) << c.implements;
    }
}

TEST_F(LevellingImplementLayerTest, TheSurveyingImplementIsTheStrongerYellow)
{
    SetParam(16447, 2);
    m_Layer.InitializeLayersSlot();
    for (int surveying : {0, 1}) {
        SetParam(16463, surveying);
        Frame();
        m_Layer.Render();
        const int first = YellowAt(56, 53);
        const int second = YellowAt(138, 53);
        EXPECT_EQ(first > second, surveying == 0) << first << " " << second;
        EXPECT_NEAR(std::max(first, second), 200, 4);
        EXPECT_NEAR(std::min(first, second), 100, 4);
    }
}

TEST_F(LevellingImplementLayerTest, SurfacePointsShowOnlyWhenValid)
{
    struct Case
    {
        bool validA;
        bool validB;
    };
    for (const Case &c : {Case {true, false}, Case {false, true}, Case {false, false}}) {
        Adapter()->SetSurfaceABPoints({-10, -30}, c.validA, {10, -30}, c.validB);
        Frame();
        m_Layer.Render();
        // The icons' centres: A green, B red.
        EXPECT_EQ(qGreen(Pixel(90, 20)) > 100, c.validA);
        EXPECT_EQ(qRed(Pixel(110, 20)) > 150, c.validB);
    }
}

} // namespace

} // namespace ll_marker_layers_test
