#include "ScreenGlobals.h"
#include "TCanvas.h"
#include "TDashboard.h"
#include "TFullWindow.h"
#include "TMiniWindow.h"
#include "TNavigationButton.h"
#include "TScreen.h"
#include "TTaskWindow.h"
#include "TWindowManager.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace mini_view_strip_test {

namespace {

// A mini window that counts what the strip asks of it.
class TCountingMiniWindow : public TMiniWindow
{
public:
    TCountingMiniWindow(QWidget *parent, const QString &title, bool available = true)
        : TMiniWindow(parent)
        , m_Available(available)
    {
        SetTitle(title);
    }
    bool IsAvailable() const override { return m_Available; }
    void OnMaximize() override
    {
        ++maximised;
        TMiniWindow::OnMaximize();
    }
    void OnMinimize() override { ++minimised; }
    int maximised = 0;
    int minimised = 0;

private:
    bool m_Available;
};

// A mini window whose content, built in its set-up, needs more room than the standard
// view gives, as it says by its minimum size.
class TLargeMiniWindow : public TMiniWindow
{
public:
    explicit TLargeMiniWindow(QWidget *parent) : TMiniWindow(parent) { SetTitle(QStringLiteral("Large")); }
    void Setup() override
    {
        TMiniWindow::Setup();
        setMinimumSize(Content);
    }
    static constexpr QSize Content {271, 258};
};

// A canvas that is a view of its own, with a menu column, as the map's is.
class TViewCanvas : public TCanvas
{
public:
    using TCanvas::TCanvas;
    QRect GetRootToolbarRect() const override { return QRect(width() - 64, 0, 64, height()); }
};

// The strip's announcements, in the order they came, as "signal:view".
class TStripLog
{
public:
    explicit TStripLog(TWindowManager *windows)
    {
        QObject::connect(windows, &TWindowManager::MiniViewOpening, &m_Context, [this](int v) { Note("opening", v); });
        QObject::connect(windows, &TWindowManager::MiniViewOpen, &m_Context, [this](int v) { Note("open", v); });
        QObject::connect(windows, &TWindowManager::MiniViewHiding, &m_Context, [this](int v) { Note("hiding", v); });
        QObject::connect(windows, &TWindowManager::MiniViewHidden, &m_Context, [this](int v) { Note("hidden", v); });
        QObject::connect(windows, &TWindowManager::MiniViewHasMoved, &m_Context, [this](int v, int x, int y) {
            entries.append(QStringLiteral("moved:%1@%2,%3").arg(v).arg(x).arg(y));
        });
    }
    QStringList Take()
    {
        QStringList taken = entries;
        entries.clear();
        return taken;
    }
    QStringList entries;

private:
    void Note(const char *what, int view) { entries.append(QStringLiteral("%1:%2").arg(QLatin1String(what)).arg(view)); }
    QObject m_Context;
};

// The main screen as the console furnishes it: a backdrop, the map as the default view,
// a canvas for the windows, the dashboard strip; the screen is the main screen meanwhile.
class MiniViewStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Saved = MainScreen;
        MainScreen = &screen;
        screen.Setup();
        screen.AddCanvas(new TCanvas(&screen), 0);
        map = new TViewCanvas(&screen);
        screen.AddCanvas(map, 0);
        canvas = new TCanvas(&screen);
        screen.AddCanvas(canvas, 0);
        screen.SetDashboard(new TDashboard);
        screen.AddNavigationButton(1, QStringLiteral("NavGuidance"), nullptr, map, nullptr,
                                   QStringLiteral("Guidance"), false);
    }
    void TearDown() override { MainScreen = m_Saved; }
    void Start()
    {
        screen.NavigationButtonsAdded();
        screen.GetWindowManager()->SetDefaultView(1);
        screen.show();
        screen.DisplayStartupFullView();
    }
    void Press(int index) { emit screen.GetNavigationButton(index)->Clicked(index); }
    QPushButton *Title(int index) const
    {
        QWidget *frame = screen.GetMiniViewFrame(index);
        return frame ? frame->findChild<QPushButton *>(QStringLiteral("MiniViewTitle")) : nullptr;
    }
    QPushButton *Minimise() const
    {
        return canvas->findChild<QPushButton *>(QStringLiteral("MinimiseView"), Qt::FindDirectChildrenOnly);
    }
    TWindowManager *Windows() { return screen.GetWindowManager(); }

    TScreen screen;
    TCanvas *map = nullptr;
    TCanvas *canvas = nullptr;

