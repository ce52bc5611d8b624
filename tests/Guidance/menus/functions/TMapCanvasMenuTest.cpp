/*
 * Tests what the map canvas menus have in common: the element groups, the icon and tool tip
 * tables, and the base class through which a menu adds and changes its elements. A probe menu
 * opens the protected methods to the tests, and the fixture supplies a menu manager and user
 * levels. Elements come from AddRecipeElement, are altered inside ChangeElements and are then read
 * back from the menu or the manager. A menu handed to the manager is removed from it before the
 * test ends.
 */
#include "TMapCanvasMenu.h"

#include "RecordingTranslator.h"
#include "TAppUserLevels.h"
#include "TFixedFeatures.h"
#include "THierarchicalMenuManager.h"
#include "TMapCanvas.h"

#include <QSignalSpy>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A map menu whose changes the test makes from outside.
class TProbeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TProbeMenu(TMapCanvas *canvas, TAppUserLevels *levels)
        : TMapCanvasMenu(canvas, QStringLiteral("ProbeMenu"), levels)
    {
    }

    using TMapCanvasMenu::AddRecipeElement;
    using TMapCanvasMenu::ChangeElements;

    // Runs whatever the test has put in the hook. The check is needed because calling an empty
    // std::function throws.
    void RefreshMenu() override
    {
        if (onRefresh)
            onRefresh();
    }

    std::function<void()> onRefresh;
    int presses = 0;

public slots:
    // Found by name through the activation "OnPressed", so it has to be a slot of a class with
    // Q_OBJECT; the .moc include at the end of the file supplies the code for it.
    void OnPressed() { ++presses; }
};

} // namespace

TEST(MapCanvasMenuSharedTest, TheSixGroupsCarryTheirTextKeyAndHardKeyFlag)
{
    struct SCase
    {
        // A function and not a finished group, so that each group is built inside the loop, while
        // the recording translator exists and can note the request.
        TMMIDef (*group)();
        const char *text;
        const char *key;
    };
    const SCase cases[] = {
        {GuidanceMMIGroup, "Guidance", "Guidance"}, {TaskDataMMIGroup, "Task Data", "TaskData"},
        {GuidelinesMMIGroup, "Guidelines", "Guidelines"}, {FieldMMIGroup, "Field", "Field"},
        {JobMMIGroup, "Job", "Job"}, {SteeringMMIGroup, "Steering", "Steering"},
    };
    TRecordingTranslator translator;
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.key);
        const TMMIDef group = c.group();
        EXPECT_EQ(group.ToPath(true, '/'), QString::fromLatin1(c.text));
        EXPECT_EQ(group.ToPath(false, '/'), QString::fromLatin1(c.key));
        EXPECT_TRUE(group.GetFlag());
        EXPECT_TRUE(translator.Asked("QObject", c.text));
    }
}

TEST(MapCanvasMenuSharedTest, ModeAndTriggerTablesAnswerEmptyOutsideTheirRange)
{
    // Shifted by one to make room for mode -1: mode 0 reads modes[1], "ABLine", mode 6 reads
    // modes[7], "guidelock", and modes -1 and 7 meet the empty names at both ends.
    const QStringList modes = {"",
                               "ABLine",
                               "AdaptiveCurves",
                               "IdenticalCurves",
                               "Pivot",
                               "ControlledTraffic-OptimalLinesMode",
                               "ControlledTraffic-ProjectLinesMode",
                               "guidelock",
                               ""};
    for (int mode = -1; mode <= 7; ++mode)
        EXPECT_EQ(GuidanceModeIconName(mode), modes[mode + 1]) << mode;

    struct STrigger
    {
        int trigger;
        const char *icon;
        const char *toolTip;
    };
    const STrigger triggers[] = {
        {-1, "", ""},
        {0, "TriggerCoverage", "Coverage Triggered Adaptive Curve Mode"},
        {1, "TriggerManual", "Manual Triggered Adaptive Curve Mode"},
        {2, "TriggerUTurn", "U-Turn Triggered Adaptive Curve Mode"},
        {3, "", ""},
    };
    TRecordingTranslator translator;
    for (const STrigger &t : triggers) {
        SCOPED_TRACE(t.trigger);
        // Forgets the requests of the trigger before. Without this, trigger 3 would still see the
        // text asked for by trigger 2 and its check for no requests would fail.
        translator.Clear();
        EXPECT_EQ(GuidelineTriggerIconName(t.trigger), QString::fromLatin1(t.icon));
        EXPECT_EQ(GuidelineTriggerToolTip(t.trigger), QString::fromLatin1(t.toolTip));
        if (*t.toolTip)
            EXPECT_TRUE(translator.Asked("QObject", t.toolTip, "ToolTip"));
        else
            EXPECT_TRUE(translator.Requests().isEmpty()) << "an unknown trigger has nothing to translate";
    }
}

