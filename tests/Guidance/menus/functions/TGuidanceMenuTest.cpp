/*
 * Checks how the guidance menu sets up its elements and how they react to modes, features, presses
 * and signals. One fixture builds the menu alone with fixed submenu ids, so a test can set
 * parameters first, build, and then read element states or invoke an activation directly. The
 * other takes the menu out of a real map canvas and sends activations through the menu manager, so
 * toolbars, mini views, the guide and the quick-start control take part. Both lean on the console
 * state of the base fixture, and both drop their menu or canvas before that state is torn down.
 */
#include "TGuidanceMenu.h"

#include "MenuConsole.h"
#include "RecordingTranslator.h"
#include "TABLinePatternProxy.h"
#include "TBaseToolBar.h"
#include "TGuideWidget.h"
#include "THierarchicalMenuManager.h"
#include "TMapCanvas.h"
#include "TQuickStartBaseControl.h"
#include "TQuickStartStatus.h"
#include "TStevraCalibration.h"
#include "TTaskWindow.h"
#include "TWindowManager.h"

#include <QSignalSpy>

#include <memory>

namespace guidance_menu_test {

namespace {

// The menu ids the guidance menu is handed: field 1, job 2, task-data job 3,
// guideline 4, steering options 5, nudge 6, guidance mode 7, controlled traffic 8.
enum EMenuId
{
    // The eight ids differ from one another, so two submenu arguments swapped in the constructor
    // call show up as a wrong id in the recipe test.
    FieldMenu = 1,
    JobMenu = 2,
    TaskDataMenu = 3,
    GuidelineMenu = 4,
    SteeringOptionsMenu = 5,
    NudgeMenu = 6,
    GuidanceModeMenu = 7,
    ControlledTrafficMenu = 8,
};

// A window that only shows and hides.
class TPlainWindow : public TTaskWindow
{
public:
    // The inherited window behaviour is enough here, because the test that registers this type
    // looks at nothing but its visibility.
    explicit TPlainWindow(QWidget *parent) : TTaskWindow(parent) {}
};

// The menu is held by pointer and not built in a set-up step, because several tests need
// parameters, screens or a translator in place before construction.
class GuidanceMenuTest : public MenuConsole
{
protected:
    void TearDown() override
    {
        // The menu was handed pointers to members of the base fixture, so it goes first, while
        // those members are still in their working state.
        m_Menu.reset();
        MenuConsole::TearDown();
    }

    // When called again, the new menu is fully constructed before the assignment destroys the
    // previous one, so for a moment two menus exist on the same console.
    TGuidanceMenu &Build()
    {
        m_Menu = std::make_unique<TGuidanceMenu>(nullptr, m_Guidelines.get(), nullptr, &m_Levels, &m_Features,
                                                 FieldMenu, JobMenu, TaskDataMenu, GuidelineMenu,
                                                 SteeringOptionsMenu, NudgeMenu, GuidanceModeMenu,
                                                 ControlledTrafficMenu);
        return *m_Menu;
    }

    // Dereferences without a null check, so the key must belong to an element the menu has.
    // Control 31 can be absent, which is why its test asks GetElementState() itself.
    const TElementState &Element(int key) const { return *m_Menu->GetElementState(key); }
    int SubMenuOf(int key) const { return Element(key).GetActivationConfig().GetSubMenuID(); }
    // Invokes the configuration directly, with no menu manager and no look at the enabled state. A
    // disabled element can therefore be pressed too, as the quick-start test does with control 26.
    bool Press(int key) { return Element(key).GetActivationConfig().Invoke(); }

