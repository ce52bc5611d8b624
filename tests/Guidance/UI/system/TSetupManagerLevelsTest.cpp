// The setup contents' levels: the stack's sizes, the perspective frames and their
// animation, and the automatic implement detection started from the setup.
#include "TSetupManager.h"

#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TAutoImplementDetector.h"
#include "TConfigManager.h"
#include "TConfigMenu.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TProgressDialog.h"
#include "TScreenNavigator.h"
#include "TStackableWidget.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "SetupMenuPress.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds the setup manager on demand through Open and not in SetUp, so that a test can first set
// the globals the manager is built from, such as the screen height. The fixture owns the features
// and the manager, keeps the ids of the registered pages, and puts the globals back after each
// test.
class TSetupManagerLevelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Config.SetParam(EParamID(12827), -1, false);
    }
    void TearDown() override
    {
        // The manager goes first, while the configuration and the globals it was built with still
        // stand.
        Close();
        PERSPECTIVE_TABLE_OF_CONTENTS = false;
        SCREEN_HEIGHT = m_ScreenHeight;
        m_Controller.m_featureManager = nullptr;
        ConfigManager = nullptr;
    }
    // The pages go with the setup manager, their parent.
    void Close()
    {
        // The ids are removed while their pages still exist; the other way round the navigator
        // would hold ids of destroyed pages.
        for (int id : m_Registered)
            TScreenNavigator::RemoveScreen(id);
        m_Registered.clear();
        m_Manager.reset();
    }
    TSetupManager &Open(std::set<int> features = {0, 2})
    {
        // The old manager holds a pointer to the old feature set, so it has to be gone before
        // m_Features is replaced. References and menu pointers from an earlier Open end here.
        Close();
        m_Features = std::make_unique<TFixedFeatures>(std::move(features));
        m_Manager = std::make_unique<TSetupManager>(nullptr, nullptr, m_Features.get());
        m_Manager->Setup();
        for (int id : {70, 71, 76, 83, 88}) {
            TScreenNavigator::AddScreen<TWindow>(id, m_Manager.get());
            m_Registered.push_back(id);
        }
        // The pages need the manager as their parent and so are registered after Setup; this
        // update lets the menus take them into account.
        m_Manager->UpdateMenus();
        return *m_Manager;
    }
    // Calls the frame slot by name and directly, so the animation moves on by one step per call
    // without waiting for a timer.
    void Tick() { QMetaObject::invokeMethod(m_Manager.get(), "OnNextFrame", Qt::DirectConnection); }
    // Ticks until the contents rest; the number of ticks it took.
    int TicksToRest()
    {
        int ticks = 0;
        // The limit of 100 keeps a transition that never rests from hanging the test; the caller's
        // comparison with 4 then fails instead.
        while (m_Manager->GetTransitionState() != TSetupManager::IdleTransition && ticks < 100) {
            Tick();
            ++ticks;
        }
        return ticks;
    }
    // Goes from a menu's kind through its handle to the menu. In these tests kind 1 is the user
    // menu and kind 2 the system menu.
    TConfigMenu *Menu(int kind) const { return m_Manager->GetMenu(m_Manager->GetTopLevelMenuHandle(kind)); }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFeatureManager m_FeatureManager {&m_Config, nullptr, nullptr, nullptr};
    std::unique_ptr<TFixedFeatures> m_Features;
    std::unique_ptr<TSetupManager> m_Manager;
    std::vector<int> m_Registered;
    // The fixture is built anew for each test, so this holds the height from before the test
    // changes it.
    const int m_ScreenHeight = SCREEN_HEIGHT;
};

} // namespace

