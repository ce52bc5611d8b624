#include "TStatusDialog.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QPixmap Filled(Qt::GlobalColor colour)
{
    QPixmap pixmap(4, 4);
    pixmap.fill(colour);
    return pixmap;
}

TEST(TStatusDialog, EachLineShowsTheStateItWasGivenUntilAllAreClear)
{
    QMap<int, QString> lines {{1, QStringLiteral("Sensors")}, {2, QStringLiteral("Drives")}};
    QMap<int, QPixmap> states {{0, Filled(Qt::red)}, {1, Filled(Qt::green)}};
    TStatusDialog dialog(nullptr, QStringLiteral("Detection"), lines, states, TStatusDialog::GrowFromTop);
    dialog.Setup();
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Detection"));
    EXPECT_FALSE(dialog.AllClear(1));

    dialog.UpdateStatus(1, 1);
    dialog.UpdateStatus(0, 2);
    dialog.UpdateStatus(1, 7);
    EXPECT_EQ(dialog.GetStatus(1), 1);
    EXPECT_EQ(dialog.GetStatus(7), -1);
    EXPECT_FALSE(dialog.AllClear(1));
    const QLabel *picture = dialog.findChild<QLabel *>(QStringLiteral("Status 2"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixmap()->toImage().pixelColor(0, 0), QColor(Qt::red));

    dialog.UpdateStatus(1, 2);
    EXPECT_TRUE(dialog.AllClear(1));
    EXPECT_EQ(picture->pixmap()->toImage().pixelColor(0, 0), QColor(Qt::green));
}

TEST(TStatusDialog, OkHidesTheDialogAndSaysSo)
{
    QMap<int, QString> lines {{0, QStringLiteral("Check")}};
    QMap<int, QPixmap> states;
    TStatusDialog dialog(nullptr, QStringLiteral("Status"), lines, states, TStatusDialog::GrowFromBottom);
    dialog.Setup();
    QSignalSpy ok(&dialog, &TStatusDialog::Ok);
    dialog.ShowWindow(false);
    ASSERT_TRUE(dialog.isVisible());
    QPushButton *button = dialog.GetButton(0);
    ASSERT_TRUE(button);
    button->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ok.count(), 1);
}

} // namespace
