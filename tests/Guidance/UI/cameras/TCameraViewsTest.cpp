/*
 * Exercises the camera full view, the camera mini view and the camera limit dialog against a fake
 * capture device and a real controller. The fixture lends the base fixture's camera manager to the
 * controller and keeps the full views it builds, so that they can be destroyed before the
 * controller. A test drives a window by a direct call, an emitted signal or a mouse click, then
 * reads back the selected camera, the split state or whether the container's first picture is
 * blocked. Blocked stands for painted frames in place of XVideo. Releases that hang on a timer are
 * polled with WaitUntil, while blocks are expected at once.
 */
#include "TCameraFullView.h"
#include "TCameraMiniView.h"
#include "TMaxCamerasExceededDialog.h"

#include "CameraManagerFixture.h"
#include "FakeV4l2Device.h"
#include "ScreenGlobals.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TCameraContainerWidget.h"
#include "TCameraRibbon.h"
#include "TCameraWidget.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TCanvas.h"
#include "TTaskWindow.h"
#include "TVerdaController.h"
#include "TWindowManager.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using TestSupport::WaitUntil;

namespace {

// One number serves both as the configuration parameter and as the alarm's own id in Alarm(), so
// the two must stay equal.
constexpr int AlarmId = 13000;

// The camera windows on the console's controller, whose camera manager has the two
// numbers of one capture device and whose alarm manager is the real one.
class CameraViewsTest : public CameraManagerTest
{
protected:
    void SetUp() override
    {
        // The base goes first because m_Manager, which is lent to the controller below, belongs to
        // it.
        CameraManagerTest::SetUp();
        // FullView() overwrites this global, so the old value is kept and put back in TearDown;
        // otherwise one test's screen height would carry over into the next.
        m_SavedHeight = SCREEN_HEIGHT;
        PlugCaptureDevice(false);
        m_Controller = std::make_unique<TVerdaController>();
        // The pointer is only lent: m_Manager stays the owner, and TearDown takes the pointer back
        // before the controller is destroyed.
        m_Controller->m_cameraManager = m_Manager.get();
    }

    void TearDown() override
    {
        // The views go first, while the controller and the camera manager they worked with still
        // exist.
        m_Views.clear();
        // Detached before the reset, so that the controller's destruction has no hold on a manager
        // that the fixture owns.
        m_Controller->m_cameraManager = nullptr;
        m_Controller.reset();
        // Code that looks up the controller through the global must not find the destroyed one in
        // a later test.
        VerdaControllerPtr = nullptr;
        SCREEN_HEIGHT = m_SavedHeight;
        m_Manager->ResetCameraTable();
        CameraManagerTest::TearDown();
    }

    // Sets the screen height before the view is constructed, since the layout and the presence of
    // the ribbon depend on it. The view is left hidden, and tests that need it visible call show()
    // themselves. A second call, as with 600 and then 768, leaves the first view alive, and both
    // references hold until m_Views is cleared.
    TCameraFullView &FullView(int screenHeight)
    {
        SCREEN_HEIGHT = screenHeight;
        auto view = std::make_unique<TCameraFullView>(nullptr);
        view->Setup();
        // Taken before the move, after which the local pointer is null; the widget itself stays
        // where it is on the heap.
        TCameraFullView &made = *view;
        m_Views.push_back(std::move(view));
        return made;
    }

    // Makes an alarm known to the real alarm manager but does not raise it; tests do that with
    // ActivateAlarm. The parameter under the alarm's id is set to true before the alarm is built.
    // The returned pointer is for raising and withdrawing the alarm, not for deleting it.
    TAlarm *Alarm()
    {
        m_Config.SetParam(EParamID(AlarmId), true, false);
        auto *alarm = new TAlarm(AlarmId, QStringLiteral("Camera test alarm"), 3, 1, -1, EDiagnosticComponent(0),
                                 30410, EDTCSeverity(2), QString(), -999, -1, QString(), QString(), false, 0);
        m_Controller->m_alarmManager->AddAlarm(alarm);
        return alarm;
    }