TEST_F(TSetupManagerLevelsTest, TheMenuStackTakesTheSizeOfItsPanel)
{
    // The height -1 marks a panel on which the stack is given no fixed height, so its minimum and
    // maximum have to differ. On the 600 panel the stack has room for two and a half menus, on the
    // 272 panel for three.
    const struct
    {
        int screenHeight;
        int stackHeight;
    } cases[] = {{768, 3 * MAX_MENU_HEIGHT + MIN_MENU_HEIGHT},
                 {1080, 3 * MAX_MENU_HEIGHT + MIN_MENU_HEIGHT},
                 {600, int(2.5 * MAX_MENU_HEIGHT)},
                 {272, 3 * MAX_MENU_HEIGHT},
                 {480, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screenHeight);
        SCREEN_HEIGHT = c.screenHeight;
        TStackableWidget *stack = Open().GetMenuStack();
        ASSERT_NE(stack, nullptr);
        if (c.stackHeight == -1) {
            EXPECT_NE(stack->minimumHeight(), stack->maximumHeight()) << "left at the size it was made with";
        } else {
            EXPECT_EQ(stack->height(), c.stackHeight);
            EXPECT_EQ(stack->maximumHeight(), c.stackHeight);
            // The lower edge, y plus height, always comes to 10 more than the screen height: 778
            // on the 768 panel.
            EXPECT_EQ(stack->y(), SCREEN_HEIGHT - c.stackHeight + 10);
        }
    }
}

TEST_F(TSetupManagerLevelsTest, ThePerspectiveFramesRecedeLogarithmically)
{
    // Set before Open, since the manager is built for one kind of contents or the other.
    PERSPECTIVE_TABLE_OF_CONTENTS = true;
    TSetupManager &setup = Open();
    const double scale = double(TABLE_OF_CONTENTS_SCALE_FACTOR);
    const int span = TABLE_OF_CONTENTS_TARGET_Y - TABLE_OF_CONTENTS_MIN_Y;
    // Frame 0 stands at x = 0.01, three times as deep as frame 4 at x = 1.
    EXPECT_EQ(setup.GetSizeTableEntry(0), int(3.0 * 430.0 / 3.0 * scale));
    EXPECT_EQ(setup.GetSizeTableEntry(4), int(430.0 / 3.0 * scale));
    EXPECT_EQ(setup.GetYTableEntry(4), TABLE_OF_CONTENTS_TARGET_Y);
    // The y follows the same depth: depth times span plus the minimum. Depth 1 gives exactly the
    // target y, depth 3 lies three spans from the minimum.
    EXPECT_EQ(setup.GetYTableEntry(0), int(3.0 * span + TABLE_OF_CONTENTS_MIN_Y));
    // Frame 8 stands at x = 2, so its depth is 1 - 0.301, about 0.699, and its size about 100
    // before the scale.
    const double depth8 = 1.0 - std::log10(double(2.0f));
    EXPECT_EQ(setup.GetSizeTableEntry(8), int(depth8 * 430.0 / 3.0 * scale));
    for (int frame = 1; frame < TSetupManager::FrameCount; ++frame) {
        EXPECT_LT(setup.GetSizeTableEntry(frame), setup.GetSizeTableEntry(frame - 1)) << frame;
        // The sizes have to shrink at each step, but y is in whole pixels and two neighbours may
        // share one. It never reaches the minimum, which would be depth 0.
        EXPECT_LE(setup.GetYTableEntry(frame), setup.GetYTableEntry(frame - 1)) << frame;
        EXPECT_GT(setup.GetYTableEntry(frame), TABLE_OF_CONTENTS_MIN_Y) << frame;
    }
    // The root rests at frame 4, placed by its table entries.
    EXPECT_EQ(setup.GetLevelFrame(0), 4);
    EXPECT_EQ(setup.GetLevelMenu(0), setup.GetRootMenu());
    EXPECT_EQ(setup.GetRootMenu()->y(), TABLE_OF_CONTENTS_TARGET_Y);
    EXPECT_EQ(setup.GetRootMenu()->GetMenuSize(), setup.GetSizeTableEntry(4));
}

