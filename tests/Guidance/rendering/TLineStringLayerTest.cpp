#include "TLineStringLayer.h"

#include "RecordingSurface.h"
#include "TPickResult.h"
#include "TScene.h"

#include <QColor>
#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Points = std::vector<TWorldPoint>;

// The real line-string layer drawing into a surface that records its lines.
class TRecordedLineStringLayer : public TLineStringLayer
{
public:
    TRecordedLineStringLayer(TScene *scene, TRenderSurface *surface, bool pickable)
        : TLineStringLayer(scene, ActiveBoundaryLayer, pickable)
    {
        m_Surface = surface;
        SetColor(QColor(255, 255, 255));
    }
};

// A 200 × 100 top view, one pixel per metre unless said otherwise: the field origin at
// the screen point (100, 50).
class LineStringLayerTest : public ::testing::Test
{
protected:
    void Frame(int mode = 0, float zoom = 1.0f, const TWorldPoint &camera = TWorldPoint(0, 0))
    {
        m_Scene.SetViewMode(mode);
        m_Scene.SetZoom(zoom);
        m_Scene.SetCameraPosition(camera);
        m_Scene.BeginFrame();
        m_Surface.ClearBackImage();
        m_Surface.lines.clear();
    }

    QRgb Pixel(int x, int y) const { return m_Surface.GetBackBits()[y * 200 + x]; }

    TScene m_Scene {200, 100, false};
    TRecordingSurface m_Surface {200, 100};
};

bool Near(const QPointF &a, const QPointF &b, double tolerance = 1e-3)
{
    return QLineF(a, b).length() < tolerance;
}

