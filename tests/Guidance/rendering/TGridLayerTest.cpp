#include "TGridLayer.h"

#include "RecordingSurface.h"
#include "ScreenGlobals.h"
#include "TScene.h"

#include <QColor>
#include <QLineF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The real grid layer drawing into a surface that records its lines.
class TRecordedGridLayer : public TGridLayer
{
public:
    TRecordedGridLayer(TScene *scene, TRenderSurface *surface) : TGridLayer(scene) { m_Surface = surface; }
};

class GridLayerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Antialiased = USE_MAP_ANTIALIASED; }
    void TearDown() override { USE_MAP_ANTIALIASED = m_Antialiased; }

    // A frame of the scene, drawn into the recording surface.
    void Draw(int mode, const TWorldPoint &camera, float zoom, float heading = 0.0f)
    {
        m_Scene.SetViewMode(mode);
        m_Scene.SetCameraPosition(camera);
        m_Scene.SetZoom(zoom);
        m_Scene.AddHeadingSample(TWorldPoint(std::sin(heading), std::cos(heading)));
        m_Scene.BeginFrame();
        m_Surface.lines.clear();
        TRecordedGridLayer grid(&m_Scene, &m_Surface);
        grid.SetColor(QColor(255, 255, 255));
        grid.Render();
    }

    bool Lit(int x, int y) const { return m_Surface.GetBackBits()[y * 200 + x] == 0xFFFFFFFFu; }
    // A line on a pixel border lights the pixel on one side or the other.
    bool LitNear(int x, int y) const { return Lit(x, y) || Lit(x - 1, y) || Lit(x, y - 1); }

    bool m_Antialiased = false;
    TScene m_Scene {200, 100, false};
    TRecordingSurface m_Surface {200, 100};
};

TEST_F(GridLayerTest, DrawsOnlyAboveZoomTwoTenths)
{
    Draw(0, TWorldPoint(-50, 0), 0.2f);
    EXPECT_TRUE(m_Surface.lines.empty());
    Draw(0, TWorldPoint(-50, 0), 0.21f);
    EXPECT_FALSE(m_Surface.lines.empty());
}

// The view from (-150, -50) to (50, 50) touches cells -2 to 0 across and -1 to 0 down:
// lines at x = -200, -100, 0 and y = -100, 0, of which those outside the view go.
TEST_F(GridLayerTest, DrawsTheCellBordersOfNegativeCoordinatesInsideTheView)
{
    Draw(0, TWorldPoint(-50, 0), 1.0f);
    ASSERT_EQ(m_Surface.lines.size(), 3u);
    const auto near = [](const QPointF &p, const QPointF &q) { return QLineF(p, q).length() < 1e-3; };
    const auto drawn = [&](const QPointF &a, const QPointF &b) {
        return std::any_of(m_Surface.lines.begin(), m_Surface.lines.end(), [&](const TRecordingSurface::SLine &l) {
            return (near(l.a, a) && near(l.b, b)) || (near(l.a, b) && near(l.b, a));
        });
    };
    EXPECT_TRUE(drawn(QPointF(0, 50), QPointF(200, 50)));
    EXPECT_TRUE(drawn(QPointF(50, 0), QPointF(50, 100)));
    EXPECT_TRUE(drawn(QPointF(150, 0), QPointF(150, 100)));
    EXPECT_TRUE(LitNear(50, 10));
    EXPECT_TRUE(LitNear(150, 90));
    EXPECT_TRUE(LitNear(20, 50));
    EXPECT_FALSE(Lit(100, 30));
}

TEST_F(GridLayerTest, AViewInsideOneCellDropsBothOfItsBorders)
{
    Draw(0, TWorldPoint(50, 50), 4.0f);
    EXPECT_TRUE(m_Surface.lines.empty());
}

TEST_F(GridLayerTest, LinesAlongXMaySmoothOnlyWhenTheMapIsAntialiased)
{
    for (bool antialiased : {false, true}) {
        SCOPED_TRACE(antialiased);
        USE_MAP_ANTIALIASED = antialiased;
        // Turned so that both directions run slanted across the screen.
        Draw(1, TWorldPoint(0, 0), 2.0f, 0.5f);
        // The lines y = 0 and then x = 0 cross the view.
        ASSERT_EQ(m_Surface.lines.size(), 2u);
        EXPECT_EQ(m_Surface.lines[0].antialiasSteep, antialiased);
        EXPECT_TRUE(m_Surface.lines[1].antialiasSteep);
    }
}

TEST_F(GridLayerTest, TheRotatingViewCloseUpDrawsPixelLinesUnclipped)
{
    Draw(1, TWorldPoint(-50, 0), 1.0f, 0.0f);
    EXPECT_TRUE(m_Surface.lines.empty());
    // The same borders, now cut by the image itself.
    int lit = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y)
            lit += Lit(x, y);
    EXPECT_GT(lit, 250);
}

} // namespace
