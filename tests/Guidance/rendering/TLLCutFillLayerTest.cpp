#include "TLLCutFillLayer.h"

#include "TConfigManager.h"
#include "TLLAdapter.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace ll_cut_fill_layer_test {

namespace {

constexpr int GridIntervalParam = 16472;
constexpr int GridIntervalCountParam = 16473;
constexpr int BandWidthParam = 16475;
constexpr int DrawModeParam = 16476;
constexpr int LabelPrecisionParam = 16478;

constexpr QRgb Green = 0x00FF00;
constexpr QRgb Yellow = 0xFFFF00;
constexpr QRgb Cyan = 0x00FFFF;
constexpr QRgb DarkRed = 0xAF0000;
constexpr QRgb DarkBlue = 0x0000AF;
constexpr QRgb Navy = 0x00005F;

TLLAdapter *Adapter()
{
    return TLLAdapter::Instance();
}

void SetOffset(double offset)
{
    QMetaObject::invokeMethod(Adapter(), "ElevationOffsetForCutFillLayerChangedSignal", Qt::DirectConnection,
                              Q_ARG(double, offset));
}

// A configuration store of the test's own, there before the layers that subscribe to it.
struct TConfigHolder
{
    TConfigHolder() { ConfigManager = &m_Config; }
    ~TConfigHolder() { ConfigManager = nullptr; }

    TConfigManager m_Config;
};

// The main and the mini view's cut/fill layers over a 200 × 100 surface, with the
// survey shared between them. Every test starts from the same settings and an empty
// survey: the data outlive the layers.
class CutFillLayerTest : public ::testing::Test, protected TConfigHolder
{
protected:
    CutFillLayerTest()
    {
        SetParam(BandWidthParam, 0.05);
        SetParam(DrawModeParam, 2);
        SetParam(GridIntervalParam, 5.0);
        SetParam(GridIntervalCountParam, 2);
        SetParam(LabelPrecisionParam, 2);
        SetOffset(0.0);
        m_Main.InitializeLayersSlot();
        Adapter()->SetCutFillPoints({}, {});
        Adapter()->SetCutFillContourLines({}, {});
    }
    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, true); }

    // A top view at zoom pixels per metre over the field origin.
    void Frame(float zoom, int mode = 0)
    {
        m_Scene.SetViewMode(mode);
        m_Scene.SetZoom(zoom);
        m_Scene.SetCameraPosition(TWorldPoint(0, 0));
        m_Scene.BeginFrame();
        m_Scene.ClearFrame();
    }

    QRgb Pixel(int x, int y) { return m_Scene.GetSurface()->GetBackBits()[y * 200 + x] & 0xFFFFFF; }
    int CountPixels(int top, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 200; ++x)
                count += Pixel(x, y) != 0 ? 1 : 0;
        return count;
    }

    // Connects the layers to the levelling plug-in's adapter, as in the console.
    TVerdaController m_Controller;
    TScene m_Scene {200, 100, false};
    TLLCutFillLayer m_Main {&m_Scene, 0};
    TLLCutFillLayer m_Mini {&m_Scene, 1};
};

TEST_F(CutFillLayerTest, ShownValuesFallIntoTenColourBands)
{
    struct Case
    {
        double shown;
        QRgb colour;
    };
    const Case cases[] = {{0.024, Green}, {0.025, Yellow}, {-0.025, Green}, {-0.026, Cyan}, {0.2, DarkRed},
                          {-0.2, DarkBlue}, {-0.23, Navy}, {0.0, Green}};
    for (const Case &c : cases)
        EXPECT_EQ(TLLCutFillLayer::BandColor(c.shown) & 0xFFFFFF, c.colour) << c.shown;
}

