/*
 * Drives a hierarchical menu manager through a small fixed tree of menus and checks which menus
 * are open, in what order and in which form. Apart from the first test, which makes a bare
 * manager, each test starts with Build, since the menu pointers and element ids are null or zero
 * until then. Requests go in through the manager's activation signal or its public calls, and
 * results are read back from its open list and per-menu nodes. The menus share one refresh log,
 * which shows when the manager refreshed them. The last test replaces the scripted steps with
 * random ones and checks rules that must hold after every step.
 */
#include "THierarchicalMenuManager.h"

#include "MenuElementRecipe.h"
#include "TAppUserLevels.h"
#include "TFixedFeatures.h"
#include "TUserControlMenuState.h"

#include <QReadLocker>
#include <QSignalSpy>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// A function menu that notes every refresh in a log shared by the menus.
class TRecordingMenu : public TUserControlMenuState
{
public:
    // The log is borrowed, so it must outlive the menu.
    TRecordingMenu(const QString &name, TAppUserLevels *levels, QStringList *log)
        : TUserControlMenuState(name, levels)
        , m_Log(log)
    {
    }
    // The base refresh is not called, so a refresh leaves only a log entry, and that entry is the
    // object name AddMenu sets after construction.
    void RefreshMenu() override { *m_Log << objectName(); }

private:
    QStringList *m_Log;
};

// The canvas's menus: a root with two sub-menus and an action, the first sub-menu
// with a sub-menu of its own.
class THierarchicalMenuManagerTest : public ::testing::Test
{
protected:
    // True gives the toolbar style, where the root survives a reset and flyouts open; false gives
    // the toolbox style, with neither. All menus are added before any element because an opening
    // element needs the id of the menu it leads to. The root becomes current last, when the tree
    // is complete.
    void Build(bool keepRootOpen)
    {
        m_Manager = std::make_unique<THierarchicalMenuManager>(&m_Features, keepRootOpen);
        m_Root = AddMenu("Root");
        m_A = AddMenu("A");
        m_B = AddMenu("B");
        m_C = AddMenu("C");
        m_OpenA = Element(m_Root, 1, TActivationConfig(m_A->GetMenuID(), ElementHideNone));
        m_OpenB = Element(m_Root, 2, TActivationConfig(m_B->GetMenuID(), ElementHideNone));
        m_ResetAction = Element(m_Root, 3, TActivationConfig(&m_Target, "deleteLater", ElementHideAllMenus));
        // A1, A2 and C1 cover the three hide modes: close the own menu, close nothing, close all
        // menus.
        m_A1 = Element(m_A, 11, TActivationConfig(&m_Target, "objectName", ElementHideMenu));
        m_A2 = Element(m_A, 12, TActivationConfig(&m_Target, "objectName", ElementHideNone));
        m_OpenC = Element(m_A, 13, TActivationConfig(m_C->GetMenuID(), ElementHideNone));
        // The returned ids are dropped here; the test that empties B addresses these elements as
        // 21 and 22, so the numbers must stay in step with it.
        Element(m_B, 21, TActivationConfig(&m_Target, "objectName", ElementHideAllMenus));
        Element(m_B, 22, TActivationConfig(&m_Target, "objectName", ElementHideAllMenus));
        m_C1 = Element(m_C, 31, TActivationConfig(&m_Target, "objectName", ElementHideAllMenus));
        m_Manager->SetCurrentMenu(m_Root->GetMenuID(), true);
    }

    TRecordingMenu *AddMenu(const char *name)
    {
        auto *menu = new TRecordingMenu(name, &m_Levels, &m_Refreshes);
        menu->setObjectName(name);
        // The fixture owns the menu; the manager and the m_Root to m_C members only get the raw
        // pointer.
        m_Menus.emplace_back(menu);
        m_Manager->AddMenu(menu);
        return menu;
    }

