#include "TBaseToolBar.h"

#include "ScreenGlobals.h"
#include "TCanvas.h"
#include "TMiniWindow.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TSharedPixmapManager.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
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

namespace {

// The permanent toolbar stands at the top of the screen's right edge, in front of the
// canvas shown, while it offers a button; with none it is not shown at all.
TEST(TPermanentToolBarPlaceTest, TheScreenShowsTheToolbarInFrontWhileItOffersAButton)
{
    TScreen screen;
    screen.show();
    auto *toolBar = new TSystemToolBar(&screen);
    toolBar->hide();
    screen.SetPermanentToolBar(toolBar);
    auto *canvas = new TCanvas(&screen);
    screen.AddCanvas(canvas, 0);

    screen.ShowCanvas(canvas);
    EXPECT_FALSE(toolBar->isVisible()) << "a toolbar of no button";

    toolBar->AssignButton(0, QString(), QString(), QStringLiteral("Engage"));
    screen.ShowCanvas(canvas);
    ASSERT_TRUE(toolBar->isVisible());
    EXPECT_EQ(toolBar->geometry(), QRect(screen.width() - WINDOW_TOOLBAR_BUTTON_WIDTH, 0, WINDOW_TOOLBAR_BUTTON_WIDTH,
                                         WINDOW_TOOLBAR_BUTTON_HEIGHT));
    EXPECT_EQ(screen.childAt(toolBar->geometry().center()), toolBar->GetButton(0)) << "the canvas covers the toolbar";

    toolBar->SetButtonVisibility(0, false);
    screen.ShowCanvas(canvas);
    EXPECT_FALSE(toolBar->isVisible());
}

// A view's title row, and the minimise at its end, stay clear of the permanent toolbar
// in the screen's corner while the toolbar offers a button; without one they reach the
// screen's edge.
TEST(TPermanentToolBarPlaceTest, AViewsTitleRowEndsBesideTheToolbar)
{
    TScreen screen;
    screen.Setup();
    auto *toolBar = new TSystemToolBar(&screen);
    toolBar->hide();
    screen.SetPermanentToolBar(toolBar);
    auto *map = new TCanvas(&screen);
    screen.AddCanvas(map, 0);
    auto *general = new TCanvas(&screen);
    screen.AddCanvas(general, 0);
    const struct
    {
        int index;
        const char *title;
    } views[] = {{2, "Console Diagnostics"}, {3, "System Information"}};
    for (const auto &view : views) {
        auto *full = new TMiniWindow(nullptr);
        full->SetTitle(QLatin1String(view.title));
        auto *mini = new TMiniWindow(nullptr);
        mini->SetTitle(QLatin1String(view.title));
        screen.AddNavigationButton(view.index, QStringLiteral("Nav%1").arg(view.index), full, general, mini,
                                   QLatin1String(view.title), false);
    }
    screen.AddNavigationButton(1, QStringLiteral("NavGuidance"), nullptr, map, nullptr, QStringLiteral("Guidance"),
                               false);
    screen.NavigationButtonsAdded();
    screen.GetWindowManager()->SetDefaultView(1);
    screen.show();
    screen.DisplayStartupFullView();

    const auto row = [&] {
        const auto *title = general->findChild<QLabel *>(QStringLiteral("ViewTitle"));
        return title ? title->geometry().translated(general->pos()) : QRect();
    };
    const auto minimise = [&] {
        const auto *button = general->findChild<QPushButton *>(QStringLiteral("MinimiseView"));
        return button && button->isVisible() ? button->geometry().translated(general->pos()) : QRect();
    };
    emit screen.GetNavigationButton(2)->Clicked(2);
    ASSERT_FALSE(toolBar->isVisible());
    EXPECT_EQ(row().right(), screen.width() - 1);
    EXPECT_EQ(minimise().right(), screen.width() - 1);

    toolBar->AssignButton(0, QString(), QString(), QStringLiteral("Manual Forward/Reverse Control"));
    for (int index : {3, 2}) {
        SCOPED_TRACE(index);
        emit screen.GetNavigationButton(index)->Clicked(index);
        ASSERT_TRUE(toolBar->isVisible());
        const QRect bar = toolBar->geometry();
        ASSERT_FALSE(row().isEmpty());
        ASSERT_FALSE(minimise().isEmpty());
        EXPECT_FALSE(bar.intersects(row())) << "the toolbar lies over the title row";
        EXPECT_FALSE(bar.intersects(minimise())) << "the toolbar lies over the minimise";
        EXPECT_EQ(minimise().right(), bar.left() - 1);
        EXPECT_EQ(screen.childAt(minimise().center()), general->findChild<QPushButton *>(QStringLiteral("MinimiseView")));
    }
}

// The state looks of the machine-function buttons read apart while the console has
// installed none; an installed picture stands, and other numbers stay without one.
TEST(TSharedPixmapLooksTest, EachStateLookHasAFaceOfItsOwn)
{
    QSet<QRgb> faces;
    for (int id = 73; id <= 82; ++id) {
        const QPixmap look = TSharedPixmapManager::GetPixmap(SharedPixmapId(id));
        ASSERT_FALSE(look.isNull()) << id;
        faces.insert(look.toImage().pixel(look.width() / 2, look.height() / 2));
    }
    EXPECT_EQ(faces.size(), 10) << "two looks share a face";
    EXPECT_TRUE(TSharedPixmapManager::GetPixmap(SharedPixmapId(72)).isNull());
    EXPECT_TRUE(TSharedPixmapManager::GetPixmap(SharedPixmapId(83)).isNull());

    QPixmap installed(4, 4);
    installed.fill(Qt::blue);
    TSharedPixmapManager::SetPixmap(SharedPixmapId(75), installed);
    EXPECT_EQ(TSharedPixmapManager::GetPixmap(SharedPixmapId(75)).toImage().pixel(1, 1), QColor(Qt::blue).rgb());
    TSharedPixmapManager::SetPixmap(SharedPixmapId(75), QPixmap());
    EXPECT_TRUE(faces.contains(TSharedPixmapManager::GetPixmap(SharedPixmapId(75)).toImage().pixel(32, 28)))
        << "the look is not drawn again once the installed one is taken away";
}

} // namespace