TEST_F(TSetupManagerLevelsTest, OpeningAndClosingALevelTakeFourFramesEach)
{
    PERSPECTIVE_TABLE_OF_CONTENTS = true;
    TSetupManager &setup = Open();
    auto *up = setup.findChild<QPushButton *>(QStringLiteral("Up to the previous menu"));
    ASSERT_NE(up, nullptr);
    EXPECT_FALSE(up->isEnabled()) << "nothing above the table of contents";
    setup.OnUp();
    EXPECT_EQ(setup.GetTransitionState(), TSetupManager::IdleTransition) << "Up at level 0";

    TConfigMenu *system = Menu(2);
    // Items count from 0 and kinds from 1, so item 1 opens the menu of kind 2. The level and its
    // menu are set by the click itself, before the first tick.
    setup.GetRootMenu()->OnItemClicked(1);
    EXPECT_EQ(setup.GetTransitionState(), TSetupManager::OpeningTransition);
    EXPECT_EQ(setup.GetCurrentLevel(), 1);
    EXPECT_EQ(setup.GetLevelMenu(1), system);
    EXPECT_TRUE(up->isEnabled());
    // The root recedes from frame 4 to frame 8, which takes the four ticks.
    EXPECT_EQ(TicksToRest(), 4);
    EXPECT_EQ(setup.GetLevelFrame(0), 8);
    EXPECT_EQ(setup.GetLevelFrame(1), 4);
    EXPECT_TRUE(system->IsCurrent());
    EXPECT_FALSE(setup.GetRootMenu()->IsCurrent()) << "only the current level takes clicks";

    setup.OnUp();
    EXPECT_EQ(setup.GetTransitionState(), TSetupManager::ClosingTransition);
    // The way back is as long, the root coming from frame 8 to 4. At rest the slot of level 1 is
    // empty and its menu hidden.
    EXPECT_EQ(TicksToRest(), 4);
    EXPECT_EQ(setup.GetLevelFrame(0), 4);
    EXPECT_EQ(setup.GetLevelMenu(1), nullptr);
    EXPECT_TRUE(system->isHidden());
    EXPECT_EQ(setup.GetCurrentLevel(), 0);
    EXPECT_FALSE(up->isEnabled());
}

TEST_F(TSetupManagerLevelsTest, ChangesWhileALevelOpensAreReplayedInOrder)
{
    PERSPECTIVE_TABLE_OF_CONTENTS = true;
    TSetupManager &setup = Open();
    TConfigMenu *system = Menu(2);
    // The second item of the system menu has to lead to a menu of its own, or there would be no
    // third level to queue.
    TConfigMenu *gps = setup.GetMenu(system->GetItems()[1]->GetHandle());
    ASSERT_NE(gps, nullptr);
    setup.GetRootMenu()->OnItemClicked(1);
    Tick();
    // A show and then a hide arrive while level 1 still opens.
    setup.OnLevelTransition(gps, true, 2);
    setup.OnLevelTransition(gps, false, 1);
    EXPECT_EQ(setup.GetLevelMenu(2), nullptr) << "queued, not yet shown";
    bool shownOnTop = false;
    // Level 2 is there only until the queued hide takes it away, so it is looked for after each
    // tick and not at the end.
    for (int tick = 0; tick < 100 && setup.GetTransitionState() != TSetupManager::IdleTransition; ++tick) {
        Tick();
        shownOnTop = shownOnTop || (setup.GetLevelMenu(2) == gps && setup.GetCurrentLevel() == 2);
    }
    EXPECT_TRUE(shownOnTop) << "the show is replayed first";
    EXPECT_EQ(setup.GetTransitionState(), TSetupManager::IdleTransition);
    EXPECT_EQ(setup.GetCurrentLevel(), 1) << "then the hide";
    EXPECT_EQ(setup.GetLevelMenu(2), nullptr);
    EXPECT_EQ(setup.GetLevelMenu(1), system);
    // Levels not in use need a valid frame too, as frames index the size and y tables.
    for (int level = 0; level < TSetupManager::LevelCount; ++level) {
        EXPECT_GE(setup.GetLevelFrame(level), 0);
        EXPECT_LT(setup.GetLevelFrame(level), TSetupManager::FrameCount);
    }
}

