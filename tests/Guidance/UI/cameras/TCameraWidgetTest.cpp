/*
 * Tests a single camera widget and its controls bar: stepping between cameras, registering as a
 * viewer, drawing frames, choosing between painted frames and XVideo, and laying out the buttons.
 * The fixture plugs in one device with two inputs, so numbers 0 and 1 are assigned and the other
 * fourteen are not. Tests mostly take a visible widget from Shown(), feed it frames, block reasons
 * or taps, and read back its state or a grabbed pixel. Widgets are local to each test and so are
 * gone before TearDown resets the camera table.
 */
#include "TCameraWidget.h"

#include "CameraManagerFixture.h"
#include "FakeV4l2Device.h"
#include "ScreenGlobals.h"
#include "TEditWidget.h"
#include "TPopupWindow.h"
#include "TPushButton.h"
#include "TScreen.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using TestSupport::WaitUntil;

namespace {

// The format has no alpha channel, so a grabbed pixel can be compared exactly with the fill
// colour.
QImage Filled(const QSize &size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Grabbing makes the widget paint itself, so this reads what it would draw now; for 320 by 240 the
// pixel is (160, 120).
QColor Centre(QWidget &widget)
{
    return QColor(widget.grab().toImage().pixel(widget.width() / 2, widget.height() / 2));
}

// Sends a release with no press before it, as the release is what counts as a tap. sendEvent
// returns after the widget has handled it, so the caller can check the effect at once.
void Release(QWidget &widget, const QPoint &at)
{
    QMouseEvent event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Camera numbers 0 and 1 (the two inputs of one capture device) are assigned.
class CameraWidgetTest : public CameraManagerTest
{
protected:
    void SetUp() override
    {
        CameraManagerTest::SetUp();
        PlugCaptureDevice(false);
    }

    void TearDown() override
    {
        m_Manager->ResetCameraTable();
        CameraManagerTest::TearDown();
    }

    // The number is set before show(), so the widget registers for the right camera as soon as it
    // becomes visible. The caller owns the result, and destroying it must also end the
    // registration.
    std::unique_ptr<TCameraWidget> Shown(const QSize &size, unsigned number = 0)
    {
        auto widget = std::make_unique<TCameraWidget>(nullptr, m_Manager.get(), false);
        widget->resize(size);
        widget->SetCameraNumber(number);
        widget->show();
        return widget;
    }

    FakeV4l2Device m_Device;
};

TEST_F(CameraWidgetTest, SteppingWrapsAroundSixteenNumbersAndSkipsTheUnassigned)
{
    // The steps run through all sixteen numbers: next from 7 passes 8 to 15 and wraps to 0, while
    // previous from 0 goes to 15 and then down to 1.
    struct SCase
    {
        unsigned from;
        bool next;
        unsigned to;
    } cases[] = {
        {15, true, 0}, {0, false, 1}, {1, true, 0}, {1, false, 0}, {7, true, 0}, {7, false, 1},
    };
    TCameraWidget widget(nullptr, m_Manager.get(), false);
    for (const SCase &step : cases) {
        // Any number below 16 is accepted here, assigned or not, which is why 7 and 15 can serve
        // as starting points.
        widget.SetCameraNumber(step.from);
        step.next ? widget.OnNextCamera() : widget.OnPreviousCamera();
        EXPECT_EQ(widget.GetCameraNumber(), step.to) << step.from << (step.next ? " next" : " previous");
    }
    // Without any camera the steps come round to the number shown.
    m_Manager->ResetCameraTable();
    widget.SetCameraNumber(5);
    widget.OnNextCamera();
    EXPECT_EQ(widget.GetCameraNumber(), 5u);
    widget.OnPreviousCamera();
    EXPECT_EQ(widget.GetCameraNumber(), 5u);
    // Numbers from hard keys beyond the table are ignored.
    widget.SetCameraNumber(16);
    EXPECT_EQ(widget.GetCameraNumber(), 5u);
}

TEST_F(CameraWidgetTest, ShownWidgetRegistersAndTheSameNumberAgainChangesNothing)
{
    auto widget = Shown(QSize(640, 480));
    EXPECT_TRUE(widget->IsRegistered());
    EXPECT_TRUE(m_Manager->IsCameraStarted(0));
    // Attached after Shown() has set the first number, so the count covers only the changes made
    // below.
    QSignalSpy changed(widget.get(), &TCameraWidget::CameraNumberChanged);
    widget->SetCameraNumber(0);
    EXPECT_EQ(changed.count(), 0);
    widget->SetCameraNumber(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toUInt(), 1u);
    EXPECT_TRUE(widget->IsRegistered());
    widget->hide();
    EXPECT_FALSE(widget->IsRegistered());
}

TEST_F(CameraWidgetTest, CameraListOffersTheAssignedCamerasAndIgnoresPicksOutsideIt)
{
    auto widget = Shown(QSize(640, 480), 1);
    widget->OnSelectCameraNumber();
    ASSERT_NE(widget->GetNumberEditor(), nullptr);
    const TEditItem &item = widget->GetNumberEditor()->GetItem();
    EXPECT_EQ(item.Options.size(), 2);
    EXPECT_EQ(item.Options.value(0), m_Manager->GetCameraName(0));
    // The value is the position in the list: camera 1 is the second of two entries, so both the
    // current value and the maximum are 1.
    EXPECT_DOUBLE_EQ(item.Value, 1.0);
    EXPECT_DOUBLE_EQ(item.Maximum, 1.0);
    // The editor hands back a double, so the refused picks are one below the list, one just past
    // its end and one that is not whole.
    for (double refused : {-1.0, 2.0, 2.5}) {
        widget->OnCameraNumberSelected(refused);
        EXPECT_EQ(widget->GetCameraNumber(), 1u) << refused;
    }
    widget->OnCameraNumberSelected(0.0);
    EXPECT_EQ(widget->GetCameraNumber(), 0u);

    m_Manager->ResetCameraTable();
    widget->OnSelectCameraNumber();
    const TEditItem &none = widget->GetNumberEditor()->GetItem();
    // An empty table still gives one entry, a notice in place of a camera; picking it below must
    // not change the number.
    ASSERT_EQ(none.Options.size(), 1);
    EXPECT_EQ(none.Options.value(0), QStringLiteral("No Cameras Available"));
    widget->OnCameraNumberSelected(0.0);
    EXPECT_EQ(widget->GetCameraNumber(), 0u);
}

TEST_F(CameraWidgetTest, APausedPictureIsDrawnOnceUntilALiveOneCameBetween)
{
    auto widget = Shown(QSize(320, 240));
    QImage red = Filled(QSize(320, 240), Qt::red);
    QImage blue = Filled(QSize(320, 240), Qt::blue);
    QImage green = Filled(QSize(320, 240), Qt::green);
    widget->ShowFrame(&red, 0, true);
    // A second paused picture in a row is skipped, so red stays. The live green one ends that
    // state, and the next paused picture, blue, is drawn again.
    widget->ShowFrame(&blue, 0, true);
    EXPECT_EQ(Centre(*widget), QColor(Qt::red));
    widget->ShowFrame(&green, 9, false);
    EXPECT_EQ(Centre(*widget), QColor(Qt::green));
    EXPECT_EQ(widget->GetFrameId(), 9u);
    widget->ShowFrame(&blue, 0, true);
    EXPECT_EQ(Centre(*widget), QColor(Qt::blue));
    // An image of another size is scaled to the widget.
    QImage small = Filled(QSize(160, 120), Qt::yellow);
    widget->ShowFrame(&small, 10, false);
    const QImage shown = widget->grab().toImage();
    // This point lies outside the 160 by 120 image, so yellow here shows that the image was
    // stretched and not just drawn in the corner.
    EXPECT_EQ(QColor(shown.pixel(310, 230)), QColor(Qt::yellow));
}

TEST_F(CameraWidgetTest, AThumbnailNeverOpensXVideo)
{
    auto widget = Shown(QSize(160, 120));
    ASSERT_TRUE(widget->IsRegistered());
    QByteArray frame(TCameraInterface::FrameBytes, char(100));
    widget->ShowVideoFrame(reinterpret_cast<unsigned char *>(frame.data()), 7);
    EXPECT_FALSE(widget->IsXvOpen());
    // Clearing the last block is the moment a full-sized widget may go back to XVideo, so the
    // thumbnail is checked again after it.
    widget->AddFrameBlock(TCameraWidget::PopupBlock);
    widget->RemoveFrameBlock(TCameraWidget::PopupBlock);
    widget->ShowVideoFrame(reinterpret_cast<unsigned char *>(frame.data()), 8);
    EXPECT_FALSE(widget->IsXvOpen());
}

TEST_F(CameraWidgetTest, FrameBlockReasonsHoldPaintedFramesUntilTheLastIsCleared)
{
    auto widget = Shown(QSize(640, 480));
    EXPECT_FALSE(widget->IsFrameBlocked());
    // The two calls mirror each other: SetFrameBlock adds a reason on true, ClearFrameBlock adds
    // it on false. Here both reasons are added, then the alarm is cleared while the task window
    // still holds the block, and the last call removes that too.
    widget->SetFrameBlock(TCameraWidget::AlarmBlock, true);
    widget->ClearFrameBlock(TCameraWidget::TaskWindowBlock, false);
    EXPECT_TRUE(widget->IsFrameBlocked());
    widget->ClearFrameBlock(TCameraWidget::AlarmBlock, true);
    EXPECT_TRUE(widget->IsFrameBlocked());
    widget->SetFrameBlock(TCameraWidget::TaskWindowBlock, false);
    EXPECT_FALSE(widget->IsFrameBlocked());
    // Reasons outside the twelve are ignored.
    widget->AddFrameBlock(12);
    EXPECT_FALSE(widget->IsFrameBlocked());
}

TEST_F(CameraWidgetTest, ScreenshotsAndPopupsOfTheMainScreenHoldPaintedFrames)
{
    TScreen screen;
    TScreen *saved = MainScreen;
    MainScreen = &screen;
    {
        auto widget = Shown(QSize(640, 480));
        QSignalSpy shots(&screen, &TScreen::NotifyScreenShot);
        QList<bool> blockedDuringShot;
        // Qt runs directly connected slots in the order they were connected, so this one sees the
        // widget after it has reacted. The widget as context ends the connection when it is
        // destroyed.
        QObject::connect(&screen, &TScreen::NotifyScreenShot, widget.get(),
                         [&](bool) { blockedDuringShot << widget->IsFrameBlocked(); });
        screen.SetScreenShotFolder(m_Drive.path());
        EXPECT_FALSE(screen.TakeScreenShot().isEmpty());
        // One shot gives two notices, true before the picture is taken and false after it, and the
        // block has to follow both.
        ASSERT_EQ(shots.count(), 2);
        EXPECT_TRUE(shots.at(0).at(0).toBool());
        EXPECT_EQ(blockedDuringShot, QList<bool>({true, false}));

        TPopupWindow popup(nullptr);
        popup.ShowWindow(false);
        EXPECT_TRUE(widget->IsFrameBlocked());
        popup.HideWindow();
        EXPECT_FALSE(widget->IsFrameBlocked());
    }
    MainScreen = saved;
}

TEST_F(CameraWidgetTest, ControlsBarFollowsTheWidgetWidth)
{
    // Narrow widgets are filled by the bar; wider ones centre it 12 pixels above the bottom. At
    // 319 the left edge is (319 - 220) / 2, cut to 49, and at 320 the larger bar gives (320 - 260)
    // / 2 = 30.
    struct SCase
    {
        int width;
        QRect bar;
    } cases[] = {
        {159, QRect(0, 0, 159, 240)},
        {MINI_WINDOW_CONTENT_WIDTH, QRect((MINI_WINDOW_CONTENT_WIDTH - 220) / 2, 240 - 12 - 55, 220, 55)},
        {319, QRect(49, 240 - 12 - 55, 220, 55)},
        {320, QRect(30, 240 - 12 - 60, 260, 60)},
    };
    TCameraWidget widget(nullptr, m_Manager.get(), false);
    for (const SCase &size : cases) {
        // Qt holds back the resize event of a hidden widget until it is shown, so the bar is read
        // only after show().
        widget.resize(size.width, 240);
        widget.show();
        EXPECT_EQ(widget.GetControls()->geometry(), size.bar) << size.width;
        widget.hide();
    }
}

TEST_F(CameraWidgetTest, ATapInsideShowsTheBarWhichHidesTheOthersAndItselfAfterThreeSeconds)
{
    auto first = Shown(QSize(320, 240), 0);
    auto second = Shown(QSize(320, 240), 1);
    // A tap must lie inside the widget, and a coordinate of 0 in either direction counts as the
    // edge.
    for (const QPoint &edge : {QPoint(0, 100), QPoint(100, 0)}) {
        Release(*first, edge);
        EXPECT_FALSE(first->GetControls()->isVisible()) << edge.x() << "," << edge.y();
    }
    Release(*first, QPoint(100, 100));
    EXPECT_TRUE(first->GetControls()->isVisible());
    EXPECT_TRUE(first->IsFrameBlocked());
    // The hide timer of the first tap must run out before a tap counts again.
    ASSERT_TRUE(WaitUntil([&] { return !second->IsHideTimerActive(); }));
    Release(*second, QPoint(100, 100));
    EXPECT_TRUE(second->GetControls()->isVisible());
    EXPECT_FALSE(first->GetControls()->isVisible());
    // With no further tap the bar goes by its own timer, and the block it caused has to go with
    // it.
    ASSERT_TRUE(WaitUntil([&] { return !second->GetControls()->isVisible(); }, 10000));
    EXPECT_FALSE(second->IsFrameBlocked());
}

TEST_F(CameraWidgetTest, ControlsLayOutInARowOrAGridAndShowTheViewMode)
{
    TCameraControls controls(nullptr, false);
    controls.resize(260, 60);
    controls.LayoutButtons();
    EXPECT_FALSE(controls.IsGridLayout());
    // The margin of 10 plus three buttons of 60 puts the fourth at 190; it ends at 250, leaving 10
    // on the right as well.
    EXPECT_EQ(controls.GetButton(3)->geometry(), QRect(10 + 180, 0, 60, 60));
    controls.resize(160, 120);
    controls.LayoutButtons();
    EXPECT_TRUE(controls.IsGridLayout());
    // Button 2 takes the lower right place of a two by two block of 60 pixel buttons centred in
    // 160 by 120, with 20 left free at each side.
    EXPECT_EQ(controls.GetButton(2)->geometry(), QRect(80, 60, 60, 60));
    EXPECT_EQ(controls.GetButton(3)->toolTip(), QStringLiteral("Split View"));
    // The tip names the view the button leads to, not the current one, so a split view offers
    // Fullscreen.
    controls.OnViewModeChanged(true);
    EXPECT_EQ(controls.GetButton(3)->toolTip(), QStringLiteral("Fullscreen"));
    // Cameras are counted from 0 inside and from 1 on the label, so 4 reads as 5.
    controls.OnCameraNumberChanged(4);
    EXPECT_EQ(controls.GetNumberText(), QStringLiteral("5"));
}

TEST_F(CameraWidgetTest, AWidgetDestroyedWhileShownLeavesNoViewerBehind)
{
    auto widget = Shown(QSize(640, 480));
    ASSERT_TRUE(widget->IsRegistered());
    // Destroyed without hide(), so the destructor itself has to take the widget off the manager's
    // list of viewers.
    widget.reset();
    // A frame for the gone viewer would reach freed memory.
    QByteArray frame(TCameraInterface::FrameBytes, char(100));
    m_Manager->OnCameraRenderTimeout();
    m_Manager->OnCameraFrameReady(100, reinterpret_cast<unsigned char *>(frame.data()), 9);
    // There is no value to compare; the test passes by getting here after both manager calls.
    SUCCEED();
}

} // namespace