    std::unique_ptr<TGuidanceMenu> m_Menu;
};

} // namespace

// Control 31 is chosen once: the steering options with a linked steering controller,
// else the receiver's own calibration for receivers 2 and 5, else nothing.
TEST_F(GuidanceMenuTest, ControlThirtyOneFollowsTheSteeringLinkAndTheReceiver)
{
    // Receiver 2 appears with and without the link to show that the link wins: linked it gives the
    // steering options, unlinked the receiver calibration. Receivers 4 and 0 without a link give
    // no path at all.
    const struct
    {
        bool linked;
        int receiver;
        const char *path;
        bool receiverMode;
    } cases[] = {
        {true, 2, "Guidance/SteeringOptionsMenu", false}, {true, 4, "Guidance/SteeringOptionsMenu", false},
        {false, 2, "Guidance/ReceiverCalibrationMenu", true}, {false, 5, "Guidance/ReceiverCalibrationMenu", true},
        {false, 4, nullptr, false}, {false, 0, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "linked " << c.linked << " receiver " << c.receiver);
        // Each row starts with a newly registered calibration window, so a title set in an earlier
        // row cannot carry over into this one.
        TScreenNavigator::RemoveAllScreens();
        TScreenNavigator::AddScreen<TStevraCalibration>(TStevraCalibration::ScreenId, &m_Screen);
        // The window is registered under ScreenId but looked up by number, so the row works only
        // while ScreenId is 28.
        auto *calibration = qobject_cast<TStevraCalibration *>(TScreenNavigator::GetScreen(28));
        // The link and the receiver are both set before Build(), since the element is decided
        // during construction and a later change would come too late for this row.
        m_Controller->m_steeringLinked = c.linked;
        SetParam(12570, c.receiver);
        Build();
        const TElementState *element = m_Menu->GetElementState(31);
        // Eight elements exist in each row; control 31 is the ninth when a path is expected.
        EXPECT_EQ(m_Menu->GetElementsState().size(), c.path ? 9 : 8);
        if (!c.path) {
            EXPECT_EQ(element, nullptr);
        } else {
            // Stops the test on null, because the lines below read through the pointer.
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->GetMMIDef().ToPath(false, '/'), QString::fromLatin1(c.path));
        }
        // Read before the press further down, so a changed title comes from building the menu and
        // not from opening the window.
        EXPECT_EQ(calibration->GetTitle(),
                  c.receiverMode ? QStringLiteral("Receiver Calibration") : QStringLiteral("Steering Calibration"));
        if (c.receiverMode) {
            EXPECT_EQ(element->GetActivationConfig().GetHideMode(), ElementHideAllMenus);
            EXPECT_TRUE(Press(31));
            EXPECT_TRUE(calibration->isVisible());
        } else if (c.path) {
            EXPECT_EQ(SubMenuOf(31), int(SteeringOptionsMenu));
        }
    }
    m_Controller->m_steeringLinked = false;
}

// The guideline element opens the mode menu in guide-lock and the guideline menu in
// every other mode; both it and the controlled-traffic element show the mode's icon.
TEST_F(GuidanceMenuTest, TheGuidelineElementFollowsTheGuidanceMode)
{
    // Built once ahead of the loop, so each pass checks that the existing menu follows the
    // parameter rather than a menu built for that mode.
    Build();
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        SetParam(12730, mode);
        EXPECT_EQ(Element(30).GetIconName(), GuidanceModeIconName(mode));
        // For example, mode 3 expects submenu 4, the guideline menu, while mode 6 expects submenu
        // 7, the mode menu.
        EXPECT_EQ(SubMenuOf(30), mode == 6 ? int(GuidanceModeMenu) : int(GuidelineMenu));
        EXPECT_EQ(Element(32).GetIconName(), GuidanceModeIconName(mode));
    }
    // The loop compares icons with GuidanceModeIconName(); this last step pins the literal icon
    // name for mode 6, with the mode stored before the signal announces it.
    m_Config.SetParam(EParamID(12730), 6, false);
    emit m_Guidelines->GuidelineModeChanged(GUIDELOCK_PATTERN);
    EXPECT_EQ(Element(30).GetIconName(), QStringLiteral("guidelock"));
}

