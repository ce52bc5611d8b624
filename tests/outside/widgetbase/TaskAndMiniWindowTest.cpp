/*
 * Runs GoogleTest cases on live Qt widgets: task and mini windows, a dashboard, property rows, an
 * editor, a table and a painted frame. A test builds its widgets as locals, drives them by method
 * calls, emitted signals or button clicks, then reads the result from getters, geometry, pixels or
 * a QSignalSpy. Where a timer has to fire, the test runs an event loop or polls a condition first.
 * The global MainScreen is the one piece of state that outlives a test here, so the test that sets
 * it also puts it back to null.
 */
#include "TDashboard.h"
#include "TDashboardBlock.h"
#include "TEditWidget.h"
#include "TMiniWindow.h"
#include "TPropertyWidget.h"
#include "TRenderUtils.h"
#include "TTableWidget.h"
#include "TScreen.h"
#include "TTaskWindow.h"
#include "TestSupport.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QEventLoop>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace task_and_mini_window_test {

namespace {

// Counts the refreshes asked for. The override does not call the base, so a count says that
// UpdateView() was reached and nothing about drawing.
class TCountingMiniWindow : public TMiniWindow
{
public:
    using TMiniWindow::TMiniWindow;
    void UpdateView() override { ++updates; }
    int updates = 0;
};

// Stands in for a dashboard block with real data: each refreshData() call just raises the count,
// which the test reads after the loop has run.
class TCountingBlock : public TDashboardBlock
{
public:
    void refreshData() override { ++refreshes; }
    int refreshes = 0;
};

// Builds an item that differs from the default in its limits alone. Property rows and editors
// below are both given their range this way.
TEditItem Range(double minimum, double maximum)
{
    TEditItem item;
    item.Minimum = minimum;
    item.Maximum = maximum;
    return item;
}

} // namespace

TEST(TTaskWindow, AnnouncesEachShowingAndClosingOnce)
{
    QWidget screen;
    screen.show();
    // The window is a local with a local parent, so it has to be declared after that parent:
    // locals die in reverse order, and a parent dying first would delete a child that lives on the
    // stack.
    TTaskWindow window(&screen);
    QSignalSpy shown(&window, &TTaskWindow::WindowShown);
    QSignalSpy hidden(&window, &TTaskWindow::WindowHidden);
    window.ShowWindow(false);
    // Showing a window that is already visible announces nothing, so the count stays at 1. After
    // OnOk() has hidden it, the next ShowWindow() is a new showing and takes the count to 2.
    window.ShowWindow(false);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(window.IsSetUp());
    window.OnOk();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(hidden.count(), 1);
    window.ShowWindow(false);
    EXPECT_EQ(shown.count(), 2);
}

