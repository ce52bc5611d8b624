// The setup window with pages of their own kinds: alarm pages it finds an alarm on,
// pages that scroll, the hard keys and task windows opened from the alarm bar.
#include "TSetupManager.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAlarmSetup.h"
#include "TAlarmWidget.h"
#include "TAppUserLevels.h"
#include "TCanvas.h"
#include "TConfigManager.h"
#include "TConfigMenu.h"
#include "TEditProperty.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TGeneralAlarmSetup.h"
#include "TInlineEdit.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TViewIndicator.h"
#include "TWindowManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace setup_manager_pages_test {

namespace {

constexpr int GeneralAlarms = 142;
constexpr int ImplementAlarms = 143;
constexpr int SprayerAlarms = 144;
// The same id names the alarm and the parameter that switches it on or off.
constexpr EParamID GPSLost = EParamID(13021);
constexpr EParamID BoomPressure = EParamID(13500);
constexpr int ControllerTypeParam = 6565;
constexpr int ImplementKindParam = 6564;

// An alarm page listing the alarms it is given.
template <int... Ids>
class TListedAlarms : public TAlarmSetup
{
public:
    using TAlarmSetup::TAlarmSetup;

protected:
    QString GetAlarmSetupTitle() override { return QStringLiteral("Alarms"); }
    void CreateAlarmList() override
    {
        // Clearing first keeps the rows from doubling if the list is created again. The rows then
        // follow the order of the template arguments, each labelled with its own number.
        AlarmList().clear();
        for (int id : {Ids...})
            AlarmList().append({EParamID(id), QString::number(id), {}});
    }
};

using TGeneralAlarms = TListedAlarms<13018, int(GPSLost)>;
using TImplementAlarms = TListedAlarms<13600>;
using TSprayerAlarms = TListedAlarms<13501, int(BoomPressure)>;

class TSetupManagerPagesTest : public ::testing::Test
{
protected:
    void SetUp() override { ConfigManager = &m_Config; }
    // Also called by tests at the end of each case in a loop. It does not empty m_Registered, so
    // such a test clears that itself and then calls SetUp to publish m_Config again.
    void TearDown() override
    {
        for (int id : m_Registered)
            TScreenNavigator::RemoveScreen(id);
        // Deletes the pages too, which is why they are unregistered above first.
        m_Manager.reset();
        m_Controller.m_featureManager = nullptr;
        MainScreen = nullptr;
        ConfigManager = nullptr;
    }