private:
    TScreen *m_Saved = nullptr;
};

} // namespace

// A button with a mini window and no canvas opens it in the strip beside the navigation
// bar, a second press closes it and the views below move up; what does not fit above
// the dashboard pushes the oldest out; a mini window not on offer leaves its button
// disabled.
TEST_F(MiniViewStripTest, AButtonWithoutACanvasTogglesItsMiniWindowInTheStrip)
{
    auto *refill = new TCountingMiniWindow(&screen, QStringLiteral("Smart Refill"));
    auto *zero = new TCountingMiniWindow(&screen, QStringLiteral("Work to Zero"));
    auto *third = new TCountingMiniWindow(&screen, QStringLiteral("Third"));
    auto *locked = new TCountingMiniWindow(&screen, QStringLiteral("Locked"), false);
    screen.AddNavigationButton(14, QStringLiteral("NavSmartRefill"), refill, nullptr, nullptr,
                               QStringLiteral("Smart Refill"), false);
    screen.AddNavigationButton(17, QStringLiteral("NavWorkToZero"), zero, nullptr, nullptr,
                               QStringLiteral("Work to Zero"), false);
    screen.AddNavigationButtonWithIcon(20, QStringLiteral("REQ_ICON"), QStringLiteral("NavExtApp0"), third, nullptr,
                                       nullptr, QString(), false);
    screen.AddNavigationButton(9, QStringLiteral("NavLocked"), locked, nullptr, nullptr, QStringLiteral("Locked"),
                               false);
    Start();
    TStripLog log(Windows());
    EXPECT_TRUE(screen.GetNavigationButton(14)->isEnabled());
    EXPECT_TRUE(screen.GetNavigationButton(20)->isEnabled());
    EXPECT_FALSE(screen.GetNavigationButton(9)->isEnabled());

    Press(14);
    ASSERT_TRUE(refill->isVisible());
    EXPECT_EQ(log.Take(), QStringList({"opening:14", "open:14"}));
    QWidget *frame = screen.GetMiniViewFrame(14);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), QRect(NAVBAR_WIDTH, 0, MINI_WINDOW_SIZE, MINI_WINDOW_SIZE));
    EXPECT_TRUE(frame->geometry().contains(refill->geometry().translated(frame->pos())));
    EXPECT_EQ(Title(14)->text(), QStringLiteral("Smart Refill"));
    // Without a full view there is nothing to maximise to.
    EXPECT_FALSE(Title(14)->isEnabled());
    // The strip lies over the canvas shown, which stays.
    EXPECT_EQ(screen.GetShownCanvas(), map);
    const QList<QObject *> &stack = screen.children();
    EXPECT_GT(stack.indexOf(frame), stack.indexOf(map));

    Press(17);
    EXPECT_EQ(screen.GetMiniViewFrame(17)->geometry().topLeft(), QPoint(NAVBAR_WIDTH, MINI_WINDOW_SIZE));
    EXPECT_EQ(screen.GetMiniViewStrip(), QList<int>({14, 17}));
    log.Take();
    // A title the view gives itself later reaches its row.
    zero->SetTitle(QStringLiteral("Work to Zero 2"));
    EXPECT_EQ(Title(17)->text(), QStringLiteral("Work to Zero 2"));

    Press(14);
    EXPECT_FALSE(refill->isVisible());
    EXPECT_FALSE(screen.IsInMiniViewStrip(14));
    EXPECT_EQ(log.Take(), QStringList({"hiding:14", "hidden:14",
                                       QStringLiteral("moved:17@%1,0").arg(NAVBAR_WIDTH)}));

    // Two fit above the dashboard: a third pushes the oldest out.
    ASSERT_EQ(screen.GetViewArea().height() / MINI_WINDOW_SIZE, 2);
    Press(14);
    Press(20);
    EXPECT_EQ(screen.GetMiniViewStrip(), QList<int>({14, 20}));
    EXPECT_FALSE(zero->isVisible());
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(log.Take(), QStringList({"opening:14", "open:14", "hiding:17", "hidden:17",
                                       QStringLiteral("moved:14@%1,0").arg(NAVBAR_WIDTH), "opening:20", "open:20"}));
    Press(9);
    EXPECT_FALSE(screen.IsInMiniViewStrip(9));
}

