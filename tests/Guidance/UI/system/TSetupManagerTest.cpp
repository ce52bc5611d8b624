/*
 * These tests drive the setup window through its public calls, its menus and the controller's
 * signals, then read back the current screen id, the pending action, the titles and the visibility
 * of pages and dialogs. Each fixture puts its own configuration behind the global ConfigManager
 * pointer, and a fixed feature set decides what the window offers. Tests that navigate keep one
 * order: Setup, register the pages with TScreenNavigator, UpdateMenus, then show. The navigator,
 * the active implement name and SCREEN_HEIGHT are reached without the fixture object, so whatever
 * a test changes there is put back before it ends. Parameters written to m_Config are how most
 * cases are chosen, and they last through all rows of one test.
 */
#include "TSetupManager.h"

#include "TConfigManager.h"
#include "TControllerUIUtils.h"
#include "TECUSetup.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include "ScreenGlobals.h"
#include "SetupMenuPress.h"
#include "TConfigMenu.h"
#include "TMessageDialog.h"
#include "TScreenNavigator.h"

#include <QMetaMethod>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace setup_manager_test {

namespace {

class TSetupManagerTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so parameters start afresh each time.
    // The global pointer refers to a member of that object, which is why TearDown clears it before
    // the member is destroyed.
    void SetUp() override { ConfigManager = &m_Config; }
    void TearDown() override { ConfigManager = nullptr; }

    TConfigManager m_Config;
};

} // namespace

TEST_F(TSetupManagerTest, SetupStaysOpenWithoutAMasterSwitchInput)
{
    // The setup closes only while feature 2 is available, parameter 12673 is on and the
    // master switch is on; a console without a master-switch input counts as off.
    const struct
    {
        bool feature2;
        bool lockWhileApplying;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    // The row {true, true} is the decisive one: both other conditions for closing are met, so the
    // setup stays open purely because there is no master-switch input.
    for (const auto &c : cases) {
        TFixedFeatures features(c.feature2 ? std::set<int> {2} : std::set<int> {});
        m_Config.SetParam(EParamID(12673), c.lockWhileApplying, false);
        TSetupManager manager(nullptr, nullptr, &features);
        EXPECT_TRUE(manager.IsSetupAvailable()) << c.feature2 << c.lockWhileApplying;
    }
}

TEST_F(TSetupManagerTest, PowerDownIsRecordedAsThePendingAction)
{
    TFixedFeatures features({});
    TSetupManager manager(nullptr, nullptr, &features);
    EXPECT_EQ(manager.GetPendingAction(), TSetupManager::NoAction);
    // This query has a side effect: asking records PowerDownAction even when the answer is yes.
    // The check for NoAction therefore has to come first.
    EXPECT_TRUE(manager.CanPowerDown());
    EXPECT_EQ(manager.GetPendingAction(), TSetupManager::PowerDownAction);
}

namespace {

// Titles read the active implement's name, the feature manager's channel names and the
// configured boom names.
class TSetupManagerTitlesTest : public TSetupManagerTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so ConfigManager is valid for all
        // the work in between.
        TSetupManagerTest::SetUp();
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer 24"));
        m_Config.SetParam(EParamID(6816 + 3), 0, false); // a liquid channel, named by itself
        // The offset is the channel index. Index 3 in the table of the next test therefore finds
        // "Starter" here, and its boom name under 60 + 3.
        m_Config.SetParam(EParamID(6825 + 3), QStringLiteral("Starter"), false);
    }
    void TearDown() override
    {
        // The proxy is a temporary, yet the titles see the name afterwards, so the name is held
        // outside this object. Left in place, "Sprayer 24" could show up in the titles of a later
        // test.
        TSystemSettingsProxy().SetActiveImplement(QString());
        // m_Features is declared after m_Controller and is therefore destroyed first. Detaching it
        // here keeps the controller from holding a pointer to a destroyed object.
        m_Controller.m_featureManager = nullptr;
        TSetupManagerTest::TearDown();
    }

    TVerdaController m_Controller;
    TFeatureManager m_Features {&m_Config, nullptr, nullptr, nullptr};
};

} // namespace

