#include "TBrightnessMessageDialog.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(TBrightnessMessageDialogTest, ShowsForTheGivenTimeAndTellsWhenItAppearsAndGoes)
{
    TBrightnessMessageDialog dialog(nullptr);
    QSignalSpy notified(&dialog, &TBrightnessMessageDialog::NotifyBrightnessMessageDialog);

    QElapsedTimer clock;
    clock.start();
    dialog.ShowTimed(300);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !dialog.isVisible(); }, 3000));
    // Qt's coarse timers may fire a few percent early.
    EXPECT_GE(clock.elapsed(), 250);

    ASSERT_EQ(notified.count(), 2);
    EXPECT_TRUE(notified.at(0).at(0).toBool());
    EXPECT_FALSE(notified.at(1).at(0).toBool());
}

TEST(TBrightnessMessageDialogTest, ANewShowStartsTheTimeAgain)
{
    TBrightnessMessageDialog dialog(nullptr);
    dialog.ShowTimed(400);
    QElapsedTimer clock;
    TestSupport::WaitUntil([] { return false; }, 250);
    clock.start();
    dialog.ShowTimed(400);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !dialog.isVisible(); }, 3000));
    // The first show alone would have ended some 150 ms after the second.
    EXPECT_GE(clock.elapsed(), 330);
}

TEST(TBrightnessMessageDialogTest, SettersShapeTheModeLabelAndTheLevelBar)
{
    TBrightnessMessageDialog dialog(nullptr);
    dialog.SetModeText(QStringLiteral("Night Mode"));
    dialog.SetLevel(42);
    dialog.SetModeVisible(false);
    dialog.SetLevelVisible(true);
    dialog.ShowTimed(10000);

    EXPECT_EQ(dialog.GetModeLabel()->text(), QStringLiteral("Night Mode"));
    EXPECT_EQ(dialog.GetLevelBar()->value(), 42);
    EXPECT_FALSE(dialog.GetModeLabel()->isVisible());
    EXPECT_TRUE(dialog.GetLevelBar()->isVisible());

    dialog.SetModeVisible(true);
    dialog.SetLevelVisible(false);
    EXPECT_TRUE(dialog.GetModeLabel()->isVisible());
    EXPECT_FALSE(dialog.GetLevelBar()->isVisible());
}
