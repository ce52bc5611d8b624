#include "TBaseToolBar.h"

#include "ScreenGlobals.h"
#include "TPushButton.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(TSystemToolBarTest, ShownButtonsStandInNumberOrderWithoutGaps)
{
    TSystemToolBar toolBar(nullptr);
    EXPECT_EQ(toolBar.GetButton(0), nullptr);
    TPushButton *third = toolBar.AssignButton(3, QString(), QString(), "Third");
    TPushButton *first = toolBar.AssignButton(1, QStringLiteral("Icon"), QString(), "First");
    EXPECT_EQ(toolBar.GetButton(3), third);
    EXPECT_EQ(first->toolTip(), "First");
    EXPECT_EQ(first->GetIconName(), "Icon");
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_EQ(third->pos(), QPoint(0, WINDOW_TOOLBAR_BUTTON_HEIGHT));
    EXPECT_EQ(toolBar.GetButtonCount(), 2);

    toolBar.SetButtonVisibility(1, false);
    EXPECT_FALSE(toolBar.IsButtonShown(1));
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(toolBar.GetButton(1), first) << "a hidden number keeps its button";
    EXPECT_EQ(third->pos(), QPoint(0, 0));
    EXPECT_EQ(toolBar.size(), QSize(WINDOW_TOOLBAR_BUTTON_WIDTH, WINDOW_TOOLBAR_BUTTON_HEIGHT));

    toolBar.SetButtonVisibility(7, false);
    EXPECT_EQ(toolBar.GetButton(7), nullptr) << "hiding an unused number creates nothing";
}

TEST(TPushButtonDoubleClickTest, TellsSingleFromDoubleClicksWhileConnected)
{
    TPushButton button(nullptr, 4, QString());
    QSignalSpy single(&button, &TPushButton::DelayedSingleClicked);
    QSignalSpy twice(&button, &TPushButton::DoubleClicked);
    QSignalSpy clicked(&button, &QPushButton::clicked);

    button.click();
    EXPECT_EQ(single.count() + twice.count(), 0) << "not connected: plain clicks only";

    button.MakeDoubleClickConnections();
    button.MakeDoubleClickConnections();
    button.click();
    button.click();
    EXPECT_EQ(twice.count(), 1);
    EXPECT_EQ(single.count(), 0);
    button.click();
    EXPECT_EQ(single.count(), 0);
    EXPECT_TRUE(single.wait(QApplication::doubleClickInterval() + 500));
    EXPECT_EQ(twice.count(), 1);

    button.MakeDoubleClickDisconnect();
    button.click();
    button.click();
    EXPECT_EQ(twice.count(), 1);
    EXPECT_FALSE(single.wait(QApplication::doubleClickInterval() + 100));
    EXPECT_EQ(clicked.count(), 6);
}

} // namespace
