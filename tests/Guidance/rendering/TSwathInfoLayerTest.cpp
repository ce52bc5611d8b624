#include "TSwathInfoLayer.h"

#include "LayerFrame.h"
#include "ScreenGlobals.h"
#include "TABLinePatternProxy.h"
#include "TFixedFeatures.h"
#include "TRenderSurface.h"
#include "TScene.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

// One east-west piece per swath, 80 m long, swath n lying n × 10 m south of the origin.
TSwathInfo Swath(int id, float y = 0.0f)
{
    const float row = y != 0.0f ? y : float(id) * 10.0f + 0.25f;
    return TSwathInfo(id, {TSegment(TWorldPoint(-40.0f, row), TWorldPoint(40.0f, row))});
}

// A 400 × 300 top view over a black map, the field origin in the middle.
class SwathInfoLayerTest : public ::testing::Test
{
protected:
    void TearDown() override { TABLinePatternProxy().Reset(false); }

    // An AB line whose current pass is the swath given.
    static void DriveOn(int swath)
    {
        TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(-40, 0), TWorldPoint(40, 0)), 10.0f);
        TABLinePatternProxy().SetCurrentSwathIndex(swath);
    }

    void Frame(float zoom = 1.0f) { RenderLayerFrame(m_Scene, m_Layer, 0, zoom); }

    QColor Pixel(int x, int y) { return QColor(m_Scene.GetSurface()->GetBackBits()[y * 400 + x]); }

    int Count(const std::function<bool(const QColor &)> &test, QRect area = QRect(0, 0, 400, 300))
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += test(Pixel(x, y));
        return count;
    }

    // Drawn in the swath colour, whatever the smoothing made of its edges.
    static bool IsSwathLine(const QColor &c) { return c.red() > 100 && c.red() == c.green() && c.green() == c.blue(); }
    static bool IsYellow(const QColor &c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; }
    static bool IsTagBody(const QColor &c) { return c.red() > 150 && c.red() == c.green() && c.green() == c.blue(); }
    static bool IsBlack(const QColor &c) { return c == QColor(Qt::black); }

    TScene m_Scene {400, 300, false};
    TSwathInfoLayer m_Layer {&m_Scene};
};

TEST_F(SwathInfoLayerTest, TagsExistForEveryNumberNeededAndOnlyGrow)
{
    EXPECT_EQ(m_Layer.GetLowestTag(), -99);
    EXPECT_EQ(m_Layer.GetHighestTag(), 99);
    m_Layer.SetSwaths({Swath(-99), Swath(99)});
    EXPECT_EQ(m_Layer.GetLowestTag(), -99);
    EXPECT_EQ(m_Layer.GetHighestTag(), 99);
    // A tag shows the negated index: swaths -150 .. 10 need tags -10 .. 150.
    m_Layer.SetSwaths({Swath(-150), Swath(10)});
    EXPECT_EQ(m_Layer.GetLowestTag(), -99);
    EXPECT_EQ(m_Layer.GetHighestTag(), 150);
    m_Layer.SetSwaths({Swath(120), Swath(121)});
    EXPECT_EQ(m_Layer.GetLowestTag(), -121);
    EXPECT_EQ(m_Layer.GetHighestTag(), 150);
}

TEST_F(SwathInfoLayerTest, EachPieceCarriesItsTagAboveItsMidpoint)
{
    m_Layer.SetSwaths({Swath(4)});
    Frame();
    // The piece at row 40 south of the origin; the tag's pointer ends on its midpoint
    // and its body lies 5 to 20 pixels above it.
    EXPECT_GT(Count(IsSwathLine), 0);
    const QRect body(191, 150 + 40 - 19, 18, 12);
    EXPECT_GT(Count(IsTagBody, body), 100);
    const int minusFour = Count(IsBlack, body);
    EXPECT_GT(minusFour, 0);

    m_Layer.SetSwaths({Swath(-4, 40.25f)});
    Frame();
    // "4" against "-4": the minus sign darkens the tag of swath 4.
    EXPECT_LT(Count(IsBlack, body), minusFour);
}

TEST_F(SwathInfoLayerTest, TheCurrentPassAndItsNeighboursAreLeftOut)
{
    DriveOn(1);
    m_Layer.SetSwaths({Swath(-1), Swath(0), Swath(1), Swath(2), Swath(3)});
    Frame();
    for (int id = -1; id <= 3; ++id) {
        const bool drawn = Count(IsSwathLine, QRect(165, 149 + id * 10, 20, 3)) > 0;
        EXPECT_EQ(drawn, id == -1 || id == 3) << id;
    }
}

TEST_F(SwathInfoLayerTest, LaterPiecesShowInYellowWhenTheFeatureIsOn)
{
    const TSwathInfo swath(5, {TSegment(TWorldPoint(-80, 0.25f), TWorldPoint(-40, 0.25f)),
                               TSegment(TWorldPoint(40, 0.25f), TWorldPoint(80, 0.25f))});
    m_Layer.SetSwaths({swath});
    Frame();
    EXPECT_EQ(Count(IsYellow), 0);
    ScopedFixedFeatures features({92}, {92});
    Frame();
    EXPECT_GT(Count(IsYellow, QRect(242, 149, 10, 3)), 0);
    EXPECT_EQ(Count(IsYellow, QRect(122, 149, 10, 3)), 0) << "the first piece follows the usual rule";
    // Even the current pass shows its later pieces.
    DriveOn(5);
    Frame();
    EXPECT_GT(Count(IsYellow, QRect(242, 149, 10, 3)), 0);
    EXPECT_EQ(Count(IsSwathLine, QRect(122, 149, 10, 3)), 0);
}

// Two swaths 10 m apart, their tags meeting closer the less the zoom.
TEST_F(SwathInfoLayerTest, ATagTooCloseToThePreviousOneHidesUntilItIsWellClear)
{
    m_Layer.SetSwaths({Swath(1, 0.25f), Swath(2, 10.25f)});
    struct Step
    {
        float zoom;
        bool shown;
    };
    // 25 pixels keep either state; 18 hide, 32 show again.
    const Step steps[] = {{2.5f, true}, {1.8f, false}, {2.5f, false}, {3.2f, true}, {2.5f, true}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.zoom);
        Frame(step.zoom);
        EXPECT_TRUE(m_Layer.IsTagShown(0)) << "the first swath always shows";
        EXPECT_EQ(m_Layer.IsTagShown(1), step.shown);
    }
    // New swaths all start shown.
    Frame(1.8f);
    m_Layer.SetSwaths({Swath(1, 0.25f), Swath(2, 10.25f)});
    EXPECT_TRUE(m_Layer.IsTagShown(1));
}

TEST_F(SwathInfoLayerTest, NoSwathsOrSwathsWithoutPiecesDrawNothing)
{
    for (const QVector<TSwathInfo> &swaths : {QVector<TSwathInfo> {}, QVector<TSwathInfo> {TSwathInfo(3, {})}}) {
        m_Layer.SetSwaths(swaths);
        Frame();
        EXPECT_EQ(Count([](const QColor &c) { return c != QColor(Qt::black); }), 0);
    }
}

} // namespace