TEST(MapCanvasMenuSharedTest, AMenuWithoutCanvasIsActiveAndOneOnAHiddenCanvasIsNot)
{
    TAppUserLevels levels(nullptr);
    EXPECT_TRUE(TProbeMenu(nullptr, &levels).IsMenuActive());
    // A widget starts hidden until show() is called, which gives the inactive case first.
    TMapCanvas canvas(nullptr, &levels, nullptr);
    EXPECT_FALSE(TProbeMenu(&canvas, &levels).IsMenuActive());
    canvas.show();
    EXPECT_TRUE(TProbeMenu(&canvas, &levels).IsMenuActive());
}

namespace {

// A probe menu registered with a toolbar-style menu manager, as on the map canvas.
class MapCanvasMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager is declared before the menu, so the menu is destroyed first even when a
        // failed assertion ends a test early.
        m_Manager = std::make_unique<THierarchicalMenuManager>(&m_Features, true);
        m_Menu = std::make_unique<TProbeMenu>(nullptr, &m_Levels);
    }

    // Adds an element that calls OnPressed with the argument 4 and returns its key. Only the
    // control number and the text vary, and the flag is false although that of the group is true.
    int AddAction(int control, const char *text = "Do It")
    {
        return m_Menu->AddRecipeElement(EControl(control), GuidelinesMMIGroup(), text, "DoIt", false, "DoItIcon",
                                        TActivationConfig(m_Menu.get(), "OnPressed", ElementHideAllMenus, 4));
    }

    TFixedFeatures m_Features {{}};
    TAppUserLevels m_Levels {nullptr};
    std::unique_ptr<THierarchicalMenuManager> m_Manager;
    std::unique_ptr<TProbeMenu> m_Menu;
};

} // namespace

TEST_F(MapCanvasMenuTest, TheRecipeBuildsTheElementInTheMenuClassContext)
{
    TRecordingTranslator translator;
    const int key = AddAction(7);
    // The key is the numeric id of the control, so a test can look an element up by either.
    EXPECT_EQ(key, TAppUserLevels::GetID(EControl(7)));
    const TElementState *element = m_Menu->GetElementState(key);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetMMIDef().ToPath(false, '/'), QStringLiteral("Guidelines/DoIt"));
    EXPECT_EQ(element->GetMMIDef().ToPath(true, '/'), QStringLiteral("Guidelines/Do It"));
    EXPECT_FALSE(element->GetMMIDef().GetFlag()) << "the element's own flag, not the group's";
    EXPECT_EQ(element->GetName(), QStringLiteral("Do It"));
    EXPECT_EQ(element->GetIconName(), QStringLiteral("DoItIcon"));
    EXPECT_TRUE(element->IsVisible());
    EXPECT_TRUE(element->IsEnabled());
    EXPECT_FALSE(element->IsShortcut());
    EXPECT_EQ(element->GetActivationConfig().GetHideMode(), ElementHideAllMenus);
    EXPECT_EQ(element->GetActivationConfig().GetArgument(), 4);
    // The text is requested twice, once plainly and once marked as "ToolTip", so a translator may
    // word the two differently. The context is the derived class, which is where the texts of a
    // concrete menu are looked up.
    EXPECT_TRUE(translator.Asked("TProbeMenu", "Do It"));
    EXPECT_TRUE(translator.Asked("TProbeMenu", "Do It", "ToolTip"));
    EXPECT_FALSE(translator.Asked("TMapCanvasMenu", "Do It"));
}

