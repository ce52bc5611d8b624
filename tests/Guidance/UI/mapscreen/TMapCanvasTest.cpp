#include "MapScreenEnvironment.h"
#include "ScreenGlobals.h"
#include "TMapCanvas.h"
#include "TMapWidget.h"

#include <gtest/gtest.h>

#include <memory>

// The map canvas is a page of the main screen: its map lies between the navigation bar
// and the menu-button column, and leaves the dashboard's row free only when the
// dashboard always spans the screen.
TEST(TMapCanvasTest, TheMapFillsThePageBetweenTheNavigationBarAndTheMenuColumn)
{
    struct SCase
    {
        int width;
        int height;
        bool fullWidthDashboard;
        QRect map;
    };
    const SCase cases[] = {
        {800, 480, false, QRect(64, 0, 800 - 64 - 64, 480)},
        {800, 480, true, QRect(64, 0, 800 - 64 - 64, 480 - 64)},
        {1024, 768, false, QRect(64, 0, 1024 - 64 - 64, 768)},
    };
    const bool savedDashboard = DASHBOARD_ALWAYS_FULL_WIDTH;
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " full-width dashboard "
                                        << c.fullWidthDashboard);
        TMapScreenEnvironment env(c.width, c.height);
        DASHBOARD_ALWAYS_FULL_WIDTH = c.fullWidthDashboard;
        auto canvas = std::make_unique<TMapCanvas>(MainScreen, nullptr, nullptr);
        EXPECT_EQ(canvas->objectName(), QStringLiteral("Map Canvas"));
        EXPECT_EQ(canvas->geometry(), MainScreen->rect());
        EXPECT_EQ(canvas->GetMapWidget()->geometry(), c.map);
        canvas.reset();
    }
    DASHBOARD_ALWAYS_FULL_WIDTH = savedDashboard;
}
