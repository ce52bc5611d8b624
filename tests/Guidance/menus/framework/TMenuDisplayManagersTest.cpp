/*
 * Checks two displays for the same hierarchical menus: strips that slide in and out, and toolboxes
 * of which only the one opened last shows. The fixture builds a menu manager with a root menu and
 * a sub-menu A, and a test puts one display manager on top of it. Input is a button click, a
 * direct call of a handler or an emitted ElementActivated; the menu manager then keeps track of
 * which menus are open and the display follows. Results are read from strip states, widget
 * geometry and the log of the recording screen. The shortcut pool is tested both alone and inside
 * the toolbox display.
 */
#include "TToolbarMenuDisplayManager.h"
#include "TToolboxMenuDisplayManager.h"

#include "MenuElementRecipe.h"
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TCanvas.h"
#include "TConfigManager.h"
#include "TControlledTrafficManager.h"
#include "TFixedFeatures.h"
#include "THierarchicalMenuManager.h"
#include "TMenuElementButton.h"
#include "TMenuToolbar.h"
#include "TScreen.h"
#include "TToolbox.h"
#include "TUserControlMenuState.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A main screen that notes the widgets handed to it.
class TRecordingScreen : public TScreen
{
public:
    // The base version still runs, so GetHandedOverWidget gives the widget as usual. The log adds
    // what that cannot tell, namely the order of events.
    void HandOverWidget(QWidget *widget) override
    {
        TScreen::HandOverWidget(widget);
        log << "hand-over " + (widget ? widget->objectName() : QStringLiteral("none"));
    }
    QStringList log;
};

// A root menu opening menu A, and an action that closes everything; A with actions.
class TMenuDisplayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        MainScreen = &m_Screen;
        m_Canvas.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
    }

    // Goes from the users to the used: the display managers hold the menu manager, which in turn
    // holds the menus. The globals are cleared last, so they are still valid while these objects
    // are destroyed.
    void TearDown() override
    {
        m_Toolbar.reset();
        m_Toolbox.reset();
        m_Manager.reset();
        m_Menus.clear();
        MainScreen = nullptr;
        ConfigManager = nullptr;
    }

    // The flag keepRootOpen makes the manager refuse to close the root, as the toolbar tests need,
    // and openRoot says whether it starts open. The actions in A get the control numbers 10, 11
    // and so on.
    void BuildMenus(bool keepRootOpen, bool openRoot, int actionsInA = 2)
    {
        m_Manager = std::make_unique<THierarchicalMenuManager>(&m_Features, keepRootOpen);
        m_Root = AddMenu("Root");
        m_A = AddMenu("A");
        // A has to be in the manager by now, because its menu id goes into this activation.
        m_OpenA = Element(m_Root, 1, TActivationConfig(m_A->GetMenuID(), ElementHideNone));
        m_Action = Element(m_Root, 2, TActivationConfig(&m_Target, "objectName", ElementHideAllMenus));
        for (int action = 0; action < actionsInA; ++action)
            Element(m_A, 10 + action, TActivationConfig(&m_Target, "objectName", ElementHideAllMenus));
        m_Manager->SetCurrentMenu(m_Root->GetMenuID(), openRoot);
        // Writes into the same log as the hand-overs, so one list shows which came first.
        QObject::connect(m_Manager.get(), &TMenuManager::ElementActivated, &m_Target, [this] { m_Screen.log << "activated"; });
    }

    TMenuState *AddMenu(const char *name)
    {
        auto *menu = new TUserControlMenuState(name, &m_Levels);
        // The list owns the menu. The manager and the tests use the plain pointer, which is valid
        // until TearDown clears the list.
        m_Menus.emplace_back(menu);
        m_Manager->AddMenu(menu);
        return menu;
    }

    int Element(TMenuState *menu, int control, const TActivationConfig &activation, bool shortcut = false)
    {
        TElementState element = MakeMenuElement(EControl(control), TMMIDef("Group", "GROUP"),
                                                TMMIDef(QString::number(control), QString::number(control)),
                                                activation, QString::number(control), QStringLiteral("Icon"));
        // The flag is set before the element goes into the menu, and the menu is announced as
        // changed only after that, so a display that already exists finds the finished element.
        element.SetShortcut(shortcut);
        menu->AddElement(element);
        m_Manager->MenuElementsChanged(menu->GetMenuID());
        return element.GetID();
    }

    // Emits the manager's signal directly and so bypasses the buttons and the display manager's
    // own handling of a press.
    void Press(TMenuState *menu, int element) { emit m_Manager->ElementActivated(menu->GetMenuID(), element); }
    bool IsOpen(const TMenuState *menu) { return m_Manager->GetMenuNode(menu->GetMenuID()).isOpen; }

    void BuildToolbar()
    {
        m_Toolbar = std::make_unique<TToolbarMenuDisplayManager>(
            m_Manager.get(), &m_Canvas, QRect(SCREEN_WIDTH - TASK_TOOLBAR_BUTTON_WIDTH, 0, TASK_TOOLBAR_BUTTON_WIDTH, 400),
            m_Screen.GetObstructionManager());
    }

    void BuildToolbox()
    {
        m_Toolbox = std::make_unique<TToolboxMenuDisplayManager>(m_Manager.get(), &m_Canvas, QRect(0, 50, 600, 300),
                                                                 m_Screen.GetObstructionManager());
    }

    TConfigManager m_Config;
    TRecordingScreen m_Screen;
    TCanvas m_Canvas;
    TFixedFeatures m_Features {{}};
    TAppUserLevels m_Levels {nullptr};
    QObject m_Target;
    std::unique_ptr<THierarchicalMenuManager> m_Manager;
    std::vector<std::unique_ptr<TMenuState>> m_Menus;
    std::unique_ptr<TToolbarMenuDisplayManager> m_Toolbar;
    std::unique_ptr<TToolboxMenuDisplayManager> m_Toolbox;
    TMenuState *m_Root = nullptr;
    TMenuState *m_A = nullptr;
    int m_OpenA = 0;
    int m_Action = 0;
};