    // Looks at the first picture alone, so a split container is judged by that one.
    static bool Blocked(TCameraContainerWidget *container)
    {
        return container->GetCameraWidget(0)->IsFrameBlocked();
    }

    FakeV4l2Device m_Device;
    std::unique_ptr<TVerdaController> m_Controller;
    // Held as QWidget, whose virtual destructor lets the vector own views of different classes.
    // Being declared after the controller, the vector would also be destroyed before it.
    std::vector<std::unique_ptr<QWidget>> m_Views;
    int m_SavedHeight = 0;
};

TEST_F(CameraViewsTest, ACameraKeyShowsItsCameraAndAgainTheNext)
{
    TCameraFullView &view = FullView(480);
    view.show();
    view.OnMMIFunctionPress(QStringLiteral("CAMERA"), TCameraManager::GetSettingsGroup(1));
    EXPECT_EQ(view.GetSelectedCamera(), 1);
    EXPECT_FALSE(view.GetContainer()->IsSplit());
    EXPECT_EQ(view.windowTitle(), m_Manager->GetCameraName(1));
    // Camera 1 is already shown, so the same key steps on to the next assigned one; with only 0
    // and 1 assigned, that wraps to 0.
    view.OnMMIFunctionPress(QStringLiteral("CAMERA"), TCameraManager::GetSettingsGroup(1));
    EXPECT_EQ(view.GetSelectedCamera(), 0);
    // Other modules, and numbers beyond the table, change nothing.
    view.OnMMIFunctionPress(QStringLiteral("GPS"), TCameraManager::GetSettingsGroup(1));
    // Numbers start at zero, so 16 is the first one past the last valid number, 15.
    view.OnMMIFunctionPress(QStringLiteral("CAMERA"), QStringLiteral("CAMERA_16"));
    EXPECT_EQ(view.GetSelectedCamera(), 0);
    view.OnMMIWheelRight();
    EXPECT_EQ(view.GetSelectedCamera(), 1);
    view.OnMMIWheelLeft();
    EXPECT_EQ(view.GetSelectedCamera(), 0);
    EXPECT_EQ(view.GetMMIBehaviour(), 1);
}

TEST_F(CameraViewsTest, ACameraKeyWhileHiddenMaximisesTheCameraMiniView)
{
    // The window manager is reached through MainScreen, so a local screen takes its place for this
    // test and the old pointer is put back before the local one dies.
    TScreen screen;
    TScreen *saved = MainScreen;
    MainScreen = &screen;
    {
        TCameraFullView &view = FullView(480);
        // The view has not been shown, so the key has to bring it up through the window manager as
        // well as select the camera.
        view.OnMMIFunctionPress(QStringLiteral("CAMERA"), QStringLiteral("CAMERA_1"));
        EXPECT_EQ(view.GetSelectedCamera(), 1);
        EXPECT_EQ(screen.GetWindowManager()->GetMaximizedMiniView(), TCameraFullView::MiniViewId);
        // Without this the view would live until TearDown, after the local screen has been
        // destroyed.
        m_Views.clear();
    }
    MainScreen = saved;
}

TEST_F(CameraViewsTest, DropShowsTheCameraAndDropOrCancelClearTheDragReason)
{
    // This height is needed because the view has a ribbon at 768 and none at 600.
    TCameraFullView &view = FullView(768);
    ASSERT_NE(view.GetRibbon(), nullptr);
    emit view.GetRibbon()->DropStarted();
    EXPECT_TRUE(Blocked(view.GetContainer()));
    emit view.GetRibbon()->DropCancelled();
    EXPECT_FALSE(Blocked(view.GetContainer()));
    emit view.GetRibbon()->DropStarted();
    // A completed drop carries the camera number, so it has to do two things: end the block that
    // DropStarted set, and select camera 1.
    emit view.GetRibbon()->DropCompleted(1);
    EXPECT_FALSE(Blocked(view.GetContainer()));
    EXPECT_EQ(view.GetSelectedCamera(), 1);
}

TEST_F(CameraViewsTest, ScreenHeightDecidesThePlacesAndTheRibbon)
{
    TCameraFullView &short600 = FullView(600);
    EXPECT_EQ(short600.GetContainer()->pos(), QPoint(20, FULL_WINDOW_TITLEBAR_HEIGHT + 7));
    EXPECT_EQ(short600.size(), QSize(SCREEN_WIDTH - NAVBAR_WIDTH - WINDOW_TOOLBAR_WIDTH, FULL_WINDOW_HEIGHT));
    EXPECT_EQ(short600.GetRibbon(), nullptr);
    EXPECT_TRUE(short600.IsClearOfDashboard());
    TCameraFullView &tall = FullView(768);
    EXPECT_EQ(tall.GetContainer()->pos(), QPoint(20, FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT));
    ASSERT_NE(tall.GetRibbon(), nullptr);
    // The picture is 480 high and starts at the title bar's lower edge, so a ribbon 497 below that
    // edge leaves a gap of 17 pixels.
    EXPECT_EQ(tall.GetRibbon()->pos(), QPoint(20, FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT + 497));
    EXPECT_FALSE(tall.FollowsPanelLayout());
    EXPECT_EQ(tall.GetContainer()->size(), QSize(640, 480));
}

TEST_F(CameraViewsTest, AnAlarmHoldsPaintedFramesUntilTheFirstTickWithoutIt)
{
    TCameraFullView &view = FullView(768);
    TAlarm *alarm = Alarm();
    m_Controller->m_alarmManager->ActivateAlarm(alarm);
    ASSERT_TRUE(m_Controller->m_alarmManager->HasActiveAlarms());
    // Checked without waiting: the block has to be in place when ActivateAlarm returns, not at
    // some later tick.
    EXPECT_TRUE(Blocked(view.GetContainer()));
    m_Controller->m_alarmManager->DeactivateAlarm(alarm);
    // Still held right after the alarm went, until the timer looks.
    EXPECT_TRUE(Blocked(view.GetContainer()));
    EXPECT_TRUE(view.IsAlarmTimerActive());
    ASSERT_TRUE(WaitUntil([&] { return !Blocked(view.GetContainer()); }, 10000));
    // The tick that finds no alarm also stops the timer, so it does not run on while nothing is
    // active.
    EXPECT_FALSE(view.IsAlarmTimerActive());
}

TEST_F(CameraViewsTest, FullViewShowsCameraOneThroughPaintedFramesWhileAnAlarmIsUp)
{
    TCameraFullView &view = FullView(768);
    view.ShowCamera(0);
    view.show();
    TCameraWidget *picture = view.GetContainer()->GetCameraWidget(0);
    ASSERT_TRUE(picture->IsRegistered());
    TAlarm *alarm = Alarm();
    m_Controller->m_alarmManager->ActivateAlarm(alarm);
    // Frames are pushed only once the device has logged that streaming began.
    ASSERT_TRUE(WaitUntil([&] { return m_Device.Log().contains(QStringLiteral("STREAMON")); }));
    // A grey frame from the device, converted for the painted picture.
    QByteArray frame(TCameraInterface::FrameBytes, char(128));
    // Even bytes hold brightness and odd bytes colour. With colour left at the neutral 128,
    // brightness 180 gives equal red and blue, well above the 150 tested below.
    for (int i = 0; i < frame.size(); i += 2)
        frame[i] = char(180);
    // The frame is pushed again on each poll, so the result does not depend on a single frame
    // getting through. The pixel read is the centre of a 640 by 480 picture.
    ASSERT_TRUE(WaitUntil(
        [&] {
            m_Device.PushFrame(frame);
            const QImage shown = picture->grab().toImage();
            const QColor centre(shown.pixel(320, 240));
            return centre.red() > 150 && centre.red() == centre.blue();
        },
        30000));
    EXPECT_FALSE(picture->IsXvOpen());
    m_Controller->m_alarmManager->DeactivateAlarm(alarm);
    ASSERT_TRUE(WaitUntil([&] { return !picture->IsFrameBlocked(); }, 10000));
    // Back on XVideo: raw frames reach the widget, which opens its port (there is none
    // offscreen, so nothing more is drawn).
    ASSERT_TRUE(WaitUntil(
        [&] {
            m_Device.PushFrame(frame);
            return picture->IsXvOpen();
        },
        30000));
}

TEST_F(CameraViewsTest, MiniViewReasonsFollowTheWindowManagerAndItsAlarms)
{
    TScreen screen;
    TScreen *saved = MainScreen;
    MainScreen = &screen;
    {
        auto mini = std::make_unique<TCameraMiniView>(nullptr, nullptr);
        TCameraContainerWidget *container = mini->GetContainer();
        // A mini view starts out blocked, even before Setup, because it has not been opened yet.
        EXPECT_TRUE(container->GetCameraWidget(0)->IsFrameBlocked());
        mini->Setup();
        TWindowManager *windows = screen.GetWindowManager();
        // The signal carries the id of the view that opened; 18 is another view's, so this one
        // must stay blocked.
        emit windows->MiniViewOpen(18);
        EXPECT_TRUE(Blocked(container));
        emit windows->MiniViewOpen(TCameraMiniView::MiniViewId);
        EXPECT_FALSE(Blocked(container));

        windows->SetMiniViewObscured(TCameraMiniView::MiniViewId, true);
        emit windows->MiniViewHasMoved(4, 10, 10);
        EXPECT_TRUE(Blocked(container));
        // Clearing the flag does not release the frames by itself. They stay held until a later
        // tick, and by then the moved timer has stopped.
        windows->SetMiniViewObscured(TCameraMiniView::MiniViewId, false);
        EXPECT_TRUE(Blocked(container));
        ASSERT_TRUE(WaitUntil([&] { return !Blocked(container); }, 10000));
        EXPECT_FALSE(mini->IsMovedTimerActive());
        mini.reset();
    }
    MainScreen = saved;
}

TEST_F(CameraViewsTest, MaximisingAndMinimisingSwapTheViewsOfTheTwoContainers)
{
    // The mini view is given no pointer to the full view, so it has to find it under this id in
    // the navigator.
    TScreenNavigator::AddScreen<TCameraFullView>(TCameraFullView::ScreenId, nullptr);
    auto *full = dynamic_cast<TCameraFullView *>(TScreenNavigator::GetScreen(TCameraFullView::ScreenId));
    ASSERT_NE(full, nullptr);
    // The two containers start with opposite states, split here and single on camera 2 in the mini
    // view, so that each swap is visible on both sides. Maximising gives the full view camera 2,
    // and minimising brings the split back.
    full->GetContainer()->SetViewState(true, 0, 0, 1, 0, 1);
    TCameraMiniView mini(nullptr, nullptr);
    mini.Setup();
    mini.GetContainer()->SetViewState(false, 2, 1, 1, 0, 0);
    mini.OnMaximize();
    EXPECT_FALSE(full->GetContainer()->IsSplit());
    EXPECT_EQ(full->GetContainer()->GetSelected(), 2);
    EXPECT_TRUE(mini.GetContainer()->IsSplit());
    mini.OnMinimize();
    EXPECT_TRUE(full->GetContainer()->IsSplit());
    EXPECT_FALSE(mini.GetContainer()->IsSplit());
    EXPECT_EQ(mini.GetContainer()->GetSelected(), 2);
    // The navigator's list is static and outlives the test, so the entry is removed by hand.
    TScreenNavigator::RemoveScreen(TCameraFullView::ScreenId);
}

// As the operator reaches it: the camera button shows the full view, whose minimise
// puts the mini view into the strip with the full view's pictures, and its opening
// releases the painted frames; a task window over it holds them until the first tick
// after it has gone; a tap on its title hands its pictures to the full view again.
TEST_F(CameraViewsTest, TheMiniViewInTheStripFollowsItsOpeningCoveringAndMaximising)
{
    // Kept on the heap so that it can be destroyed at a chosen point, before MainScreen is put
    // back.
    auto screen = std::make_unique<TScreen>();
    TScreen *saved = MainScreen;
    MainScreen = screen.get();
    screen->Setup();
    screen->AddCanvas(new TCanvas(screen.get()), 0);
    auto *canvas = new TCanvas(screen.get());
    screen->AddCanvas(canvas, 0);
    TScreenNavigator::AddScreen<TCameraFullView>(TCameraFullView::ScreenId, nullptr);
    auto *full = dynamic_cast<TCameraFullView *>(TScreenNavigator::GetScreen(TCameraFullView::ScreenId));
    ASSERT_NE(full, nullptr);
    full->Setup();
    auto *mini = new TCameraMiniView(screen.get(), nullptr);
    mini->Setup();
    // This ties the mini view, the canvas and the full view to button 19; the clicks below rely on
    // that link to swap one view for the other.
    screen->AddNavigationButtonWithIcon(19, QStringLiteral("NavVideoCamera"), QStringLiteral("NavVideoCamera"), mini,
                                        canvas, full, QStringLiteral("Camera Display"), false);
    screen->NavigationButtonsAdded();
    screen->show();
    TCameraContainerWidget *const pictures = mini->GetContainer();

    emit screen->GetNavigationButton(19)->Clicked(19);
    ASSERT_TRUE(full->isVisible());
    // Showing the full view does not open the mini view, so the mini view's pictures remain
    // blocked.
    EXPECT_TRUE(Blocked(pictures));
    full->GetContainer()->SetViewState(true, 0, 0, 1, 0, 1);
    pictures->SetViewState(false, 2, 1, 1, 0, 0);
    auto *minimise = canvas->findChild<QPushButton *>(QStringLiteral("MinimiseView"));
    ASSERT_NE(minimise, nullptr);
    QTest::mouseClick(minimise, Qt::LeftButton);
    ASSERT_TRUE(mini->isVisible());
    EXPECT_FALSE(full->isVisible());
    EXPECT_TRUE(pictures->IsSplit());
    EXPECT_FALSE(Blocked(pictures));

    {
        TTaskWindow task(screen.get());
        // Placed just right of the navigation bar so that it overlaps the mini view; without an
        // overlap the obscured flag would not be set.
        task.setGeometry(NAVBAR_WIDTH + 20, 20, 300, 150);
        task.ShowWindow(false);
        EXPECT_TRUE(screen->GetWindowManager()->IsMiniViewObscured(TCameraMiniView::MiniViewId));
        EXPECT_TRUE(Blocked(pictures));
        EXPECT_TRUE(mini->IsMovedTimerActive());
        task.HideWindow();
    }
    EXPECT_FALSE(screen->GetWindowManager()->IsMiniViewObscured(TCameraMiniView::MiniViewId));
    ASSERT_TRUE(WaitUntil([&] { return !Blocked(pictures); }, 30000));

    auto *title = screen->GetMiniViewFrame(TCameraMiniView::MiniViewId)->findChild<QPushButton *>(
        QStringLiteral("MiniViewTitle"));
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_TRUE(full->isVisible());
    EXPECT_FALSE(mini->isVisible());
    EXPECT_TRUE(full->GetContainer()->IsSplit());
    EXPECT_EQ(screen->GetWindowManager()->GetMaximizedMiniView(), TCameraMiniView::MiniViewId);
    // The full view leaves the navigator before the screen is destroyed, and MainScreen is
    // restored only afterwards, so destructors still find the screen they belong to.
    TScreenNavigator::RemoveScreen(TCameraFullView::ScreenId);
    screen.reset();
    MainScreen = saved;
}

TEST_F(CameraViewsTest, TheLimitDialogShowsWhenACameraFindsNoNumber)
{
    TMaxCamerasExceededDialog dialog(nullptr);
    dialog.Setup();
    // The dialog receives no manager in its constructor; this call links it to the limit signal,
    // and without it the emit below would show nothing.
    dialog.MakeSystemConnections();
    EXPECT_FALSE(dialog.isVisible());
    emit m_Manager->MaxCameraLimitExceeded();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetMessage(), QStringLiteral("A maximum of 16 cameras is supported."));
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Maximum number of cameras exceeded."));
    dialog.OnOK();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
