#include "TProgressBar.h"
#include "TProgressDialog.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(TProgressDialog, EndsItselfAtOneHundredPerCent)
{
    QWidget screen;
    screen.show();
    TProgressDialog dialog(&screen, QStringLiteral("Generating lines"), 0);
    dialog.ShowWindow(true);
    const struct
    {
        int percent;
        int shown;
        bool visible;
    } steps[] = {{-5, 0, true}, {40, 40, true}, {99, 99, true}, {100, 100, false}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.percent);
        dialog.SetProgress(step.percent);
        EXPECT_EQ(dialog.GetProgress(), step.shown);
        EXPECT_EQ(dialog.isVisible(), step.visible);
    }
}

TEST(TProgressDialog, CancelClosesItAndSaysSo)
{
    QWidget screen;
    screen.show();
    TProgressDialog dialog(&screen, QStringLiteral("Generating lines"), 0);
    QSignalSpy cancelled(&dialog, &TWindow::Cancel);
    dialog.ShowWindow(true);
    dialog.SetProgress(30);
    ASSERT_NE(dialog.GetButton(0), nullptr);
    dialog.GetButton(0)->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}