using TToolbarMenuDisplayManagerTest = TMenuDisplayFixture;
using TToolboxMenuDisplayManagerTest = TMenuDisplayFixture;

TEST_F(TToolbarMenuDisplayManagerTest, EveryMenuGetsAStripAndTheRootStandsAtRest)
{
    BuildMenus(true, true);
    BuildToolbar();
    TMenuToolbar *root = m_Toolbar->ToolbarForMenu(m_Root->GetMenuID());
    TMenuToolbar *a = m_Toolbar->ToolbarForMenu(m_A->GetMenuID());
    ASSERT_TRUE(root && a);
    m_Toolbar->OnMenuStateChanged();
    EXPECT_EQ(root->GetState(), TMenuToolbar::StateFull);
    EXPECT_EQ(root->GetCurrentRect(), QRect(SCREEN_WIDTH - TASK_TOOLBAR_BUTTON_WIDTH, 0, TASK_TOOLBAR_BUTTON_WIDTH, 400));
    // Only the target is checked for A, as a strip may still be on its way there.
    EXPECT_EQ(a->GetTargetState(), TMenuToolbar::StateHidden);
    // The flyouts' room reaches the dashboard's top edge and takes none of its rows.
    EXPECT_EQ(m_Toolbar->GetFlyoutArea(),
              QRect(0, VIEW_ICONS_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT - TYPICAL_DASHBOARD_HEIGHT - VIEW_ICONS_HEIGHT));

    Press(m_Root, m_OpenA);
    EXPECT_EQ(a->GetTargetState(), TMenuToolbar::StateFull);
    EXPECT_EQ(a->GetParentToolbar(), root);

    m_Manager->RemoveMenu(m_A->GetMenuID());
    // The strip goes with its menu, so the pointer taken earlier is not used past this point.
    EXPECT_EQ(m_Toolbar->ToolbarForMenu(m_A->GetMenuID()), nullptr);
}