    void Open(std::initializer_list<int> features)
    {
        m_Features = std::make_unique<TFixedFeatures>(std::set<int>(features));
        // Created without user levels. A test that needs locked controls builds its manager by
        // hand instead.
        m_Manager = std::make_unique<TSetupManager>(nullptr, nullptr, m_Features.get());
        m_Manager->Setup();
    }
    template <typename T>
    T *Add(int id)
    {
        TScreenNavigator::AddScreen<T>(id, m_Manager.get());
        m_Registered.push_back(id);
        // The cast is not checked at run time; it holds because the page was registered as a T
        // just above.
        return static_cast<T *>(TScreenNavigator::GetScreen(id));
    }
    void Show()
    {
        // The pages are added after Setup, so the items have to be worked out again before the
        // window appears.
        m_Manager->UpdateMenus();
        m_Manager->show();
    }
    bool Shows(int id) const
    {
        // A Qt widget is visible only if its parents are, so this also shows that the setup window
        // is open. The id must belong to a registered page once it is the current one.
        return m_Manager->GetCurrentScreenId() == id && TScreenNavigator::GetScreen(id)->isVisible();
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFeatureManager m_FeatureManager {&m_Config, nullptr, nullptr, nullptr};
    std::unique_ptr<TFixedFeatures> m_Features;
    std::unique_ptr<TSetupManager> m_Manager;
    std::vector<int> m_Registered;
};

} // namespace

TEST_F(TSetupManagerPagesTest, TheAlarmBarOpensThePageThatListsTheAlarm)
{
    const struct
    {
        const char *name;
        EParamID alarm;
        // Together with the implement kind this decides whether the sprayer page takes part. With
        // type 5 and kind 0 BoomPressure opens 144; with type 0 and kind 2 it ends on the
        // implement page 143, which does not list 13500, so no row is chosen.
        int controllerType;
        int implementKind;
        bool featureManager;
        int shown;
        bool selected;
    } cases[] = {
        {"general alarm", GPSLost, 0, 0, true, GeneralAlarms, true},
        {"sprayer alarm without a sprayer", BoomPressure, 0, 2, true, ImplementAlarms, false},
        {"another maker's sprayer", BoomPressure, 5, 0, true, SprayerAlarms, true},
        {"another maker's sprayer, no feature manager", BoomPressure, 5, 0, false, -1, false},
        {"alarm of no page", EParamID(4711), 0, 0, true, -1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the setup afresh, without a page to re-open.
        m_Config.SetParam(EParamID(12827), -1, false);
        m_Config.SetParam(EParamID(ControllerTypeParam), c.controllerType, false);
        m_Config.SetParam(EParamID(ImplementKindParam), c.implementKind, false);
        m_Controller.m_featureManager = c.featureManager ? &m_FeatureManager : nullptr;
        Open({0, 2, 5});
        auto *general = Add<TGeneralAlarms>(GeneralAlarms);
        Add<TImplementAlarms>(ImplementAlarms);
        auto *sprayer = Add<TSprayerAlarms>(SprayerAlarms);
        Show();

        m_Manager->OnAlarmSetupScreen(c.alarm);
        EXPECT_EQ(m_Manager->GetCurrentScreenId(), c.shown);
        // Shows would look up the page of id -1, so it is asked only where a page is expected.
        if (c.shown != -1) {
            EXPECT_TRUE(Shows(c.shown));
        }
        // For every result other than 144 the general page is the one examined. Where page 143 or
        // nothing is shown, it must have no alarm chosen.
        const TAlarmSetup *page = c.shown == SprayerAlarms ? static_cast<TAlarmSetup *>(sprayer) : general;
        const TAlarmSetup::TParamInfo *chosen = page->GetSelectedAlarm();
        EXPECT_EQ(chosen != nullptr, c.selected);
        if (c.selected && chosen) {
            EXPECT_EQ(chosen->ParamID, c.alarm);
        }
        EXPECT_EQ(sprayer->GetSelectedAlarm() != nullptr, c.shown == SprayerAlarms) << "no alarm chosen on 144";
        // The framework tears down once per test, but each row needs a manager of its own, so the
        // cycle is run by hand here.
        TearDown();
        m_Registered.clear();
        SetUp();
    }
}

namespace {

// A page of as many rows as it is given, which counts who listens to its panning.
class TRowsPage : public TInlineEdit
{
public:
    explicit TRowsPage(QWidget *parent)
        : TInlineEdit(parent, false)
    {
    }
    void SetRowCount(int count)
    {
        // Replaces all earlier rows with fresh ones. The labels are written before the array is
        // handed to the page.
        m_Rows.assign(count, TEditProperty());
        for (int row = 0; row < count; ++row)
            m_Rows[row].Label = QString::number(row);
        setProperties(m_Rows.data(), count);
    }
    // QObject's receivers is protected, so it takes a method of the page to count the connections
    // to its signal.
    int PanListeners() const { return receivers(SIGNAL(ScrollAreaPanned())); }

private:
    std::vector<TEditProperty> m_Rows;
};

constexpr int Receiver = 83;
constexpr int Advanced = 84;

} // namespace

TEST_F(TSetupManagerPagesTest, ThePageMarksFollowAScrollingPage)
{
    Open({0});
    TRowsPage *page = Add<TRowsPage>(Receiver);
    TRowsPage *shortPage = Add<TRowsPage>(Advanced);
    // Two rows fit on the page and sixty do not, which gives one page that scrolls and one that
    // does not. Both are checked below.
    page->SetRowCount(60);
    shortPage->SetRowCount(2);
    Show();
    TViewIndicator *marks = m_Manager->GetPageMarks();

    m_Manager->OnShowScreen(Receiver);
    ASSERT_TRUE(page->WillScroll());
    EXPECT_TRUE(marks->isVisible());
    const auto marksMatch = [&] {
        const QList<int> state = page->GetScrollState();
        if (marks->GetViewCount() != state.size())
            return false;
        for (int view = 0; view < state.size(); ++view) {
            // The page may report a whole view with either sign, but the marks show it as 100:
            // -100 becomes 100, while -50 stays -50.
            const int expected = std::abs(state[view]) > 99 ? 100 : state[view];
            if (marks->GetViewShare(view) != expected)
                return false;
        }
        return true;
    };
    // With at least three views, the second one is not also the last, so the top, middle and end
    // checks below look at different marks.
    ASSERT_GE(marks->GetViewCount(), 3);
    EXPECT_EQ(marks->GetViewShare(0), 100);
    EXPECT_EQ(marks->GetViewShare(1), 0);
    EXPECT_TRUE(marksMatch());

    // Half a page down: the first page's lower half and the second's upper half show.
    page->ScrollTo(page->height() / 2);
    // A negative share means that the lower part of a view shows, a positive one the upper part.
    // Halfway down, the first view lies strictly between -100 and 0.
    EXPECT_LT(marks->GetViewShare(0), 0);
    EXPECT_GT(marks->GetViewShare(0), -100);
    EXPECT_GT(marks->GetViewShare(1), 0);
    EXPECT_TRUE(marksMatch());
    // Far beyond the last row, so the page has to stop at its end.
    page->ScrollTo(1 << 20);
    EXPECT_EQ(marks->GetViewShare(marks->GetViewCount() - 1), 100) << "scrolled to the end";
    EXPECT_EQ(marks->GetViewShare(0), 0);

    // Leaving the page hides the marks and lets go of the page; shown again, it is
    // listened to once.
    m_Manager->OnShowScreen(Advanced);
    EXPECT_FALSE(shortPage->WillScroll());
    EXPECT_FALSE(marks->isVisible());
    EXPECT_EQ(page->PanListeners(), 0);
    m_Manager->OnShowScreen(Receiver);
    m_Manager->OnReturnToTOC();
    m_Manager->OnShowScreen(Receiver);
    // The page has been shown twice by now. If a connection had been left behind, the count would
    // be 2 and each pan would update the marks twice.
    EXPECT_EQ(page->PanListeners(), 1);
    EXPECT_TRUE(marks->isVisible());
}

TEST_F(TSetupManagerPagesTest, TheHardKeysStepLeaveAndEnter)
{
    Open({0});
    Add<TRowsPage>(Receiver);
    Add<TRowsPage>(Advanced);
    Show();
    EXPECT_EQ(m_Manager->GetMMIBehaviour(), 1);
    EXPECT_FALSE(m_Manager->UseDefaultMMIHighlight());
    EXPECT_EQ(m_Manager->GetMMIEntryWidget(), nullptr) << "nothing to enter from the contents";

    m_Manager->OnShowScreen(Receiver);
    EXPECT_EQ(m_Manager->GetMMIEntryWidget(), TScreenNavigator::GetScreen(Receiver));
    // The wheel steps to the neighbouring page in the contents, here from 83 to 84 and back. The
    // result is waited for and not checked at once.
    m_Manager->OnMMIWheelRight();
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Shows(Advanced); }));
    m_Manager->OnMMIWheelLeft();
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Shows(Receiver); }));

    int closes = 0;
    QObject::connect(m_Manager.get(), &TSetupManager::CloseWindow, [&closes] { ++closes; });
    m_Manager->OnMMIBack();
    EXPECT_TRUE(TestSupport::WaitUntil([&closes] { return closes == 1; }));
}