TEST_F(TSetupManagerLevelsTest, FinishingAtOnceCompletesATransitionInOneCall)
{
    PERSPECTIVE_TABLE_OF_CONTENTS = true;
    TSetupManager &setup = Open();
    setup.SetFinishTransitionsAtOnce(true);
    // No tick is sent in this test, so the frames 8 and 4 have to be reached within the click.
    setup.GetRootMenu()->OnItemClicked(1);
    EXPECT_EQ(setup.GetTransitionState(), TSetupManager::IdleTransition);
    EXPECT_EQ(setup.GetLevelFrame(0), 8);
    EXPECT_EQ(setup.GetLevelFrame(1), 4);
    // The window is not shown, so isVisible would be false whatever the menu's state; isVisibleTo
    // asks only as far as the parent.
    EXPECT_TRUE(Menu(2)->isVisibleTo(Menu(2)->parentWidget()));
}

// Stacked, a menu the operator opens shows at once below the one it came from.
TEST_F(TSetupManagerLevelsTest, TheStackedContentsShowAndHideMenusAtOnce)
{
    TSetupManager &setup = Open();
    TConfigMenu *system = Menu(2);
    setup.GetRootMenu()->OnItemClicked(1);
    EXPECT_EQ(setup.GetMenuStack()->GetLevelOf(system), 1);
    EXPECT_FALSE(system->isHidden());
    EXPECT_TRUE(setup.IsHintShown());
    // Both menus belong on level 1, so opening the second takes the first off the stack.
    setup.GetRootMenu()->OnItemClicked(0);
    EXPECT_TRUE(system->isHidden()) << "the user menu takes its place";
    EXPECT_EQ(setup.GetMenuStack()->GetLevelOf(Menu(1)), 1);
}

namespace {

// A seeder the console controls itself, with a granular and a liquid channel: its menus
// reach the fourth level of the contents.
class TOwnSeeder : public TFeatureManager
{
public:
    using TFeatureManager::TFeatureManager;
    bool UsesSeederPanel() override { return true; }
    // The count is 1 whatever the argument, so the seeder's menu has a Liquid item to press beside
    // the Granular one.
    int CountLiquidChannels(bool) override { return 1; }
};

// One entry per open level, the table of contents first, so comparing the result also checks how
// many levels are open.
std::vector<bool> MaximisedLevels(const TStackableWidget &stack)
{
    std::vector<bool> levels;
    for (int level = 0; level < stack.NumberOfWidgets(); ++level)
        levels.push_back(stack.IsMaximised(level));
    return levels;
}

} // namespace