// The strips are animated frame by frame while they move and not at all at rest: a
// sub-menu opened slides out over frames, and once every strip stands still the frames
// stop until the next change.
TEST_F(TToolbarMenuDisplayManagerTest, TheAnimationRunsWhileAStripMovesAndSleepsAtRest)
{
    BuildMenus(true, true);
    BuildToolbar();
    m_Toolbar->OnMenuStateChanged();
    // Waits for rest first, so that the animation seen below can only come from opening A.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Toolbar->IsAnimating(); })) << "the frames never stop";

    TMenuToolbar *a = m_Toolbar->ToolbarForMenu(m_A->GetMenuID());
    ASSERT_NE(a, nullptr);
    Press(m_Root, m_OpenA);
    // The target changes at once with the press, while the state follows over later frames. No
    // events are processed between the press and the checks below, so the strip cannot have
    // arrived yet.
    ASSERT_EQ(a->GetTargetState(), TMenuToolbar::StateFull);
    EXPECT_TRUE(m_Toolbar->IsAnimating());
    EXPECT_NE(a->GetState(), TMenuToolbar::StateFull) << "the strip slides out, it does not jump";
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return a->GetState() == TMenuToolbar::StateFull; }));
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return !m_Toolbar->IsAnimating(); })) << "the frames never stop";
    EXPECT_EQ(a->GetState(), TMenuToolbar::StateFull);
}

TEST_F(TToolbarMenuDisplayManagerTest, BackClosesASubMenuButNotTheRoot)
{
    BuildMenus(true, true);
    BuildToolbar();
    Press(m_Root, m_OpenA);
    // Back on the root closes nothing, not even the sub-menu that is open above it.
    m_Toolbar->OnBackRequested(m_Root->GetMenuID());
    EXPECT_TRUE(IsOpen(m_Root));
    EXPECT_TRUE(IsOpen(m_A));
    m_Toolbar->OnBackRequested(m_A->GetMenuID());
    EXPECT_FALSE(IsOpen(m_A));
    EXPECT_TRUE(IsOpen(m_Root));
}

TEST_F(TToolbarMenuDisplayManagerTest, TheSubMenuStripIsHandedOverBeforeTheActivation)
{
    BuildMenus(true, true);
    BuildToolbar();
    TMenuToolbar *root = m_Toolbar->ToolbarForMenu(m_Root->GetMenuID());
    // A real click is needed here, because the hand-over happens on the way from the button to the
    // activation. The first button opens A, the second is the plain action.
    root->GetButtons()[0]->click();
    EXPECT_EQ(m_Screen.log, QStringList({"hand-over A", "activated"}));
    EXPECT_EQ(m_Screen.GetHandedOverWidget(), m_Toolbar->ToolbarForMenu(m_A->GetMenuID()));
    EXPECT_TRUE(IsOpen(m_A));

    m_Screen.log.clear();
    root->GetButtons()[1]->click();
    EXPECT_EQ(m_Screen.log, QStringList({"activated"})) << "an action hands nothing over";
}

TEST_F(TToolbarMenuDisplayManagerTest, WithoutAutoHideMenusStayOpenAndHideModesAreNotApplied)
{
    BuildMenus(true, true);
    BuildToolbar();
    EXPECT_TRUE(m_Toolbar->IsInteractionTimerActive());
    m_Toolbar->SetCanAutoHide(false);
    EXPECT_FALSE(m_Toolbar->IsInteractionTimerActive());
    Press(m_Root, m_OpenA);
    // Element 10 carries ElementHideAllMenus, which would close A if hiding were allowed.
    Press(m_A, 10);
    EXPECT_TRUE(IsOpen(m_A)) << "hide mode 2 is not applied";
    // Called by hand although the timer is stopped, so the handler itself has to respect the
    // setting.
    m_Toolbar->OnMenuInteractionTimedOut();
    EXPECT_TRUE(IsOpen(m_A));

    m_Toolbar->SetCanAutoHide(true);
    EXPECT_TRUE(m_Toolbar->IsInteractionTimerActive());
    m_Toolbar->OnMenuInteractionTimedOut();
    // With hiding allowed again the timeout closes A. The root stays because the manager was built
    // to keep it open.
    EXPECT_FALSE(IsOpen(m_A));
    EXPECT_TRUE(IsOpen(m_Root));
}

