#include "TFieldValueMapLayer.h"

#include "LayerFrame.h"
#include "TColorMapper.h"
#include "TFieldValueMap.h"
#include "TGeographicPoint.h"
#include "TRenderSurface.h"
#include "TScene.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 200 × 100 view over a field value map with values along a track east of the origin.
class FieldValueMapLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TColorMapper mapper(10.0);
        mapper.SetAllMappings({{0.0, 100.0, QColor(255, 0, 0)}}, 0);
        m_Map.SetColorMapper(mapper);
        m_Map.SetWidth(10.0f);
        m_Map.SetValid();
        const TGeographicPoint reference(52.0, 5.0, 0.0);
        for (int i = 0; i < 20; ++i)
            m_Map.AddValue(reference, TWorldPoint(float(i) * 2.0f, 0.0f), TWorldPoint(0, 1), 50.0f);
        m_Map.UpdateImage();
    }

    void Frame(int mode) { RenderLayerFrame(m_Scene, m_Layer, mode); }

    int ColouredPixels()
    {
        int count = 0;
        const QRgb *bits = m_Scene.GetSurface()->GetBackBits();
        for (int i = 0; i < 200 * 100; ++i)
            count += qRed(bits[i]) > 128;
        return count;
    }

    TFieldValueMap m_Map;
    TScene m_Scene {200, 100, false};
    TFieldValueMapLayer m_Layer {&m_Scene, &m_Map, TLayer::FieldValueMapLayer, false};
};

TEST_F(FieldValueMapLayerTest, PlacesTheMapsTileImagesWhereTheValuesLie)
{
    ASSERT_TRUE(m_Map.HasData());
    EXPECT_EQ(m_Layer.GetLayerType(), TLayer::FieldValueMapLayer);
    Frame(0);
    EXPECT_GT(ColouredPixels(), 0);
    // Values were taken east of the origin only, 5 m either side of the track.
    const QRgb *bits = m_Scene.GetSurface()->GetBackBits();
    EXPECT_GT(qRed(bits[50 * 200 + 110]), 128);
    EXPECT_LT(qRed(bits[50 * 200 + 60]), 128);
    EXPECT_LT(qRed(bits[10 * 200 + 110]), 128);
}

TEST_F(FieldValueMapLayerTest, AnEmptyMapDrawsNothing)
{
    m_Map.Clear();
    Frame(0);
    EXPECT_EQ(ColouredPixels(), 0);
}

// Turned and tilted views draw each tile a centimetre larger to its west and north, so
// that no seam shows between neighbouring tiles; the top view draws them as they are.
// The turned view looks north here, like the top view.
TEST_F(FieldValueMapLayerTest, OnlyTurnedViewsWidenTheTilesByACentimetre)
{
    // At a thousand pixels per metre the centimetre is ten pixels.
    auto westEdge = [&](int mode) {
        RenderLayerFrame(m_Scene, m_Layer, mode, 1000.0f);
        const QRgb *bits = m_Scene.GetSurface()->GetBackBits();
        for (int x = 0; x < 200; ++x)
            if (qRed(bits[50 * 200 + x]) > 128)
                return x;
        return 200;
    };
    const int top = westEdge(0);
    ASSERT_GT(top, 0);
    ASSERT_LT(top, 200);
    const int turned = westEdge(1);
    // The map's first tile starts where the values do, at the view's middle.
    EXPECT_EQ(top, 100);
    EXPECT_NEAR(turned, top - 10, 1);
    EXPECT_EQ(westEdge(0), top);
}

} // namespace
