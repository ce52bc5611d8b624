#include "MapScreenEnvironment.h"
#include "ScreenGlobals.h"
#include "TMapCanvas.h"
#include "TFieldMenu.h"
#include "TGuidanceMenu.h"
#include "TJobMenu.h"
#include "TMapWidget.h"
#include "TMenuManager.h"
#include "TQuickStartControl.h"
#include "TQuickStartTaskDataControl.h"
#include "TToolbarMenuDisplayManager.h"
#include "TToolboxMenuDisplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// A canvas on a console of the test's own, in the menu style asked for.
class MapCanvasMenusTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        m_SavedToolbox = USE_TOOLBOX_STYLE_MENUS;
        USE_TOOLBOX_STYLE_MENUS = GetParam();
    }

    void TearDown() override
    {
        m_Canvas.reset();
        USE_TOOLBOX_STYLE_MENUS = m_SavedToolbox;
    }

    TMapCanvas &Canvas()
    {
        m_Canvas = std::make_unique<TMapCanvas>(MainScreen, nullptr, &m_Features);
        return *m_Canvas;
    }

    TGuidanceMenu *GuidanceMenu() const
    {
        return qobject_cast<TGuidanceMenu *>(m_Canvas->GetMenuManager()->GetMenu(m_Canvas->GetGuidanceMenuID()));
    }

    int SubMenuOf(int element) const
    {
        return GuidanceMenu()->GetElementState(element)->GetActivationConfig().GetSubMenuID();
    }

    template <typename T>
    int CountMenus() const
    {
        return int(std::count_if(m_Canvas->GetMenus().begin(), m_Canvas->GetMenus().end(),
                                 [](TMenuState *menu) { return qobject_cast<T *>(menu) != nullptr; }));
    }

    TMapScreenEnvironment m_Env;
    TChosenFeatures m_Features;
    std::unique_ptr<TMapCanvas> m_Canvas;
    bool m_SavedToolbox = false;
};

} // namespace

// The canvas builds its thirteen menus with the guidance menu as the root, and the
// display manager of the chosen style; the job menu only where the console offers it.
TEST_P(MapCanvasMenusTest, TheMenusFollowTheStyleAndTheFeatures)
{
    for (bool jobMenu : {false, true}) {
        SCOPED_TRACE(jobMenu);
        m_Features.available = jobMenu ? std::set<int> {3} : std::set<int> {};
        TMapCanvas &canvas = Canvas();
        EXPECT_EQ(canvas.GetMenus().size(), jobMenu ? 13 : 12);
        EXPECT_EQ(CountMenus<TJobMenu>(), jobMenu ? 1 : 0);
        ASSERT_NE(GuidanceMenu(), nullptr);
        EXPECT_EQ(canvas.GetRootMenuID(), canvas.GetGuidanceMenuID());
        const int jobMenuID = SubMenuOf(TGuidanceMenu::JobMenuElement);
        if (jobMenu)
            EXPECT_TRUE(qobject_cast<TJobMenu *>(canvas.GetMenuManager()->GetMenu(jobMenuID)));
        else
            EXPECT_EQ(jobMenuID, -1);
        EXPECT_TRUE(qobject_cast<TFieldMenu *>(canvas.GetMenuManager()->GetMenu(SubMenuOf(TGuidanceMenu::FieldMenuElement))));
        EXPECT_EQ(qobject_cast<TToolboxMenuDisplayManager *>(canvas.GetDisplayManager()) != nullptr, GetParam());
        EXPECT_EQ(qobject_cast<TToolbarMenuDisplayManager *>(canvas.GetDisplayManager()) != nullptr, !GetParam());
        EXPECT_EQ(canvas.GetToolbarBackground() != nullptr, !GetParam());
        m_Canvas.reset();
    }
}