TEST_F(TToolbarMenuDisplayManagerTest, ButtonScaleFollowsTheToolbarButtonSize)
{
    BuildMenus(true, true);
    BuildToolbar();
    // Sizes 0, 1 and 2 give the factors 1, 1.25 and 1.5. Values on either side of that range, such
    // as 3 and -1, fall back to 1.
    const QPair<int, float> cases[] = {{0, 1.0f}, {1, 1.25f}, {2, 1.5f}, {3, 1.0f}, {-1, 1.0f}};
    for (const auto &c : cases) {
        m_Config.SetParam(EParamID(12792), c.first, false);
        m_Toolbar->OnButtonScaleChanged();
        EXPECT_FLOAT_EQ(m_Toolbar->GetButtonScale(), c.second) << c.first;
        // The height is cut to whole pixels, so the expected value goes through the same
        // conversion.
        EXPECT_EQ(m_Toolbar->ToolbarForMenu(m_A->GetMenuID())->GetButtons()[0]->height(),
                  int(float(TASK_TOOLBAR_BUTTON_HEIGHT) * c.second));
    }
}

TEST_F(TToolbarMenuDisplayManagerTest, OffsetLinesBlockTheMenusOnlyWithAControlledTrafficManager)
{
    BuildMenus(true, true);
    BuildToolbar();
    ASSERT_EQ(VerdaControllerPtr, nullptr);
    ASSERT_TRUE(m_Manager->GetMenusEnabled());

    TVerdaController controller;
    TControlledTrafficManager lines;
    controller.m_controlledTrafficManager = &lines;
    // The first toolbar was built without a controller. A new one is needed, because the
    // offset-lines signals are connected during construction.
    m_Toolbar.reset();
    BuildToolbar();
    emit lines.SetOffsetLinesModeStarted();
    EXPECT_FALSE(m_Manager->GetMenusEnabled());
    emit lines.SetOffsetLinesModeFinished();
    EXPECT_TRUE(m_Manager->GetMenusEnabled());
    // The lines and the controller are locals and would be destroyed before the fixture's toolbar,
    // so the toolbar goes first. The global is cleared so that it does not outlive the controller.
    m_Toolbar.reset();
    VerdaControllerPtr = nullptr;
}

TEST_F(TToolbarMenuDisplayManagerTest, TheWindowManagersFlyoutsStateEnablesTheMenus)
{
    BuildMenus(true, true);
    BuildToolbar();
    emit m_Screen.GetWindowManager()->OnFlyoutsStateChange(false);
    EXPECT_FALSE(m_Manager->GetMenusEnabled());
    emit m_Screen.GetWindowManager()->OnFlyoutsStateChange(true);
    EXPECT_TRUE(m_Manager->GetMenusEnabled());
}