// Only the changed features that the menu follows change it: controlled traffic turns
// the nudge element into the GPS drift options and hides the guideline element; the
// job helpers tell the main screen whether job assist is on.
TEST_F(GuidanceMenuTest, FeatureChangesTouchOnlyWhatTheyConcern)
{
    // The drift press at the end of the controlled-traffic step needs a window to show, and it
    // looks for it under screen 24.
    TScreenNavigator::AddScreen<TPlainWindow>(24, &m_Screen);
    Build();
    QSignalSpy announced(m_Menu.get(), &TMenuState::ElementStateChanged);
    // A copy, not a reference: it has to keep the state as built while the element itself is
    // changed and changed back.
    const TElementState before = Element(33);

    // Feature 5 stands for those the menu does not follow, so the count of announcements has to
    // stay at zero.
    SetFeature(5, true);
    EXPECT_EQ(announced.count(), 0);

    SetFeature(18, true);
    // Hiding one element and reworking another go out as a single announcement, not one for each
    // element touched.
    EXPECT_EQ(announced.count(), 1);
    EXPECT_FALSE(Element(30).IsVisible());
    EXPECT_TRUE(Element(32).IsVisible());
    EXPECT_EQ(Element(33).GetName(), QStringLiteral("GPS Drift Compensation Menu"));
    EXPECT_EQ(Element(33).GetIconName(), QStringLiteral("gpsdrift"));
    const TActivationConfig drift = Element(33).GetActivationConfig();
    // With no submenu, marked by -1, the press is carried out by calling the named method on the
    // menu itself. The name is matched as text, so renaming the slot has to be followed here.
    EXPECT_EQ(drift.GetReceiver(), m_Menu.get());
    EXPECT_EQ(drift.GetMethod(), QByteArray("OnNudgePressed"));
    EXPECT_EQ(drift.GetSubMenuID(), -1);
    EXPECT_EQ(drift.GetHideMode(), ElementHideNone);
    EXPECT_EQ(drift.GetArgument(), -1);
    EXPECT_TRUE(Press(33));
    EXPECT_TRUE(TScreenNavigator::GetScreen(24)->isVisible());

    SetFeature(18, false);
    EXPECT_TRUE(Element(30).IsVisible());
    // Compares the whole state, so a name, icon, submenu or receiver left over from the drift form
    // would fail.
    EXPECT_EQ(Element(33), before) << "back to the nudge menu as built";

    // Both features cause one announcement each, but only 30 switches job assist on; with 29 the
    // screen has to keep reporting it as off.
    for (int feature : {29, 30}) {
        SCOPED_TRACE(feature);
        // Clears what the earlier steps and the previous pass recorded, so the count below belongs
        // to this one feature change.
        announced.clear();
        SetFeature(feature, true);
        EXPECT_EQ(announced.count(), 1);
        EXPECT_EQ(m_Screen.IsJobAssistEnabled(), feature == 30);
        SetFeature(feature, false);
        EXPECT_FALSE(m_Screen.IsJobAssistEnabled());
    }
}

TEST_F(GuidanceMenuTest, TaskDataShowsItsJobMenuInPlaceOfTheOther)
{
    Build();
    // Going to true and then back to false shows that the two job elements swap in both
    // directions, and that exactly one of them is visible after each change.
    for (bool taskData : {true, false}) {
        SCOPED_TRACE(taskData);
        // The feature and the signal carry the same value, and the feature is set first, so both
        // sources agree by the time the signal arrives.
        SetFeature(61, taskData);
        emit m_Controller->TaskDataModeChanged(taskData);
        EXPECT_EQ(Element(28).IsVisible(), !taskData);
        EXPECT_EQ(Element(29).IsVisible(), taskData);
    }
}

// Without a quick-start control there is nothing to start.
TEST_F(GuidanceMenuTest, WithoutAQuickStartControlItsElementIsDisabled)
{
    Build();
    EXPECT_FALSE(Element(26).IsEnabled());
    // Invoke() still reports success, because the call itself is delivered; the null snapshot
    // below shows that it stopped before saving a layout.
    EXPECT_TRUE(Press(26));
    EXPECT_TRUE(m_Menu->GetLayoutSnapshot().isNull());
}

