#include "ScreenGlobals.h"
#include "TCanvas.h"
#include "TDashboard.h"
#include "TMiniWindow.h"
#include "TNavigationButton.h"
#include "TScreen.h"

#include <QLabel>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace navigation_button_test {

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

namespace {

// A canvas that is a view of its own, with a menu column, as the map's is.
class TViewCanvas : public TCanvas
{
public:
    using TCanvas::TCanvas;
    QRect GetRootToolbarRect() const override { return QRect(width() - 64, 0, 64, height()); }
};

class TUnofferedWindow : public TWindow
{
public:
    using TWindow::TWindow;
    bool IsOffered() const override { return false; }
    QString GetUnofferedReason() const override { return QStringLiteral("Nothing is set up."); }
};

} // namespace

// Each entry opens what it was given: its window in its canvas, titled, clear of the
// navigation bar and of the dashboard strip, which stays in front whatever canvas is
// shown; an entry with nothing to open, or whose window is not offered, is disabled
// rather than opening an empty canvas.
TEST(TNavigationButton, AnEntryShowsItsTitledWindowOrIsDisabledAndTheDashboardStays)
{
    TScreen screen;
    screen.Setup();
    auto *backdrop = new TCanvas(&screen);
    screen.AddCanvas(backdrop, 0);
    auto *map = new TViewCanvas(&screen);
    screen.AddCanvas(map, 0);
    auto *general = new TCanvas(&screen);
    screen.AddCanvas(general, 0);
    auto *dashboard = new TDashboard;
    screen.SetDashboard(dashboard);
    auto *gps = new TMiniWindow(nullptr);
    gps->SetTitle(QStringLiteral("GPS Position"));
    auto *jobs = new TMiniWindow(nullptr);
    jobs->SetTitle(QStringLiteral("Job Statistics"));
    auto *empty = new TUnofferedWindow(nullptr);
    screen.AddNavigationButton(1, QStringLiteral("NavGuidance"), nullptr, map, nullptr, QStringLiteral("Guidance"),
                               false);
    screen.AddNavigationButton(2, QStringLiteral("NavGPS"), gps, general, nullptr, QStringLiteral("GPS Information"),
                               false);
    screen.AddNavigationButton(3, QStringLiteral("NavJob"), nullptr, general, nullptr,
                               QStringLiteral("Job Information"), false);
    screen.AddNavigationButton(4, QStringLiteral("NavSwitchbox"), empty, general, nullptr,
                               QStringLiteral("Virtual Switchbox"), false);
    screen.AddNavigationButton(5, QStringLiteral("NavJobs"), jobs, general, nullptr, QStringLiteral("Jobs"), false);
    screen.NavigationButtonsAdded();
    screen.GetWindowManager()->SetDefaultView(1);
    screen.show();
    screen.DisplayStartupFullView();

    EXPECT_EQ(screen.GetShownCanvas(), map);
    EXPECT_TRUE(screen.GetNavigationButton(1)->isEnabled());
    EXPECT_TRUE(screen.GetNavigationButton(2)->isEnabled());
    EXPECT_FALSE(screen.GetNavigationButton(3)->isEnabled());
    EXPECT_FALSE(screen.GetNavigationButton(4)->isEnabled());
    // A greyed button's tip says why where its window tells.
    EXPECT_EQ(screen.GetNavigationButton(4)->toolTip(), QStringLiteral("Virtual Switchbox: Nothing is set up."));
    EXPECT_EQ(screen.GetNavigationButton(3)->toolTip(), QStringLiteral("Job Information"));
    // Only the registered state may still be asked for; it is not what the bar offers.
    EXPECT_TRUE(screen.IsNavigationButtonEnabled(3));

    emit screen.GetNavigationButton(2)->Clicked(2);
    EXPECT_EQ(screen.GetShownCanvas(), general);
    ASSERT_TRUE(gps->isVisible());
    EXPECT_EQ(gps->parentWidget(), general);
    const QRect area = screen.GetViewArea();
    EXPECT_TRUE(area.contains(gps->geometry()));
    EXPECT_GE(gps->geometry().left(), NAVBAR_WIDTH);
    EXPECT_LE(gps->geometry().bottom(), dashboard->geometry().top());
    const auto *title = general->findChild<QLabel *>(QStringLiteral("ViewTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("GPS Position"));
    EXPECT_TRUE(dashboard->isVisible());

    // Back to the map: the dashboard is still in front of it, beside the menu column.
    emit screen.GetNavigationButton(1)->Clicked(1);
    EXPECT_EQ(screen.GetShownCanvas(), map);
    EXPECT_FALSE(gps->isVisible());
    ASSERT_TRUE(dashboard->isVisible());
    const QList<QObject *> &stack = screen.children();
    EXPECT_GT(stack.indexOf(dashboard), stack.indexOf(map));
    EXPECT_EQ(dashboard->geometry().right(), map->GetRootToolbarRect().left() - 1);
    // A second visit to the GPS view finds it as it was left.
    emit screen.GetNavigationButton(2)->Clicked(2);
    EXPECT_TRUE(gps->isVisible());
    EXPECT_GT(stack.indexOf(dashboard), stack.indexOf(general));

    // A mini window shown as the view names each page it turns to in the title row; one
    // renamed while hidden leaves the row to the window shown, and brings its new name
    // when it shows again.
    emit screen.GetNavigationButton(5)->Clicked(5);
    ASSERT_TRUE(jobs->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("Job Statistics"));
    jobs->SetTitle(QStringLiteral("Job Notes"));
    EXPECT_EQ(title->text(), QStringLiteral("Job Notes"));
    emit screen.GetNavigationButton(2)->Clicked(2);
    EXPECT_EQ(title->text(), QStringLiteral("GPS Position"));
    jobs->SetTitle(QStringLiteral("Job Duration"));
    EXPECT_EQ(title->text(), QStringLiteral("GPS Position"));
    emit screen.GetNavigationButton(5)->Clicked(5);
    EXPECT_EQ(title->text(), QStringLiteral("Job Duration"));
    emit screen.GetNavigationButton(1)->Clicked(1);

    // The dashboard's block list, left open, closes when another view comes: it would
    // stay behind it, its Done out of reach.
    dashboard->OpenBlockList();
    ASSERT_NE(dashboard->GetOpenCustomizeEditor(), nullptr);
    emit screen.GetNavigationButton(1)->Clicked(1);
    EXPECT_EQ(dashboard->GetOpenCustomizeEditor(), nullptr);
}

} // namespace navigation_button_test