// A view laid out for more room than the standard one gets a frame that holds it whole;
// the views below it start below its frame, and as many fit above the dashboard as their
// heights allow.
TEST_F(MiniViewStripTest, AViewThatNeedsMoreRoomGetsAFrameThatHoldsIt)
{
    auto *first = new TCountingMiniWindow(&screen, QStringLiteral("First"));
    auto *large = new TLargeMiniWindow(&screen);
    auto *last = new TCountingMiniWindow(&screen, QStringLiteral("Last"));
    screen.AddNavigationButton(14, QStringLiteral("NavFirst"), first, nullptr, nullptr, QStringLiteral("First"), false);
    screen.AddNavigationButton(17, QStringLiteral("NavLarge"), large, nullptr, nullptr, QStringLiteral("Large"), false);
    screen.AddNavigationButton(20, QStringLiteral("NavLast"), last, nullptr, nullptr, QStringLiteral("Last"), false);
    Start();
    const int titleRow = MINI_WINDOW_CONTENT_Y_OFFSET;
    ASSERT_LT(MINI_WINDOW_SIZE + titleRow + TLargeMiniWindow::Content.height(), screen.GetViewArea().height());
    ASSERT_GT(2 * MINI_WINDOW_SIZE + titleRow + TLargeMiniWindow::Content.height(), screen.GetViewArea().height());

    Press(14);
    Press(17);
    const QRect frame(NAVBAR_WIDTH, MINI_WINDOW_SIZE, TLargeMiniWindow::Content.width(),
                      titleRow + TLargeMiniWindow::Content.height());
    EXPECT_EQ(screen.GetMiniViewFrame(17)->geometry(), frame);
    EXPECT_EQ(large->geometry(), QRect(QPoint(0, titleRow), TLargeMiniWindow::Content));
    // The title row holds the title and the view's close.
    EXPECT_EQ(Title(17)->width() + MINI_WINDOW_CONTENT_Y_OFFSET, frame.width());
    // The standard views keep their size.
    EXPECT_EQ(screen.GetMiniViewFrame(14)->size(), QSize(MINI_WINDOW_SIZE, MINI_WINDOW_SIZE));

    // A third view does not fit below the two: the oldest leaves, the large one moves up.
    Press(20);
    EXPECT_EQ(screen.GetMiniViewStrip(), QList<int>({17, 20}));
    EXPECT_EQ(screen.GetMiniViewFrame(17)->pos(), QPoint(NAVBAR_WIDTH, 0));
    EXPECT_EQ(screen.GetMiniViewFrame(20)->geometry(),
              QRect(NAVBAR_WIDTH, frame.height(), MINI_WINDOW_SIZE, MINI_WINDOW_SIZE));
    EXPECT_TRUE(last->isVisible());

    Press(17);
    EXPECT_EQ(screen.GetMiniViewFrame(20)->pos(), QPoint(NAVBAR_WIDTH, 0));
}