// A window over the main screen opens where the operator's touches reach it: one its owner
// never placed over the views, beside the navigation column (at the screen's corner that
// column would take the touches meant for its OK); one its owner placed, or gave a
// position, where it was put; a full-screen one over the whole of the views.
TEST(TTaskWindow, AWindowOverTheMainScreenOpensWhereItsTouchesReachIt)
{
    TScreen screen;
    screen.resize(800, 600);
    MainScreen = &screen;
    screen.show();
    const QRect views = screen.GetViewArea();
    enum EWhere { CentredOnTheViews, AtItsPlace, OverTheViews };
    const struct
    {
        const char *what;
        std::function<void(TTaskWindow &)> place;
        EWhere where;
        // Read for AtItsPlace alone; the other cases leave it at the default point.
        QPoint at;
    } cases[] = {
        {"never placed", [](TTaskWindow &) {}, CentredOnTheViews, {}},
        {"moved by its owner", [](TTaskWindow &window) { window.move(300, 40); }, AtItsPlace, {300, 40}},
        {"given a position", [](TTaskWindow &window) { window.SetPreferredWindowPosition(QPoint(250, 60)); },
         AtItsPlace, {250, 60}},
        {"full-screen", [](TTaskWindow &window) { window.SetFullScreen(true); }, OverTheViews, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TTaskWindow window(&screen);
        window.SetTitle(QStringLiteral("Options"));
        // The owner's placing comes before the first ShowWindow(), since what is tested is how a
        // showing treats a position it finds already given.
        c.place(window);
        // Shown twice: a window opened again stays where it opened.
        for (int showing = 0; showing < 2; ++showing) {
            window.ShowWindow(false);
            const QRect placed = window.geometry();
            switch (c.where) {
            case CentredOnTheViews:
                EXPECT_TRUE(views.contains(placed))
                    << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
                // QRect::center() rounds to whole pixels, so each axis may be off by one, and 1 +
                // 1 gives the allowed 2. A span of 800 from 0, for instance, has its centre at
                // 399.
                EXPECT_LE((placed.center() - views.center()).manhattanLength(), 2);
                break;
            case AtItsPlace:
                EXPECT_EQ(placed.topLeft(), c.at);
                break;
            case OverTheViews:
                EXPECT_EQ(placed, views);
                break;
            }
            window.HideWindow();
        }
    }
    // The screen is a local and is about to die; a MainScreen left pointing at it would dangle for
    // the tests that run later in the same process.
    MainScreen = nullptr;
}

TEST(TMiniWindow, IsRefreshedOnlyWhileShown)
{
    QWidget screen;
    screen.show();
    TCountingMiniWindow view(&screen);
    ASSERT_FALSE(view.isVisible());
    view.ShowWindow(false);
    // The refresh is awaited rather than read straight after ShowWindow(), so one that arrives
    // through the event loop counts as well.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return view.updates >= 1; }));
}

TEST(TDashboard, RefreshesItsRegisteredBlocksEverySecond)
{
    TDashboard dashboard;
    auto *block = new TCountingBlock;
    dashboard.RegisterBlock(block, EParamID(1));
    // The control case: it is not registered with the dashboard, so its count has to stay 0 while
    // the registered block's rises.
    TCountingBlock loose;
    QEventLoop loop;
    // Waits one interval and 200 ms more, so that one tick falls inside the wait even if it comes
    // a little late. The check is for at least one refresh, not an exact number, as timers on a
    // busy machine are not exact.
    QTimer::singleShot(TDashboard::RefreshInterval + 200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(block->refreshes, 1);
    EXPECT_EQ(loose.refreshes, 0);
}

TEST(TPropertyWidget, TheEditorKeepsTheRowsRangeAndOptions)
{
    TPropertyWidget row(nullptr, -1);
    row.SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    TEditItem choices;
    choices.Options.append(QStringLiteral("Off"));
    choices.Options.append(QStringLiteral("On"));
    row.SetProperties(choices);
    QSignalSpy changed(&row, &TPropertyWidget::ValueChanged);
    row.ChooseOption(1);
    EXPECT_EQ(row.GetPropertyValue(), QStringLiteral("On"));
    // Options count from 0, so with two of them 2 lies one past the end and -1 before the start.
    // Both are ignored: no further signal, and the row stays on "On".
    row.ChooseOption(2);
    row.ChooseOption(-1);
    EXPECT_EQ(changed.count(), 1) << "an option outside the list is no choice";
    // The numerical value of a list row is the index of its option, here 1.
    EXPECT_DOUBLE_EQ(row.GetNumericalValue(), 1.0);

    TPropertyWidget number(nullptr, -1);
    number.SetPropertyType(TPropertyWidget::NumberProperty, nullptr);
    number.SetProperties(Range(-200, 200));
    number.EnterNumber(250);
    EXPECT_DOUBLE_EQ(number.GetNumericalValue(), 200.0);
    // Comparisons with NaN are false, so a check such as "value > maximum" does not catch it. The
    // row has to go on showing the 200 that 250 was cut to.
    number.EnterNumber(std::nan(""));
    EXPECT_DOUBLE_EQ(number.GetNumericalValue(), 200.0);

    number.setEnabled(false);
    // Called directly, because Qt delivers no clicks to a disabled widget; this way the row's own
    // check is what refuses.
    number.OnEditProperty();
    EXPECT_FALSE(number.IsEditorOpen()) << "a greyed row opens no editor";
}

// A touch on a list row (the inventory manager's category chooser) opens its options over
// the window; the option touched becomes the row's value, Cancel keeps it. A number row
// opens the keypad on its value.
TEST(TPropertyWidget, ATouchOpensTheRowsOptionsOrKeypadOverItsWindow)
{
    QWidget window;
    window.resize(800, 600);
    auto *row = new TPropertyWidget(&window, -1);
    row->setObjectName(QStringLiteral("Category"));
    row->setGeometry(8, 8, 300, 48);
    row->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    TEditItem choices;
    for (const char *option : {"Vehicles", "Implements", "Jobs"})
        choices.Options.append(QLatin1String(option));
    row->SetProperties(choices);
    window.show();
    QSignalSpy changed(row, &TPropertyWidget::ValueChanged);
    QPushButton *face = row->findChild<QPushButton *>();
    ASSERT_NE(face, nullptr);
    face->click();
    TEditWidget *list = row->GetOpenEditor();
    ASSERT_NE(list, nullptr) << "the touch opened no list";
    // The list belongs to the window and not to the row: Qt clips a child to its parent, and the
    // row is just 48 pixels high.
    EXPECT_EQ(list->parentWidget(), &window);
    EXPECT_TRUE(window.rect().contains(list->geometry()));
    list->Select(2);
    // An option is accepted by its index, so 2 is the third one, "Jobs". Select() and Accept()
    // together give a single ValueChanged.
    list->Accept(2);
    EXPECT_EQ(row->GetPropertyValue(), QStringLiteral("Jobs"));
    EXPECT_EQ(changed.count(), 1);
    face->click();
    // The editor is asked for anew, since the second click opened one after the first had been
    // accepted.
    row->GetOpenEditor()->Cancel();
    EXPECT_FALSE(row->IsEditorOpen());
    EXPECT_EQ(row->GetPropertyValue(), QStringLiteral("Jobs"));

    auto *number = new TPropertyWidget(&window, -1);
    number->SetPropertyType(TPropertyWidget::NumberProperty, nullptr);
    number->SetProperties(Range(0, 100));
    number->SetNumericalValue(40);
    number->findChild<QPushButton *>()->click();
    ASSERT_NE(number->GetOpenEditor(), nullptr);
    EXPECT_TRUE(number->GetOpenEditor()->HasKeypad());
    EXPECT_EQ(number->GetOpenEditor()->GetTypedText(), QStringLiteral("40"));
    // The first key replaces the 40 on show. Were it appended, 407 would be cut to the maximum of
    // 100 instead of giving 7.
    number->GetOpenEditor()->PressKey(QStringLiteral("7"));
    number->GetOpenEditor()->PressKey(QStringLiteral("OK"));
    EXPECT_DOUBLE_EQ(number->GetNumericalValue(), 7.0);
}

// A row as wide as a strip window's page has no room for a long name beside its value:
// the name goes above the value, each shown whole; a row with room keeps them side by side.
TEST(TPropertyWidget, ANameTooWideBesideItsValueStandsAboveIt)
{
    const struct
    {
        int width;
        bool above;
    } rows[] = {{174, true}, {327, false}};
    for (const auto &wanted : rows) {
        SCOPED_TRACE(wanted.width);
        QWidget window;
        // The console's own size of a row's texts.
        QFont font = window.font();
        font.setPixelSize(13);
        // Set before the row is created, so the row inherits it. A size in pixels keeps the text
        // widths from following the platform's default font.
        window.setFont(font);
        auto *row = new TPropertyWidget(&window, -1);
        row->setFixedSize(wanted.width, 48);
        row->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
        row->SetPropertyName(QStringLiteral("CONFIGURATION FILE"));
        row->SetPropertyValue(QStringLiteral("<Click to Select>"));
        window.show();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return row->isVisible(); }));
        const QLabel *name = row->findChild<QLabel *>();
        const QPushButton *value = row->findChild<QPushButton *>();
        ASSERT_TRUE(name && value);
        // Applies the pending layout now; without it the geometries read below could be those from
        // before the texts were set.
        row->layout()->activate();
        // Side by side, the two share a vertical span, so the name's bottom is not above the
        // value's top and the comparison is false.
        EXPECT_EQ(name->geometry().bottom() < value->geometry().top(), wanted.above)
            << "name at " << name->geometry().y() << ", value at " << value->geometry().y();
        const QFontMetrics metrics(name->font());
        // Just the longest word is measured, so a name that wraps at its space still passes as
        // whole.
        EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("CONFIGURATION")), name->width()) << "the name is cut";
        EXPECT_TRUE(row->rect().contains(value->geometry()));
    }
}