TEST_F(LineStringLayerTest, StringsBecomeChordsAsTheirPointsAndClosingSay)
{
    const Points square = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    Points closedSquare = square;
    closedSquare.push_back(TWorldPoint(-20, -20 + 5e-7f));
    struct Case
    {
        const char *name;
        Points points;
        bool close;
        size_t lines;
    };
    const Case cases[] = {
        {"open", square, false, 3},
        {"closed", square, true, 4},
        {"already closed within 1e-6", closedSquare, true, 4},
        {"one point", {{0, 0}}, true, 0},
        {"no point", {}, true, 0},
        // Two points have no tree, so even a chord wholly off the view is handed on.
        {"two points far away", {{500, 500}, {600, 500}}, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        TRecordedLineStringLayer layer(&m_Scene, &m_Surface, false);
        layer.SetLineStyle(1, false);
        layer.SetLineStrings({c.points}, c.close, {});
        layer.Render();
        EXPECT_EQ(m_Surface.lines.size(), c.lines);
    }
}

TEST_F(LineStringLayerTest, ASpanBeyondAViewBorderIsDroppedWithAllItsPoints)
{
    Frame();
    TRecordedLineStringLayer layer(&m_Scene, &m_Surface, false);
    layer.SetLineStyle(1, false);
    // A zigzag 300 m right of the view, then one that crosses it.
    Points far;
    Points crossing;
    for (int i = 0; i <= 20; ++i) {
        far.emplace_back(300.0f + 5.0f * float(i), (i % 2) ? 10.0f : -10.0f);
        crossing.emplace_back(-105.0f + 10.0f * float(i), (i % 2) ? 10.0f : -10.0f);
    }
    layer.SetLineStrings({far}, false, {});
    layer.Render();
    EXPECT_TRUE(m_Surface.lines.empty());
    layer.SetLineStrings({crossing}, false, {});
    layer.Render();
    // Every piece reaching into the view is drawn; at most the outermost go.
    EXPECT_GE(m_Surface.lines.size(), 18u);
    EXPECT_LE(m_Surface.lines.size(), 20u);
}

TEST_F(LineStringLayerTest, ColoursByOverrideThenPerStringThenTheLayerColour)
{
    // Through the middle of the pixel rows 40, 50, 60 and 70.
    const Points y10 = {{-50, -9.5f}, {50, -9.5f}};
    const Points y0 = {{-50, 0.5f}, {50, 0.5f}};
    const Points y10s = {{-50, 10.5f}, {50, 10.5f}};
    const Points y20 = {{-50, 20.5f}, {50, 20.5f}};
    Frame();
    TRecordedLineStringLayer layer(&m_Scene, &m_Surface, false);
    layer.SetLineStyle(1, false);
    layer.SetLineStrings({y10, y0, y10s, y20}, false, {});
    layer.SetColors({QColor(255, 0, 0), QColor(0, 255, 0, 0), QColor(0, 0, 255)});
    layer.SetColorOverrides({{2, QColor(0, 255, 255)}, {0, QColor(9, 9, 9, 0)}, {2, QColor(255, 255, 0)}});
    layer.Render();
    EXPECT_EQ(Pixel(100, 40), 0xFF000000u) << "an override without alpha hides the string";
    EXPECT_EQ(Pixel(100, 50), 0xFF000000u) << "a per-string colour without alpha hides it";
    EXPECT_EQ(Pixel(100, 60), qRgb(255, 255, 0)) << "the later override wins";
    EXPECT_EQ(Pixel(100, 70), qRgb(255, 255, 255)) << "no colour of its own: the layer colour";

    // An empty override list only empties the map.
    layer.SetColorOverrides({});
    Frame();
    layer.Render();
    EXPECT_EQ(Pixel(100, 40), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(100, 60), qRgb(0, 0, 255));
}

TEST_F(LineStringLayerTest, AHighlightedStringGetsItsGreyUnderlayEvenWhenHidden)
{
    const Points y0 = {{-50, 0}, {50, 0}};
    const Points y20 = {{-50, 20}, {50, 20}};
    const Points yMinus20 = {{-50, -20}, {50, -20}};
    TPickResult picked;
    const QRgb grey = qRgb(150, 150, 150);
    {
        // Without ids the ids are the positions.
        Frame();
        TRecordedLineStringLayer layer(&m_Scene, &m_Surface, false);
        layer.SetLineStrings({y0, y20}, false, {});
        layer.SetColors({QColor(0, 0, 0, 0)});
        picked.itemId = 0;
        layer.Highlight(picked);
        layer.Render();
        EXPECT_EQ(Pixel(100, 49), grey);
        EXPECT_EQ(Pixel(100, 50), grey);
        EXPECT_NE(Pixel(100, 69), grey);
        layer.ClearHighlight();
        Frame();
        layer.Render();
        EXPECT_EQ(Pixel(100, 49), 0xFF000000u);
    }
    {
        // Two strings with the same id light up together.
        Frame();
        TRecordedLineStringLayer layer(&m_Scene, &m_Surface, false);
        layer.SetLineStrings({y0, y20, yMinus20}, true, {7, 3, 7});
        picked.itemId = 7;
        layer.Highlight(picked);
        layer.Render();
        EXPECT_EQ(Pixel(100, 48), grey);
        EXPECT_EQ(Pixel(100, 28), grey);
        EXPECT_NE(Pixel(100, 68), grey);
    }
}

TEST_F(LineStringLayerTest, UpdatingAStringBeyondTheLastChangesNothing)
{
    Frame();
    TRecordedLineStringLayer layer(&m_Scene, &m_Surface, false);
    layer.SetLineStyle(1, false);
    layer.SetLineStrings({{}, {}}, false, {});
    layer.UpdateLineString(2, {{-50, 0}, {50, 0}}, false);
    layer.Render();
    EXPECT_TRUE(m_Surface.lines.empty());
    layer.UpdateLineString(1, {{-50, 0}, {50, 0}}, false);
    layer.Render();
    ASSERT_EQ(m_Surface.lines.size(), 1u);
    EXPECT_TRUE(Near(m_Surface.lines[0].a, QPointF(50, 50)));
}

TEST_F(LineStringLayerTest, PicksTheStrictlyNearestStringWithinTheRadius)
{
    Frame();
    TRecordedLineStringLayer layer(&m_Scene, &m_Surface, true);
    // Touched at (100, 50): strings 5, 3 and again 3 pixels away.
    layer.SetLineStrings({{{-50, 5}, {50, 5}}, {{-50, -3}, {50, -3}}, {{-3, -40}, {-3, 40}}}, false, {11, 12, 13});
    TPickResult result;
    ASSERT_TRUE(layer.Pick(100, 50, 20.0f, result));
    EXPECT_EQ(result.itemId, 12);
    EXPECT_FLOAT_EQ(result.distance, 3.0f);
    EXPECT_EQ(result.x, 100);
    EXPECT_EQ(result.y, 47);

    // Nothing within the radius: false, the radius as distance, the id untouched.
    TPickResult missed;
    missed.itemId = 99;
    EXPECT_FALSE(layer.Pick(100, 50, 2.5f, missed));
    EXPECT_FLOAT_EQ(missed.distance, 2.5f);
    EXPECT_EQ(missed.itemId, 99);

    TRecordedLineStringLayer notPickable(&m_Scene, &m_Surface, false);
    notPickable.SetLineStrings({{{-50, 0}, {50, 0}}}, false, {});
    EXPECT_FALSE(notPickable.Pick(100, 50, 20.0f, missed));
}

TEST_F(LineStringLayerTest, ChordsAreCutWhereTheyComeTooCloseToTheEye)
{
    Frame(2, 2.0f);
    TRecordedLineStringLayer layer(&m_Scene, &m_Surface, false);
    layer.SetLineStyle(1, false);
    const QTransform transform = m_Scene.GetView()->GetTransform();
    const auto weight = [&transform](const TWorldPoint &p) {
        return transform.m13() * p.x + transform.m23() * p.y + transform.m33();
    };
    // Along the line of sight from far ahead of the camera to far behind it.
    TWorldPoint ahead(0, 0);
    TWorldPoint behind(0, 0);
    for (float d = 1.0f; d < 1.0e5f && (weight(ahead) <= 0.01 || weight(behind) > 0.01); d *= 2.0f) {
        ahead = TWorldPoint(0, -d);
        behind = TWorldPoint(0, d);
        if (weight(ahead) < weight(behind))
            std::swap(ahead, behind);
    }
    ASSERT_GT(weight(ahead), 0.01);
    ASSERT_LE(weight(behind), 0.01);

    layer.SetLineStrings({{ahead, behind}}, false, {});
    layer.Render();
    ASSERT_EQ(m_Surface.lines.size(), 1u);
    const double s = (0.01 - weight(ahead)) / (weight(behind) - weight(ahead));
    const TWorldPoint cut = ahead + (behind - ahead) * float(s);
    EXPECT_TRUE(Near(m_Surface.lines[0].a, transform.map(QPointF(ahead.x, ahead.y)), 0.05));
    EXPECT_TRUE(Near(m_Surface.lines[0].b, transform.map(QPointF(cut.x, cut.y)), 0.05));

    // Both ends behind: nothing.
    layer.SetLineStrings({{behind, behind * 2.0f}}, false, {});
    m_Surface.lines.clear();
    layer.Render();
    EXPECT_TRUE(m_Surface.lines.empty());
}

// The pixels lit by a brute-force drawing of every segment.
std::vector<bool> BruteForce(TScene &scene, const Points &points)
{
    TRecordingSurface surface(200, 100);
    surface.SetColor(QColor(255, 255, 255));
    for (size_t i = 1; i < points.size(); ++i)
        surface.DrawLine(scene.GetView()->MapToScreenF(points[i - 1]), scene.GetView()->MapToScreenF(points[i]),
                         false);
    std::vector<bool> lit(200 * 100);
    for (int p = 0; p < 200 * 100; ++p)
        lit[p] = surface.GetBackBits()[p] != 0xFF000000u;
    return lit;
}

// Whether every lit pixel of a has a lit pixel of b within reach.
bool WithinReach(const std::vector<bool> &a, const std::vector<bool> &b, int reach)
{
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (!a[y * 200 + x])
                continue;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx;
                    const int v = y + dy;
                    found = u >= 0 && v >= 0 && u < 200 && v < 100 && b[v * 200 + u];
                }
            if (!found)
                return false;
        }
    }
    return true;
}