// The operator opens the seeder's menus down to the fourth level on each panel; the
// stack gives the levels their room as they open and close again.
TEST_F(TSetupManagerLevelsTest, TheStackedLevelsMakeRoomForTheDeepestOnTallPanels)
{
    TOwnSeeder seeder {&m_Config, nullptr, nullptr, nullptr};
    m_Controller.m_featureManager = &seeder;
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Drill"));
    m_Config.SetParam(EParamID(9182), 1, false);
    m_Config.SetParam(EParamID(6816), 6, false);
    // A step without a menu presses the button of that name.
    struct SStep
    {
        const char *menu;
        const char *caption;
        // The state expected after the step, with false for a minimised level.
        std::vector<bool> maximised;
    };
    // The last two steps expect the same levels, because Tank opens a page and not a deeper menu.
    const std::vector<SStep> toTheGranularTank = {{"", "Implement", {true, true}},
                                                  {"ImplementMenu", "Seeder", {true, true, true}},
                                                  {"SeederMenu", "Granular", {true, true, true, true}},
                                                  {"SeederGranularMenu", "Tank", {true, true, true, true}}};
    // The lower the stack, the sooner levels are minimised. On the 600 panel the third level costs
    // the table of contents its room and the fourth leaves only itself maximised. On the 768 panel
    // the fourth level minimises the table of contents alone, and going back to three levels
    // restores it. On the 1080 panel the four levels stay maximised until the Tank page is opened.
    const struct
    {
        int screenHeight;
        std::vector<SStep> steps;
    } cases[] = {
        {600,
         {{"", "Implement", {true, true}},
          {"ImplementMenu", "Seeder", {false, true, true}},
          {"SeederMenu", "Granular", {false, false, false, true}},
          {"SeederGranularMenu", "Tank", {false, false, false, true}},
          {nullptr, "Return to Table of Contents", {false}},
          {"", "System", {true, true}}}},
        {768,
         {{"", "Implement", {true, true}},
          {"ImplementMenu", "Seeder", {true, true, true}},
          {"SeederMenu", "Granular", {false, true, true, true}},
          {"SeederMenu", "Liquid", {false, true, true, true}},
          {"ImplementMenu", "Seeder", {true, true, true}},
          {"SeederMenu", "Granular", {false, true, true, true}},
          {"SeederGranularMenu", "Tank", {false, true, true, true}},
          {nullptr, "Return to Table of Contents", {true}},
          {"", "System", {true, true}}}},
        {1080,
         {{"", "Implement", {true, true}},
          {"ImplementMenu", "Seeder", {true, true, true}},
          {"SeederMenu", "Granular", {true, true, true, true}},
          {"SeederGranularMenu", "Tank", {false, true, true, true}}}},
        {480, toTheGranularTank},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screenHeight);
        SCREEN_HEIGHT = c.screenHeight;
        // Each panel starts at the contents, not at the page the one before left open.
        m_Config.SetParam(EParamID(12827), -1, false);
        TSetupManager &setup = Open({0, 2, 5, 8});
        // The seeder's granular and liquid tank pages.
        for (int id : {121, 129}) {
            TScreenNavigator::AddScreen<TWindow>(id, &setup);
            // Listed with the others, so that the next Open or TearDown unregisters these pages
            // before their parent goes.
            m_Registered.push_back(id);
        }
        // Open updated the menus before the tank pages existed, so they are updated again.
        setup.UpdateMenus();
        // The steps ask whether a button is visible, which needs the window itself to be shown.
        setup.show();
        TStackableWidget &stack = *setup.GetMenuStack();
        std::vector<TConfigMenu *> opened;
        for (const SStep &step : c.steps) {
            SCOPED_TRACE(step.caption);
            if (step.menu) {
                ASSERT_TRUE(PressSetupMenuItem(setup, step.menu, step.caption));
            } else {
                auto *button = setup.findChild<QPushButton *>(QLatin1String(step.caption));
                ASSERT_NE(button, nullptr);
                // A click from code works on a hidden button as well, so visibility is asserted
                // separately.
                ASSERT_TRUE(button->isVisible());
                button->click();
            }
            EXPECT_EQ(MaximisedLevels(stack), step.maximised);
            for (int level = 0; level < stack.NumberOfWidgets(); ++level) {
                auto *menu = qobject_cast<TConfigMenu *>(stack.GetLevel(level));
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(menu->GetLevel(), level) << "each menu at its own level";
                EXPECT_FALSE(menu->isHidden());
                if (level > 0) {
                    // A level lies below the one it was opened from, over the part a
                    // minimised one gives up.
                    const int room = stack.IsMaximised(level - 1) ? MAX_MENU_HEIGHT - LEVEL_SPACER : MIN_MENU_HEIGHT;
                    EXPECT_EQ(menu->y() - stack.GetLevel(level - 1)->y(), room) << level;
                }
            }
            // This list remembers each menu that was the deepest after some step, so one that has
            // since left the stack can still be checked. A menu may be in it twice, which only
            // repeats the check.
            for (TConfigMenu *menu : opened) {
                if (stack.GetLevelOf(menu) < 0) {
                    EXPECT_TRUE(menu->isHidden()) << menu->objectName().toStdString() << " closed with its level";
                }
            }
            if (auto *deepest = qobject_cast<TConfigMenu *>(stack.GetLevel(stack.NumberOfWidgets() - 1)))
                opened.push_back(deepest);
        }
        if (c.screenHeight == 768) {
            // Back at four levels, the table of contents gives up what the fourth needs.
            ASSERT_TRUE(PressSetupMenuItem(setup, "", "Implement"));
            ASSERT_TRUE(PressSetupMenuItem(setup, "ImplementMenu", "Seeder"));
            ASSERT_TRUE(PressSetupMenuItem(setup, "SeederMenu", "Granular"));
            // The stack reaches 10 px below the window: the fourth ends at the window's
            // foot, whole in sight, and the levels above keep their spacing.
            EXPECT_EQ(stack.mapTo(&setup, stack.GetLevel(3)->geometry().bottomLeft()).y(), setup.height() - 1)
                << "four levels end at the window's foot";
            // The right side is the window's height less the stack's lower edge, here -10: the
            // table of contents has moved up by the part of the stack that lies below the window.
            EXPECT_EQ(stack.GetLevel(0)->y(), setup.height() - stack.y() - stack.height());
        }
    }
    // The setting outlives the temporary proxy that wrote it, so it is reset for the tests that
    // follow.
    TSystemSettingsProxy().SetActiveImplement(QString());
}