TEST_F(TSetupManagerTitlesTest, TheCategoryNamesTheLabelledUnitTheChannelOrTheBoom)
{
    // In flags, 2 asks for the channel name and 4 for the boom name. With 6 both are asked for,
    // and the boom name wins unless it is empty: index 3 gives "Rear", or "Starter" without a boom
    // name. 12 is 8 + 4 and gives the same as 4 alone. A label replaces both names: an index above
    // 0 is appended to it, -1 leaves it bare, and 0 or anything below -1 gives an empty category.
    const struct
    {
        const char *name;
        int index;
        int flags;
        QString label;
        QString boomName;
        bool featureManager;
        QString category;
    } cases[] = {
        {"label with index 0", 0, 0, "Tank", "", true, ""},
        {"label with a number", 2, 6, "Tank", "Rear", true, "Tank 2"},
        {"label alone", -1, 4, "All Spinners", "Rear", true, "All Spinners"},
        {"label below -1", -2, 4, "Tank", "Rear", true, ""},
        {"boom name over channel", 3, 6, "", "Rear", true, "Rear"},
        {"channel without boom name", 3, 6, "", "", true, "Starter"},
        {"channel without feature manager", 3, 2, "", "", false, ""},
        {"whole category", -1, 6, "", "Rear", true, ""},
        {"bit 3 ignored", 3, 12, "", "Rear", true, "Rear"},
        {"no flags", 3, 0, "", "Rear", true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every row, also when empty, because the configuration outlives the row.
        // Otherwise "Rear" from an earlier row would hide the channel name "Starter".
        m_Config.SetParam(EParamID(60 + 3), c.boomName, false);
        m_Controller.m_featureManager = c.featureManager ? &m_Features : nullptr;
        EXPECT_EQ(TSetupManager::GetCategoryString(c.index, c.flags, false, c.label), c.category);
    }
    EXPECT_EQ(TSetupManager::GetCategoryString(), "");
}

// A product whose density changed while the console was off: once the legal notice is
// acknowledged its factors follow the density, and the channel still set up with the old
// ones shows the product change.
TEST_F(TSetupManagerTitlesTest, TheLegalNoticeLeadsToTheProductChecks)
{
    // The same key is used in the product's tank list and for its factor. The factor under test is
    // thus one that belongs to a tank the product knows.
    const TTankProfileKey tank {1, 1, QStringLiteral("{sprayer}")};
    m_Config.SetProductParam("p-urea", 1, "Urea");
    m_Config.SetProductParam("p-urea", 4, 1.25);
    m_Config.SetProductParam("p-urea", TControllerUIUtils::CalibratedDensityAttribute, 1.0);
    m_Config.SetProductParam("p-urea", 8, QVariant::fromValue(TTankProfileKeyList {tank}));
    m_Config.SetProductCalFactor("p-urea", tank, 0, 2.0);
    // The offset 1 is the same in all three parameters, so they describe one channel. Its 2.0
    // equals the product's factor at this point; the two differ once the product's factor has been
    // recalculated, and that difference brings up the change window.
    m_Config.SetParam(EParamID(6834 + 1), true, false);
    m_Config.SetParam(EParamID(7014 + 1), "p-urea", false);
    m_Config.SetParam(EParamID(7136 + 1), 2.0, false);
    TFixedFeatures features({});
    TSetupManager manager(nullptr, nullptr, &features);

    // The first call runs with no feature manager attached and must leave the factor alone. The
    // second call then starts from an unchanged 2.0.
    manager.OnLegalAcknowledged();
    EXPECT_EQ(m_Config.GetProductCalFactor("p-urea", tank, 0), 2.0) << "without a feature manager";

    m_Controller.m_featureManager = &m_Features;
    manager.OnLegalAcknowledged();
    // The factor is scaled by the new density over the calibrated one: 2.0 * 1.25 / 1.0 = 2.5. It
    // is a computed value, hence the comparison with floating-point tolerance.
    EXPECT_DOUBLE_EQ(m_Config.GetProductCalFactor("p-urea", tank, 0), 2.5);
    ASSERT_NE(m_Features.GetProductChangeWindow(), nullptr);
    EXPECT_TRUE(m_Features.GetProductChangeWindow()->isVisible());
}

TEST_F(TSetupManagerTitlesTest, TheTitleAddsTheImplementAndTheCategory)
{
    // Offset 0 is the boom with index 0, the one that the "Boom Setup" titles below ask for.
    m_Config.SetParam(EParamID(60), QStringLiteral("Front"), false);
    // Flag 1 inserts the implement name between the title and the category. With flags 0 the
    // category still follows, because a label does not depend on the flags.
    EXPECT_EQ(TSetupManager::GetScreenTitle("Spinner Setup", -1, 1, false, "All Spinners"),
              "Spinner Setup - Sprayer 24 - All Spinners");
    EXPECT_EQ(TSetupManager::GetScreenTitle("Spinner Setup", -1, 0, false, "All Spinners"),
              "Spinner Setup - All Spinners");
    EXPECT_EQ(TSetupManager::GetScreenTitle("Fan Setup", 2, 0, false, "Fan"), "Fan Setup - Fan 2");
    // 13 is 8 + 4 + 1: 1 adds "Sprayer 24", 4 adds the boom name "Front", and 8 adds nothing to
    // the text.
    EXPECT_EQ(TSetupManager::GetScreenTitle("Boom Setup", 0, 13), "Boom Setup - Sprayer 24 - Front");
    // With the title alone, the default flags include the implement name and the default index and
    // label give no category.
    EXPECT_EQ(TSetupManager::GetScreenTitle("Setup"), "Setup - Sprayer 24");
    TSystemSettingsProxy().SetActiveImplement(QString());
    EXPECT_EQ(TSetupManager::GetScreenTitle("Setup"), "Setup - ") << "the separator stays";

    // Code that holds the manager only as an object calls the short forms by name.
    TFixedFeatures features({});
    TSetupManager manager(nullptr, nullptr, &features);
    QString title;
    // A direct connection runs the call at once, which the return argument needs. The lookup goes
    // by the name and the argument types given, so this finds the form with three parameters;
    // flags 4 leave out the implement name.
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "GetScreenTitle", Qt::DirectConnection,
                                          Q_RETURN_ARG(QString, title), Q_ARG(QString, "Boom Setup"),
                                          Q_ARG(int, 0), Q_ARG(int, 4)));
    EXPECT_EQ(title, "Boom Setup - Front");
}

