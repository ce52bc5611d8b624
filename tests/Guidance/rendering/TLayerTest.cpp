/*
 * Checks the base layer behaviour through a grid layer: its state after construction, a pick that
 * finds nothing, and a move to another scene before rendering.
 */
#include "TLayer.h"

#include "TGridLayer.h"
#include "TPickResult.h"
#include "TScene.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

TEST(TLayerTest, ANewLayerIsHiddenAndPicksNothing)
{
    TScene scene(40, 40, true);
    TGridLayer layer(&scene);
    EXPECT_FALSE(layer.IsVisible());
    EXPECT_FALSE(layer.GetColor().isValid());
    TPickResult result;
    // A value set beforehand shows that the failed pick leaves the id untouched.
    result.itemId = 7;
    EXPECT_FALSE(layer.Pick(20, 20, 20.0f, result));
    EXPECT_EQ(result.itemId, 7);
    layer.SetVisible(true);
    EXPECT_TRUE(layer.IsVisible());
}

TEST(TLayerTest, AfterSetSceneTheLayerDrawsIntoTheNewScene)
{
    TScene first(100, 100, false);
    TScene second(100, 100, false);
    for (TScene *scene : {&first, &second}) {
        scene->SetBackgroundColor(QColor(0, 0, 0));
        scene->ClearFrame();
        scene->SetViewMode(0);
        scene->SetZoom(1.0f);
        scene->SetCameraPosition(TWorldPoint(0, 0));
        scene->BeginFrame();
    }
    // The second scene looks 20 m further east.
    second.SetCameraPosition(TWorldPoint(20, 0));
    second.BeginFrame();

    TGridLayer layer(&first);
    layer.SetColor(QColor(255, 255, 255));
    layer.SetScene(&second);
    layer.Render();
    // The line x = 0 lies at screen x 50 of the first scene and 30 of the second.
    const auto lit = [](TScene &scene, int x) {
        // Row 10 of a surface 100 pixels wide; a line on the border of two columns may light
        // either, hence x - 1 too.
        const QRgb *row = scene.GetSurface()->GetBackBits() + 10 * 100;
        return row[x] == 0xFFFFFFFFu || row[x - 1] == 0xFFFFFFFFu;
    };
    EXPECT_FALSE(lit(first, 50));
    // Column 30 needs both the new surface and the new view: with the first scene's view the line
    // would land at 50.
    EXPECT_TRUE(lit(second, 30));
}

} // namespace