TEST_F(TSetupManagerLevelsTest, WithTheWizardAndTheDetectorOnlyTheWizardRuns)
{
    // Feature 98 brings the wizard and 99 the detector; the tests below open with 99 alone to get
    // the detector.
    TSetupManager &setup = Open({0, 2, 98, 99});
    setup.RunECUSetupWizard(false);
    EXPECT_NE(setup.GetECUSetupWizard(), nullptr);
    EXPECT_EQ(setup.GetAutoImplementDetector(), nullptr);
    EXPECT_FALSE(setup.GetDetectionProgress()->isVisible());
    // This Open destroys the manager that setup refers to, so the next check goes through
    // m_Manager.
    Open({0, 2}).RunECUSetupWizard(false);
    EXPECT_EQ(m_Manager->GetAutoImplementDetector(), nullptr) << "neither feature";
}

TEST_F(TSetupManagerLevelsTest, TheDetectorsResultLeadsToTheImplementGeometry)
{
    m_Controller.m_featureManager = &m_FeatureManager;
    for (int shownBefore : {83, 71}) {
        SCOPED_TRACE(shownBefore);
        TSetupManager &setup = Open({0, 2, 99});
        setup.show();
        setup.OnShowScreen(shownBefore);
        setup.RunECUSetupWizard(false);
        TAutoImplementDetector *detector = setup.GetAutoImplementDetector();
        ASSERT_NE(detector, nullptr);
        EXPECT_EQ(detector->GetState(), TAutoImplementDetector::WaitISOManager);
        TProgressDialog *progress = setup.GetDetectionProgress();
        EXPECT_EQ(progress->GetMessage(), QStringLiteral("Attempting to find ECU."));
        EXPECT_EQ(progress->GetProgress(), 0);

        // A failure is accepted while the detector still waits for the ISO manager. A found ECU is
        // not, as the next test shows.
        emit m_FeatureManager.ECUDetectionFailed();
        EXPECT_EQ(detector->GetState(), TAutoImplementDetector::Failed);
        EXPECT_TRUE(progress->GetMessage().endsWith(QStringLiteral("No ECU Detected.")));
        EXPECT_EQ(progress->GetProgress(), 100);
        EXPECT_TRUE(progress->isVisible()) << "the result waits for the operator";
        // The failure writes its fallback into the configuration at once, before the operator
        // answers: 2 here, where a found ECU writes 0.
        EXPECT_EQ(m_Config.GetParam(EParamID(6565)).toInt(), 2) << "the implement without ECU";
        EXPECT_EQ(m_Config.GetParam(EParamID(6439)).toInt(), 200);
        // An operator already on page 71 stays there, while one on page 83 is led to page 70.
        EXPECT_EQ(setup.GetCurrentScreenId(), shownBefore == 71 ? 71 : 70);

        // Cancel resets the detector and takes the dialog down; a new run starts afresh.
        progress->OnCancel();
        EXPECT_EQ(detector->GetState(), TAutoImplementDetector::Idle);
        EXPECT_FALSE(progress->isVisible());
        setup.RunECUSetupWizard(false);
        EXPECT_EQ(setup.GetAutoImplementDetector(), detector) << "one detector for every run";
        EXPECT_EQ(detector->GetState(), TAutoImplementDetector::WaitISOManager);
        delete detector;
    }
}

