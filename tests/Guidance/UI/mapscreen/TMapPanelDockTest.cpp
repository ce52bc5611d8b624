#include "MapScreenEnvironment.h"
#include "ScreenGlobals.h"
#include "TBoomDiagramSwitchBoxPanel.h"
#include "TMapViewSettings.h"
#include "TMapWidget.h"
#include "TPanelWindow.h"
#include "TPushButton.h"

#include <gtest/gtest.h>

#include <memory>

namespace map_panel_dock_test {

namespace {

constexpr int CoverageBit = 0x10;

TBoomDiagramSwitchBoxPanel *SwitchBoxPanel(const TMapWidget &map)
{
    return qobject_cast<TBoomDiagramSwitchBoxPanel *>(map.GetPanelWindowByID(map.GetSwitchBoxPanelID()));
}

} // namespace

// The switch-box button is offered only while a switch box is in use and the boom on
// the map has more than one section; the panel then shows when the operator has
// toggled it on, for the boom on the map.
TEST(TMapPanelDockTest, TheSwitchBoxPanelFollowsTheSwitchBoxAndTheShownBoom)
{
    TMapScreenEnvironment env;
    QWidget canvas;
    canvas.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
    TMapWidget map(&canvas, 0, false, nullptr, nullptr);
    map.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
    ASSERT_NE(SwitchBoxPanel(map), nullptr);
    EXPECT_EQ(SwitchBoxPanel(map)->GetBackground(), 102);
    EXPECT_FALSE(SwitchBoxPanel(map)->GetExpandToFitSwitchBox());
    env.SetParam(6439, 1); // boom 0: one section
    env.SetParam(6440, 4); // boom 1: four sections
    TMapViewSettings settings = env.m_Views.GetViewSettings(0);
    settings.SetLayerFlags(CoverageBit);
    canvas.show();

    struct SCase
    {
        const char *name;
        bool switchBox;
        int boom;
        bool toggle;
        bool button;
        bool panel;
    };
    const SCase cases[] = {
        {"no switch box", false, 1, false, false, false},
        {"no switch box, toggled on", false, 1, true, false, false},
        {"one section", true, 0, false, false, false},
        {"four sections, toggled off", true, 1, false, true, false},
        {"four sections, toggled on", true, 1, true, true, true},
        {"back to one section keeps the choice", true, 0, false, false, false},
        {"and four sections again", true, 1, false, true, true},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        env.SetParam(12637, c.switchBox);
        settings.SetLayerSelection(c.boom);
        map.hide();
        map.show(); // the map re-evaluates the panel when it is shown
        if (c.toggle && map.GetSwitchBoxButton()->isVisible())
            map.GetSwitchBoxButton()->click();
        EXPECT_EQ(!map.GetSwitchBoxButton()->isHidden(), c.button);
        EXPECT_EQ(map.IsPanelWindowVisible(map.GetSwitchBoxPanelID()), c.panel);
        if (c.button) {
            EXPECT_EQ(SwitchBoxPanel(map)->GetBoomNumber(), c.boom);
        }
    }
}

// The mini map takes no panels and builds no switch-box panel.
TEST(TMapPanelDockTest, TheMiniMapTakesNoPanels)
{
    TMapScreenEnvironment env;
    QWidget canvas;
    TMapWidget map(&canvas, 1, true, nullptr, nullptr);
    EXPECT_EQ(map.GetSwitchBoxPanelID(), -1);
    EXPECT_EQ(map.GetSwitchBoxButton(), nullptr);
    auto *panel = new TPanelWindow(&canvas);
    EXPECT_EQ(map.AddPanelWindow(MapPanelDockLeft, panel, nullptr), -1);
    map.SetSwitchBoxBoom(2); // no panel: nothing happens
}

// Panels stay below the strip on wide screens; on the narrowest they may rise to the
// top obstructions. Moves are held within the limits.
TEST(TMapPanelDockTest, PanelsKeepWithinTheLimits)
{
    for (int width : {480, 800, 1024}) {
        SCOPED_TRACE(width);
        TMapScreenEnvironment env(width, 480);
        TMapWidget map(MainScreen, 0, false, nullptr, nullptr);
        map.move(0, 0);
        map.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
        map.show();
        auto *panel = new TPanelWindow;
        panel->setFixedSize(120, 100);
        const int id = map.AddPanelWindow(MapPanelDockLeft, panel, nullptr);
        ASSERT_GE(id, 0);
        map.SetPanelWindowVisible(id, true);
        const int top = width > 480 ? VIEW_ICON_SIZE : 0;
        EXPECT_EQ(panel->y(), top);
        map.OnPanelMoveY(id, -50, true);
        EXPECT_EQ(panel->y(), top);
        map.OnPanelMoveY(id, 1000, true);
        EXPECT_EQ(panel->geometry().bottom() + 1, SCREEN_HEIGHT - MainScreen->GetReservedBottomHeight(true));
        // Dragged to the right, the panel stops at the screen's right edge.
        map.OnPanelMoveX(id, SCREEN_WIDTH, true);
        EXPECT_EQ(panel->mapToGlobal(QPoint(panel->width(), 0)).x(), SCREEN_WIDTH);
    }
}

} // namespace map_panel_dock_test