// Pressing the quick-start element runs the quick start; the element is unusable
// until the run has ended.
TEST_P(MapCanvasMenusTest, TheQuickStartElementStartsARun)
{
    TMapCanvas &canvas = Canvas();
    TGuidanceMenu *menu = GuidanceMenu();
    ASSERT_EQ(menu->GetQuickStartControl(), canvas.GetQuickStartControl());
    EXPECT_TRUE(menu->GetElementState(TGuidanceMenu::QuickStartElement)->IsEnabled());
    emit canvas.GetMenuManager()->ElementActivated(canvas.GetGuidanceMenuID(), TGuidanceMenu::QuickStartElement);
    EXPECT_TRUE(canvas.IsQuickStartRunning());
    EXPECT_FALSE(menu->GetElementState(TGuidanceMenu::QuickStartElement)->IsEnabled());
    canvas.GetQuickStartControl()->GetStatusWindow()->OnOk();
    EXPECT_FALSE(canvas.IsQuickStartRunning());
    EXPECT_TRUE(menu->GetElementState(TGuidanceMenu::QuickStartElement)->IsEnabled());
}

// A change of the task-data mode rebuilds the quick start of the fitting kind and
// hands it to the guidance menu, unless a configuration refresh is pending.
TEST_P(MapCanvasMenusTest, TaskDataModeChangesRebuildTheQuickStart)
{
    TMapCanvas &canvas = Canvas();
    EXPECT_TRUE(qobject_cast<TQuickStartControl *>(canvas.GetQuickStartControl()));
    m_Features.SetEnabled(EFeature(61), true);
    m_Env.m_Controller.m_configurationRefreshPending = true;
    TQuickStartBaseControl *before = canvas.GetQuickStartControl();
    emit m_Env.m_Controller.TaskDataModeChanged(true);
    EXPECT_EQ(canvas.GetQuickStartControl(), before);

    m_Env.m_Controller.m_configurationRefreshPending = false;
    emit m_Env.m_Controller.TaskDataModeChanged(true);
    EXPECT_TRUE(qobject_cast<TQuickStartTaskDataControl *>(canvas.GetQuickStartControl()));
    EXPECT_EQ(GuidanceMenu()->GetQuickStartControl(), canvas.GetQuickStartControl());
}

// Only the quick-start and job-assist features move the menu column: with either on
// it starts at the top.
TEST_P(MapCanvasMenusTest, OnlyQuickStartAndJobAssistMoveTheMenus)
{
    TMapCanvas &canvas = Canvas();
    if (auto *toolbox = qobject_cast<TToolboxMenuDisplayManager *>(canvas.GetDisplayManager())) {
        // Toolboxes take the area the main screen offers them, whatever the features.
        m_Env.m_Screen.SetReservedBottomHeights(40, 0);
        m_Features.SetEnabled(EFeature(29), true);
        EXPECT_EQ(toolbox->GetDisplayArea().size(), MainScreen->GetToolboxMenuArea().size());
        EXPECT_EQ(toolbox->GetDisplayArea().height(), SCREEN_HEIGHT - 40);
        return;
    }
    auto *display = qobject_cast<TToolbarMenuDisplayManager *>(canvas.GetDisplayManager());
    ASSERT_NE(display, nullptr);
    canvas.UpdateMenuDisplayArea();
    EXPECT_EQ(display->GetDisplayArea().top(), WINDOW_TOOLBAR_BUTTON_HEIGHT);
    EXPECT_EQ(display->GetDisplayArea().left(), canvas.width() - WINDOW_TOOLBAR_BUTTON_WIDTH);

    m_Env.m_Screen.SetReservedBottomHeights(40, 0);
    const QRect before = display->GetDisplayArea();
    m_Features.SetEnabled(EFeature(5), true);
    EXPECT_EQ(display->GetDisplayArea(), before);
    for (int feature : {29, 30}) {
        SCOPED_TRACE(feature);
        m_Features.SetEnabled(EFeature(feature), true);
        EXPECT_EQ(display->GetDisplayArea().top(), 0);
        EXPECT_EQ(display->GetDisplayArea().bottom() + 1, canvas.height() - 40);
        m_Features.SetEnabled(EFeature(feature), false);
        EXPECT_EQ(display->GetDisplayArea().top(), WINDOW_TOOLBAR_BUTTON_HEIGHT);
    }
}

INSTANTIATE_TEST_SUITE_P(MenuStyles, MapCanvasMenusTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &style) {
                             return style.param ? std::string("Toolbox") : std::string("Toolbar");
                         });