namespace {

// A setup page that may refuse to be left.
class TRefusingPage : public TWindow
{
public:
    using TWindow::TWindow;
    // The answer is a plain flag that a test can flip at any moment. It starts as true, so a page
    // lets go unless a test says otherwise.
    bool SafeToCloseWindow() override { return m_MayLeave; }
    bool m_MayLeave = true;
};

// The menu items of the setup window open pages by these numbers, so the pages have to be
// registered under exactly these ids.
constexpr int Receiver = 83;
constexpr int Advanced = 84;
constexpr int Correction = 85;
constexpr int NTRIP = 86;
constexpr int PageIds[] = {Receiver, Advanced, Correction, NTRIP};

// A setup window with the GPS pages registered under their ids, as the application
// creates them: children of the setup window, after its Setup.
class TSetupManagerNavigationTest : public TSetupManagerTest
{
protected:
    void SetUp() override
    {
        TSetupManagerTest::SetUp();
        Open();
    }
    void TearDown() override
    {
        Close();
        TSetupManagerTest::TearDown();
    }

    void Open()
    {
        // The pages are in place before UpdateMenus and before show, because the first show is the
        // moment when a remembered page is opened again. A page registered later would come too
        // late for that.
        m_Manager = std::make_unique<TSetupManager>(nullptr, nullptr, &m_Features);
        m_Manager->Setup();
        for (int id : PageIds) {
            TScreenNavigator::AddScreen<TRefusingPage>(id, m_Manager.get());
            // The cast holds because the line before has just created a TRefusingPage under this
            // id. The manager is the parent and owns the page; m_Pages merely keeps a plain
            // pointer to it.
            m_Pages[id] = static_cast<TRefusingPage *>(TScreenNavigator::GetScreen(id));
        }
        m_Manager->UpdateMenus();
        m_Manager->show();
    }
    void Close()
    {
        // The ids are unregistered before the manager goes, because deleting the manager also
        // deletes the pages that are its children. The pointers in m_Pages are dropped last and
        // must not be used after the reset.
        for (int id : PageIds)
            TScreenNavigator::RemoveScreen(id);
        m_Manager.reset();
        m_Pages.clear();
    }
    // The id must be one of PageIds. For any other id the map would insert and return a null
    // pointer.
    TRefusingPage *Page(int id) { return m_Pages[id]; }
    // Both halves matter: the manager must name the page as current, and the widget must really be
    // on screen. Since isVisible also depends on the parents, this is false while the setup window
    // is hidden.
    bool Shows(int id) { return m_Manager->GetCurrentScreenId() == id && Page(id)->isVisible(); }

    // Declared before m_Manager, so it outlives the manager that was given its address.
    TFixedFeatures m_Features {{0}};
    std::unique_ptr<TSetupManager> m_Manager;
    std::map<int, TRefusingPage *> m_Pages;
};

} // namespace

