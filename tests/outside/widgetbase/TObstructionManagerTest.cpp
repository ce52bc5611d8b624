/*
 * Tests how far toolbars reach into a screen from each side, how a change to one of them is
 * announced, and how screen positions map into a widget. The fixture registers a left and a top
 * bar with an obstruction manager; a window manager built on it passes on its limits and signals.
 * Expected limits go through X and Y, which turn screen-widget positions into global ones.
 */
#include "ScreenGlobals.h"
#include "TObstructionManager.h"
#include "TObstructionManagerHelpers.h"
#include "TWindowManager.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A screen at the origin with a left toolbar 60 wide from y 100 to 299 and a top bar 30
// high across its left half.
class ObstructionManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Screen.setGeometry(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        m_Left.setGeometry(0, 100, 60, 200);
        m_Top.setGeometry(0, 0, 400, 30);
        m_Screen.show();
        // The global positions used by the tests depend on where the window system has put the
        // window, so it must be exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Screen));
        m_Manager.RegisterObstruction(&m_Left, ObstructionLeft);
        m_Manager.RegisterObstruction(&m_Top, ObstructionTop);
    }

    // Limits are in screen coordinates; the window system places the window.
    int X(int x) const { return m_Screen.mapToGlobal(QPoint(x, 0)).x(); }
    int Y(int y) const { return m_Screen.mapToGlobal(QPoint(0, y)).y(); }

    // Declared before its children so that they are destroyed first; otherwise the parent would
    // delete widgets that are not on the heap.
    QWidget m_Screen;
    QWidget m_Left {&m_Screen};
    QWidget m_Top {&m_Screen};
    TObstructionManager m_Manager;
};

TEST_F(ObstructionManagerTest, LimitsCountTheShownObstructionsOfTheSideAtThePosition)
{
    // The left bar covers rows 100 to 299, so 99 and 300 just miss it, while the range 0 to 100
    // touches its first row and gives 60, the first free column. With nothing in the way the limit
    // is the screen's own edge: 0 for left and top, the full width or height for right and bottom.
    const struct
    {
        EObstructionSide side;
        int from, to;
        int limit;
    } cases[] = {
        {ObstructionLeft, Y(150), Y(150), X(60)}, {ObstructionLeft, Y(99), Y(99), 0},
        {ObstructionLeft, Y(0), Y(100), X(60)},   {ObstructionLeft, Y(300), Y(479), 0},
        {ObstructionTop, X(200), X(200), Y(30)},  {ObstructionTop, X(400), X(799), 0},
        {ObstructionRight, Y(150), Y(150), SCREEN_WIDTH}, {ObstructionBottom, X(0), X(799), SCREEN_HEIGHT},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m_Manager.GetObstructionLimitBetween(c.side, c.from, c.to), c.limit)
            << c.side << " " << c.from << "-" << c.to;
    EXPECT_EQ(m_Manager.GetObstructionLimitAt(ObstructionLeft, Y(299)), X(60));

    m_Left.hide();
    EXPECT_EQ(m_Manager.GetObstructionLimitAt(ObstructionLeft, Y(150)), 0);
}

TEST_F(ObstructionManagerTest, MovingOrHidingAnObstructionIsAnnouncedForItsSide)
{
    // Passes on the obstruction manager's signal, so its spy must count the same two changes.
    TWindowManager windows(&m_Manager);
    QSignalSpy sides(&m_Manager, &TObstructionManager::ObstructionLimitChanged);
    QSignalSpy any(&windows, &TWindowManager::ObstructionLimitChanged);
    m_Left.resize(90, 200);
    m_Top.hide();
    ASSERT_EQ(sides.size(), 2);
    EXPECT_EQ(sides[0][0].value<EObstructionSide>(), ObstructionLeft);
    EXPECT_EQ(sides[1][0].value<EObstructionSide>(), ObstructionTop);
    EXPECT_EQ(any.size(), 2);
    EXPECT_EQ(windows.GetObstructionLimit(ObstructionLeft, Y(150)), X(90));
    EXPECT_EQ(windows.GetObstructionLimitBetween(ObstructionTop, X(0), X(799)), 0);
}

TEST_F(ObstructionManagerTest, ScreenColumnsMapIntoAWidgetHeldWithinIt)
{
    QWidget map(&m_Screen);
    map.setGeometry(100, 50, 300, 200);
    map.show();
    // The map starts at column 100: 160 becomes 60, 40 would be -60 and is held at 0, and 700
    // would be 600 and is held at the width, 300.
    EXPECT_EQ(TObstructionManagerHelpers::MapXFromGlobalAndConstrain(X(160), &map), 60);
    EXPECT_EQ(TObstructionManagerHelpers::MapXFromGlobalAndConstrain(X(40), &map), 0);
    EXPECT_EQ(TObstructionManagerHelpers::MapXFromGlobalAndConstrain(X(700), &map), 300);
    EXPECT_EQ(TObstructionManagerHelpers::MapYToGlobal(10, &map), Y(60));
}

} // namespace
