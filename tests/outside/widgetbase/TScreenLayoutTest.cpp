#include "ScreenGlobals.h"
#include "TAlarmWidget.h"
#include "TDashboard.h"
#include "TGuideWidget.h"
#include "TScreen.h"
#include "TWindowManager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSignalSpy>
#include <QWidget>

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

// The alarm bar lies on the dashboard's top edge unless a control is there (a key, a row,
// a button of what is shown): then it goes up to the nearest place clear of every control,
// and it follows what the screen shows. What takes no touch (a label) or cannot be touched
// there (a control behind a window in front) leaves it where it is; so does a panel with
// no room clear of controls.
TEST(TScreenLayout, TheAlarmBarLiesOverNoControl)
{
    enum EUnder
    {
        Nothing,
        Label,
        Button,
        ButtonBehindAWindow,
        ButtonsEverywhere,
    };
    const struct
    {
        const char *what;
        EUnder under;
        bool moves;
    } cases[] = {
        {"nothing under it", Nothing, false},
        {"a label under it", Label, false},
        {"a button under it", Button, true},
        {"a button behind a window in front", ButtonBehindAWindow, false},
        {"no room clear of buttons", ButtonsEverywhere, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TScreen screen;
        screen.Setup();
        screen.show();
        TAlarmWidget *bar = screen.GetAlarmWidget();
        ASSERT_NE(bar, nullptr);
        bar->SetText(QStringLiteral("Time not set\n 02/01/2027 - 4:04 am"));
        bar->SetVisible(true, false);
        screen.PlaceAlarmWidget(bar);
        const QRect usual = bar->geometry();
        ASSERT_FALSE(usual.isEmpty());
        // A page over the screen, its widget where the bar lies, shown after the bar.
        auto *page = new QWidget(&screen);
        page->setGeometry(screen.rect());
        QWidget *under = nullptr;
        if (c.under == Label)
            under = new QLabel(QStringLiteral("Field"), page);
        if (c.under == Button || c.under == ButtonBehindAWindow)
            under = new QPushButton(QStringLiteral("Shift"), page);
        if (under)
            under->setGeometry(usual.left() + 10, usual.top() + 2, 80, usual.height() - 4);
        if (c.under == ButtonsEverywhere) {
            for (int top = 0; top < screen.height(); top += 20)
                (new QPushButton(QStringLiteral("Row"), page))->setGeometry(0, top, screen.width(), 20);
        }
        page->show();
        if (c.under == ButtonBehindAWindow) {
            auto *window = new QWidget(&screen);
            window->setGeometry(usual.adjusted(0, -10, 0, 10));
            window->show();
        }
        bar->raise();
        // The bar follows once the events of the change are done.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->geometry() != usual, c.moves);
        EXPECT_EQ(bar->height(), usual.height());
        if (under && c.moves)
            EXPECT_FALSE(bar->geometry().intersects(under->geometry())) << "the bar still lies over the button";
        if (c.moves)
            EXPECT_EQ(bar->geometry().bottom(), under->geometry().top() - 1) << "not the nearest place above it";
    }
}

// Keys that fill the room above the dashboard (an editor over a full window) leave the bar
// the dashboard's place just below them: a key under the bar would type nothing.
TEST(TScreenLayout, TheAlarmBarGivesTheKeysTheRoomAboveTheDashboard)
{
    TScreen screen;
    screen.Setup();
    auto *dashboard = new TDashboard;
    screen.SetDashboard(dashboard);
    dashboard->setGeometry(0, screen.height() - TYPICAL_DASHBOARD_HEIGHT, screen.width(), TYPICAL_DASHBOARD_HEIGHT);
    screen.show();
    dashboard->show();
    auto *keys = new QWidget(&screen);
    keys->setGeometry(0, 0, screen.width(), screen.height() - TYPICAL_DASHBOARD_HEIGHT);
    for (int top = 0; top < keys->height(); top += 40)
        (new QPushButton(QStringLiteral("Key"), keys))->setGeometry(0, top, keys->width(), qMin(40, keys->height() - top));
    keys->show();
    TAlarmWidget *bar = screen.GetAlarmWidget();
    bar->SetText(QStringLiteral("Time not set"));
    bar->SetVisible(true, false);
    screen.PlaceAlarmWidget(bar);
    EXPECT_EQ(bar->geometry().top(), keys->geometry().bottom() + 1);
    EXPECT_LE(bar->geometry().bottom(), screen.height() - 1);
}