// A full view whose button has a mini window offers the minimise control: the default
// view comes back and the mini window goes into the strip, its minimise hook run; a tap
// on its title runs its maximise hook and shows the full view again, the mini window out
// of the strip; the window manager's maximise does the same without the hook.
TEST_F(MiniViewStripTest, AFullViewMinimisesIntoTheStripAndItsTitleMaximisesItAgain)
{
    auto *about = new TCountingMiniWindow(&screen, QStringLiteral("About"));
    auto *information = new TFullWindow(&screen);
    information->SetTitle(QStringLiteral("System Information"), 0);
    auto *gps = new TCountingMiniWindow(&screen, QStringLiteral("GPS Position"));
    screen.AddNavigationButton(0, QStringLiteral("NavSystemInformation"), about, canvas, information,
                               QStringLiteral("System Information"), false);
    screen.AddNavigationButton(2, QStringLiteral("NavGPS"), gps, canvas, nullptr, QStringLiteral("GPS Information"),
                               false);
    Start();
    TStripLog log(Windows());

    // A mini window shown in its canvas has no full view to leave.
    Press(2);
    ASSERT_TRUE(gps->isVisible());
    EXPECT_TRUE(!Minimise() || Minimise()->isHidden());
    Press(0);
    ASSERT_TRUE(information->isVisible());
    ASSERT_NE(Minimise(), nullptr);
    ASSERT_TRUE(Minimise()->isVisible());
    EXPECT_EQ(Windows()->GetShownFullWindow(), information);
    Press(2);
    EXPECT_FALSE(Minimise()->isVisible());
    Press(0);

    QTest::mouseClick(Minimise(), Qt::LeftButton);
    EXPECT_FALSE(information->isVisible());
    EXPECT_EQ(screen.GetShownCanvas(), map);
    EXPECT_EQ(Windows()->GetShownFullWindow(), nullptr);
    ASSERT_TRUE(about->isVisible());
    EXPECT_EQ(about->minimised, 1);
    EXPECT_EQ(screen.GetMiniViewStrip(), QList<int>({0}));
    EXPECT_EQ(log.Take(), QStringList({"opening:0", "open:0"}));
    ASSERT_TRUE(Title(0)->isEnabled());
    EXPECT_EQ(Title(0)->text(), QStringLiteral("About"));

    QTest::mouseClick(Title(0), Qt::LeftButton);
    EXPECT_EQ(about->maximised, 1);
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(information->isVisible());
    EXPECT_EQ(screen.GetShownCanvas(), canvas);
    EXPECT_EQ(Windows()->GetMaximizedMiniView(), 0);
    EXPECT_EQ(log.Take(), QStringList({"hiding:0", "hidden:0"}));

    // Minimised again, then maximised from elsewhere (a hard key): no maximise hook.
    QTest::mouseClick(Minimise(), Qt::LeftButton);
    EXPECT_EQ(Windows()->GetMaximizedMiniView(), -1);
    EXPECT_EQ(about->minimised, 2);
    Windows()->OnMaximizeMiniView(0);
    EXPECT_TRUE(information->isVisible());
    EXPECT_FALSE(screen.IsInMiniViewStrip(0));
    EXPECT_EQ(about->maximised, 1);
    // The button pressed while its mini view is in the strip takes it out likewise.
    QTest::mouseClick(Minimise(), Qt::LeftButton);
    Press(0);
    EXPECT_TRUE(information->isVisible());
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(screen.GetMiniViewStrip().isEmpty());
}

