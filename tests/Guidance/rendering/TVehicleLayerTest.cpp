#include "TVehicleLayer.h"

#include "MapLayerEnvironment.h"
#include "TBoundaryController.h"
#include "TScene.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vehicle_layer_test {

namespace {

const QColor Red(255, 0, 0);

// A 200 × 200 top view at ten pixels per metre, the field origin at (100, 100), north
// up. The vehicle stands at the origin heading north: 2 m from the rear hitch to the
// axle, 3 m of wheelbase and 1 m to the front hitch, so the arrow runs from the rear
// at screen row 120 to the tip at row 60 (row 30 for a 6 m wheelbase).
class VehicleLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Env.SetParam(12923, 2.0);
        m_Env.SetParam(12920, 1.0);
        m_Env.SetParam(12918, 3.0);
        m_Env.SetParam(12, 6.0);
        // Half a pixel off the origin, so that no line runs along a pixel border.
        m_Env.PlaceVehicle(TWorldPoint(0.05f, 0.05f), TWorldPoint(0, -1));
        m_Scene.SetViewMode(0);
        m_Scene.SetZoom(10.0f);
    }

    void Draw(TVehicleLayer &layer)
    {
        layer.SetVehicleState(m_Env.state);
        m_Scene.SetBackgroundColor(QColor(0, 0, 0));
        m_Scene.BeginFrame();
        m_Scene.ClearFrame();
        layer.Render();
    }

    TVehicleLayer &Layer(float alpha = 150.0f)
    {
        m_Layer.SetColor(Red);
        m_Layer.SetCrossHairsColor(QColor(255, 255, 255));
        m_Layer.SetAlpha(alpha);
        return m_Layer;
    }

    QRgb Pixel(int x, int y) { return m_Scene.GetSurface()->GetBackBits()[y * 200 + x]; }
    bool IsBlack(int x, int y) { return Pixel(x, y) == 0xFF000000u; }

    // The span of non-black pixels of a row.
    int LitWidth(int y)
    {
        int first = -1;
        int last = -1;
        for (int x = 0; x < 200; ++x) {
            if (!IsBlack(x, y)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return first < 0 ? 0 : last - first + 1;
    }

    TMapLayerEnvironment m_Env;
    TScene m_Scene {200, 200, false};
    TVehicleLayer m_Layer {&m_Scene, 0, TLayer::VehicleLayer};
};

bool Near(int shown, int expected)
{
    return std::abs(shown - expected) <= 3;
}

TEST_F(VehicleLayerTest, DrawsNothingUntilGPSTimeIsValid)
{
    m_Env.SetGPSTimeValid(false);
    Draw(Layer());
    EXPECT_EQ(LitWidth(100), 0);
    EXPECT_EQ(LitWidth(119), 0);
}

TEST_F(VehicleLayerTest, TheArrowIsTwoTonedAndNeverWiderThanLong)
{
    struct Case
    {
        double width;
        float alpha;
        int rearWidth;
    };
    // The vehicle is 6 m long.
    const Case cases[] = {{4.0, 150.0f, 40}, {20.0, 150.0f, 60}, {6.0, 25.0f, 60}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " alpha " << c.alpha);
        m_Env.SetParam(12, c.width);
        Draw(Layer(c.alpha));
        EXPECT_NEAR(LitWidth(119), c.rearWidth, 3);
        // The left half in the layer colour at the layer's alpha, the right half darker.
        const int fill = int(255 * int(c.alpha) / 255);
        EXPECT_TRUE(Near(qRed(Pixel(96, 112)), fill)) << qRed(Pixel(96, 112));
        EXPECT_TRUE(Near(qRed(Pixel(104, 112)), fill / 2)) << qRed(Pixel(104, 112));
        EXPECT_EQ(qGreen(Pixel(96, 112)), 0);
        // The tip at row 60.
        EXPECT_FALSE(IsBlack(100, 62));
        EXPECT_TRUE(IsBlack(100, 56));
    }
}

TEST_F(VehicleLayerTest, CrossHairsMarkTheReferencePoint)
{
    Draw(Layer());
    // Arms of a fifth of the 6 m width: 6 pixels out each way.
    EXPECT_EQ(Pixel(104, 100), qRgb(255, 255, 255));
    EXPECT_EQ(Pixel(100, 104), qRgb(255, 255, 255));
    EXPECT_NE(Pixel(100, 108), qRgb(255, 255, 255));
}

TEST_F(VehicleLayerTest, TheDrawbarIsWiderForWiderVehicles)
{
    m_Env.SetParam(12918, 6.0);
    m_Env.SetParam(12838, 2.0);
    struct Case
    {
        double width;
        int barPixels;
    };
    const Case cases[] = {{3.99, 5}, {4.0, 10}, {8.0, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        m_Env.SetParam(12, c.width);
        Draw(Layer());
        // The bar runs from the tip at row 30 two metres on to row 10.
        EXPECT_NEAR(LitWidth(20), c.barPixels, 2);
        EXPECT_GT(qGreen(Pixel(100, 20)), 100);
    }
    m_Env.SetParam(12838, 0.0);
    Draw(Layer());
    EXPECT_EQ(LitWidth(20), 0);
}

TEST_F(VehicleLayerTest, FacingBackwardsTheArrowTurnsButTheDrawbarStaysAlongTheHeading)
{
    m_Env.SetParam(12918, 6.0);
    m_Env.SetParam(12838, 2.0);
    m_Env.SetParam(12, 3.99);
    m_Env.link.reversed = true;
    Draw(Layer());
    // The arrow runs from its rear at row 80 to its tip at row 170.
    EXPECT_FALSE(IsBlack(100, 160));
    EXPECT_TRUE(IsBlack(100, 40));
    // The bar leaves the tip 2 m back along the heading, at row 150, and runs north to
    // row 130, over the arrow.
    EXPECT_GT(qGreen(Pixel(100, 140)), 50);
    EXPECT_EQ(qGreen(Pixel(100, 160)), 0);
    EXPECT_EQ(LitWidth(20), 0);
}

TEST_F(VehicleLayerTest, TheBoundaryOffsetMarkerStandsOnTheRecordingPoint)
{
    TBoundaryController boundaries(nullptr);
    // Recorded at the vehicle, on the left edge of the 6 m boom: 3 m west.
    m_Env.SetParam(12678, 0);
    m_Env.SetParam(12676, 0);
    TVehicleLayer &layer = Layer();
    Draw(layer);
    EXPECT_TRUE(IsBlack(65, 80));
    layer.SetShowBoundaryOffsetMarker(true);
    Draw(layer);
    // The marker's head, around (70, 80), above its tip at (70, 99).
    EXPECT_FALSE(IsBlack(65, 80));
    EXPECT_FALSE(IsBlack(70, 98));
    EXPECT_TRUE(IsBlack(70, 101));
}

} // namespace

} // namespace vehicle_layer_test