    // The returned id, not the control number, is what Press, SetShortcut and SetVisible are
    // normally given.
    int Element(TMenuState *menu, int control, const TActivationConfig &activation)
    {
        const int id = AddMenuElement(menu, EControl(control), TMMIDef("Group", "GROUP"),
                                      TMMIDef(QString::number(control), QString::number(control)), activation,
                                      QString::number(control), QString());
        m_Manager->MenuElementsChanged(menu->GetMenuID());
        return id;
    }

    // Emits without checking that the menu is open or the element visible; a test that cares must
    // check first, as the random one does.
    void Press(TMenuState *menu, int element) { emit m_Manager->ElementActivated(menu->GetMenuID(), element); }

    // Element changes arrive with the manager's lock held, as the menus make them.
    void SetShortcut(TMenuState *menu, int element)
    {
        const QWriteLocker locker(m_Manager->GetLock());
        menu->ForceToShortcut(element);
    }
    void SetVisible(TMenuState *menu, int element, bool visible)
    {
        const QWriteLocker locker(m_Manager->GetLock());
        menu->SetVisibleInternal(element, visible);
    }

    // Returns a copy, so a test has to ask again after each request to see the new state.
    TMenuNode Node(const TMenuState *menu) { return m_Manager->GetMenuNode(menu->GetMenuID()); }
    // Keeps the given order, and list equality is order-sensitive, so comparing with Open() also
    // checks the sequence of open menus.
    QList<int> Ids(std::initializer_list<const TMenuState *> menus)
    {
        QList<int> ids;
        for (const TMenuState *menu : menus)
            ids << menu->GetMenuID();
        return ids;
    }
    QList<int> Open() { return m_Manager->GetOpenMenus(); }

    // Members are destroyed in reverse order, so the features, levels, target and log declared up
    // here outlive the manager and the menus that point to them.
    TFixedFeatures m_Features {{}};
    TAppUserLevels m_Levels {nullptr};
    QObject m_Target;
    QStringList m_Refreshes;
    std::unique_ptr<THierarchicalMenuManager> m_Manager;
    std::vector<std::unique_ptr<TMenuState>> m_Menus;
    TMenuState *m_Root = nullptr;
    TMenuState *m_A = nullptr;
    TMenuState *m_B = nullptr;
    TMenuState *m_C = nullptr;
    int m_OpenA = 0, m_OpenB = 0, m_ResetAction = 0, m_A1 = 0, m_A2 = 0, m_OpenC = 0, m_C1 = 0;
};