// Every change is announced once, with the menu's id, after the menu's lock is free;
// a change that found nothing is not announced.
TEST_F(MapCanvasMenuTest, TheChangePatternAnnouncesOnceTheLockIsFree)
{
    const int key = AddAction(7);
    m_Manager->AddMenu(m_Menu.get());
    QList<int> announced;
    bool lockFree = false;
    // The slot runs directly inside the emit, so what it sees of the lock is the state at the
    // moment of the announcement.
    QObject::connect(m_Menu.get(), &TMenuState::ElementStateChanged, [&](int id) {
        announced << id;
        // Trying does not wait: if the lock were still held, this would return false and not hang
        // the test. A lock gained here is given back at once.
        lockFree = m_Menu->GetLock()->tryLockForWrite();
        if (lockFree)
            m_Menu->GetLock()->unlock();
    });
    // The function's return value says whether anything changed, and true leads to the
    // announcement.
    m_Menu->ChangeElements([&] {
        m_Menu->GetElementState(key)->SetEnabled(false);
        return true;
    });
    EXPECT_EQ(announced, QList<int> {m_Menu->GetMenuID()});
    EXPECT_TRUE(lockFree);
    // Read through the manager to show that the change has arrived there as well.
    EXPECT_FALSE(m_Manager->GetElementsState(m_Menu->GetMenuID()).first().IsEnabled());

    m_Menu->ChangeElements([] { return false; });
    EXPECT_EQ(announced.size(), 1);
    m_Manager->RemoveMenu(m_Menu->GetMenuID());
}

// The manager refreshes a menu with its own lock held; the menu's lock is another.
TEST_F(MapCanvasMenuTest, ARefreshThatTheManagerAsksForTakesTheMenusOwnLock)
{
    const int key = AddAction(7);
    m_Manager->AddMenu(m_Menu.get());
    // Changes an element from inside a refresh, as a real menu does. If the menu shared its lock
    // with the manager, this would wait for a lock that its own caller holds.
    m_Menu->onRefresh = [&] {
        m_Menu->ChangeElements([&] {
            m_Menu->GetElementState(key)->SetIconName("Refreshed");
            return true;
        });
    };
    m_Manager->ShowMenu(m_Menu->GetMenuID());
    EXPECT_EQ(m_Menu->GetElementState(key)->GetIconName(), QStringLiteral("Refreshed"));
    EXPECT_NE(m_Menu->GetLock(), m_Manager->GetLock());
    m_Manager->RemoveMenu(m_Menu->GetMenuID());
}

TEST_F(MapCanvasMenuTest, AnElementTheUserMayNotUseStaysHiddenWhateverTheMenuSets)
{
    // Locked before the element is added, so the element is hidden from the start.
    m_Levels.SetControlLocked(EControl(8), true);
    const int open = AddAction(7);
    const int locked = AddAction(8, "Locked");
    EXPECT_FALSE(m_Menu->GetElementState(locked)->IsVisible());
    // Both elements get the same call; the lock on control 8 outweighs it, so SetVisible(true) is
    // no proof that an element shows.
    m_Menu->ChangeElements([&] {
        m_Menu->GetElementState(open)->SetVisible(true);
        m_Menu->GetElementState(locked)->SetVisible(true);
        return true;
    });
    EXPECT_TRUE(m_Menu->GetElementState(open)->IsVisible());
    EXPECT_FALSE(m_Menu->GetElementState(locked)->IsVisible());
}

// The menus' elements are the console's restrictable controls: the user controls screen
// lists each once, under its tool tip, and a level set there hides it below that level.
TEST_F(MapCanvasMenuTest, EveryElementIsARestrictableControlListedOnceUnderItsToolTip)
{
    // Control 7 is added twice with different texts. The list below has it once, under the first
    // text, so the later one does not replace it.
    AddAction(7, "Nudge Left");
    const int reset = AddAction(8, "Reset Nudge");
    AddAction(7, "Nudge Left Again");
    m_Manager->AddMenu(m_Menu.get());
    QStringList listed;
    for (const SUserControl &control : TUserLevelManagerHelpers::GetControlsFilteredAvailable(m_Levels, nullptr))
        listed << QStringLiteral("%1 %2").arg(control.id).arg(control.name);
    EXPECT_EQ(listed, QStringList({"7 Nudge Left", "8 Reset Nudge"}));
    EXPECT_TRUE(m_Menu->GetElementState(reset)->IsVisible());

    // With control 8 raised to Expert, the level used in this test is too low for it.
    // NotifyControlsChanged names the controls whose visibility has to be worked out again.
    m_Levels.GetUserLevelManager()->SetControlUserLevel(8, TAppUserLevels::GetID(TAppUserLevels::Expert));
    m_Levels.NotifyControlsChanged({EControl(8)});
    EXPECT_FALSE(m_Menu->GetElementState(reset)->IsVisible());
    m_Levels.GetUserLevelManager()->ResetControlUserLevels();
    m_Levels.NotifyControlsChanged({EControl(8)});
    EXPECT_TRUE(m_Menu->GetElementState(reset)->IsVisible());
    m_Manager->RemoveMenu(m_Menu->GetMenuID());
}

