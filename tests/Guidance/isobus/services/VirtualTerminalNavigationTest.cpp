/*
 * Drives a TVirtualTerminal by calling its working set slots and checks what the main screen then
 * shows: which navigation entries exist and are visible, which view is current, and the image an
 * entry carries. The base fixture joins features, controller, screen and terminal; a test attaches
 * the canvas, reports working sets as connected, primary or disconnected, and reads the result
 * from the screen and its window manager. A derived fixture runs the same terminal with mini views
 * switched on. Both depend on process-wide globals, MainScreen and USE_MINI_VIEWS, which they set
 * up and put back, so the tests cannot share a process in parallel.
 */
#include "IsoBusFixture.h"

#include "TScreen.h"
#include "TVerdaController.h"
#include "TVirtualTerminal.h"
#include "TVirtualTerminalCanvas.h"
#include "TVirtualTerminalMiniView.h"
#include "ScreenGlobals.h"
#include "TWindowManager.h"
#include "FeatureNumbers.h"

#include <QPainter>
#include <QPointer>

#include <memory>

namespace virtual_terminal_navigation_test {

namespace {

// One number serves both as the index of a navigation button and as the id of its full view, so
// the tests compare View() with the same constants they look buttons up by.
constexpr int Placeholder = 25;
constexpr int MapView = 0;
constexpr Iso::rawname Sprayer = 0xa00e840012345678ULL;
constexpr Iso::rawname Seeder = 0xa00e8400000000abULL;
// 1638401 plus the first two bytes of the MD5 digests of their NAMEs.
constexpr int SprayerNav = 1670310;
// The digests add 31909 for the sprayer and 60173 for the seeder. Two bytes add at most 65535, so
// these ids stay between 1638401 and 1703936, clear of the map's 0 and the placeholder's 25.
constexpr int SeederNav = 1698574;

// The terminal window's entries in the main screen's navigation bar.
class VirtualTerminalNavigationTest : public IsoBusFixture
{
protected:
    VirtualTerminalNavigationTest() { Build({VirtualTerminalFeature}); }
    ~VirtualTerminalNavigationTest() override
    {
        // Members are destroyed only after this body has run, so without the explicit reset the
        // terminal would be torn down with MainScreen and the controller's features already null.
        m_Terminal.reset();
        MainScreen = nullptr;
        m_Controller.m_features = nullptr;
    }
    void Build(std::set<int> enabled)
    {
        // On a second call the old terminal goes before the manager and features it was set up
        // with are built anew.
        m_Terminal.reset();
        BuildManager({VirtualTerminalFeature}, std::move(enabled));
        // A borrowed pointer, so it is taken after BuildManager, and the terminal is created only
        // once both it and MainScreen are in place.
        m_Controller.m_features = m_Features.get();
        MainScreen = &m_Screen;
        m_Terminal = std::make_unique<TVirtualTerminal>(nullptr, nullptr);
        m_Terminal->Setup();
    }
    void Notify(const char *slot, Iso::rawname ws)
    {
        // The slot is found by its name at run time; a misspelt name or another argument type
        // makes invokeMethod return false. The direct connection runs the slot before the call
        // returns, so a test can check its effects on the next line. A failed assertion here
        // leaves only Notify, not the calling test.
        ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), slot, Qt::DirectConnection, Q_ARG(Iso::rawname, ws)))
            << slot;
    }
    int View() { return m_Screen.GetWindowManager()->GetCurrentFullView(); }

    TVerdaController m_Controller;
    TScreen m_Screen;
    TVirtualTerminalCanvas m_Canvas {nullptr, nullptr};
    std::unique_ptr<TVirtualTerminal> m_Terminal;
};