TEST_F(GuidanceMenuTest, TheElementsAreBuiltByTheRecipe)
{
    // Constructed ahead of Build(), so it is there to record the texts requested while the menu is
    // being constructed.
    TRecordingTranslator translator;
    Build();
    // Control 31 has no row, since its presence depends on the link and the receiver and is tested
    // separately. A submenu of -1 means that the element opens none.
    const struct
    {
        int key;
        const char *path;
        const char *name;
        const char *icon;
        bool flag;
        int subMenu;
    } elements[] = {
        {25, "Guidance/JobAssist", "Job Assist", "JobAssist", false, -1},
        {26, "Guidance/QuickStart", "Quick Start", "QuickStart", true, -1},
        {27, "Guidance/FieldMenu", "Field Menu", "Field", true, FieldMenu},
        {28, "Guidance/JobMenu", "Job Menu", "job", true, JobMenu},
        {29, "Guidance/TaskDataMenu", "Task Data Menu", "TaskData", true, TaskDataMenu},
        {30, "Guidance/GuidelineMenu", "Guideline Menu", "ABLine", true, GuidelineMenu},
        {32, "Guidance/ControlledTrafficMenu", "Controlled Traffic Menu", "ABLine", true, ControlledTrafficMenu},
        {33, "Guidance/NudgeMenu", "Nudge Menu", "nudge", true, NudgeMenu},
    };
    for (const auto &e : elements) {
        SCOPED_TRACE(e.key);
        const TElementState &element = Element(e.key);
        EXPECT_EQ(element.GetMMIDef().ToPath(false, '/'), QString::fromLatin1(e.path));
        EXPECT_EQ(element.GetName(), QString::fromLatin1(e.name));
        EXPECT_EQ(element.GetIconName(), QString::fromLatin1(e.icon));
        EXPECT_EQ(element.GetMMIDef().GetFlag(), e.flag);
        EXPECT_EQ(element.GetActivationConfig().GetSubMenuID(), e.subMenu);
        EXPECT_EQ(element.GetActivationConfig().GetHideMode(), ElementHideNone);
        // Each name is requested twice from the menu's own context, once plain and once with the
        // disambiguation "ToolTip", so a translation can differ between the two.
        EXPECT_TRUE(translator.Asked("TGuidanceMenu", e.name));
        EXPECT_TRUE(translator.Asked("TGuidanceMenu", e.name, "ToolTip"));
    }
    // The group at the front of the path is looked up in the QObject context, apart from the
    // element names.
    EXPECT_TRUE(translator.Asked("QObject", "Guidance"));
}

namespace {

// The guidance menu on a map canvas of the main screen, with the two toolbars and the
// job-assist guide of a console.
class GuidanceMenuOnCanvasTest : public MenuConsole
{
protected:
    void SetUp() override
    {
        MenuConsole::SetUp();
        // The toolbars and the guide widget are given to the screen before the canvas is created,
        // so they are in place for whatever the canvas and its menu do with the screen.
        m_Launch = new TBaseToolBar(&m_Screen, true);
        m_System = new TSystemToolBar(&m_Screen);
        m_Screen.SetLaunchToolBar(m_Launch);
        m_Screen.SetSystemToolBar(m_System);
        m_Screen.AddGuideWidget(0, new TGuideWidget(nullptr, 0, 0));
        m_Canvas = std::make_unique<TMapCanvas>(&m_Screen, &m_Levels, &m_Features);
        // An unchecked cast: it relies on the canvas using a hierarchical manager, which the tests
        // need for open menus and menu nodes.
        m_Menus = static_cast<THierarchicalMenuManager *>(m_Canvas->GetMenuManager());
        m_Menu = qobject_cast<TGuidanceMenu *>(m_Menus->GetMenu(m_Canvas->GetGuidanceMenuID()));
        // A fatal failure during set-up keeps the test body from running, so the tests can use
        // m_Menu without checking it.
        ASSERT_NE(m_Menu, nullptr);
    }

    void TearDown() override
    {
        // The canvas holds pointers into the base fixture and has to go before it. From here on
        // m_Menus and m_Menu, which were obtained through the canvas, must not be used.
        m_Canvas.reset();
        MenuConsole::TearDown();
    }

    TWindowManager *Windows() { return m_Screen.GetWindowManager(); }
    bool ToolbarsEnabled() const { return m_Launch->isEnabled() && m_System->isEnabled(); }
    // Not the negation of the method above: with one toolbar on and the other off both return
    // false, so a half-done change fails either check.
    bool ToolbarsDisabled() const { return !m_Launch->isEnabled() && !m_System->isEnabled(); }
    // Emits the manager's own signal, so the connected parts react as to a press in a view,
    // including opening and closing menus, which Press() in the other fixture leaves out.
    void Activate(int menuID, int key) { emit m_Menus->ElementActivated(menuID, key); }
    void Activate(int key) { Activate(m_Canvas->GetGuidanceMenuID(), key); }
    bool QuickStartEnabled() const { return m_Menu->GetElementState(TGuidanceMenu::QuickStartElement)->IsEnabled(); }
    // Fetches the control anew on each call, because the canvas can replace it between runs.
    void FinishQuickStart() { m_Canvas->GetQuickStartControl()->GetStatusWindow()->OnOk(); }

