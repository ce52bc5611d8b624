#include "TFlagPointLayer.h"

#include "LayerFrame.h"
#include "TPickResult.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TVerdaController.h"
#include "TView.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

// World points a quarter metre off whole metres, clear of pixel rounding.
TFlagPoint Flag(float x, float y, const QString &name, int type = 0)
{
    TFlagPoint flag;
    flag.m_LocalPosition = TWorldPoint(x + 0.25f, y + 0.25f);
    flag.m_Name = name;
    flag.m_Type = type;
    return flag;
}

// A 200 × 100 top view at one pixel per metre over a black map: the field origin lies
// at the screen point (100, 50).
class FlagPointLayerTest : public ::testing::Test
{
protected:
    void Frame() { RenderLayerFrame(m_Scene, m_Layer); }

    // The pixel of a flag at (0, 0).
    QPoint Origin() { return m_Scene.GetView()->MapToScreen(TWorldPoint(0.25f, 0.25f)); }

    QColor Pixel(int x, int y) { return QColor(m_Scene.GetSurface()->GetBackBits()[y * 200 + x]); }

    // Whether anything but the black map lies in the rectangle.
    bool Drawn(int left, int top, int width, int height)
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (Pixel(x, y) != QColor(Qt::black))
                    return true;
        return false;
    }

    // Hands the layer the flag points' icons, as in the console.
    TVerdaController m_Controller;
    TScene m_Scene {200, 100, false};
    TFlagPointLayer m_Layer {&m_Scene};
};

TEST_F(FlagPointLayerTest, PicksTheNearestFlagWithinTheRadiusAtATenthOfItsDistance)
{
    struct Case
    {
        const char *name;
        TWorldPoint position;
        bool picked;
        float distance;
    };
    // Manhattan distances from the touch at the origin's pixel.
    const Case cases[] = {
        {"on the touch", {0, 0}, true, 0.0f},
        {"19 pixels away", {10, 9}, true, 1.9f},
        {"at the radius", {10, 10}, false, 20.0f},
        {"beyond it", {-30, 0}, false, 20.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Layer.SetFlagPoints({Flag(c.position.x, c.position.y, QStringLiteral("Rock"))});
        Frame();
        TPickResult result;
        EXPECT_EQ(m_Layer.Pick(Origin().x(), Origin().y(), 20.0f, result), c.picked);
        EXPECT_FLOAT_EQ(result.distance, c.distance);
        if (c.picked) {
            EXPECT_EQ(result.itemId, 0);
            EXPECT_EQ(QPoint(result.x, result.y), Origin() + QPoint(int(c.position.x), int(c.position.y)));
            EXPECT_EQ(result.texts, QVector<QString> {QStringLiteral("Rock")});
        }
    }
}

TEST_F(FlagPointLayerTest, ATieGoesToTheEarlierFlagAndAnEmptyNameIsStillItsText)
{
    m_Layer.SetFlagPoints({Flag(50, 50, QStringLiteral("far")), Flag(5, 0, QString()), Flag(0, 5, QString())});
    Frame();
    TPickResult result;
    ASSERT_TRUE(m_Layer.Pick(Origin().x(), Origin().y(), 20.0f, result));
    EXPECT_EQ(result.itemId, 1);
    EXPECT_FLOAT_EQ(result.distance, 0.5f);
    EXPECT_EQ(result.texts, QVector<QString> {QString()});
}

TEST_F(FlagPointLayerTest, PicksFromThePositionsOfTheLastFrame)
{
    m_Layer.SetFlagPoints({Flag(0, 0, QStringLiteral("a"))});
    TPickResult result;
    // Not drawn yet: the flag has no screen position at the touch.
    EXPECT_FALSE(m_Layer.Pick(100, 50, 20.0f, result));
    Frame();
    EXPECT_TRUE(m_Layer.Pick(100, 50, 20.0f, result));
    m_Layer.SetFlagPoints({});
    Frame();
    EXPECT_FALSE(m_Layer.Pick(100, 50, 20.0f, result));
}

TEST_F(FlagPointLayerTest, DrawsTheIconCentredOnTheFlagAndTheNameToItsRight)
{
    m_Layer.SetFlagPoints({Flag(-60, 0, QString()), Flag(20, 0, QStringLiteral("Wet spot"))});
    Frame();
    // The 24 × 24 icons: top-left 11 pixels up and left of the flag.
    EXPECT_TRUE(Drawn(40 - 11, 50 - 11, 24, 24));
    EXPECT_TRUE(Drawn(120 - 11, 50 - 11, 24, 24));
    // The name starts at the icon's right edge, its top a quarter icon above the centre.
    EXPECT_TRUE(Drawn(120 + 12, 50 - 6, 60, 20));
    EXPECT_FALSE(Drawn(40 + 13, 50 - 6, 40, 20)) << "a nameless flag shows its icon only";
    EXPECT_FALSE(Drawn(0, 80, 200, 20));
}

TEST_F(FlagPointLayerTest, TheHighlightedFlagWearsTheHaloUntilCleared)
{
    m_Layer.SetFlagPoints({Flag(0, 0, QString())});
    Frame();
    std::vector<QColor> before;
    for (int x = 89; x < 113; ++x)
        before.push_back(Pixel(x, 50 - 11 + 2));

    TPickResult result;
    ASSERT_TRUE(m_Layer.Pick(100, 50, 20.0f, result));
    m_Layer.Highlight(result);
    Frame();
    int changed = 0;
    for (int x = 89; x < 113; ++x)
        changed += Pixel(x, 50 - 11 + 2) != before[size_t(x - 89)];
    EXPECT_GT(changed, 0) << "the halo lies over the icon";

    m_Layer.ClearHighlight();
    Frame();
    for (int x = 89; x < 113; ++x)
        EXPECT_EQ(Pixel(x, 50 - 11 + 2), before[size_t(x - 89)]) << x;
}

} // namespace