// A strip view gives way to a full view opened after it, comes back in front with the
// map, and its close on the title row takes it out of the strip, also where its button
// opens a full view instead.
TEST_F(MiniViewStripTest, AStripViewGivesWayToAFullViewAndClosesFromItsTitleRow)
{
    auto *about = new TCountingMiniWindow(&screen, QStringLiteral("About"));
    auto *information = new TFullWindow(&screen);
    information->SetTitle(QStringLiteral("System Information"), 0);
    auto *other = new TFullWindow(&screen);
    other->SetTitle(QStringLiteral("Other"), 0);
    screen.AddNavigationButton(0, QStringLiteral("NavSystemInformation"), about, canvas, information,
                               QStringLiteral("System Information"), false);
    screen.AddNavigationButton(3, QStringLiteral("NavOther"), nullptr, canvas, other, QStringLiteral("Other"),
                               false);
    Start();
    Press(0);
    QTest::mouseClick(Minimise(), Qt::LeftButton);
    ASSERT_TRUE(about->isVisible());
    QWidget *frame = screen.GetMiniViewFrame(0);
    const QPoint middle = frame->geometry().center();
    const auto onTop = [&](const QWidget *expected) {
        const QWidget *hit = screen.childAt(middle);
        return hit && (hit == expected || expected->isAncestorOf(hit));
    };
    EXPECT_TRUE(onTop(frame));

    Press(3);
    ASSERT_TRUE(other->isVisible());
    EXPECT_TRUE(onTop(other));
    Press(1);
    EXPECT_TRUE(onTop(frame));

    auto *close = frame->findChild<QPushButton *>(QStringLiteral("MiniViewClose"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible());
    EXPECT_TRUE(frame->rect().contains(close->geometry()));
    EXPECT_FALSE(close->geometry().intersects(Title(0)->geometry()));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(screen.GetMiniViewStrip().isEmpty());
}

// A task window over a strip view makes it obscured and counts as a move of it, and its
// going ends that; one beside the strip covers nothing. The whole strip goes and comes
// back with the window manager, unless held off; a drag off the bar takes a view out
// until it is opened again.
TEST_F(MiniViewStripTest, TheWindowManagerReportsWhatCoversTheStripAndTakesItAwayAndBack)
{
    auto *refill = new TCountingMiniWindow(&screen, QStringLiteral("Smart Refill"));
    screen.AddNavigationButton(14, QStringLiteral("NavSmartRefill"), refill, nullptr, nullptr,
                               QStringLiteral("Smart Refill"), false);
    Start();
    Press(14);
    ASSERT_TRUE(refill->isVisible());
    TStripLog log(Windows());

    struct SCover
    {
        QRect area;
        bool obscures;
    };
    const SCover covers[] = {
        {QRect(NAVBAR_WIDTH + 50, 40, 300, 200), true},
        {QRect(NAVBAR_WIDTH + MINI_WINDOW_SIZE + 10, 40, 300, 200), false},
        {QRect(NAVBAR_WIDTH, MINI_WINDOW_SIZE + 10, 300, 100), false},
    };
    for (const SCover &cover : covers) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(cover.area.x()).arg(cover.area.y()).toStdString());
        TTaskWindow task(&screen);
        task.setGeometry(cover.area);
        task.ShowWindow(false);
        EXPECT_EQ(Windows()->IsMiniViewObscured(14), cover.obscures);
        const QStringList moved = cover.obscures ? QStringList({QStringLiteral("moved:14@%1,0").arg(NAVBAR_WIDTH)})
                                                 : QStringList();
        EXPECT_EQ(log.Take(), moved);
        task.HideWindow();
        EXPECT_FALSE(Windows()->IsMiniViewObscured(14));
        EXPECT_EQ(log.Take(), moved);
    }

    Windows()->HideAllMiniViews(true);
    EXPECT_FALSE(refill->isVisible());
    EXPECT_TRUE(screen.IsInMiniViewStrip(14));
    EXPECT_EQ(log.Take(), QStringList({"hiding:14", "hidden:14"}));
    Windows()->InhibitRestoreMiniviews(true);
    Windows()->RestoreAllMiniViews();
    EXPECT_FALSE(refill->isVisible());
    Windows()->InhibitRestoreMiniviews(false);
    Windows()->RestoreAllMiniViews();
    EXPECT_TRUE(refill->isVisible());
    EXPECT_EQ(log.Take(), QStringList({"opening:14", "open:14"}));

    emit screen.GetNavigationButton(14)->DraggedOffRight(14);
    EXPECT_FALSE(refill->isVisible());
    EXPECT_FALSE(screen.IsInMiniViewStrip(14));
    EXPECT_EQ(log.Take(), QStringList({"hiding:14", "hidden:14"}));
    Press(14);
    EXPECT_TRUE(refill->isVisible());
    EXPECT_FALSE(Windows()->IsMiniViewHidden(14));
}

// A button with a picture shows it nearly as large as the button, as a word would fill
// it, not at a small icon's size.
TEST_F(MiniViewStripTest, AButtonsPictureFillsTheButton)
{
    auto *yield = new TCountingMiniWindow(&screen, QStringLiteral("Current"));
    screen.AddNavigationButtonWithIcon(8, QStringLiteral("NavYieldMonitor"), QStringLiteral("NavYieldMonitor"), yield,
                                       nullptr, nullptr, QStringLiteral("Yield Monitor Controller"), false);
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    screen.SetNavigationButtonIcon(8, picture);
    Start();
    const QPushButton *button = screen.GetNavigationButton(8);
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->iconSize().height(), std::min(button->width(), button->height()) - 10);
    EXPECT_LE(button->iconSize().height(), std::min(button->width(), button->height()));
}

// A registered window that goes (a plug-in's, unloaded before the screen) leaves its
// button with nothing to open, and the screen never reaches for it again.
TEST_F(MiniViewStripTest, AWindowThatGoesLeavesItsButtonNothingToOpen)
{
    auto *yield = new TCountingMiniWindow(&screen, QStringLiteral("Current"));
    screen.AddNavigationButtonWithIcon(8, QStringLiteral("NavYieldMonitor"), QStringLiteral("NavYieldMonitor"), yield,
                                       nullptr, nullptr, QStringLiteral("Yield Monitor Controller"), false);
    Start();
    Press(8);
    ASSERT_TRUE(yield->isVisible());
    delete yield;
    // Laying the bar out again asks every button what it opens.
    screen.SetNavigationButtonVisible(25, false);
    EXPECT_FALSE(screen.GetNavigationButton(8)->isEnabled());
    Press(8);
    EXPECT_TRUE(screen.GetMiniViewStrip().isEmpty());
    EXPECT_FALSE(screen.GetMiniViewFrame(8)->isVisible());
}

} // namespace mini_view_strip_test