TEST_F(TSetupManagerNavigationTest, ShowingAPageRemembersItForTheNextStart)
{
    EXPECT_TRUE(m_Manager->IsHintShown());
    // Opening a page replaces the hint, writes the id 85 to parameter 12827 and builds the status
    // line from the menu path. Each level in that line has the arrow in front, and a space follows
    // the last name.
    m_Manager->OnShowScreen(Correction);
    EXPECT_TRUE(Shows(Correction));
    EXPECT_FALSE(m_Manager->IsHintShown());
    EXPECT_EQ(m_Config.GetParam(EParamID(12827)).toInt(), Correction);
    EXPECT_EQ(m_Manager->GetStatusLine(), QStringLiteral("\u25BA System \u25BA GPS \u25BA Correction "));
    // An id that no item opens changes nothing.
    m_Manager->OnShowScreen(4711);
    EXPECT_TRUE(Shows(Correction));

    // The next start re-opens it the first time the window is shown.
    Close();
    // m_Config is not rebuilt between Close and Open, so 85 is still in parameter 12827. The new
    // manager shows the page without any call to OnShowScreen.
    Open();
    EXPECT_TRUE(Shows(Correction));
}

TEST_F(TSetupManagerNavigationTest, APageThatMayNotBeLeftHoldsEveryStepUntilItResumes)
{
    // A row with NoAction checks just that the page is held; its pending action is not compared
    // and nothing is resumed. A resumedTo of -1 means that no page is expected after resuming, as
    // with Exit, which is recognised by its CloseWindow signal.
    const struct
    {
        const char *step;
        std::function<void(TSetupManager &)> run;
        int pending;
        int resumedTo;
    } cases[] = {
        {"Next", [](TSetupManager &m) { m.OnNext(); }, TSetupManager::NoAction, -1},
        {"Back", [](TSetupManager &m) { m.OnBack(); }, TSetupManager::NoAction, -1},
        {"Return to the contents", [](TSetupManager &m) { m.OnReturnToTOC(); }, TSetupManager::NoAction, -1},
        {"Exit", [](TSetupManager &m) { m.OnClose(); }, TSetupManager::ExitAction, -1},
        {"another item", [](TSetupManager &m) { m.OnShowScreen(Receiver); }, TSetupManager::LeaveAction, Receiver},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        // The page refused at some point in the previous row, so it is released before the return
        // to the contents. Without this the reset itself could be held and the row would not start
        // from the contents.
        Page(Advanced)->m_MayLeave = true;
        m_Manager->OnReturnToTOC();
        m_Manager->OnShowScreen(Advanced);
        ASSERT_TRUE(Shows(Advanced));
        Page(Advanced)->m_MayLeave = false;
        int closes = 0;
        // The lambda refers to a counter that lives for one row. The connection is therefore cut
        // at the end of the row, before the counter goes out of scope.
        QMetaObject::Connection counting =
            QObject::connect(m_Manager.get(), &TSetupManager::CloseWindow, [&closes] { ++closes; });
        c.run(*m_Manager);
        EXPECT_TRUE(Shows(Advanced));
        EXPECT_EQ(closes, 0);
        if (c.pending != TSetupManager::NoAction) {
            EXPECT_EQ(m_Manager->GetPendingAction(), c.pending);
        }
        // The page settled it with the operator: the held step goes on.
        Page(Advanced)->m_MayLeave = true;
        if (c.pending != TSetupManager::NoAction) {
            // No target is passed here, so the manager goes by what it recorded when the page
            // refused: LeaveAction leads on to Receiver, and ExitAction sends CloseWindow once.
            m_Manager->ContinueNavigation(-1, -1);
            if (c.resumedTo != -1)
                EXPECT_TRUE(Shows(c.resumedTo));
            else
                EXPECT_EQ(closes, 1) << "Exit goes on";
        }
        QObject::disconnect(counting);
    }
}

TEST_F(TSetupManagerNavigationTest, NextAndBackFollowTheContentsAndTheSameItemKeepsItsPage)
{
    m_Manager->OnShowScreen(Receiver);
    m_Manager->OnNext();
    EXPECT_TRUE(Shows(Advanced));
    EXPECT_FALSE(Page(Receiver)->isVisible());
    m_Manager->OnBack();
    EXPECT_TRUE(Shows(Receiver));

    // A click on the item of the page shown asks about staying and keeps the page.
    m_Manager->GetRootMenu()->ShowScreen(Receiver);
    EXPECT_EQ(m_Manager->GetPendingAction(), TSetupManager::StayAction);
    EXPECT_TRUE(Shows(Receiver));
}