TEST_F(VirtualTerminalNavigationTest, NavigationIdsComeFromTheNameAlone)
{
    EXPECT_EQ(TVirtualTerminal::WorkingSetNavId(0), Placeholder);
    EXPECT_EQ(TVirtualTerminal::WorkingSetNavId(Sprayer), SprayerNav);
    EXPECT_EQ(TVirtualTerminal::WorkingSetNavId(Seeder), SeederNav);

    // A working set that comes back gets the entry it had.
    Notify("OnNotifyWorkingSetConnected", Sprayer);
    Notify("OnNotifyWorkingSetDisconnected", Sprayer);
    EXPECT_FALSE(m_Screen.HasNavigationButton(SprayerNav));
    Notify("OnNotifyWorkingSetConnected", Sprayer);
    EXPECT_EQ(m_Terminal->GetNavIds().value(Sprayer), SprayerNav);
    EXPECT_TRUE(m_Screen.IsNavigationButtonVisible(SprayerNav));
    EXPECT_EQ(m_Screen.GetNavigationButtonToolTip(SprayerNav), QStringLiteral("ISOBUS Universal Terminal"));
}

TEST_F(VirtualTerminalNavigationTest, TheFirstWorkingSetReplacesThePlaceholderAndTheLastPrimaryOneBringsItBack)
{
    m_Terminal->AttachCanvas(&m_Canvas);
    ASSERT_TRUE(m_Terminal->IsPlaceholderShown());
    ASSERT_TRUE(m_Screen.IsNavigationButtonVisible(Placeholder));
    // The placeholder has to be the current view for the implement to take its place on screen;
    // from the map, a connecting working set changes no view.
    m_Screen.GetWindowManager()->OnSwitchToView(Placeholder);

    Notify("OnNotifyWorkingSetConnected", Sprayer);
    EXPECT_FALSE(m_Terminal->IsPlaceholderShown());
    EXPECT_FALSE(m_Screen.IsNavigationButtonVisible(Placeholder));
    EXPECT_TRUE(m_Screen.HasNavigationButton(Placeholder)) << "kept for later";
    EXPECT_TRUE(m_Screen.IsNavigationButtonVisible(SprayerNav));
    EXPECT_EQ(View(), SprayerNav) << "the implement takes the terminal's place";
    Notify("OnNotifyWorkingSetPrimary", Sprayer);

    Notify("OnNotifyWorkingSetDisconnected", Sprayer);
    EXPECT_TRUE(m_Terminal->IsPlaceholderShown());
    EXPECT_TRUE(m_Screen.IsNavigationButtonVisible(Placeholder));
    EXPECT_FALSE(m_Screen.HasNavigationButton(SprayerNav));
    EXPECT_EQ(View(), Placeholder);
}

TEST_F(VirtualTerminalNavigationTest, ASecondWorkingSetLeavingBringsNoPlaceholder)
{
    m_Terminal->AttachCanvas(&m_Canvas);
    Notify("OnNotifyWorkingSetConnected", Sprayer);
    Notify("OnNotifyWorkingSetConnected", Seeder);
    Notify("OnNotifyWorkingSetPrimary", Sprayer);
    // Away from the terminal's views, so that a view change caused by the reports below would
    // show.
    m_Screen.GetWindowManager()->OnSwitchToView(MapView);

    Notify("OnNotifyWorkingSetDisconnected", Seeder);
    EXPECT_FALSE(m_Screen.HasNavigationButton(SeederNav));
    EXPECT_FALSE(m_Terminal->IsPlaceholderShown());
    EXPECT_FALSE(m_Screen.IsNavigationButtonVisible(Placeholder));

    // The operator looks at the map: a new primary working set changes no view.
    Notify("OnNotifyWorkingSetConnected", Seeder);
    Notify("OnNotifyWorkingSetPrimary", Seeder);
    EXPECT_EQ(m_Terminal->GetPrimaryWorkingSet(), Seeder);
    EXPECT_EQ(View(), MapView);

    // The primary one leaving while another stays brings no placeholder either.
    Notify("OnNotifyWorkingSetDisconnected", Seeder);
    EXPECT_FALSE(m_Terminal->IsPlaceholderShown());
    EXPECT_EQ(View(), MapView);
}