namespace {

// A page that may refuse to be left.
class TRefusingPage : public TWindow
{
public:
    using TWindow::TWindow;
    // The setup window asks this before it lets go of a page. A test switches m_MayLeave to play a
    // page that holds the operator.
    bool SafeToCloseWindow() override { return m_MayLeave; }
    bool m_MayLeave = true;
};

constexpr int TaskWindow = 23;

} // namespace

TEST_F(TSetupManagerPagesTest, ATaskWindowOpensOverTheDefaultViewOnceTheSetupIsClosed)
{
    TScreen screen(nullptr);
    MainScreen = &screen;
    TWindowManager *windows = screen.GetWindowManager();
    windows->SetDefaultView(1);
    Open({0});
    auto *page = Add<TRefusingPage>(Receiver);
    // Has no parent, unlike the pages, so that it can be visible while the setup window is hidden.
    TScreenNavigator::AddScreen<TWindow>(TaskWindow, nullptr);
    m_Registered.push_back(TaskWindow);
    TWindow *task = TScreenNavigator::GetScreen(TaskWindow);
    // The window framework hides the setup window when it asks to be closed.
    QObject::connect(m_Manager.get(), &TSetupManager::CloseWindow, m_Manager.get(), &QWidget::hide);
    Show();

    // A page that holds the operator keeps the setup open and the task window closed.
    m_Manager->OnShowScreen(Receiver);
    page->m_MayLeave = false;
    // Leaves the default view 1 for view 3, so that the check below can tell a refused request
    // from one that had already reset the view.
    windows->OnSwitchToView(3);
    m_Manager->OnSetupTaskWindow(TaskWindow);
    EXPECT_TRUE(m_Manager->isVisible());
    EXPECT_FALSE(task->isVisible());
    EXPECT_EQ(windows->GetCurrentFullView(), 3);

    page->m_MayLeave = true;
    // Adds a maximized mini view, which opening the task window has to undo along with the full
    // view: back to 1, with no mini view maximized.
    windows->OnMaximizeMiniView(2);
    m_Manager->OnSetupTaskWindow(TaskWindow);
    EXPECT_FALSE(m_Manager->isVisible());
    EXPECT_TRUE(task->isVisible());
    EXPECT_EQ(windows->GetCurrentFullView(), 1);
    EXPECT_EQ(windows->GetMaximizedMiniView(), -1);
    task->hide();
}