TEST_F(CutFillLayerTest, LabelsNameCutOrFillInTheOperatorsUnits)
{
    Adapter()->SetCutFillPoints({0.0, -1.5, 0.25}, {{0, 0}, {10, 0}, {20, 0}});
    const auto text = [](double magnitude) {
        return TUnits::GetValueString(magnitude, EUnitsType(1), 2, TUnits::NoThreshold, 1.0f);
    };
    EXPECT_EQ(TLLCutFillLayer::GetGridLabels(),
              (QVector<QString> {"C" + text(0.0), "F" + text(1.5), "C" + text(0.25)}));

    // A new precision rebuilds them.
    SetParam(LabelPrecisionParam, 0);
    EXPECT_EQ(TLLCutFillLayer::GetGridLabels().at(1), "F" + TUnits::GetValueString(1.5, EUnitsType(1), 0, -1.0, 1.0f));
}

TEST_F(CutFillLayerTest, OffsetChangesBelowATenthOfAMillimetreAreIgnored)
{
    Adapter()->SetCutFillPoints({0.3, -0.2}, {{0, 0}, {10, 0}});
    Adapter()->SetCutFillContourLines({{0, 1, 0.1, 0.1}}, {{0, 0}, {5, 0}});
    SetOffset(0.00005);
    EXPECT_EQ(TLLCutFillLayer::GetShownGridValues(), (QVector<double> {0.3, -0.2}));
    SetOffset(0.5);
    const QVector<double> shown = TLLCutFillLayer::GetShownGridValues();
    EXPECT_DOUBLE_EQ(shown[0], -0.2);
    EXPECT_DOUBLE_EQ(shown[1], -0.7);
    EXPECT_DOUBLE_EQ(TLLCutFillLayer::GetContourSegments().at(0).shown, -0.4);
    EXPECT_EQ(TLLCutFillLayer::GetGridLabels().at(0).left(1), QStringLiteral("F"));
}

TEST_F(CutFillLayerTest, TheMiniViewDrawsTheSharedDataButNeverLoadsIt)
{
    Adapter()->SetCutFillPoints({0.3}, {{0, 0}});
    // Only the mini view hears of new points: the shared data stay as they were.
    QObject::disconnect(Adapter(), &TLLAdapter::CutFillPointsChangedSignal, &m_Main, nullptr);
    Adapter()->SetCutFillPoints({0.1, 0.2}, {{0, 0}, {1, 1}});
    EXPECT_EQ(TLLCutFillLayer::GetShownGridValues(), (QVector<double> {0.3}));
    SetOffset(0.2);
    EXPECT_EQ(TLLCutFillLayer::GetShownGridValues().size(), 1);
}

TEST_F(CutFillLayerTest, DrawModeParameterChoosesContoursOrGrid)
{
    // A contour from the origin 20 m east, in the fill band; a grid point 10 m west.
    Adapter()->SetCutFillContourLines({{0, 1, -0.03, -0.03}}, {{0, 0}, {20, 0}});
    Adapter()->SetCutFillPoints({0.0}, {{-10, 0}});
    struct Case
    {
        int mode;
        bool contours;
    };
    for (const Case &c : {Case {1, true}, Case {2, false}}) {
        SetParam(DrawModeParam, c.mode);
        EXPECT_EQ(TLLCutFillLayer::IsDrawingContours(), c.contours);
        Frame(1.0f);
        m_Main.Render();
        EXPECT_EQ(Pixel(110, 50) == Cyan, c.contours) << c.mode;
        EXPECT_EQ(Pixel(90, 50) == Green, !c.contours) << c.mode;
    }
}

TEST_F(CutFillLayerTest, ContourSegmentsOnOnePixelOffScreenOrWithForeignIndicesAreHandled)
{
    SetParam(DrawModeParam, 1);
    // Segment 0 shrinks to a pixel; 1 lies wholly left of the screen; 2 and 3 name points
    // the plug-in did not send.
    Adapter()->SetCutFillContourLines({{0, 1, 0.0, 0.0}, {2, 3, 0.2, 0.2}, {0, 7, 0.2, 0.2}, {-1, 0, 0.2, 0.2}},
                                      {{0, 0}, {0.1f, 0.1f}, {-500, 0}, {-400, 10}});
    Frame(1.0f);
    m_Main.Render();
    EXPECT_EQ(Pixel(100, 50), Green);
    EXPECT_EQ(CountPixels(0, 100), 1);
}

