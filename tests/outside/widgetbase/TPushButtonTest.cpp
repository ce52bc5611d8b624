#include "TButtonSurface.h"
#include "TPushButton.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

TEST(TPushButton, EveryClickIsAnnouncedWithTheButtonsId)
{
    TPushButton button(nullptr, 7, QStringLiteral("Go"));
    QSignalSpy clicked(&button, &TPushButton::Clicked);
    button.click();
    button.click();
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[1][0].toInt(), 7);
    EXPECT_EQ(button.GetID(), 7);
}

TEST(TPushButton, HeldItRepeatsAfterTheDelayAtTheInterval)
{
    TPushButton button(nullptr, 1, QString());
    button.SetAutoRepeat(true, 250, 100);
    EXPECT_TRUE(button.autoRepeat());
    EXPECT_EQ(button.autoRepeatDelay(), 250);
    EXPECT_EQ(button.autoRepeatInterval(), 100);
}

TEST(TPushButton, TheContentRectangleFollowsTheButtonUntilSet)
{
    TPushButton button(nullptr, 1, QString());
    button.resize(50, 40);
    EXPECT_EQ(button.GetContentRect(), QRect(0, 0, 50, 40));
    button.SetContentRect(QRect(0, 4, 50, 33));
    button.resize(60, 60);
    EXPECT_EQ(button.GetContentRect(), QRect(0, 4, 50, 33));
}

TEST(TPushButton, TheIconIsDrawnInTheContentRectangle)
{
    TPushButton button(nullptr, 1, QString());
    button.resize(40, 40);
    button.SetContentRect(QRect(10, 20, 20, 10));
    QPixmap icon(20, 10);
    icon.fill(Qt::red);
    button.SetIconPixmaps(icon, icon);
    const QImage image = button.grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 20), Qt::red);
    EXPECT_EQ(image.pixelColor(29, 29), Qt::red);
    EXPECT_NE(image.pixelColor(9, 19), Qt::red);
    button.SetIcon(QStringLiteral("ViewIcons_zoomin"), QSize(-1, -1), true);
    EXPECT_EQ(button.GetIconName(), QStringLiteral("ViewIcons_zoomin"));
}

TEST(TButtonSurface, WithToolTipsOffNoChildShowsOne)
{
    TButtonSurface surface(nullptr, 0);
    TPushButton button(&surface, 1, QString());
    button.setToolTip(QStringLiteral("Zoom In"));
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), button.mapToGlobal(QPoint(1, 1)));
    surface.EnableToolTips(false);
    QCoreApplication::sendEvent(&button, &help);
    EXPECT_TRUE(QToolTip::text().isEmpty());
    surface.EnableToolTips(true);
    QCoreApplication::sendEvent(&button, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Zoom In"));
    QToolTip::hideText();
}

} // namespace
