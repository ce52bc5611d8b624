/*
 * Exercises the small view of one working set's mask: zooming, panning, access rights, and the
 * warning about missing remote updates. The fixture wires a real view to a screen, a sound player
 * and user levels, and a subclass counts refreshes in place of a server. Mouse events are sent
 * directly to the view, and since zooming depends on the real time between presses, the tests
 * sleep where two presses must stay separate.
 */
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TSoundPlayer.h"
#include "TVirtualTerminalMiniView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace virtual_terminal_mini_view_test {

namespace {

constexpr int MiniViewControl = 160;
constexpr Iso::rawname Sprayer = 0xa00e840012345678ULL;
constexpr Iso::rawname Seeder = 0xa00e8400000000abULL;

// Counts the pictures it fetches; without a terminal server there is nothing to fetch.
class CountingMiniView : public TVirtualTerminalMiniView
{
public:
    using TVirtualTerminalMiniView::TVirtualTerminalMiniView;
    // Counts first and then forwards, so the view's own refresh still runs. The count rises only
    // for calls made through the virtual function.
    void OnRefresh() override
    {
        ++refreshes;
        TVirtualTerminalMiniView::OnRefresh();
    }
    int refreshes = 0;
};

class VirtualTerminalMiniViewTest : public ::testing::Test
{
protected:
    VirtualTerminalMiniViewTest()
    {
        // The global is set before Setup() and any mouse input, because the zoom test expects its
        // sound from the player attached to this screen.
        MainScreen = &m_Screen;
        m_Screen.SetSoundPlayer(&m_Sound);
        m_View.Setup();
        m_View.OnSetWorkingSet(Sprayer);
        m_View.resize(200, 200);
        m_View.show();
        // Setting up, choosing the working set and showing may already have refreshed the view;
        // tests count from here.
        m_View.refreshes = 0;
    }
    ~VirtualTerminalMiniViewTest() override
    {
        // Cleared before the members are destroyed, so that the global does not outlive the screen
        // it points to.
        MainScreen = nullptr;
        SCREEN_HEIGHT = m_ScreenHeight;
    }
    // Adds no delay of its own: two calls in a row count as a quick pair, and a test calls Pause()
    // between them to prevent that.
    void Press(QPoint at)
    {
        QTest::mousePress(&m_View, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(&m_View, Qt::LeftButton, Qt::NoModifier, at);
    }
    // Presses closer together than this zoom.
    static void Pause() { QThread::msleep(320); }
    // A drag is a press too: it waits long enough not to zoom.
    void Drag(QPoint from, QPoint to)
    {
        Pause();
        QTest::mousePress(&m_View, Qt::LeftButton, Qt::NoModifier, from);
        // A move during a drag carries no button of its own but reports the left one as held. The
        // event lives on the stack, which is fine because sendEvent delivers it before returning.
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_View, &move);
        QTest::mouseRelease(&m_View, Qt::LeftButton, Qt::NoModifier, to);
    }