TEST_F(TSetupManagerLevelsTest, OkOnTheDetectionResultAsksForTheRestart)
{
    m_Controller.m_featureManager = &m_FeatureManager;
    TSetupManager &setup = Open({0, 2, 99});
    setup.RunECUSetupWizard(false);
    TAutoImplementDetector *detector = setup.GetAutoImplementDetector();
    ASSERT_NE(detector, nullptr);
    emit m_FeatureManager.ECUDetected(QStringLiteral("A0000F0004E1A2B3"));
    EXPECT_EQ(detector->GetState(), TAutoImplementDetector::WaitISOManager) << "no answer before detection starts";
    EXPECT_FALSE(m_Controller.IsRestartRequired());
    detector->Reset();
    EXPECT_EQ(detector->GetState(), TAutoImplementDetector::Idle);
    EXPECT_EQ(m_Config.GetParam(EParamID(6580)).toInt(), 1) << "a reset while waiting writes the fallback";
    // The detector is idle again by now, so OK on the dialog has to ask for the restart without a
    // run in progress.
    setup.GetDetectionProgress()->OnOk();
    EXPECT_TRUE(m_Controller.IsRestartRequired());
    delete detector;
}

TEST_F(TSetupManagerLevelsTest, TheProgressFollowsTheDetectionFromTheReadyLinkToTheFoundECU)
{
    m_Controller.m_featureManager = &m_FeatureManager;
    TSetupManager &setup = Open({0, 2, 99});
    setup.RunECUSetupWizard(false);
    TAutoImplementDetector *detector = setup.GetAutoImplementDetector();
    ASSERT_NE(detector, nullptr);
    TProgressDialog *progress = setup.GetDetectionProgress();
    // The ready link moves the detector from waiting to detecting, but not necessarily within the
    // emit, hence the wait for the state.
    emit m_Controller.ISOManagerReady({0});
    ASSERT_TRUE(TestSupport::WaitUntil([detector] { return detector->GetState() == TAutoImplementDetector::Detecting; }));
    // The progress has three marks: 0 while waiting for the link, 50 while detecting and 100 for
    // either result.
    EXPECT_EQ(progress->GetProgress(), 50);
    EXPECT_EQ(progress->GetMessage(), QStringLiteral("Attempting to find ECU."));

    // The same signal was ignored while the detector waited; now that it is detecting, the signal
    // ends the run and its string is stored as it came.
    emit m_FeatureManager.ECUDetected(QStringLiteral("A00086000CE0DA01"));
    EXPECT_EQ(detector->GetState(), TAutoImplementDetector::Detected);
    EXPECT_TRUE(progress->GetMessage().endsWith(QStringLiteral("ECU Detected"))) << progress->GetMessage().toStdString();
    EXPECT_EQ(progress->GetProgress(), 100);
    EXPECT_EQ(m_Config.GetParam(EParamID(6807)).toString(), QStringLiteral("A00086000CE0DA01"));
    EXPECT_EQ(m_Config.GetParam(EParamID(6565)).toInt(), 0) << "the found section/rate ECU controls the implement";
    delete detector;
}
