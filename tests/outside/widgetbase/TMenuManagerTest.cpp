/*
 * Drives a menu manager through a fixture of two small menus on one canvas. A test emits the
 * manager's own activation signal as a press would, then reads what the recording slots ran and
 * which menus are open. The same fixture serves a display manager built on that manager and a
 * shortcut pool fed with a menu's element states. Calls that change a single element are made
 * under the manager's write lock, which is let go before the next activation.
 */
#include "TCanvas.h"
#include "TMenuDisplayManager.h"
#include "TMenuManager.h"
#include "TMenuState.h"
#include "TShortcutPool.h"

#include <QSignalSpy>
#include <QWriteLocker>

#include <gtest/gtest.h>

namespace {

// What a menu's actions ran, with their arguments.
class TActions : public QObject
{
    Q_OBJECT

public:
    // Kept in the order of the runs; -1 stands for the slot without an argument, which tells it
    // from the 0 that element 4 passes.
    QList<int> ran;

public slots:
    void Plain() { ran.append(-1); }
    void WithArgument(int argument) { ran.append(argument); }
};

// Derives every text from the id, so id 2 gives "Element 2", "E2" and "Icon2" and a test can tell
// from an icon name which element it got.
TElementState Element(int id, const TActivationConfig &activation, bool shortcut = false)
{
    TElementState element(TMMIDef(QStringLiteral("Element %1").arg(id), QStringLiteral("E%1").arg(id)), activation,
                          QStringLiteral("Element %1").arg(id), QStringLiteral("Icon%1").arg(id), id, true, true,
                          false);
    element.SetShortcut(shortcut);
    return element;
}

// A canvas with a root menu whose elements run actions and open a sub-menu.
class MenuManagerTest : public ::testing::Test
{
protected:
    class TMenuCanvas : public TCanvas
    {
    public:
        // Sets the manager pointer inherited from the canvas, which AddMenu needs in order to
        // register anything.
        explicit TMenuCanvas(TMenuManager *manager) { m_MenuManager = manager; }
    };

    void SetUp() override
    {
        // The sub-menu goes first because element 3 below needs its id; this also puts it ahead of
        // the root in the canvas's list.
        m_SubID = m_Canvas.AddMenu(&m_Sub);
        m_Root.AddElement(Element(1, TActivationConfig(&m_Actions, "Plain", ElementHideNone)));
        // The trailing 7 is handed to the slot when the element is activated.
        m_Root.AddElement(Element(2, TActivationConfig(&m_Actions, "WithArgument", ElementHideMenu, 7)));
        m_Root.AddElement(Element(3, TActivationConfig(m_SubID, ElementHideNone), true));
        // Its hide mode closes the root as well as the sub-menu the element sits in.
        m_Sub.AddElement(Element(4, TActivationConfig(&m_Actions, "WithArgument", ElementHideAllMenus, 0)));
        m_RootID = m_Canvas.AddMenu(&m_Root);
    }