TEST_F(TSetupManagerNavigationTest, ExitFromTheNTRIPPageGoesByWayOfTheCorrectionPage)
{
    // The NTRIP page is offered for a correction source that comes by NTRIP.
    m_Config.SetParam(EParamID(12571), 16, false);
    m_Manager->OnShowScreen(NTRIP);
    ASSERT_TRUE(Shows(NTRIP));
    int closes = 0;
    QObject::connect(m_Manager.get(), &TSetupManager::CloseWindow, [&closes] { ++closes; });
    // One call does both steps: it moves from NTRIP to Correction and then sends CloseWindow. The
    // count of exactly one shows that the intermediate page does not cause a second close.
    m_Manager->OnClose();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Shows(Correction));
}

TEST_F(TSetupManagerNavigationTest, PowerDownWaitsForAPageThatMayNotBeLeft)
{
    // Power-down is refused in the last row alone, where the window is open, a page is shown and
    // that page refuses. Taking away any one of these conditions, as each of the other rows does,
    // lets it through.
    const struct
    {
        bool windowShown;
        bool pageShown;
        bool mayLeave;
        bool canPowerDown;
    } cases[] = {
        {false, true, false, true},
        {true, false, false, true},
        {true, true, true, true},
        {true, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowShown << c.pageShown << c.mayLeave);
        // Each row starts from the same state: window shown, page released, contents showing,
        // dialog hidden. The release precedes the return to the contents, which a refusing page
        // would hold up.
        m_Manager->show();
        Page(Receiver)->m_MayLeave = true;
        m_Manager->OnReturnToTOC();
        m_Manager->GetShutdownDialog()->hide();
        if (c.pageShown)
            m_Manager->OnShowScreen(Receiver);
        Page(Receiver)->m_MayLeave = c.mayLeave;
        // Visibility is set last, so the page is opened while the window is still shown, even for
        // the row that then tests a hidden window.
        m_Manager->setVisible(c.windowShown);
        EXPECT_EQ(m_Manager->CanPowerDown(), c.canPowerDown);
        // The action is recorded whether or not power-down is allowed. The dialog is what tells
        // the two outcomes apart: it is visible exactly when the answer was no.
        EXPECT_EQ(m_Manager->GetPendingAction(), TSetupManager::PowerDownAction);
        EXPECT_EQ(m_Manager->GetShutdownDialog()->isVisible(), !c.canPowerDown);
    }
    m_Manager->GetShutdownDialog()->hide();
}

TEST_F(TSetupManagerNavigationTest, TheStatusLineIsInCapitalsOnTheSmallPanel)
{
    const int height = SCREEN_HEIGHT;
    // The small height is in force just while the page is opened. The line read afterwards is
    // still in capitals, so its text is made when the page is shown and not when it is read.
    SCREEN_HEIGHT = 272;
    m_Manager->OnShowScreen(Receiver);
    SCREEN_HEIGHT = height;
    EXPECT_EQ(m_Manager->GetStatusLine(), QStringLiteral("\u25BA SYSTEM \u25BA GPS \u25BA RECEIVER "));
}