TEST_F(CutFillLayerTest, GridDotsStayWhenLabelsNoLongerFitTheGridSpacing)
{
    std::vector<double> values;
    std::vector<TWorldPoint> points;
    // Half a pixel into their pixels at 0.2 px/m.
    for (int i = -2; i <= 2; ++i) {
        values.push_back(0.0);
        points.push_back(TWorldPoint(float(10 * i) + 2.5f, 2.5f));
    }
    Adapter()->SetCutFillPoints(values, points);
    // 10 m at 4 px/m is 40 px: room for the labels; at 0.2 px/m 2 px is not.
    Frame(4.0f);
    m_Main.Render();
    ASSERT_TRUE(m_Main.AreLabelsShown());
    EXPECT_GE(m_Main.GetChosenLabelSize(), 5.0);
    EXPECT_LE(m_Main.GetChosenLabelSize(), 12.0);
    const int withLabels = CountPixels(0, 100);
    EXPECT_GT(withLabels, 5 * 9) << "dots and label text";

    Frame(0.2f);
    m_Main.Render();
    EXPECT_FALSE(m_Main.AreLabelsShown());
    EXPECT_EQ(Pixel(100, 50), Green);
    // Five dots of 3 × 3 pixels 2 px apart overlap into one 11 × 3 bar.
    EXPECT_EQ(CountPixels(0, 100), 11 * 3);
}

TEST_F(CutFillLayerTest, GridPointsAndValuesOfDifferentLengthsAreDrawnAsFarAsBothGo)
{
    // Points 20 m apart, half a pixel into their pixels at 0.2 px/m, too close for labels.
    const std::vector<TWorldPoint> three = {{-17.5f, 2.5f}, {2.5f, 2.5f}, {22.5f, 2.5f}};
    struct Case
    {
        const char *what;
        std::vector<double> values;
        std::vector<TWorldPoint> points;
        int dots;
    };
    const Case cases[] = {
        {"fewer values", {0.0}, three, 1},
        {"fewer points", {0.0, 0.0, 0.0}, {three[0]}, 1},
        {"as many", {0.0, 0.0, 0.0}, three, 3},
    };
    for (const Case &c : cases) {
        Adapter()->SetCutFillPoints(c.values, c.points);
        Frame(0.2f);
        m_Main.Render();
        EXPECT_FALSE(m_Main.AreLabelsShown());
        EXPECT_EQ(CountPixels(0, 100), 9 * c.dots) << c.what;
    }
}

TEST_F(CutFillLayerTest, PerspectiveLabelsStartWhereTheSmallestLabelSpansOneInterval)
{
    std::vector<double> values;
    std::vector<TWorldPoint> points;
    for (int i = -30; i <= 30; ++i) {
        for (int j = -10; j <= 60; ++j) {
            values.push_back(0.0);
            points.push_back(TWorldPoint(float(10 * i), float(-10 * j)));
        }
    }
    Adapter()->SetCutFillPoints(values, points);
    Frame(2.0f, 2);
    m_Main.Render();
    ASSERT_TRUE(m_Main.AreLabelsShown());
    const int start = m_Main.GetLabelStartRow();
    const int sky = m_Scene.GetView()->GetSkyHeight();
    EXPECT_GT(start, sky);
    EXPECT_LT(start, 100);
    EXPECT_GT(m_Main.GetLabelSizeSlope(), 0.0) << "labels grow towards the bottom";
    // A point above the start row gets its dot only, one below it its label too.
    struct Case
    {
        int row;
        bool label;
    };
    for (const Case &c : {Case {start - 6, false}, Case {start + 12, true}}) {
        const TWorldPoint ground = m_Scene.GetView()->MapToWorld(QPoint(100, c.row));
        Adapter()->SetCutFillPoints({0.0}, {ground});
        Frame(2.0f, 2);
        m_Main.Render();
        EXPECT_EQ(m_Main.GetLabelStartRow(), start);
        EXPECT_EQ(CountPixels(0, 100) > 9, c.label) << c.row << ": " << CountPixels(0, 100);
    }
}

} // namespace

} // namespace ll_cut_fill_layer_test