    // Declared before the canvas that takes its address; members are destroyed in reverse order,
    // so the manager outlives the canvas, menus and actions.
    TMenuManager m_Manager;
    TMenuCanvas m_Canvas {&m_Manager};
    TMenuState m_Root {QStringLiteral("Root")};
    TMenuState m_Sub {QStringLiteral("Sub")};
    TActions m_Actions;
    int m_RootID = -1;
    int m_SubID = -1;
};

TEST_F(MenuManagerTest, TheCanvasRegistersItsMenusWithTheirIds)
{
    EXPECT_NE(m_RootID, m_SubID);
    EXPECT_EQ(m_Root.GetMenuID(), m_RootID);
    EXPECT_EQ(m_Manager.GetMenu(m_SubID), &m_Sub);
    EXPECT_EQ(m_Canvas.GetMenus(), (QList<TMenuState *> {&m_Sub, &m_Root}));
    const SMenuElements root = m_Manager.GetMenuElements(m_RootID);
    EXPECT_EQ(root.name, QStringLiteral("Root"));
    ASSERT_EQ(root.elements.size(), 3);
    EXPECT_EQ(root.elements[1].GetIconName(), QStringLiteral("Icon2"));
    EXPECT_EQ(m_Manager.GetAllMenuElements().size(), 2);
    // A canvas never given a manager has nowhere to register a menu and answers -1.
    TCanvas plain;
    EXPECT_EQ(plain.AddMenu(&m_Root), -1);
}

TEST_F(MenuManagerTest, ActivatingAnElementRunsItsSlotOrOpensItsMenuAndClosesAsItSays)
{
    QSignalSpy changed(&m_Manager, &TMenuManager::MenuStateChanged);
    m_Manager.ShowMenu(m_RootID);
    emit m_Manager.ElementActivated(m_RootID, 1);
    EXPECT_EQ(m_Actions.ran, QList<int> {-1});
    EXPECT_TRUE(m_Manager.IsMenuOpen(m_RootID));

    // Element 3 carries a menu id instead of a slot: the sub-menu opens and the record stays at
    // one entry.
    emit m_Manager.ElementActivated(m_RootID, 3);
    EXPECT_TRUE(m_Manager.IsMenuOpen(m_SubID));
    EXPECT_EQ(m_Actions.ran.size(), 1);

    emit m_Manager.ElementActivated(m_SubID, 4);
    EXPECT_EQ(m_Actions.ran, (QList<int> {-1, 0}));
    EXPECT_FALSE(m_Manager.IsMenuOpen(m_SubID));
    EXPECT_FALSE(m_Manager.IsMenuOpen(m_RootID));

    m_Manager.ShowMenu(m_RootID);
    emit m_Manager.ElementActivated(m_RootID, 2);
    EXPECT_EQ(m_Actions.ran.last(), 7);
    EXPECT_FALSE(m_Manager.IsMenuOpen(m_RootID));
    // Six openings and closings happen above: root, sub, both closed, root again, root closed.
    // Five still passes if the two closed together are announced as one change.
    EXPECT_GE(changed.size(), 5);
}

TEST_F(MenuManagerTest, DisabledMenusAndElementsDoNothing)
{
    m_Manager.SetMenusEnabled(false, true);
    EXPECT_FALSE(m_Manager.GetMenusEnabled());
    emit m_Manager.ElementActivated(m_RootID, 1);
    EXPECT_TRUE(m_Actions.ran.isEmpty());
    m_Manager.SetMenusEnabled(true, false);
    {
        // The braces release the write lock before the next emit, so the activation is handled
        // with the lock free.
        QWriteLocker locker(m_Manager.GetLock());
        m_Root.SetEnabledInternal(1, false);
    }
    emit m_Manager.ElementActivated(m_RootID, 1);
    // No element has the id 99, and such an activation must be ignored.
    emit m_Manager.ElementActivated(m_RootID, 99);
    EXPECT_TRUE(m_Actions.ran.isEmpty());
    EXPECT_FALSE(m_Manager.GetElementsState(m_RootID)[0].IsEnabled());
}

// A disabled menu offers nothing, its sub-menu included, and gets its elements' own
// states back when it is enabled again.
TEST_F(MenuManagerTest, AWholeMenuIsDisabledAndEnabledAgain)
{
    {
        QWriteLocker locker(m_Manager.GetLock());
        // Element 2 is switched off by itself first, so that restoring the elements' own states
        // can be told from simply enabling them all.
        m_Root.SetEnabledInternal(2, false);
    }
    m_Root.SetEnabledInternal(false);
    m_Manager.ShowMenu(m_RootID);
    for (const int id : {1, 3})
        emit m_Manager.ElementActivated(m_RootID, id);
    EXPECT_TRUE(m_Actions.ran.isEmpty());
    EXPECT_FALSE(m_Manager.IsMenuOpen(m_SubID));
    for (const TElementState &element : m_Manager.GetElementsState(m_RootID))
        EXPECT_FALSE(element.IsEnabled()) << element.GetID();

    m_Root.SetEnabledInternal(true);
    QList<bool> enabled;
    for (const TElementState &element : m_Manager.GetElementsState(m_RootID))
        enabled << element.IsEnabled();
    // Elements 1, 2 and 3 in the order they were added; the second stays off because that was its
    // own state.
    EXPECT_EQ(enabled, QList<bool>({true, false, true}));
    emit m_Manager.ElementActivated(m_RootID, 3);
    EXPECT_TRUE(m_Manager.IsMenuOpen(m_SubID));
}

TEST_F(MenuManagerTest, ARemovedMenuIsForgotten)
{
    m_Manager.ShowMenu(m_SubID);
    m_Manager.RemoveMenu(m_SubID);
    EXPECT_EQ(m_Manager.GetMenu(m_SubID), nullptr);
    EXPECT_FALSE(m_Manager.IsMenuOpen(m_SubID));
    // The menu object outlives its registration, so hiding it after removal must still work.
    m_Sub.HideMenu();
    EXPECT_EQ(m_Manager.GetAllMenuElements().size(), 1);
}

TEST_F(MenuManagerTest, TheDisplayHearsWhenMenusComeAndGoAndPassesPressesOn)
{
    TMenuDisplayManager display(&m_Manager);
    QSignalSpy visibility(&display, &TMenuDisplayManager::MenuVisibilityChanged);
    m_Manager.ShowMenu(m_RootID);
    EXPECT_TRUE(display.AreMenusVisible());
    display.OnElementPressed(m_RootID, 1);
    EXPECT_EQ(m_Actions.ran, QList<int> {-1});
    display.ToggleMenus();
    EXPECT_FALSE(display.AreMenusVisible());
    // One change for the root opening and one for the toggle; element 1 hides nothing, so the
    // press between them adds none.
    ASSERT_EQ(visibility.size(), 2);
    EXPECT_TRUE(visibility[0][0].toBool());
    EXPECT_FALSE(visibility[1][0].toBool());

    display.SetDefaultGuideID({1, 0});
    display.SetMenuGuideID(m_RootID, {2, 5});
    // The root has a guide of its own, which wins over the default; the sub-menu alone has none
    // and falls back to {1, 0}.
    EXPECT_EQ(display.ShowGuideForMenuHierarchy({m_RootID, m_SubID}), qMakePair(2, 5));
    EXPECT_EQ(display.ShowGuideForMenuHierarchy({m_SubID}), qMakePair(1, 0));
}

// A pool that counts its changes.
class TCountingPool : public TShortcutPool
{
public:
    int changes = 0;

protected:
    void OnShortcutsChanged() override { ++changes; }
};

TEST_F(MenuManagerTest, TheShortcutPoolKeepsEachMenusShortcutElements)
{
    TCountingPool pool;
    pool.UpdateFromMenuState(m_RootID, m_Root.GetElementsState());
    ASSERT_EQ(pool.GetCurrentShortcuts().size(), 1);
    ASSERT_EQ(pool.GetCurrentShortcuts()[0].second.size(), 1);
    EXPECT_EQ(pool.GetCurrentShortcuts()[0].second[0].GetID(), 3);
    // The same states a second time are no change, so the count stays at 1.
    pool.UpdateFromMenuState(m_RootID, m_Root.GetElementsState());
    EXPECT_EQ(pool.changes, 1);

    {
        QWriteLocker locker(m_Manager.GetLock());
        m_Root.ForceToShortcut(1);
    }
    pool.UpdateFromMenuState(m_RootID, m_Root.GetElementsState());
    EXPECT_EQ(pool.GetCurrentShortcuts()[0].second.size(), 2);
    pool.RemoveMenu(m_RootID);
    pool.RemoveMenu(m_RootID);
    EXPECT_TRUE(pool.GetCurrentShortcuts().isEmpty());
    // The first update, the one that made element 1 a shortcut and the first removal; removing an
    // absent menu counts for nothing.
    EXPECT_EQ(pool.changes, 3);
}

TEST(ElementStateTest, AnElementIsAValueComparedWhole)
{
    const TElementState element = Element(1, TActivationConfig(5, ElementHideMenu));
    TElementState copy = element;
    EXPECT_EQ(copy, element);
    copy.SetName(QStringLiteral("Other"));
    EXPECT_NE(copy, element);
    EXPECT_EQ(element.GetActivationConfig().GetSubMenuID(), 5);
    EXPECT_EQ(element.GetActivationConfig().GetHideMode(), ElementHideMenu);
    EXPECT_TRUE(element.IsVisible());
    EXPECT_FALSE(element.IsShortcut());
    // Without a sub-menu the id is -1.
    EXPECT_EQ(TActivationConfig().GetSubMenuID(), -1);
}

} // namespace

#include "TMenuManagerTest.moc"