// Both menus can be open while one toolbox shows. With nothing visible the toggle opens the root;
// with A on top it closes A, and the root, which was open all along, shows again.
TEST_F(TToolboxMenuDisplayManagerTest, ToggleOpensTheRootOrClosesTheLastMenuOpened)
{
    BuildMenus(false, false);
    BuildToolbox();
    TToolbox *root = m_Toolbox->ToolboxForMenu(m_Root->GetMenuID());
    TToolbox *a = m_Toolbox->ToolboxForMenu(m_A->GetMenuID());
    EXPECT_FALSE(m_Toolbox->AreMenusVisible());

    m_Toolbox->ToggleMenus();
    EXPECT_TRUE(IsOpen(m_Root));
    // The canvas itself is not shown in this test, so isVisible would be false for its children.
    // The call used here asks whether the toolbox would appear along with the canvas.
    EXPECT_TRUE(root->isVisibleTo(&m_Canvas));

    Press(m_Root, m_OpenA);
    EXPECT_TRUE(a->isVisibleTo(&m_Canvas));
    EXPECT_FALSE(root->isVisibleTo(&m_Canvas)) << "only the menu opened last shows";

    m_Toolbox->ToggleMenus();
    EXPECT_FALSE(IsOpen(m_A));
    EXPECT_TRUE(IsOpen(m_Root));
    EXPECT_TRUE(root->isVisibleTo(&m_Canvas));
}

TEST_F(TToolboxMenuDisplayManagerTest, BackClosesTheRootToo)
{
    // The root may be closed here, unlike in the toolbar tests, so back leaves no menu visible.
    BuildMenus(false, true);
    BuildToolbox();
    m_Toolbox->OnBackRequested(m_Root->GetMenuID());
    EXPECT_FALSE(IsOpen(m_Root));
    EXPECT_FALSE(m_Toolbox->AreMenusVisible());
}

TEST_F(TToolboxMenuDisplayManagerTest, TheSubMenuToolboxIsHandedOverBeforeTheActivation)
{
    BuildMenus(false, true);
    BuildToolbox();
    m_Toolbox->OnElementPressed(m_Root->GetMenuID(), m_OpenA);
    EXPECT_EQ(m_Screen.GetHandedOverWidget(), m_Toolbox->ToolboxForMenu(m_A->GetMenuID()));
    // Two entries with the activation last mean that the hand-over came first.
    EXPECT_EQ(m_Screen.log.size(), 2);
    EXPECT_EQ(m_Screen.log.last(), "activated");
}

// A timeout during a press is ignored. The release makes the timer active again, and the next
// timeout closes even the root. The timeouts are called by hand, so the test does not wait for
// real ones.
TEST_F(TToolboxMenuDisplayManagerTest, APressedToolboxHoldsOffAutoHide)
{
    BuildMenus(false, true);
    BuildToolbox();
    m_Toolbox->OnToolboxPressed();
    m_Toolbox->OnMenuInteractionTimedOut();
    EXPECT_TRUE(IsOpen(m_Root));
    m_Toolbox->OnToolboxReleased();
    EXPECT_TRUE(m_Toolbox->IsInteractionTimerActive());
    m_Toolbox->OnMenuInteractionTimedOut();
    EXPECT_FALSE(IsOpen(m_Root));
}