// Culling and chords lose nothing that a drawing of every segment shows, and add
// nothing further away than the chord tolerance of half a pixel (plus the rounding of
// two rasterised lines).
TEST_F(LineStringLayerTest, SimplifiedDrawingMatchesDrawingEverySegment)
{
    std::mt19937 random(17);
    std::normal_distribution<float> turn(0.0f, 0.25f);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Eastwards in loops that leave the view across its top and bottom and come
        // back, with a random wobble; then westwards just outside the top border, with
        // short dips into the view.
        Points walk;
        float wobble = 0.0f;
        for (int i = 0; i < 6000; ++i) {
            const float x = -70.0f + 0.025f * float(i);
            wobble = 0.95f * wobble + turn(random);
            walk.emplace_back(x + 3.0f * std::cos(x / 3.0f), 40.0f * std::sin(x / 7.0f) + wobble);
        }
        for (int i = 0; i < 3000; ++i) {
            const float x = 80.0f - 0.05f * float(i);
            const float dip = std::fmod(x + 1000.0f, 20.0f) - 10.0f;
            walk.emplace_back(x, -30.0f + 8.0f * std::exp(-dip * dip) + 0.1f * turn(random));
        }
        m_Scene.AddHeadingSample(TWorldPoint(0.3f, 0.9f));
        Frame(mode, 2.0f, TWorldPoint(0, 0));
        TRecordedLineStringLayer layer(&m_Scene, &m_Surface, false);
        layer.SetLineStyle(1, false);
        layer.SetLineStrings({walk}, false, {});
        layer.Render();
        EXPECT_LT(m_Surface.lines.size(), walk.size() / 4);
        std::vector<bool> drawn(200 * 100);
        int lit = 0;
        for (int i = 0; i < 200 * 100; ++i) {
            drawn[i] = m_Surface.GetBackBits()[i] != 0xFF000000u;
            lit += drawn[i];
        }
        EXPECT_GT(lit, 200);
        const std::vector<bool> all = BruteForce(m_Scene, walk);
        EXPECT_TRUE(WithinReach(drawn, all, 2));
        EXPECT_TRUE(WithinReach(all, drawn, 2));
    }
}

} // namespace