    const int m_ScreenHeight = SCREEN_HEIGHT;
    TScreen m_Screen;
    TSoundPlayer m_Sound;
    // Declared before the view, which receives its address; members are destroyed in reverse
    // order, so the view goes first.
    TAppUserLevels m_Levels {nullptr};
    CountingMiniView m_View {nullptr, &m_Levels};
};

TEST_F(VirtualTerminalMiniViewTest, TwoQuickPressesOrADoubleClickToggleTheZoom)
{
    Press(QPoint(50, 50));
    Pause();
    Press(QPoint(50, 50));
    EXPECT_FALSE(m_View.IsZoomed()) << "presses 300 ms apart are two taps";

    // Pairs with the press just before it, the second one, since no pause lies between them.
    Press(QPoint(50, 50));
    EXPECT_TRUE(m_View.IsZoomed());
    EXPECT_GE(m_View.refreshes, 1) << "a zoom fetches the picture at its new scale";

    // Keeps the double click from pairing with the earlier press, which would add a toggle.
    Pause();
    QTest::mouseDClick(&m_View, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(m_View.IsZoomed());
    EXPECT_EQ(m_Sound.GetMode(), 2);
    EXPECT_GE(m_Sound.GetPlayCount(), 1);
}

TEST_F(VirtualTerminalMiniViewTest, OnlyTheZoomedPicturePansAndStaysWithinTheMask)
{
    // The furthest offset at which the window is still filled by the mask; a larger one would show
    // space beyond its edge.
    const int maxX = TVirtualTerminalMiniView::MaskSize - MINI_WINDOW_CONTENT_WIDTH;
    const int maxY = TVirtualTerminalMiniView::MaskSize - MINI_WINDOW_CONTENT_HEIGHT;
    Drag(QPoint(150, 150), QPoint(100, 120));
    EXPECT_EQ(m_View.GetPanOffset(), QPoint(0, 0)) << "a scaled picture shows the whole mask";

    QTest::mouseDClick(&m_View, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ASSERT_TRUE(m_View.IsZoomed());
    Drag(QPoint(150, 150), QPoint(100, 120));
    // The offset is start minus end: 150 - 100 = 50 and 150 - 120 = 30. Dragging left or up
    // therefore moves the visible part right or down.
    EXPECT_EQ(m_View.GetPanOffset(), QPoint(50, 30));
    // The next drag goes on from where the last one was let go.
    Drag(QPoint(150, 150), QPoint(140, 150));
    EXPECT_EQ(m_View.GetPanOffset(), QPoint(60, 30));

    struct Case
    {
        QPoint to;
        QPoint expected;
    };
    // Starts from (60, 30). The first drag would give 60 - 850 = -790 and is held at 0; the second
    // would add 1150 and is held at the maximum.
    for (const Case &c : {Case {QPoint(1000, 1000), QPoint(0, 0)}, Case {QPoint(-1000, -1000), QPoint(maxX, maxY)}}) {
        Drag(QPoint(150, 150), c.to);
        EXPECT_EQ(m_View.GetPanOffset(), c.expected) << c.to.x();
    }
}

TEST_F(VirtualTerminalMiniViewTest, FollowsOnlyItsOwnWorkingSet)
{
    m_View.OnNotifyWorkingSetVisualDelta(Seeder);
    EXPECT_EQ(m_View.refreshes, 0);
    m_View.OnNotifyWorkingSetVisualDelta(Sprayer);
    EXPECT_EQ(m_View.refreshes, 1);

    EXPECT_EQ(m_View.GetIdentifier(), QStringLiteral("TVirtualTerminalMiniView[a00e840012345678]"));
    m_View.OnNotifyWorkingSetPrimary(Sprayer);
    // Another working set's departure leaves the primary alone; only its own resets it to 0, which
    // the identifier then prints as sixteen zeros.
    m_View.OnNotifyWorkingSetDisconnected(Seeder);
    EXPECT_EQ(m_View.GetPrimaryWorkingSet(), Sprayer);
    m_View.OnNotifyWorkingSetDisconnected(Sprayer);
    EXPECT_EQ(m_View.GetPrimaryWorkingSet(), Iso::rawname(0));
    EXPECT_TRUE(m_View.GetIdentifier().endsWith(QStringLiteral("[0000000000000000]")));
}

TEST_F(VirtualTerminalMiniViewTest, AccessNeedsTheControlAndAnUnlockedViewAndMaximisingALargerScreen)
{
    EXPECT_TRUE(m_View.IsAccessible());
    // Locking the view blocks normal access but not maximising. Locking the control, further down,
    // blocks both.
    m_View.SetLocked(true);
    EXPECT_FALSE(m_View.IsAccessible());
    EXPECT_TRUE(m_View.IsMaximiseAccessible());
    m_View.SetLocked(false);
    m_Levels.SetControlLocked(EControl(MiniViewControl), true);
    EXPECT_FALSE(m_View.IsAccessible());
    EXPECT_FALSE(m_View.IsMaximiseAccessible());

    for (const auto &[height, can] : {std::pair {272, false}, std::pair {480, true}, std::pair {768, true}}) {
        // Changed directly; the fixture's destructor restores the height saved when it was
        // constructed.
        SCREEN_HEIGHT = height;
        EXPECT_EQ(m_View.CanMaximise(), can) << height;
    }
}

TEST_F(VirtualTerminalMiniViewTest, AViewWithoutRemoteUpdatesWarnsOnceThenKeepsAnIndicator)
{
    TPushButton *message = m_View.GetDataMessageButton();
    TPushButton *indicator = m_View.GetDataIndicatorButton();
    m_View.OnNotifyWorkingSetMaskViewRemoteUpdatesSupported(Seeder, false);
    // isHidden() reads the button's own state, so the checks do not depend on whether its parents
    // are on screen.
    EXPECT_TRUE(message->isHidden()) << "another working set's report";

    m_View.OnNotifyWorkingSetMaskViewRemoteUpdatesSupported(Sprayer, false);
    EXPECT_FALSE(message->isHidden());
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("Warning:\nSome information")));
    // Pressing the warning acknowledges it and leaves the indicator in its place. The two swap and
    // are not shown together in these steps.
    QTest::mouseClick(message, Qt::LeftButton);
    EXPECT_TRUE(message->isHidden());
    EXPECT_FALSE(indicator->isHidden());

    // Acknowledged once, a later report only shows the indicator, which brings the
    // warning back when pressed.
    m_View.OnNotifyWorkingSetMaskViewRemoteUpdatesSupported(Sprayer, true);
    EXPECT_TRUE(indicator->isHidden());
    m_View.OnNotifyWorkingSetMaskViewRemoteUpdatesSupported(Sprayer, false);
    EXPECT_TRUE(message->isHidden());
    EXPECT_FALSE(indicator->isHidden());
    QTest::mouseClick(indicator, Qt::LeftButton);
    EXPECT_FALSE(message->isHidden());
    EXPECT_TRUE(indicator->isHidden());
}

} // namespace

} // namespace virtual_terminal_mini_view_test