TEST_F(VirtualTerminalNavigationTest, WithoutTheTerminalFeatureThereIsNoPlaceholder)
{
    // Replaces the terminal the fixture's constructor built with the feature enabled. The screen
    // stays the same one, so the last check also proves that the earlier terminal left no entry on
    // it.
    Build({});
    m_Terminal->AttachCanvas(&m_Canvas);
    EXPECT_FALSE(m_Terminal->IsPlaceholderShown());
    EXPECT_FALSE(m_Screen.HasNavigationButton(Placeholder));
}

TEST_F(VirtualTerminalNavigationTest, TheNavigationImageFramesTheIconsDrawnPart)
{
    const QColor green(0, 128, 0);
    QPixmap plain(40, 20);
    plain.fill(green);
    const QImage empty = m_Terminal->MakeNavigationImage(plain);
    ASSERT_EQ(empty.size(), QSize(55, 55));
    // Pixels 8 to 43 across and 10 to 45 down make a 36 x 36 square in the 55 x 55 image.
    EXPECT_EQ(empty.pixelColor(8, 10), green);
    EXPECT_EQ(empty.pixelColor(43, 45), green);
    EXPECT_EQ(empty.pixelColor(26, 28), green) << "a single colour leaves only the square";
    EXPECT_NE(empty.pixelColor(7, 10), green);
    EXPECT_NE(empty.pixelColor(44, 45), green);

    // A red bar on white: its bounding box is squared around its middle and fills the
    // inner 30 x 30 square.
    QPixmap bar(60, 60);
    bar.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is read.
        QPainter painter(&bar);
        painter.fillRect(QRect(10, 25, 41, 11), Qt::red);
    }
    const QImage framed = m_Terminal->MakeNavigationImage(bar);
    // A 30 x 30 square centred in the 36 x 36 one starts at (11, 13), so (9, 11) lies in the
    // margin between them.
    EXPECT_EQ(framed.pixelColor(9, 11), QColor(Qt::white)) << "the background outside the icon's square";
    EXPECT_EQ(framed.pixelColor(26, 28), QColor(Qt::red));
    // The bar covers columns 10 to 50 of 60. Scaling the whole icon to 30 pixels would start it
    // near column 16 and leave this pixel white; cropping to the bar first makes it red.
    EXPECT_EQ(framed.pixelColor(12, 28), QColor(Qt::red)) << "the bar spans the width";
    // The 41 x 11 box grows to 41 x 41, rows 10 to 50, so the bar ends up about 8 pixels high.
    // Stretching the box itself to the square would make this pixel red.
    EXPECT_EQ(framed.pixelColor(26, 15), QColor(Qt::white)) << "squared: white above the bar";

    // A missing icon is a single-colour one.
    EXPECT_EQ(m_Terminal->MakeNavigationImage(QPixmap()).size(), QSize(55, 55));
}

// With mini views each working set's entry carries a mini view of its own, and the
// terminal's views change by maximising them.
class VirtualTerminalMiniViewsTest : public VirtualTerminalNavigationTest
{
protected:
    VirtualTerminalMiniViewsTest()
    {
        // Set before the canvas is attached, but after the base constructor has already run the
        // terminal's Setup().
        USE_MINI_VIEWS = true;
        m_Terminal->AttachCanvas(&m_Canvas);
    }
    ~VirtualTerminalMiniViewsTest() override { USE_MINI_VIEWS = m_MiniViews; }
    // The mini view the entry was last registered with.
    TVirtualTerminalMiniView *MiniView(int navId) const
    {
        TVirtualTerminalMiniView *found = nullptr;
        // There is no early exit: an entry registered again comes later in the list and its mini
        // view wins. The result is null when no entry matches or the window is of another class.
        for (const TScreen::SNavigationRegistration &entry : m_Screen.GetNavigationRegistrations())
            if (entry.index == navId)
                found = qobject_cast<TVirtualTerminalMiniView *>(entry.miniWindow);
        return found;
    }