TEST_F(TToolboxMenuDisplayManagerTest, ToolboxColumnsHoldFourWithoutABottomReserveElseThree)
{
    BuildMenus(false, true, 7);
    BuildToolbox();
    TToolbox *a = m_Toolbox->ToolboxForMenu(m_A->GetMenuID());
    struct Case
    {
        int reserve;
        int perColumn;
        QSize size;
    };
    // Seven buttons of 80 by 60 need two columns at four per column and three columns at three per
    // column.
    const Case cases[] = {
        {0, 4, QSize(2 * 80 + INPUT_WINDOW_SHADOW_SIZE + 10, 4 * 60 + INPUT_WINDOW_SHADOW_SIZE + 10)},
        {40, 3, QSize(3 * 80 + INPUT_WINDOW_SHADOW_SIZE + 10, 3 * 60 + INPUT_WINDOW_SHADOW_SIZE + 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reserve);
        m_Screen.SetReservedBottomHeights(0, c.reserve);
        // The reserve has to be set before this call, which takes it into account for the column
        // height.
        a->Layout();
        const QVector<TToolboxMenuElementButton *> buttons = a->GetButtons();
        ASSERT_EQ(buttons.size(), 7);
        // Indexes run down a column before going on to the next. With four per column, button 3
        // sits at 5, 185 and button 4 starts the second column at 85, 5.
        EXPECT_EQ(buttons[c.perColumn - 1]->pos(), QPoint(5, (c.perColumn - 1) * 60 + 5));
        EXPECT_EQ(buttons[c.perColumn]->pos(), QPoint(85, 5)) << "the next column starts";
        EXPECT_EQ(a->size(), c.size);
        // The box is aligned to the right, so each further column moves its left edge 80 pixels to
        // the left.
        EXPECT_EQ(a->x(), INPUT_WINDOW_SHADOW_SIZE + SCREEN_WIDTH - c.size.width() - 16 - WINDOW_TOOLBAR_WIDTH);
    }
}

TEST(TVerticalButtonShortcutPoolTest, FourShortcutsMakeTwoRowsOfTwoOtherCountsRowsOfThree)
{
    struct Case
    {
        int count;
        int rows;
        QVector<QPoint> cells;
    };
    const Case cases[] = {
        {4, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {5, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {2, 3, {{0, 0}, {0, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        TVerticalButtonShortcutPool pool(nullptr);
        QVector<TElementState> elements;
        // Adds one element more than the count and leaves it without the shortcut flag, so each
        // case also shows that such an element gets no cell.
        for (int index = 0; index < c.count + 1; ++index) {
            TElementState element =
                MakeMenuElement(EControl(index), TMMIDef("G", "G"), TMMIDef("E", "E"), TActivationConfig(), "E", "I");
            element.SetShortcut(index < c.count);
            elements << element;
        }
        QSignalSpy counts(&pool, &TVerticalButtonShortcutPool::ElementCountChanged);
        pool.UpdateFromMenuState(1, elements);
        // One signal for the whole update, not one for each element.
        EXPECT_EQ(counts.count(), 1);
        EXPECT_EQ(pool.GetRows(), c.rows);
        // A cell is column and then row, filled from top to bottom. With five shortcuts in three
        // rows the fourth goes to column 1, row 0.
        EXPECT_EQ(pool.GetCells(), c.cells);
        // Divides rounding up: five shortcuts in three rows give 7 / 3 = 2 columns, two give 4 / 3
        // = 1. The height below counts only rows in use, so two shortcuts take two button heights
        // although the grid has three rows.
        const int columns = (c.count + c.rows - 1) / c.rows;
        EXPECT_EQ(pool.GetPreferredSize(),
                  QSize(columns * SHORTCUT_BUTTON_WIDTH + INPUT_WINDOW_SHADOW_SIZE + 17,
                        std::min(c.rows, c.count) * SHORTCUT_BUTTON_HEIGHT + INPUT_WINDOW_SHADOW_SIZE + 12));
    }
}

TEST_F(TToolboxMenuDisplayManagerTest, ThePoolShowsTheShortcutsAndHidesAtZeroSize)
{
    BuildMenus(false, true);
    BuildToolbox();
    TVerticalButtonShortcutPool *pool = m_Toolbox->GetShortcutPool();
    EXPECT_TRUE(pool->isHidden());

    {
        // The block releases the write lock before the events are processed, so handlers that run
        // then do not meet a lock still held by this thread.
        const QWriteLocker locker(m_Manager->GetLock());
        m_A->ForceToShortcut(10);
    }
    // The pool follows the menu through queued events and still has its old state before this
    // call.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pool->isHidden());
    const QSize size = pool->GetPreferredSize();
    EXPECT_EQ(pool->size(), size);
    EXPECT_EQ(pool->pos(), QPoint(-10, SCREEN_HEIGHT - size.height() - DASHBOARD_PANEL_STANDARD_HEIGHT + 5));

    {
        const QWriteLocker locker(m_Manager->GetLock());
        // Element 10 is the only shortcut, so hiding it empties the pool, which then disappears
        // and gives up its size as well.
        m_A->SetVisibleInternal(10, false);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(pool->isHidden());
    EXPECT_EQ(pool->size(), QSize(0, 0));
}

} // namespace