TEST_F(THierarchicalMenuManagerTest, ACurrentMenuWithoutAMenuIsOnlyStored)
{
    // Build is skipped so that no menu is registered and id 7 matches nothing.
    m_Manager = std::make_unique<THierarchicalMenuManager>(&m_Features, true);
    QSignalSpy changes(m_Manager.get(), &TMenuManager::MenuStateChanged);
    m_Manager->SetCurrentMenu(7, true);
    EXPECT_EQ(m_Manager->GetCurrentMenuId(), 7);
    EXPECT_TRUE(m_Manager->GetOpenMenus().isEmpty());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(THierarchicalMenuManagerTest, ToolbarStyleRequestsGoFromFlyoutToFullToClosed)
{
    Build(true);
    EXPECT_EQ(Open(), Ids({m_Root}));
    SetShortcut(m_A, m_A1);
    // A menu with a visible shortcut opens by itself as a flyout beside its opener.
    EXPECT_EQ(Open(), Ids({m_Root, m_A}));
    EXPECT_TRUE(Node(m_A).shortcutForm);
    EXPECT_EQ(Node(m_A).parentMenuID, m_Root->GetMenuID());
    EXPECT_EQ(Node(m_A).openerElementID, m_OpenA);

    Press(m_Root, m_OpenA);
    EXPECT_TRUE(Node(m_A).isOpen);
    EXPECT_FALSE(Node(m_A).shortcutForm) << "the flyout expands to the full menu";

    Press(m_Root, m_OpenA);
    EXPECT_FALSE(Node(m_A).isOpen);
    EXPECT_TRUE(Node(m_A).closedByUser);

    // A1 is still a shortcut, so the press on the closed menu starts the cycle again at the flyout
    // instead of the full menu.
    Press(m_Root, m_OpenA);
    EXPECT_TRUE(Node(m_A).isOpen);
    EXPECT_TRUE(Node(m_A).shortcutForm);
}

TEST_F(THierarchicalMenuManagerTest, AClosedByUserMenuStaysClosedUntilItsElementsChangeOrItIsRequested)
{
    Build(true);
    SetShortcut(m_A, m_A1);
    // Two presses are needed: the first expands the flyout, the second closes the full menu and
    // marks it as closed by the user.
    Press(m_Root, m_OpenA);
    Press(m_Root, m_OpenA);
    ASSERT_TRUE(Node(m_A).closedByUser);

    m_Manager->HideAllMenus();
    EXPECT_FALSE(Node(m_A).isOpen) << "the flyout pass leaves a menu the operator closed";
    EXPECT_EQ(Open(), Ids({m_Root})) << "the root stays open";

    // No element really changes here; the notification alone clears the mark and lets the flyout
    // open again.
    m_Manager->MenuElementsChanged(m_A->GetMenuID());
    EXPECT_TRUE(Node(m_A).isOpen);
    EXPECT_TRUE(Node(m_A).shortcutForm);
    EXPECT_FALSE(Node(m_A).closedByUser);
}

TEST_F(THierarchicalMenuManagerTest, ToolboxStyleTogglesMenusAndOpensNoFlyouts)
{
    Build(false);
    SetShortcut(m_A, m_A1);
    EXPECT_EQ(Open(), Ids({m_Root})) << "no visible shortcuts are kept in this style";

    Press(m_Root, m_OpenA);
    EXPECT_EQ(Open(), Ids({m_Root, m_A}));
    EXPECT_FALSE(Node(m_A).shortcutForm);
    Press(m_Root, m_OpenA);
    EXPECT_EQ(Open(), Ids({m_Root}));
    EXPECT_TRUE(Node(m_A).closedByUser);

    // Reset closes the root too.
    Press(m_Root, m_OpenB);
    m_Manager->HideAllMenus();
    EXPECT_TRUE(Open().isEmpty());
    m_Manager->ShowMenu(m_Root->GetMenuID());
    EXPECT_EQ(Open(), Ids({m_Root}));
}

TEST_F(THierarchicalMenuManagerTest, OpeningASiblingClosesTheOtherAndMovesToTheEnd)
{
    Build(false);
    Press(m_Root, m_OpenA);
    Press(m_A, m_OpenC);
    EXPECT_EQ(Open(), Ids({m_Root, m_A, m_C}));
    // C was opened from A, so it goes with A: the list turns from Root, A, C into Root, B.
    Press(m_Root, m_OpenB);
    EXPECT_EQ(Open(), Ids({m_Root, m_B})) << "A and the menu below it close";
    EXPECT_TRUE(Node(m_Root).openChildren == QSet<int>({m_B->GetMenuID()}));
}

TEST_F(THierarchicalMenuManagerTest, ASubMenuWithoutVisibleElementsDoesNotOpen)
{
    Build(true);
    for (int element : {21, 22})
        SetVisible(m_B, element, false);
    Press(m_Root, m_OpenB);
    EXPECT_FALSE(Node(m_B).isOpen);
}

TEST_F(THierarchicalMenuManagerTest, HidingElementsClosesTheMenusTheyLeadTo)
{
    Build(true);
    Press(m_Root, m_OpenA);
    Press(m_A, m_OpenC);
    ASSERT_EQ(Open(), Ids({m_Root, m_A, m_C}));

    // A1 and A2 are still visible, so A itself has something to show and stays open.
    SetVisible(m_A, m_OpenC, false);
    EXPECT_EQ(Open(), Ids({m_Root, m_A})) << "the element that opens C is gone";

    for (int element : {m_A1, m_A2})
        SetVisible(m_A, element, false);
    EXPECT_EQ(Open(), Ids({m_Root})) << "nothing of A is left to show";

    for (int element : {m_OpenA, m_OpenB, m_ResetAction})
        SetVisible(m_Root, element, false);
    EXPECT_EQ(Open(), Ids({m_Root})) << "the current menu stays";
}

TEST_F(THierarchicalMenuManagerTest, HideModesCloseTheMenuOrEverythingOnlyWhileAutoHideIsAllowed)
{
    Build(true);
    Press(m_Root, m_OpenA);
    Press(m_A, m_OpenC);
    Press(m_C, m_C1);
    EXPECT_EQ(Open(), Ids({m_Root})) << "hide mode 2 goes back to the root";

    Press(m_Root, m_OpenA);
    Press(m_A, m_A2);
    EXPECT_EQ(Open(), Ids({m_Root, m_A})) << "hide mode 0 closes nothing";
    Press(m_A, m_A1);
    EXPECT_EQ(Open(), Ids({m_Root})) << "hide mode 1 closes its own menu";

    // With auto-hide off, neither C1 (close all) nor A1 (close own menu) may close anything.
    m_Manager->SetCanAutoHide(false);
    Press(m_Root, m_OpenA);
    Press(m_A, m_OpenC);
    Press(m_C, m_C1);
    Press(m_A, m_A1);
    EXPECT_EQ(Open(), Ids({m_Root, m_A, m_C}));
}

TEST_F(THierarchicalMenuManagerTest, ResetKeepsTheRootAndReopensTheFlyouts)
{
    Build(true);
    SetShortcut(m_A, m_A1);
    // A closes because B opens, not by a press on its own opener, so it is not held back when the
    // reset reopens flyouts.
    Press(m_Root, m_OpenB);
    EXPECT_EQ(Open(), Ids({m_Root, m_B})) << "a full menu closes the flyouts beside it";
    m_Manager->HideAllMenus();
    EXPECT_EQ(Open(), Ids({m_Root, m_A}));
    EXPECT_TRUE(Node(m_A).shortcutForm);
}

TEST_F(THierarchicalMenuManagerTest, DisabledMenusOpenNoFlyoutsAndARefreshResets)
{
    Build(true);
    Press(m_Root, m_OpenB);
    m_Manager->SetMenusEnabled(false, true);
    EXPECT_EQ(Open(), Ids({m_Root}));
    SetShortcut(m_A, m_A1);
    EXPECT_FALSE(Node(m_A).isOpen);
    // No refresh is requested this time; enabling is enough to open the flyout that was held back.
    m_Manager->SetMenusEnabled(true, false);
    EXPECT_TRUE(Node(m_A).isOpen);
}

TEST_F(THierarchicalMenuManagerTest, UnknownIdsChangeNothing)
{
    Build(true);
    Press(m_Root, m_OpenA);
    const QList<int> before = Open();
    m_Manager->HideMenu(99);
    m_Manager->ShowMenu(99);
    EXPECT_EQ(Open(), before);
    EXPECT_EQ(m_Manager->GetMenuNode(99).parentMenuID, -1);
    EXPECT_FALSE(m_Manager->GetMenuNode(99).isOpen);
}

TEST_F(THierarchicalMenuManagerTest, RemovingAnOpenMenuClosesIt)
{
    Build(true);
    Press(m_Root, m_OpenA);
    Press(m_A, m_OpenC);
    // C is still registered, but it closes along with the menu it was opened from.
    m_Manager->RemoveMenu(m_A->GetMenuID());
    EXPECT_EQ(Open(), Ids({m_Root}));
    EXPECT_FALSE(m_Manager->IsMenuOpen(m_C->GetMenuID()));
}

TEST_F(THierarchicalMenuManagerTest, FeatureChangesRefreshTheOpenMenusInIdOrder)
{
    Build(false);
    Press(m_Root, m_OpenA);
    Press(m_A, m_OpenC);
    // Building and opening have already logged refreshes; clearing leaves only those caused by the
    // feature change. B is closed and must not appear.
    m_Refreshes.clear();
    emit m_Features.FeaturesEnabledChanged({});
    EXPECT_EQ(m_Refreshes, QStringList({"Root", "A", "C"}));
}

TEST_F(THierarchicalMenuManagerTest, AMenuAboutToOpenIsRefreshedFirst)
{
    Build(false);
    m_Refreshes.clear();
    Press(m_Root, m_OpenA);
    EXPECT_EQ(m_Refreshes, QStringList({"A"}));
    m_Refreshes.clear();
    // This needs the toolbox style: there the reset closes the root too, so showing it is a real
    // opening.
    m_Manager->HideAllMenus();
    m_Manager->ShowMenu(m_Root->GetMenuID());
    EXPECT_EQ(m_Refreshes, QStringList({"Root"}));
}

// Whatever the operator does, the open list, the nodes and their children agree.
TEST_F(THierarchicalMenuManagerTest, RandomRequestsKeepTheTreeConsistent)
{
    for (bool keepRootOpen : {true, false}) {
        SCOPED_TRACE(keepRootOpen ? "toolbar style" : "toolbox style");
        // Build appends to the list, so the menus of the previous style have to go first.
        m_Menus.clear();
        Build(keepRootOpen);
        // Fixed seeds make a failing step repeatable in the same build.
        std::mt19937 random(keepRootOpen ? 17 : 29);
        const std::vector<TMenuState *> menus = {m_Root, m_A, m_B, m_C};
        for (int step = 0; step < 3000; ++step) {
            TMenuState *menu = menus[random() % menus.size()];
            // The state is copied before the action, so the reference below stays valid and case 5
            // flips the visibility seen here.
            const QVector<TElementState> elements = menu->GetElementsState();
            const TElementState &element = elements[int(random() % unsigned(elements.size()))];
            // Three of the eight values press, so presses are the most frequent action.
            switch (random() % 8) {
            case 0:
            case 1:
            case 2:
                // The operator presses what is shown.
                if (m_Manager->IsMenuOpen(menu->GetMenuID()) && element.IsVisible())
                    Press(menu, element.GetID());
                break;
            case 3:
                m_Manager->HideMenu(menu->GetMenuID());
                break;
            case 4:
                m_Manager->HideAllMenus();
                // In toolbox style the reset leaves nothing open to press, so half the time the
                // root is shown again.
                if (random() % 2)
                    m_Manager->ShowMenu(m_Root->GetMenuID());
                break;
            case 5:
                SetVisible(menu, element.GetID(), !element.IsVisible());
                break;
            case 6:
                SetShortcut(menu, element.GetID());
                break;
            case 7:
                m_Manager->SetMenusEnabled(random() % 3 != 0, random() % 2);
                break;
            }

            const QList<int> open = Open();
            for (const TMenuState *checked : menus) {
                const int id = checked->GetMenuID();
                const TMenuNode node = m_Manager->GetMenuNode(id);
                ASSERT_EQ(node.isOpen, open.contains(id)) << "step " << step << " menu " << id;
                // The contains check above cannot notice a menu listed twice.
                ASSERT_LE(open.count(id), 1);
                if (!node.isOpen) {
                    ASSERT_TRUE(node.openChildren.isEmpty()) << "step " << step << " menu " << id;
                }
                // A parent of -1 means there is none, so there is no child set to look in.
                if (node.isOpen && node.parentMenuID != -1) {
                    ASSERT_TRUE(m_Manager->GetMenuNode(node.parentMenuID).openChildren.contains(id))
                        << "step " << step << " menu " << id;
                }
                // The reverse direction: a parent must not keep a child that has closed.
                for (int child : node.openChildren)
                    ASSERT_TRUE(m_Manager->GetMenuNode(child).isOpen) << "step " << step << " menu " << id;
            }
        }
    }
}

} // namespace