TEST_F(TSetupManagerNavigationTest, OutsideLibrariesAddMenusAndPagesOfTheirOwn)
{
    // The cast goes through the meta-object and gives null if the manager does not declare this
    // interface to Qt, hence the check before it is used.
    TSetupManagerInterface *setup = qobject_cast<TSetupManagerInterface *>(m_Manager.get());
    ASSERT_NE(setup, nullptr);
    const int menu = setup->AddSubMenu(setup->GetTopLevelMenuHandle(2), QStringLiteral(":/Icons/Tools.png"),
                                       QStringLiteral("Tools"), QStringLiteral("Tools"));
    ASSERT_GT(menu, 0);
    // Not deleted here: adding the item makes the page a child of the manager, as the parent check
    // below shows for the first one.
    auto *first = new TWindow;
    auto *second = new TWindow;
    const int firstItem = setup->AddScreenItem(menu, QString(), QStringLiteral("Calibrate"),
                                               QStringLiteral("Calibrate"), first);
    const int secondItem = setup->AddScreenItem(menu, QString(), QStringLiteral("Check"), QStringLiteral("Check"),
                                                second);
    const int firstId = setup->GetItemScreenId(firstItem);
    // Pages from outside get negative ids from -10 downwards, apart from the positive ids of the
    // built-in pages. Each further page takes the next lower number, so if the first is -10 the
    // second is -11.
    EXPECT_LE(firstId, -10);
    EXPECT_EQ(setup->GetItemScreenId(secondItem), firstId - 1);
    EXPECT_EQ(first->parent(), m_Manager.get());
    EXPECT_EQ(TScreenNavigator::GetScreen(firstId), first);

    m_Manager->OnShowScreen(firstId);
    EXPECT_EQ(m_Manager->GetCurrentScreenId(), firstId);
    EXPECT_TRUE(first->isVisible());

    // Nothing to add to, nothing added.
    EXPECT_EQ(setup->AddSubMenu(-1, QString(), QStringLiteral("None"), QStringLiteral("None")), -1);
    // The cast selects the overload that takes a menu pointer instead of a menu handle.
    EXPECT_EQ(setup->AddScreenItem(static_cast<TConfigMenu *>(nullptr), QString(), QString(), QString(), second), -1);
    // Failure is reported differently here: AttachScreen returns 0, where the neighbouring calls
    // return -1.
    EXPECT_EQ(setup->AttachScreen(-1, second), 0);
    EXPECT_EQ(setup->GetItemScreenId(-1), -1);
    EXPECT_TRUE(setup->RemoveItem(secondItem));
    EXPECT_EQ(setup->GetItemScreenId(secondItem), -1);
    TScreenNavigator::RemoveScreen(firstId);
    // The id is worked out from the first one, because the removed item now answers -1 when asked
    // for its screen id.
    TScreenNavigator::RemoveScreen(firstId - 1);
}

// The implement pages the setup window goes to by itself: the geometry after an ECU set-up
// or a profile without implement controller, the ECU set-up after another profile, and
// the implement type for a new implement (a page this console does not have yet).
TEST_F(TSetupManagerTest, TheImplementSlotsShowTheirPages)
{
    constexpr int Geometry = 70;
    constexpr int ECUSetup = 130;
    TFixedFeatures features({0, 2});
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    for (const int id : {Geometry, ECUSetup})
        TScreenNavigator::AddScreen<TRefusingPage>(id, &manager);
    manager.UpdateMenus();
    manager.show();
    const auto shows = [&manager](int id) {
        return manager.GetCurrentScreenId() == id && TScreenNavigator::GetScreen(id)->isVisible();
    };

    manager.GoToImplementGeometryScreen();
    EXPECT_TRUE(shows(Geometry));
    manager.OnNewImplement();
    EXPECT_TRUE(shows(Geometry)) << "no implement type page to go to";
    // The parameter is read each time a profile is loaded: 1 leads to the ECU setup page and 2 to
    // the geometry page.
    m_Config.SetParam(EParamID(6565), 1, false);
    manager.OnImplementProfileLoaded();
    EXPECT_TRUE(shows(ECUSetup));
    m_Config.SetParam(EParamID(6565), 2, false);
    manager.OnImplementProfileLoaded();
    EXPECT_TRUE(shows(Geometry));

    manager.hide();
    // With 1 an open setup window would move to page 130. Staying on 70 therefore shows that the
    // slot does nothing while the window is hidden.
    m_Config.SetParam(EParamID(6565), 1, false);
    manager.OnImplementProfileLoaded();
    EXPECT_EQ(manager.GetCurrentScreenId(), Geometry) << "nothing while the setup is closed";
    for (const int id : {Geometry, ECUSetup})
        TScreenNavigator::RemoveScreen(id);
}

// A new implement opens the implement setup wizard; the one wizard serves every run.
TEST_F(TSetupManagerTest, ANewImplementRunsTheOneImplementSetupWizard)
{
    TFixedFeatures features({2});
    TVerdaController controller;
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    // The manager was never handed this controller, yet it answers the controller's signals. With
    // feature 98 absent no wizard object is created at all, so the getter stays null.
    emit controller.NewImplementCreated();
    EXPECT_EQ(manager.GetECUSetupWizard(), nullptr) << "not without the wizard feature";

    // The set changes under a running manager, which must ask for the feature at each event and
    // not remember an earlier answer.
    features.SetAvailable({2, 98});
    emit controller.NewImplementCreated();
    TECUSetupWizard *wizard = manager.GetECUSetupWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(wizard->IsEditingActiveImplement());
    // Hidden between the runs, so that the later visibility check proves the second run opened it
    // again. The second run passes true and edits the active implement, where the signal started a
    // new one.
    wizard->HideWindow();
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "RunECUSetupWizardSlot", Q_ARG(bool, true)));
    EXPECT_EQ(manager.GetECUSetupWizard(), wizard);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(wizard->IsEditingActiveImplement());
    wizard->HideWindow();
}