    // Initialised before the constructor's body changes the global, so it holds the value to
    // restore.
    const bool m_MiniViews = USE_MINI_VIEWS;
};

TEST_F(VirtualTerminalMiniViewsTest, TheFirstWorkingSetIsMaximisedInThePlaceholdersPlaceAndTheLastGivesItBack)
{
    TWindowManager *windows = m_Screen.GetWindowManager();
    windows->OnSwitchToView(Placeholder);
    Notify("OnNotifyWorkingSetConnected", Sprayer);
    // A QPointer turns null when its object is destroyed, which the check after the disconnect
    // relies on.
    QPointer<TVirtualTerminalMiniView> sprayer = MiniView(SprayerNav);
    ASSERT_TRUE(sprayer);
    EXPECT_EQ(sprayer->GetShownWorkingSet(), Sprayer);
    EXPECT_EQ(windows->GetMaximizedMiniView(), SprayerNav);
    EXPECT_EQ(View(), SprayerNav);
    EXPECT_TRUE(sprayer->IsMaximiseEnabled()) << "maximising is offered again once done";
    TVirtualTerminalMiniView *placeholder = MiniView(Placeholder);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->IsLocked()) << "the placeholder cannot be opened while hidden";

    Notify("OnNotifyWorkingSetPrimary", Sprayer);
    Notify("OnNotifyWorkingSetDisconnected", Sprayer);
    EXPECT_EQ(View(), Placeholder);
    EXPECT_FALSE(placeholder->IsLocked());
    EXPECT_FALSE(m_Screen.HasNavigationButton(SprayerNav));
    // No event loop runs here, so an object passed to deleteLater() would live on; this delivers
    // the pending deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sprayer) << "the leaving working set's mini view goes with it";

    // Coming back, it gets a new mini view under its old entry.
    Notify("OnNotifyWorkingSetConnected", Sprayer);
    ASSERT_NE(MiniView(SprayerNav), nullptr);
    EXPECT_EQ(View(), SprayerNav);
}

TEST_F(VirtualTerminalMiniViewsTest, APrimaryReportMovesBetweenTheTerminalsViewsButLeavesTheMapAlone)
{
    TWindowManager *windows = m_Screen.GetWindowManager();
    windows->OnSwitchToView(Placeholder);
    Notify("OnNotifyWorkingSetConnected", Sprayer);
    Notify("OnNotifyWorkingSetConnected", Seeder);
    Notify("OnNotifyWorkingSetPrimary", Sprayer);
    ASSERT_EQ(View(), SprayerNav);

    // The view follows the new primary working set because one of the terminal's own views is
    // current; the same report with the map in front, below, moves nothing.
    Notify("OnNotifyWorkingSetPrimary", Seeder);
    EXPECT_EQ(View(), SeederNav);
    EXPECT_FALSE(MiniView(SprayerNav)->IsLocked()) << "the view left stays available";
    EXPECT_TRUE(MiniView(SeederNav)->IsMaximiseEnabled());

    windows->OnSwitchToView(MapView);
    Notify("OnNotifyWorkingSetPrimary", Sprayer);
    EXPECT_EQ(View(), MapView);
}

TEST_F(VirtualTerminalMiniViewsTest, AnEntryDraggedOffTheBarHidesItsMiniViewThroughTheTerminal)
{
    Notify("OnNotifyWorkingSetConnected", Sprayer);
    TNavigationButton *button = m_Screen.GetNavigationButton(SprayerNav);
    ASSERT_NE(button, nullptr);
    // Emitting the button's signal stands in for the drag itself and exercises only what is
    // connected to it. The working set stays connected, which is why no placeholder is due.
    emit button->DraggedOffRight(SprayerNav);
    EXPECT_TRUE(m_Screen.GetWindowManager()->IsMiniViewHidden(SprayerNav));
    EXPECT_FALSE(m_Terminal->IsPlaceholderShown()) << "pulling an implement off brings no placeholder";
}

} // namespace

} // namespace virtual_terminal_navigation_test