    TBaseToolBar *m_Launch = nullptr;
    TSystemToolBar *m_System = nullptr;
    std::unique_ptr<TMapCanvas> m_Canvas;
    THierarchicalMenuManager *m_Menus = nullptr;
    TGuidanceMenu *m_Menu = nullptr;
};

} // namespace

// Job assist plains the screen once: a second press while the guide shows keeps the
// layout saved first; the guide's end brings all of it back.
TEST_F(GuidanceMenuOnCanvasTest, JobAssistKeepsTheFirstLayoutUntilTheGuideEnds)
{
    // If the mini views were hidden from the start, the check after the press would pass without
    // the press doing anything.
    ASSERT_FALSE(Windows()->AreAllMiniViewsHidden());
    Activate(TGuidanceMenu::JobAssistElement);
    EXPECT_TRUE(m_Screen.IsGuideActive());
    EXPECT_TRUE(Windows()->AreAllMiniViewsHidden());
    EXPECT_TRUE(ToolbarsDisabled());
    const QString first = m_Menu->GetLayoutSnapshot();
    EXPECT_FALSE(first.isNull());

    // Saving again at this point would record the already plain screen, and the end of the guide
    // would then bring back hidden mini views.
    Activate(TGuidanceMenu::JobAssistElement);
    EXPECT_EQ(m_Menu->GetLayoutSnapshot(), first);

    m_Screen.HideGuide();
    EXPECT_TRUE(ToolbarsEnabled());
    EXPECT_FALSE(Windows()->AreAllMiniViewsHidden());
    EXPECT_TRUE(m_Menu->GetLayoutSnapshot().isNull());
}

// A guide that ends with no layout held only gives the toolbars back.
TEST_F(GuidanceMenuOnCanvasTest, AGuideEndingWithoutASavedLayoutOnlyEnablesTheToolbars)
{
    // Plains the screen by hand, without a press, so the menu has no snapshot when the guide
    // signal arrives. The mini views must then stay hidden, as there is no layout to restore.
    m_Launch->DisableToolBar();
    m_System->DisableToolBar();
    Windows()->HideAllMiniViews(true);
    emit m_Screen.GuideStateChanged();
    EXPECT_TRUE(ToolbarsEnabled());
    EXPECT_TRUE(Windows()->AreAllMiniViewsHidden());
    EXPECT_TRUE(m_Menu->GetLayoutSnapshot().isNull());
}

// A quick-start run plains the screen and holds the element off until it has
// finished, also with the control that replaces the first.
TEST_F(GuidanceMenuOnCanvasTest, QuickStartHoldsItsElementOffUntilTheRunFinishes)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(QuickStartEnabled());
        Activate(TGuidanceMenu::QuickStartElement);
        EXPECT_TRUE(m_Canvas->IsQuickStartRunning());
        EXPECT_FALSE(QuickStartEnabled());
        EXPECT_TRUE(ToolbarsDisabled());
        // Pressed again during the run; the single FinishQuickStart() after it has to be enough to
        // end everything.
        Activate(TGuidanceMenu::QuickStartElement);
        FinishQuickStart();
        EXPECT_FALSE(m_Canvas->IsQuickStartRunning());
        EXPECT_TRUE(QuickStartEnabled());
        EXPECT_TRUE(ToolbarsEnabled());
        EXPECT_FALSE(Windows()->AreAllMiniViewsHidden());

        // A QPointer turns null when its object is destroyed, which is how the test notices that
        // the control was replaced.
        QPointer<TQuickStartBaseControl> before = m_Canvas->GetQuickStartControl();
        emit m_Controller->TaskDataModeChanged(false);
        ASSERT_TRUE(before.isNull()) << "the canvas built a new control";
        // If the menu kept the old control, the second pass would press an element tied to a
        // destroyed object.
        ASSERT_EQ(m_Menu->GetQuickStartControl(), m_Canvas->GetQuickStartControl());
    }
}