TEST_F(TSetupManagerTest, ALoadedVehicleOpensItsGeometryWhileTheSetupIsOpen)
{
    constexpr int VehicleGeometry = 71;
    TFixedFeatures features({0, 2});
    TVerdaController controller;
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    TScreenNavigator::AddScreen<TRefusingPage>(VehicleGeometry, &manager);
    manager.UpdateMenus();
    // Sent before the window is shown, this signal must not move it. The same signal after show
    // opens page 71, so visibility is what makes the difference.
    emit controller.VehicleProfileLoaded();
    EXPECT_NE(manager.GetCurrentScreenId(), VehicleGeometry) << "the setup is closed";
    manager.show();
    emit controller.VehicleProfileLoaded();
    EXPECT_EQ(manager.GetCurrentScreenId(), VehicleGeometry);
    EXPECT_TRUE(TScreenNavigator::GetScreen(VehicleGeometry)->isVisible());
    TScreenNavigator::RemoveScreen(VehicleGeometry);
}

// Pages and plug-ins reach the two title functions through the meta-object in every
// form their default arguments allow.
TEST(TSetupManagerTitleForms, TheMetaObjectOffersEveryShortForm)
{
    const QMetaObject &meta = TSetupManager::staticMetaObject;
    QStringList forms;
    // Starting at methodOffset leaves out everything inherited from the base classes.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
        const QByteArray signature = meta.method(index).methodSignature();
        // The opening bracket is part of the prefix, so a method whose name merely begins the same
        // way is not counted.
        if (signature.startsWith("GetScreenTitle(") || signature.startsWith("GetCategoryString("))
            forms << QString::fromLatin1(signature);
    }
    // The meta-object lists a method with default arguments once in full and once for each default
    // left out, longest first. Four defaults give five forms for each function. The lists are
    // compared in order, so declaring the two functions the other way round would fail too.
    const QStringList expected = {
        "GetScreenTitle(QString,int,int,bool,QString)", "GetScreenTitle(QString,int,int,bool)",
        "GetScreenTitle(QString,int,int)",              "GetScreenTitle(QString,int)",
        "GetScreenTitle(QString)",                      "GetCategoryString(int,int,bool,QString)",
        "GetCategoryString(int,int,bool)",              "GetCategoryString(int,int)",
        "GetCategoryString(int)",                       "GetCategoryString()",
    };
    EXPECT_EQ(forms, expected);
}

// The sprayer's and the seeder's tank pages and the seeder's flow pages open from their
// menu items, each through the menus above it.
namespace {

// An implement the console controls itself, as a sprayer and as a seeder with liquid and
// NH3 channels: the menus of both are offered.
class TOwnProductImplement : public TFeatureManager
{
public:
    using TFeatureManager::TFeatureManager;
    bool UsesSprayerPanel() override { return true; }
    bool UsesSeederPanel() override { return true; }
    // One channel of each kind is enough for the Liquid and NH3 menus to be offered. The granular
    // channel comes from parameters set in the test.
    int CountLiquidChannels(bool) override { return 1; }
    int CountNH3Channels(bool) override { return 1; }
};

} // namespace