namespace {

constexpr int SerialPorts = 73;
constexpr int VehicleGeometry = 71;
constexpr int ConsoleFeatures = 89;

} // namespace

// Items whose pages exist are offered by the user's controls, the vehicle profile and
// whether the page has anything to show.
TEST_F(TSetupManagerPagesTest, ItemsFollowTheUserControlsTheProfileAndThePagesRows)
{
    const struct
    {
        const char *name;
        // -1 locks nothing. Locking 113, the System menu, also takes away Serial Ports and Console
        // Features beneath it, while Geometry belongs to Vehicle and stays.
        int lockedControl;
        bool defaultVehicle;
        bool consoleRowShown;
        bool serialPorts;
        bool geometry;
        bool consoleFeatures;
        bool system;
    } cases[] = {
        {"everything open", -1, false, true, true, true, true, true},
        {"serial ports locked", 124, false, true, false, true, true, true},
        {"vehicle setup locked", 139, false, true, true, false, true, true},
        {"the default vehicle", -1, true, true, true, false, true, true},
        {"a features page with nothing to show", -1, false, false, true, true, false, true},
        {"the system menu locked", 113, false, true, false, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Config.SetParam(EParamID(12827), -1, false);
        TSystemSettingsProxy().SetActiveVehicle(c.defaultVehicle ? TSystemSettings::DefaultVehicleProfile
                                                                 : QStringLiteral("Tractor"));
        m_Features = std::make_unique<TFixedFeatures>(std::set<int> {0, 2, 20});
        // Lives for one pass of the loop, while the manager keeps its address. The TearDown at the
        // end of the pass destroys the manager first.
        TAppUserLevels levels(m_Features.get());
        if (c.lockedControl != -1)
            levels.SetControlLocked(EControl(c.lockedControl), true);
        m_Manager = std::make_unique<TSetupManager>(nullptr, &levels, m_Features.get());
        m_Manager->Setup();
        Add<TRowsPage>(SerialPorts)->SetRowCount(1);
        Add<TRowsPage>(VehicleGeometry)->SetRowCount(1);
        TRowsPage *console = Add<TRowsPage>(ConsoleFeatures);
        console->SetRowCount(1);
        // Set before Show runs the rules: a features page whose only row is hidden has nothing to
        // show, and so its item is not offered.
        console->GetProperty(0)->Shown = c.consoleRowShown;
        Show();

        TConfigMenu *root = m_Manager->GetRootMenu();
        // Asked from the root menu, so a page counts only if the menus leading to it are offered
        // too.
        const auto offered = [root](int id) { return root->HasScreen(id); };
        EXPECT_EQ(offered(SerialPorts), c.serialPorts);
        EXPECT_EQ(offered(VehicleGeometry), c.geometry);
        EXPECT_EQ(offered(ConsoleFeatures), c.consoleFeatures);
        EXPECT_EQ(root->IsItemVisible(m_Manager->GetTopLevelMenuHandle(2)), c.system);
        TearDown();
        m_Registered.clear();
        SetUp();
    }
    // The active vehicle is not part of what TearDown resets here, so it is put back for the tests
    // that follow.
    TSystemSettingsProxy().SetActiveVehicle(QString());
}

// The alarm bar's spanner opens the setup window on the alarm's page, or on the alarm
// page that lists the alarm when it names no page.
TEST_F(TSetupManagerPagesTest, TheAlarmBarsSetupButtonOpensTheSetupWindowOnItsPage)
{
    TScreen screen(nullptr);
    screen.Setup();
    MainScreen = &screen;
    auto *canvas = new TCanvas(&screen);
    screen.AddCanvas(canvas, 1);
    m_Config.SetParam(EParamID(12827), -1, false);
    Open({0, 2});
    // Makes the canvas the parent of the setup window, as the navigation button below expects a
    // window on its canvas. From here until setParent(nullptr) the window has two owners, the
    // canvas and m_Manager.
    m_Manager->setParent(canvas);
    screen.AddSetupNavigationButton(23, QStringLiteral("NavSetup"), canvas, m_Manager.get(), QString());
    Add<TRowsPage>(Receiver)->SetRowCount(1);
    Add<TGeneralAlarms>(GeneralAlarms);
    // Only the rules are run and the window is not shown, so that it is the spanner that opens it.
    m_Manager->UpdateMenus();
    TAlarmWidget *bar = screen.GetAlarmWidget();
    ASSERT_NE(bar, nullptr);
    // The bar has two signals: SetupScreen carries a page id, AlarmSetupScreen an alarm whose page
    // the manager has to find.
    QObject::connect(bar, &TAlarmWidget::SetupScreen, m_Manager.get(), &TSetupManager::OnShowScreen);
    QObject::connect(bar, &TAlarmWidget::AlarmSetupScreen, m_Manager.get(), &TSetupManager::OnAlarmSetupScreen);
    screen.show();
    QPushButton *spanner = nullptr;
    for (QPushButton *button : bar->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Setup"))
            spanner = button;
    }
    ASSERT_NE(spanner, nullptr);

    bar->SetSetupScreenId(Receiver);
    spanner->click();
    EXPECT_TRUE(m_Manager->isVisible());
    EXPECT_TRUE(Shows(Receiver));

    m_Manager->OnClose();
    // The window has to be closed here, or the second click would prove nothing about opening it.
    ASSERT_FALSE(m_Manager->isVisible());
    // -1 names no page, so the spanner falls back on the alarm. GPSLost is listed on the general
    // page, which is the one to open.
    bar->SetSetupScreenId(-1);
    bar->SetAlarmId(GPSLost);
    spanner->click();
    EXPECT_TRUE(m_Manager->isVisible());
    EXPECT_TRUE(Shows(GeneralAlarms));
    // Takes the window back from the canvas before the screen is destroyed at the end of the test.
    // Otherwise the canvas would delete it and m_Manager would delete it again.
    m_Manager->setParent(nullptr);
}

// Exit closes the setup window and brings back the view it was opened over: the map with
// its column, not the screen's bare backdrop; opened first of all, it goes back to the
// default view.
TEST_F(TSetupManagerPagesTest, ExitBringsBackTheViewTheSetupWindowWasOpenedOver)
{
    TScreen screen(nullptr);
    screen.Setup();
    MainScreen = &screen;
    auto *backdrop = new TCanvas(&screen);
    screen.AddCanvas(backdrop, 0);
    auto *mapCanvas = new TCanvas(&screen);
    screen.AddCanvas(mapCanvas, 1);
    auto *map = new TWindow(mapCanvas);
    auto *setupCanvas = new TCanvas(&screen);
    screen.AddCanvas(setupCanvas, 1);
    Open({0, 2});
    m_Manager->setParent(setupCanvas);
    screen.AddCanvasNavigationButton(1, QStringLiteral("NavGuidance"), mapCanvas, map, QString());
    screen.AddSetupNavigationButton(23, QStringLiteral("NavSetup"), setupCanvas, m_Manager.get(), QString());
    // View 1 is the map's navigation button, so the default view and the view opened by hand lead
    // to the same canvas.
    screen.GetWindowManager()->SetDefaultView(1);
    screen.show();
    const auto press = [&screen](const QString &name) {
        auto *button = screen.findChild<QAbstractButton *>(name);
        // Leaves only this lambda when it fails, not the whole test, and it requires that the
        // lambda returns nothing.
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    };
    // The first pass opens the setup with no view before it, so closing has to fall back on the
    // default. The second opens the map first and has to return to it.
    for (const bool mapFirst : {false, true}) {
        SCOPED_TRACE(mapFirst);
        if (mapFirst)
            press(QStringLiteral("NavGuidance"));
        press(QStringLiteral("NavSetup"));
        // Makes sure that the setup canvas really was in front, so the check after OnClose shows a
        // change back to the map.
        ASSERT_EQ(screen.GetShownCanvas(), setupCanvas);
        m_Manager->OnClose();
        EXPECT_FALSE(m_Manager->isVisible());
        EXPECT_EQ(screen.GetShownCanvas(), mapCanvas);
        EXPECT_TRUE(map->isVisible());
    }
    // The canvas must not delete the window that m_Manager owns, so it is released before the
    // screen goes.
    m_Manager->setParent(nullptr);
}

// The general alarm page itself: the alarm bar's alarm opens it with its row chosen, and
// switching the alarm off there takes the raised alarm out of the alarm manager's queue.
TEST_F(TSetupManagerPagesTest, TheGeneralAlarmPageOpensOnTheAlarmAndItsSwitchUnqueuesIt)
{
    ScopedFixedFeatures features({0});
    TAlarmManager alarms;
    // Switches the alarm on, so that the edit below has something to turn off.
    m_Config.SetParam(GPSLost, true, false);
    auto *lost = new TAlarm(int(GPSLost), QStringLiteral("GPS Lost"), 1, 1, -1, EDiagnosticComponent(0), 30411, EDTCSeverity(2), QString(),
                            -999, -1, QString(), QString(), false, 0);
    alarms.AddAlarm(lost);
    alarms.ActivateAlarm(lost);
    // Without the alarm in the queue now, the empty queue at the end would show nothing.
    ASSERT_EQ(alarms.GetNextAlarm(), lost);

    m_Config.SetParam(EParamID(12827), -1, false);
    Open({0, 2});
    auto *page = Add<TGeneralAlarmSetup>(TGeneralAlarmSetup::ScreenId);
    Show();
    m_Manager->OnAlarmSetupScreen(int(GPSLost));
    EXPECT_TRUE(Shows(TGeneralAlarmSetup::ScreenId));
    ASSERT_NE(page->GetSelectedAlarm(), nullptr);
    EXPECT_EQ(page->GetSelectedAlarm()->ParamID, GPSLost);
    // Row 0 is this alarm, which the edit below relies on when it opens row 0.
    EXPECT_EQ(page->GetProperty(0)->Label, QStringLiteral("GPS Lost"));

    page->OnEditOption(0);
    // Value 0 switches the alarm off. It is applied by OnFinishedEditing, which has to write the
    // parameter and also take the raised alarm out of the queue.
    page->SetEditedValue(0);
    page->OnFinishedEditing();
    EXPECT_FALSE(m_Config.GetParam(GPSLost).toBool());
    EXPECT_EQ(alarms.GetNextAlarm(), nullptr) << "the switched-off alarm left the queue";
}

} // namespace setup_manager_pages_test