// A copy of an activation changed and set back turns a submenu element into one that
// runs a slot, and back.
TEST_F(MapCanvasMenuTest, AnActivationCopySetBackChangesWhatTheElementDoes)
{
    // The submenu is registered first because the element that opens it needs the id that AddMenu
    // returns.
    auto sub = std::make_unique<TProbeMenu>(nullptr, &m_Levels);
    sub->AddRecipeElement(EControl(10), GuidanceMMIGroup(), "Act", "Act", true, "",
                          TActivationConfig(sub.get(), "OnPressed", ElementHideAllMenus));
    const int subID = m_Manager->AddMenu(sub.get());
    const int key = m_Menu->AddRecipeElement(EControl(9), GuidanceMMIGroup(), "Open", "Open", true, "",
                                             TActivationConfig(subID, ElementHideNone));
    const int rootID = m_Manager->AddMenu(m_Menu.get());
    m_Manager->SetCurrentMenu(rootID, true);

    m_Menu->ChangeElements([&] {
        // This is a copy, so the setters below have no effect on the element until
        // SetActivationConfig puts it back.
        TActivationConfig activation = m_Menu->GetElementState(key)->GetActivationConfig();
        activation.SetReceiver(m_Menu.get());
        activation.SetMethod("OnPressed");
        // -1 means no submenu. It goes together with the receiver and the method, so that the
        // element has one thing to do.
        activation.SetSubMenuID(-1);
        m_Menu->GetElementState(key)->SetActivationConfig(activation);
        return true;
    });
    // Emitting the manager's signal takes the place of a tap on the element in the root menu.
    emit m_Manager->ElementActivated(rootID, key);
    EXPECT_EQ(m_Menu->presses, 1);
    EXPECT_FALSE(m_Manager->GetOpenMenus().contains(subID));

    m_Menu->ChangeElements([&] {
        TActivationConfig activation = m_Menu->GetElementState(key)->GetActivationConfig();
        // The receiver and the method are emptied again, so the next activation opens the submenu
        // and the press count stays at 1.
        activation.SetReceiver(nullptr);
        activation.SetMethod(QByteArray());
        activation.SetSubMenuID(subID);
        m_Menu->GetElementState(key)->SetActivationConfig(activation);
        return true;
    });
    emit m_Manager->ElementActivated(rootID, key);
    EXPECT_EQ(m_Menu->presses, 1);
    EXPECT_TRUE(m_Manager->GetOpenMenus().contains(subID));
    // The submenu belongs to this test and is destroyed before the manager in the fixture, so both
    // menus are taken out while they still exist.
    m_Manager->RemoveMenu(rootID);
    m_Manager->RemoveMenu(subID);
}

// A menu closed by the operator comes back as the flyout of its shortcuts when asked;
// HideMenu closes the menu of the id given.
TEST_F(MapCanvasMenuTest, AMenuForcedToShortcutOpensAsAFlyout)
{
    auto sub = std::make_unique<TProbeMenu>(nullptr, &m_Levels);
    const int subID = m_Manager->AddMenu(sub.get());
    const int shortcut = sub->AddRecipeElement(EControl(10), GuidanceMMIGroup(), "Act", "Act", true, "",
                                               TActivationConfig(sub.get(), "OnPressed", ElementHideAllMenus));
    // A recipe element does not start as a shortcut, so it is marked here to give the flyout
    // something to show.
    sub->ChangeElements([&] {
        sub->GetElementState(shortcut)->SetShortcut(true);
        return true;
    });
    m_Menu->AddRecipeElement(EControl(9), GuidanceMMIGroup(), "Open", "Open", true, "",
                             TActivationConfig(subID, ElementHideNone));
    const int rootID = m_Manager->AddMenu(m_Menu.get());
    m_Manager->SetCurrentMenu(rootID, true);
    // The submenu has not been opened yet, so this first call has to open it. The later one does
    // the same after HideMenu has closed it.
    m_Menu->ForceMenuToShortcut(subID);
    ASSERT_TRUE(m_Manager->GetOpenMenus().contains(subID));

    m_Menu->HideMenu(subID);
    EXPECT_FALSE(m_Manager->GetOpenMenus().contains(subID));
    m_Menu->ForceMenuToShortcut(subID);
    EXPECT_TRUE(m_Manager->GetOpenMenus().contains(subID));
    // Being open is not enough: the node also has to say that the menu is in its shortcut form.
    EXPECT_TRUE(m_Manager->GetMenuNode(subID).shortcutForm);
    m_Manager->RemoveMenu(rootID);
    m_Manager->RemoveMenu(subID);
}

#include "TMapCanvasMenuTest.moc"