// A new guideline brings the guideline menu forward as the flyout of its shortcuts,
// even after the operator closed it.
TEST_F(GuidanceMenuOnCanvasTest, ANewGuidelineBringsTheGuidelineMenuForward)
{
    // A field, two guidance modes and an active line are prepared so that the guideline menu has
    // elements to offer.
    SetParam(12715, QStringLiteral("North"));
    SetFeature(80, true);
    SetFeature(81, true);
    TSystemSettingsProxy().SetActiveABLinePath(m_Drive.filePath(QStringLiteral("Lines/Line1/Line1.ini")));
    TABLinePatternProxy().Reset(false);
    const int guideline = m_Menu->GetElementState(TGuidanceMenu::GuidelineMenuElement)->GetActivationConfig().GetSubMenuID();
    // The settings changed after the canvas had built this menu, so it has to work out its
    // elements again before it is hidden.
    m_Menus->GetMenu(guideline)->RefreshMenu();
    m_Menus->HideMenu(guideline);
    // The menu must be closed here, or finding it open after the signal would prove nothing.
    ASSERT_FALSE(m_Menus->GetOpenMenus().contains(guideline));

    emit m_Controller->NewGuideline();
    EXPECT_TRUE(m_Menus->GetOpenMenus().contains(guideline));
    EXPECT_TRUE(m_Menus->GetMenuNode(guideline).shortcutForm);
}

// A mode choice closes only the mode menu; "Select Guideline" closes every menu but
// the root.
TEST_F(GuidanceMenuOnCanvasTest, HideModesCloseTheirOwnMenuOrAll)
{
    SetParam(12715, QStringLiteral("North"));
    // Two modes are enabled because control 40, which leads to the mode menu, is hidden when there
    // is just one.
    SetFeature(80, true);
    SetFeature(81, true);
    const int root = m_Canvas->GetGuidanceMenuID();
    // The canvas hands out the menu ids, so the test reads them from the elements that lead to
    // each menu instead of fixing numbers.
    const int guideline = m_Menu->GetElementState(TGuidanceMenu::GuidelineMenuElement)->GetActivationConfig().GetSubMenuID();
    const int modes = m_Menus->GetMenu(guideline)->GetElementState(40)->GetActivationConfig().GetSubMenuID();
    Activate(TGuidanceMenu::GuidelineMenuElement);
    ASSERT_TRUE(m_Menus->GetOpenMenus().contains(guideline));
    Activate(guideline, 40);
    ASSERT_TRUE(m_Menus->GetOpenMenus().contains(modes));

    // In the mode menu the key is the mode itself, so key 1 makes mode 1 current.
    Activate(modes, 1);
    EXPECT_EQ(GetCurrentGuidanceMode(), 1);
    EXPECT_FALSE(m_Menus->GetOpenMenus().contains(modes));
    EXPECT_TRUE(m_Menus->GetOpenMenus().contains(guideline));

    Activate(guideline, 45);
    EXPECT_EQ(m_Menus->GetOpenMenus(), QList<int> {root});
}

// Across the canvas's menus a control belongs to one element at most, and 19 to none.
TEST_F(GuidanceMenuOnCanvasTest, NoTwoElementsShareAControl)
{
    QMap<int, QString> owners;
    for (const SMenuElements &menu : m_Menus->GetAllMenuElements()) {
        for (const TElementState &element : menu.elements) {
            const int control = element.GetControlID();
            EXPECT_NE(control, 19) << menu.name.toStdString();
            // On a clash the message names this menu and the one that claimed the control before
            // it, and the loop goes on to report further clashes.
            EXPECT_FALSE(owners.contains(control))
                << control << " in " << menu.name.toStdString() << " and " << owners.value(control).toStdString();
            owners.insert(control, menu.name);
        }
    }
    // Known owners from four menus show that the loop really visited them; an empty list of menus
    // would pass the loop without a single check.
    EXPECT_EQ(owners.value(0), QStringLiteral("ChangeGuidanceModeMenu"));
    EXPECT_EQ(owners.value(42), QStringLiteral("GuidelineTriggerMenu"));
    EXPECT_EQ(owners.value(47), QStringLiteral("GuidelineMenu"));
    EXPECT_EQ(owners.value(26), QStringLiteral("GuidanceMenu"));
}

} // namespace guidance_menu_test
