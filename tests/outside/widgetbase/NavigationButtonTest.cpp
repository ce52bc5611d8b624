#include "TNavigationButton.h"
#include "TScreen.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// A tap on an entry opens its view; a press let go beyond the bar's right edge pulls the
// entry off instead, and must not also open it.
TEST(TNavigationButton, ATapClicksAndAReleaseBeyondTheRightEdgeDrags)
{
    TNavigationButton button(42, nullptr);
    button.resize(60, 60);
    button.show();
    QSignalSpy clicked(&button, &TNavigationButton::Clicked);
    QSignalSpy dragged(&button, &TNavigationButton::DraggedOffRight);

    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 42);
    EXPECT_EQ(dragged.count(), 0);

    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(90, 30));
    ASSERT_EQ(dragged.count(), 1);
    EXPECT_EQ(dragged.first().first().toInt(), 42);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button.isDown());

    // A release that was never pressed here is no drag.
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(90, 30));
    EXPECT_EQ(dragged.count(), 1);
}

TEST(TNavigationButton, TheScreenMakesOnePerEntryAndADragHidesTheEntrysMiniView)
{
    TScreen screen;
    screen.AddNavigationButton(7, QStringLiteral("NavCamera"), nullptr, nullptr, nullptr, QStringLiteral("Camera"),
                               false);
    TNavigationButton *button = screen.GetNavigationButton(7);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetID(), 7);
    EXPECT_EQ(screen.GetNavigationButton(8), nullptr);

    emit button->DraggedOffRight(7);
    EXPECT_TRUE(screen.GetWindowManager()->IsMiniViewHidden(7));
    EXPECT_FALSE(screen.GetWindowManager()->IsMiniViewHidden(8));

    screen.RemoveNavigationButton(7);
    EXPECT_EQ(screen.GetNavigationButton(7), nullptr);
}
