#include "TScene.h"

#include "TGridLayer.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TSceneTest, HeadingIsTheMeanOfTheLastTenDirections)
{
    TScene scene(40, 40, true);
    // Before any sample the heading is north while the vector still points south.
    EXPECT_FLOAT_EQ(scene.GetHeading(), 3.1415927f);
    EXPECT_EQ(scene.GetHeadingVector(), TWorldPoint(0, 1));

    scene.AddHeadingSample(TWorldPoint(3, 4));
    EXPECT_EQ(scene.GetHeadingVector(), TWorldPoint(0.6f, 0.8f));
    EXPECT_FLOAT_EQ(scene.GetHeading(), std::atan2(0.6f, 0.8f));

    TScene still(40, 40, true);
    still.AddHeadingSample(TWorldPoint(0, 0));
    EXPECT_EQ(still.GetHeadingVector(), TWorldPoint(0, 1));
    EXPECT_FLOAT_EQ(still.GetHeading(), 0.0f);

    // One easterly sample then nine northerly ones; the eleventh drops the first.
    TScene driving(40, 40, true);
    driving.AddHeadingSample(TWorldPoint(1, 0));
    for (int i = 0; i < 9; ++i)
        driving.AddHeadingSample(TWorldPoint(0, -1));
    TWorldPoint mean(0.1f, -0.9f);
    mean.Normalize();
    EXPECT_EQ(driving.GetHeadingVector(), mean);
    driving.AddHeadingSample(TWorldPoint(0, -1));
    EXPECT_EQ(driving.GetHeadingVector(), TWorldPoint(0, -1));
    EXPECT_FLOAT_EQ(driving.GetHeading(), 3.1415927f);
}

// The report renderer's way: one frame on a single-buffered scene, read back.
TEST(TSceneTest, ASingleBufferedSceneShowsItsOneFrame)
{
    TScene scene(200, 100, false);
    scene.SetBackgroundColor(QColor(10, 20, 30));
    scene.ClearFrame();
    scene.SetCameraPosition(TWorldPoint(-50, 0));
    scene.SetZoom(1.0f);
    scene.SetViewMode(0);
    scene.BeginFrame();
    TGridLayer grid(&scene);
    grid.SetColor(QColor(255, 255, 255));
    grid.Render();
    scene.EndFrame();

    const QImage image = scene.GetSurface()->LockFrontImage()->copy();
    scene.GetSurface()->UnlockFrontImage();
    ASSERT_EQ(image.size(), QSize(200, 100));
    // The view spans x -150 to 50 and y -50 to 50: grid lines x = -100, x = 0 and y = 0.
    // A line on a pixel border lights the pixel on one side or the other.
    const auto lit = [&image](int x, int y) {
        return image.pixel(x, y) == qRgb(255, 255, 255) || image.pixel(x - 1, y) == qRgb(255, 255, 255) ||
               image.pixel(x, y - 1) == qRgb(255, 255, 255);
    };
    EXPECT_TRUE(lit(50, 20));
    EXPECT_TRUE(lit(150, 80));
    EXPECT_TRUE(lit(100, 50));
    EXPECT_EQ(image.pixel(75, 25), qRgb(10, 20, 30));
}

} // namespace