TEST_F(TSetupManagerTest, TheTankAndSeederProductItemsOpenTheirPages)
{
    TFixedFeatures features({0, 2, 5, 8});
    TVerdaController controller;
    TOwnProductImplement implement {&m_Config, nullptr, nullptr, nullptr};
    controller.m_featureManager = &implement;
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Drill"));
    // One granular channel.
    m_Config.SetParam(EParamID(9182), 1, false);
    m_Config.SetParam(EParamID(6816), 6, false);
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    const int pages[] = {120, 121, 122, 125, 126, 129};
    for (const int id : pages)
        TScreenNavigator::AddScreen<TRefusingPage>(id, &manager);
    manager.UpdateMenus();
    manager.show();
    const auto press = [&manager](const char *menu, const char *caption) {
        return PressSetupMenuItem(manager, menu, caption);
    };
    // Each step names the menu that is open and the caption to press in it. For page 122, "Liquid"
    // in SeederMenu opens SeederLiquidMenu, where "Flow" opens the page.
    const struct
    {
        std::vector<std::pair<const char *, const char *>> path;
        int page;
    } cases[] = {
        {{{"ImplementMenu", "Sprayer"}, {"SprayerMenu", "Tank"}}, 120},
        {{{"ImplementMenu", "Seeder"}, {"SeederMenu", "Granular"}, {"SeederGranularMenu", "Tank"}}, 129},
        {{{"ImplementMenu", "Seeder"}, {"SeederMenu", "Liquid"}, {"SeederLiquidMenu", "Tank"}}, 121},
        {{{"ImplementMenu", "Seeder"}, {"SeederMenu", "Liquid"}, {"SeederLiquidMenu", "Flow"}}, 122},
        {{{"ImplementMenu", "Seeder"}, {"SeederMenu", "NH3"}, {"SeederNH3Menu", "Tank"}}, 125},
        {{{"ImplementMenu", "Seeder"}, {"SeederMenu", "NH3"}, {"SeederNH3Menu", "Flow"}}, 126},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        // An empty menu name stands for the top level. Pressing "Implement" there starts every row
        // from the same place, wherever the previous row ended.
        ASSERT_TRUE(press("", "Implement"));
        for (const auto &step : c.path)
            ASSERT_TRUE(press(step.first, step.second)) << step.second;
        EXPECT_EQ(manager.GetCurrentScreenId(), c.page);
        EXPECT_TRUE(TScreenNavigator::GetScreen(c.page)->isVisible());
    }
    for (const int id : pages)
        TScreenNavigator::RemoveScreen(id);
    // The implement is a local declared after the controller and is destroyed before it, so it is
    // detached first.
    controller.m_featureManager = nullptr;
    TSystemSettingsProxy().SetActiveImplement(QString());
}

// The ECU item shows the ECU setup page of an implement that is set up, and hands an
// implement that is not over to the implement setup wizard for a new set-up.
TEST_F(TSetupManagerTest, TheECUSetupItemOpensThePageOrTheWizardForANewSetUp)
{
    constexpr int ECUSetup = 130;
    TFixedFeatures features({0, 2, 98});
    TVerdaController controller;
    TFeatureManager implement {&m_Config, nullptr, nullptr, nullptr};
    controller.m_featureManager = &implement;
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Boom 36"));
    m_Config.SetParam(EParamID(6565), 1, false);
    TSetupManager manager(nullptr, nullptr, &features);
    manager.Setup();
    TScreenNavigator::AddScreen<TECUSetup>(ECUSetup, &manager);
    manager.UpdateMenus();
    manager.show();
    const auto press = [&manager](const char *menu, const char *caption) {
        return PressSetupMenuItem(manager, menu, caption);
    };
    TWindow *page = TScreenNavigator::GetScreen(ECUSetup);
    // This parameter decides where the item leads: with 2 it opens the page, and with 0 it starts
    // the wizard. It is read at the press, so it can change while the menus are open.
    m_Config.SetParam(EParamID(6578), 2, false);
    ASSERT_TRUE(press("", "Implement"));
    ASSERT_TRUE(press("ImplementMenu", "ECU"));
    ASSERT_TRUE(press("ECUMenu", "ECU Setup"));
    EXPECT_EQ(manager.GetCurrentScreenId(), ECUSetup);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(), QStringLiteral("ECU Setup (ISOBUS) - Boom 36"));
    EXPECT_EQ(manager.GetECUSetupWizard(), nullptr);

    // Hidden by hand, so that the check after the press can tell whether the item opened the page
    // again. ECUMenu is still the open menu, and one press is enough.
    page->hide();
    m_Config.SetParam(EParamID(6578), 0, false);
    ASSERT_TRUE(press("ECUMenu", "ECU Setup"));
    EXPECT_FALSE(page->isVisible());
    ASSERT_NE(manager.GetECUSetupWizard(), nullptr);
    EXPECT_TRUE(manager.GetECUSetupWizard()->isVisible());
    // An implement is active, "Boom 36", but the wizard still starts a new set-up instead of
    // editing that one.
    EXPECT_FALSE(manager.GetECUSetupWizard()->IsEditingActiveImplement());
    manager.GetECUSetupWizard()->HideWindow();
    TScreenNavigator::RemoveScreen(ECUSetup);
    controller.m_featureManager = nullptr;
    TSystemSettingsProxy().SetActiveImplement(QString());
}

} // namespace setup_manager_test
