/*
 * Checks how a curve segment vector becomes DrawLine calls: how many lines a piece gives, in which
 * order and between which ends. One test draws through a view onto a surface that records the
 * calls, the other draws through a scene and reads the lit pixels back. UpdateCurveSegmentVector
 * has to fill the vector before it is drawn.
 */
#include "CurveSegmentDrawing.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPointF>

#include <utility>
#include <vector>

namespace curve_segment_drawing_test {

namespace {

// A real surface that also remembers every line it is asked to draw.
class CountingSurface : public TRenderSurface
{
public:
    CountingSurface() : TRenderSurface(800, 480, false)
    {
        SetBackgroundColor(QColor(0, 0, 0));
        ClearBackImage();
        SetColor(QColor(255, 255, 255));
    }

    void DrawLine(const QPointF &a, const QPointF &b, bool antialiasSteep) override
    {
        lines.emplace_back(a, b);
        TRenderSurface::DrawLine(a, b, antialiasSteep);
    }

    std::vector<std::pair<QPointF, QPointF>> lines;
};

TEST(CurveSegmentVectorTest, DrawingCutsEachPieceIntoStepLongLines)
{
    // Top view, one pixel per metre, the field origin at the screen's centre (400, 240).
    TView view;
    view.Update(0, TWorldPoint(0, 0), 1.0f, 800, 480, 0.0f, 0);

    struct Case
    {
        const char *name;
        std::vector<TWorldPoint> points;
        int lines;
    };
    // The count is the length in pixels over the step of 16, rounded down: 1000 / 16 = 62.5 gives
    // 62. 2000 / 16 = 125 is held at 100, and 10 / 16 still gives one line. Pieces with both ends
    // beyond the same screen edge give none; the first two start on the screen at x = 10 and are
    // drawn although they end outside it.
    const std::vector<Case> cases = {
        {"1000 px", {{-390, 0}, {610, 0}}, 62},
        {"2000 px capped", {{-390, 0}, {1610, 0}}, 100},
        {"shorter than a step", {{0, 0}, {10, 0}}, 1},
        {"both left of the screen", {{-900, 0}, {-500, 100}}, 0},
        {"both below the screen", {{0, 300}, {100, 400}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCurveSegmentVector vector;
        UpdateCurveSegmentVector(vector, c.points);
        CountingSurface surface;
        DrawCurveSegmentVector(vector, view, surface, 16);
        ASSERT_EQ(int(surface.lines.size()), c.lines);
        if (c.lines == 0)
            continue;
        const QPointF start(c.points.front().x + 400, c.points.front().y + 240);
        const QPointF end(c.points.back().x + 400, c.points.back().y + 240);
        // An undivided piece is drawn from start to end, the opposite direction to the lines of a
        // divided one.
        if (c.lines == 1) {
            EXPECT_EQ(surface.lines.front(), std::make_pair(start, end));
            continue;
        }
        // Each line runs from the new point back to the one before it.
        EXPECT_NEAR(surface.lines.front().second.x(), start.x(), 1e-3);
        EXPECT_NEAR(surface.lines.back().first.x(), end.x(), 1e-2);
        for (size_t k = 1; k < surface.lines.size(); ++k)
            EXPECT_EQ(surface.lines[k].second, surface.lines[k - 1].first);
    }
}

TEST(CurveSegmentVectorTest, DrawingThroughASceneReachesItsSurface)
{
    TScene scene(200, 100, true);
    scene.GetView()->Update(0, TWorldPoint(0, 0), 1.0f, 200, 100, 0.0f, 0);
    scene.GetSurface()->SetBackgroundColor(QColor(0, 0, 0));
    scene.GetSurface()->ClearBackImage();
    scene.GetSurface()->SetColor(QColor(255, 255, 255));

    TCurveSegmentVector vector;
    UpdateCurveSegmentVector(vector, {{-50, 0}, {50, 0}});
    DrawCurveSegmentVector(vector, scene, 16);

    const QRgb *bits = scene.GetSurface()->GetBackBits();
    int lit = 0;
    // World y = 0 falls on row 50 and the curve spans x = 50 to 150, about 100 pixels; the limit
    // of 95 leaves room at the ends.
    for (int x = 0; x < 200; ++x)
        lit += bits[50 * 200 + x] != 0xFF000000u;
    EXPECT_GE(lit, 95);
}

} // namespace

} // namespace curve_segment_drawing_test
