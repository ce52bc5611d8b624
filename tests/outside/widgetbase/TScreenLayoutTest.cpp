#include "TGuideWidget.h"
#include "TScreen.h"
#include "TWindowManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// A layout snapshot brings the mini views back as they were; one written without their
// state leaves them alone, and one that is no snapshot restores nothing.
TEST(TScreenLayout, ASnapshotRestoresTheMiniViewsAsTheyWere)
{
    TScreen screen;
    TWindowManager *windows = screen.GetWindowManager();
    const QString shown = windows->GetStateSnapshotXML();
    windows->HideAllMiniViews(true);
    const QString hidden = windows->GetStateSnapshotXML();

    EXPECT_TRUE(windows->RestoreStateFromSnapShot(shown));
    EXPECT_FALSE(windows->AreAllMiniViewsHidden());
    EXPECT_TRUE(windows->RestoreStateFromSnapShot(hidden));
    EXPECT_TRUE(windows->AreAllMiniViewsHidden());

    const QString older = QStringLiteral("<?xml version=\"1.0\"?><WindowState defaultView=\"0\"/>");
    EXPECT_TRUE(windows->RestoreStateFromSnapShot(older));
    EXPECT_TRUE(windows->AreAllMiniViewsHidden());
    EXPECT_FALSE(windows->RestoreStateFromSnapShot(QStringLiteral("<Other/>")));
    EXPECT_TRUE(windows->AreAllMiniViewsHidden());
}

// A guide shows the pane of its group and step and tells of its start and end once
// each; a guide without a pane shows nothing.
TEST(TScreenLayout, AGuideShowsItsPaneUntilHidden)
{
    TScreen screen;
    screen.show();
    auto *pane = new TGuideWidget(nullptr, 0, 1);
    screen.AddGuideWidget(0, pane);
    QSignalSpy changes(&screen, &TScreen::GuideStateChanged);

    screen.ShowGuide(0, 0);
    EXPECT_FALSE(screen.IsGuideActive());
    screen.ShowGuide(0, 1);
    screen.ShowGuide(0, 1);
    EXPECT_TRUE(screen.IsGuideActive());
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(changes.count(), 1);

    screen.HideGuide();
    screen.HideGuide();
    EXPECT_FALSE(screen.IsGuideActive());
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(changes.count(), 2);

    // The pane taken down by anyone ends the guide; the screen hidden does not.
    screen.ShowGuide(0, 1);
    screen.hide();
    EXPECT_TRUE(screen.IsGuideActive());
    screen.show();
    pane->hide();
    EXPECT_FALSE(screen.IsGuideActive());
    EXPECT_EQ(changes.count(), 4);
}