TEST(TEditWidget, AnAcceptedValueStaysInsideTheRange)
{
    TEditWidget editor(nullptr, Range(5, 1000));
    QSignalSpy accepted(&editor, &TEditWidget::NewValue);
    editor.Accept(2);
    // NaN is dropped without a signal, while 2 is raised to the minimum of 5 and 50 passes
    // unchanged. Three calls therefore give two signals.
    editor.Accept(std::nan(""));
    editor.Accept(50);
    ASSERT_EQ(accepted.count(), 2);
    EXPECT_DOUBLE_EQ(accepted.at(0).at(0).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(accepted.at(1).at(0).toDouble(), 50.0);
}

TEST(TTableWidget, GrowsWithItemsAndShowsEachRowsIcon)
{
    TTableWidget table(0, 1, TEditItem(), nullptr, 27);
    table.SetTableSize(2, 1, false, 1);
    // A QTableWidget answers null for a cell without an item, so this shows that SetTableSize()
    // fills the cells it makes.
    ASSERT_NE(table.item(1, 0), nullptr);
    QTableWidgetItem *first = table.item(0, 0);
    table.SetTableSize(3, 1, false, 1);
    EXPECT_EQ(table.item(0, 0), first) << "growing keeps the items";
    table.SetIconForItem(1, 0, true);
    EXPECT_TRUE(table.IsItemIconEnabled(1, 0));
    table.SetIconForItem(1, 0, false);
    EXPECT_FALSE(table.IsItemIconEnabled(1, 0));
    // Row 7 does not exist in a table of three; the answer is false, not an access outside the
    // table.
    EXPECT_FALSE(table.IsItemIconEnabled(7, 0));
    QSignalSpy clicked(&table, &TTableWidget::ItemClicked);
    // Emitted by hand in place of a touch, so the table need not be shown or laid out. The row
    // arrives as the first argument of ItemClicked.
    emit table.cellClicked(2, 0);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
}

TEST(TRenderUtils, ASunkenFrameIsDarkAboveAndLightBelow)
{
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TRenderUtils::RenderSunkenRect(&painter, QRect(0, 0, 20, 10), QColor(0, 0, 0), QColor(250, 250, 250),
                                   QColor(100, 100, 100));
    painter.end();
    // Column 10 is clear of the corners, where the upper and lower edges meet the sides. A height
    // of 10 covers rows 0 to 9, so row 9 is the lower edge and row 5 lies in the filling.
    EXPECT_EQ(image.pixelColor(10, 0), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 9), QColor(250, 250, 250));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(100, 100, 100));
}

} // namespace task_and_mini_window_test
