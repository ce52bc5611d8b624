/*
 * Drives the mini diagnostics window through its tab bar, page stack and timer, and checks titles,
 * shown pages, geometry and the drawn tab faces. Make builds a new window for a set of features,
 * so one test can go through several set-ups; the reference it returns ends with the next Make or
 * with TearDown. Readings are fed to the diagnostics manager and read back from the rows of the
 * console list. Tests of the panel height change a global, which has to be set before Make builds
 * the window.
 */
#include "DiagnosticsTestConsole.h"

#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TDiagnostics.h"
#include "TDiagnosticsManager.h"
#include "TTabBar.h"
#include "TVerdaController.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Sets the panel height for the test and puts it back afterwards.
class TPanelHeight
{
public:
    // The old height is saved in the initialiser, before the body overwrites the global. An ASSERT
    // that leaves the test early still runs the destructor, so the next test starts with the old
    // height.
    explicit TPanelHeight(int height) : m_Height(SCREEN_HEIGHT) { SCREEN_HEIGHT = height; }
    ~TPanelHeight() { SCREEN_HEIGHT = m_Height; }

private:
    int m_Height;
};

// The controller holds a plain pointer to m_manager. The manager is a direct member, so it is
// still there when TearDown destroys the window and the controller.
class TDiagnosticsMiniWindow : public DiagnosticsTest
{
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        m_controller = std::make_unique<TVerdaController>();
        m_controller->m_diagnosticsManager = &m_manager;
    }
    void TearDown() override
    {
        // The window goes first because it was given a raw pointer to the levels.
        m_window.reset();
        m_levels.reset();
        m_controller.reset();
        DiagnosticsTest::TearDown();
    }

    TDiagnostics &Make(const QStringList &features, bool diagnostics)
    {
        UseConsole(features, diagnostics);
        // The previous window still points at the previous levels, which the next line destroys,
        // so it must be gone by then.
        m_window.reset();
        m_levels = std::make_unique<TAppUserLevels>(m_features.get());
        m_window = std::make_unique<TDiagnostics>(nullptr, m_levels.get());
        m_window->Setup();
        return *m_window;
    }

    // A click on the tab button of the page.
    static void ClickTab(const TDiagnostics &window, int page)
    {
        // A place in the bar is not a page number: with the tabs 0, 1 and 4, page 4 stands at
        // place 2. A page without a tab gets no click.
        for (int place = 0; place < window.GetTabBar()->GetTabCount(); ++place) {
            if (window.GetTabBar()->GetTabPage(place) == page)
                window.GetTabBar()->GetTabButton(place)->click();
        }
    }

    // The page numbers in the order of the bar's places, to compare the whole bar in one step.
    static QList<int> TabPages(const TDiagnostics &window)
    {
        QList<int> pages;
        for (int place = 0; place < window.GetTabBar()->GetTabCount(); ++place)
            pages.append(window.GetTabBar()->GetTabPage(place));
        return pages;
    }

    std::unique_ptr<TVerdaController> m_controller;
    TDiagnosticsManager m_manager;
    std::unique_ptr<TAppUserLevels> m_levels;
    std::unique_ptr<TDiagnostics> m_window;
};

// The tab buttons follow the console's diagnostics support and features 89 and 62; the
// pages stand at their tabs' indexes whatever is set up, also without the console list.
TEST_F(TDiagnosticsMiniWindow, TheTabsFollowTheFeaturesAndEveryTabShowsItsOwnPage)
{
    // Tabs 0 and 4 stand in each case, tab 1 comes with diagnostics and tab 2 with feature 89. The
    // fourth case shows that 62 without 89 adds nothing: tab 3 needs both.
    const struct
    {
        QStringList features;
        bool diagnostics;
        QList<int> tabs;
    } cases[] = {
        {{}, true, {0, 1, 4}},
        {{"89"}, true, {0, 1, 2, 4}},
        {{"89", "62"}, true, {0, 1, 2, 3, 4}},
        {{"62"}, false, {0, 4}},
        {{"89", "62"}, false, {0, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.features.join(",").toStdString() + (c.diagnostics ? " with" : " without"));
        TDiagnostics &window = Make(c.features, c.diagnostics);
        EXPECT_EQ(TabPages(window), c.tabs);
        EXPECT_EQ(window.GetTitle(), QStringLiteral("Diagnostics"));
        EXPECT_EQ(window.x(), -400);
        EXPECT_EQ(window.GetConsoleList() != nullptr, c.diagnostics);
        // The stack holds four pages even when the bar has two tabs, which is what keeps a page's
        // index equal to its tab number. Tab 4 has no page here.
        ASSERT_EQ(window.GetPageStack()->count(), 4);
        EXPECT_EQ(window.GetPageStack()->currentIndex(), 0);
        // The slot is called directly and not through a button, so the pages of tabs that are not
        // set up are checked as well.
        for (int tab : {0, 2, 3}) {
            window.OnTabButtonClicked(tab);
            EXPECT_EQ(window.GetPageStack()->currentWidget(), window.GetPage(tab));
        }
        // Without diagnostics page 1 has no console list behind it, and the title becomes empty.
        window.OnTabButtonClicked(1);
        EXPECT_EQ(window.GetTitle(), c.diagnostics ? QStringLiteral("Console Diagnostics") : QString());
        if (c.diagnostics) {
            EXPECT_EQ(window.GetPageStack()->currentWidget(), window.GetConsoleList());
        }
    }
}

TEST_F(TDiagnosticsMiniWindow, TheConsoleListNamesItsFourAddressesInUpperCase)
{
    // The readings are given before the window is built, so the list must show them from its setup
    // on, without a tick of the timer.
    m_manager.OnTemperatureChange(70.0);
    m_manager.OnVoltageChange(13.5);
    m_manager.OnBatteryChange(7.2);
    TDiagnostics &window = Make({}, true);
    QListWidget *list = window.GetConsoleList();
    // Eight rows are four pairs of a name and its value: address 1 has its name in row 2 and its
    // value in row 3. The values stand as temperature, battery, voltage, which is not the order
    // they were fed in above.
    ASSERT_EQ(list->count(), 8);
    const char *const values[] = {"70.0°C", "7.2V", "13.5V"};
    for (int address = 0; address < 3; ++address) {
        EXPECT_EQ(list->item(2 * address)->text(), list->item(2 * address)->text().toUpper());
        EXPECT_EQ(list->item(2 * address)->sizeHint().height(), 21);
        EXPECT_EQ(list->item(2 * address + 1)->text(), QString::fromUtf8(values[address]));
        EXPECT_EQ(list->item(2 * address + 1)->sizeHint().height(), 20);
    }
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
}

// The values follow the diagnostics manager on the window's own 500 ms timer, and only
// while the console page is on screen.
TEST_F(TDiagnosticsMiniWindow, TheConsoleValuesChangeOnlyWhileTheirPageIsShown)
{
    m_manager.OnTemperatureChange(70.0);
    TDiagnostics &window = Make({}, true);
    ASSERT_NE(window.GetTimer(), nullptr);
    EXPECT_EQ(window.GetTimer()->interval(), 500);
    // Row 1 is the value under the first name. The pointer is kept for the whole test, so a
    // refresh has to change the text of this item and not replace the item.
    QListWidgetItem *temperature = window.GetConsoleList()->item(1);

    window.ShowWindow(true);
    window.OnTabButtonClicked(TDiagnostics::ConsoleTab);
    m_manager.OnTemperatureChange(71.0);
    // Nothing calls RefreshData here; the new value has to arrive by the timer while events are
    // processed.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return temperature->text() == QStringLiteral("71.0°C"); }));

    window.OnTabButtonClicked(TDiagnostics::MemoryTab);
    m_manager.OnTemperatureChange(72.0);
    // Calling the refresh directly spares a wait for the timer and shows that the refresh itself
    // checks the page: the manager holds 72.0 and the row keeps 71.0.
    window.RefreshData();
    EXPECT_EQ(temperature->text(), QStringLiteral("71.0°C"));

    window.HideWindow();
    // Now the console page is the chosen one but the window is hidden, so the second condition
    // alone has to hold the value back.
    window.OnTabButtonClicked(TDiagnostics::ConsoleTab);
    window.RefreshData();
    EXPECT_EQ(temperature->text(), QStringLiteral("71.0°C"));
}

TEST_F(TDiagnosticsMiniWindow, PerformanceHasNoPageAndFallsBackWhenItsControlIsLost)
{
    TDiagnostics &window = Make({"89", "62"}, true);
    window.ShowWindow(true);
    // Performance is the last tab of the bar, so its button is found by the count.
    QPushButton *performance = window.GetTabBar()->GetTabButton(window.GetTabBar()->GetTabCount() - 1);
    EXPECT_TRUE(performance->isVisible());
    // Without a picture its face and tool tip name it.
    EXPECT_EQ(performance->text(), QStringLiteral("Performance"));
    EXPECT_EQ(performance->toolTip(), QStringLiteral("Performance"));

    ClickTab(window, TDiagnostics::PerformanceTab);
    EXPECT_EQ(window.GetTitle(), QStringLiteral("Performance"));
    // With no page of its own, the tab hides the whole stack; choosing a tab that has a page must
    // bring it back, as the next click checks.
    EXPECT_FALSE(window.GetPageStack()->isVisible());
    ClickTab(window, TDiagnostics::TroubleCodesTab);
    EXPECT_TRUE(window.GetPageStack()->isVisible());
    EXPECT_EQ(window.GetTitle(), QStringLiteral("Trouble Codes"));

    ClickTab(window, TDiagnostics::PerformanceTab);
    window.HideWindow();
    // The control is locked while the window is hidden with Performance chosen, so ShowWindow has
    // to notice the loss, hide the button and choose another tab. The button is hidden and not
    // deleted, which keeps the pointer taken above usable.
    m_levels->SetControlLocked(EControl(146), true);
    window.ShowWindow(true);
    EXPECT_FALSE(performance->isVisible());
    // The bar and the window each report a current tab, and the fallback has to move both, or the
    // marked tab and the shown page would differ.
    EXPECT_EQ(window.GetTabBar()->GetActiveTab(), TDiagnostics::MemoryTab);
    EXPECT_EQ(window.GetCurrentTab(), TDiagnostics::MemoryTab);
    EXPECT_TRUE(window.GetPageStack()->isVisible());
}

TEST_F(TDiagnosticsMiniWindow, OnATallScreenTheLoggingPageShowsItsRightPart)
{
    for (int height : {600, 768}) {
        SCOPED_TRACE(height);
        // The height is set before Make, because the window is laid out while it is being set up.
        // It is put back at the end of each round, so 768 does not start from 600.
        const TPanelHeight panel(height);
        TDiagnostics &window = Make({"89", "62"}, true);
        window.OnTabButtonClicked(TDiagnostics::LoggingTab);
        // The page is as wide as the full window. At -320 its first 320 pixels lie left of the
        // stack and the part after them shows; on the 600 panel it starts at 0.
        EXPECT_EQ(window.GetPage(TDiagnostics::LoggingTab)->x(), height == 768 ? -320 : 0);
        EXPECT_EQ(window.GetPage(TDiagnostics::LoggingTab)->width(), FULL_WINDOW_WIDTH);
    }
}

TEST_F(TDiagnosticsMiniWindow, TheWindowIsOfferedAndMaximisedOnlyWithItsControls)
{
    TDiagnostics &window = Make({}, true);
    EXPECT_TRUE(window.IsAvailable());
    EXPECT_TRUE(window.IsMaximiseAccessible());
    // Control 145 decides on maximising alone: the window stays on offer while it is locked.
    m_levels->SetControlLocked(EControl(145), true);
    EXPECT_TRUE(window.IsAvailable());
    EXPECT_FALSE(window.IsMaximiseAccessible());
    // 145 is released before 156 is locked, so the refusal to maximise below can come from 156
    // alone.
    m_levels->SetControlLocked(EControl(145), false);
    m_levels->SetControlLocked(EControl(156), true);
    EXPECT_FALSE(window.IsAvailable());
    EXPECT_FALSE(window.IsMaximiseAccessible());
}

} // namespace

namespace {

// Every tab that is set up lies whole inside the window's content, side by side, wide
// enough for a finger, on both panels and whatever the features offer; a face that reads
// its title shows it whole.
TEST_F(TDiagnosticsMiniWindow, EveryTabLiesWholeInsideTheWindowOnBothPanels)
{
    const struct
    {
        int panelHeight;
        QStringList features;
    } cases[] = {
        {600, {"89", "62"}},
        {768, {"89", "62"}},
        {768, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.panelHeight) + " " + c.features.join(",").toStdString());
        const TPanelHeight panel(c.panelHeight);
        TDiagnostics &window = Make(c.features, true);
        window.ShowWindow(true);
        const TTabBar *bar = window.GetTabBar();
        const QRect content(MINI_WINDOW_CONTENT_X_OFFSET, 0, MINI_WINDOW_CONTENT_WIDTH, window.height());
        // The first x a tab may start at: the left edge of the content, then the pixel after the
        // previous tab.
        int right = content.left();
        for (int place = 0; place < bar->GetTabCount(); ++place) {
            const QPushButton *button = bar->GetTabButton(place);
            SCOPED_TRACE(button->toolTip().toStdString());
            ASSERT_TRUE(button->isVisible());
            // A button's own position is relative to its parent, so it is mapped to the window to
            // be comparable with the content area.
            const QRect face(button->mapTo(&window, QPoint(0, 0)), button->size());
            EXPECT_TRUE(content.contains(face)) << face.x() << "+" << face.width();
            EXPECT_GE(face.left(), right);
            EXPECT_GE(face.width(), 24);
            // QRect::right() is the last pixel inside, left + width - 1. A face at 100 with width
            // 24 ends at 123, and the next may start at 124.
            right = face.right() + 1;
            // A tab with a picture shows its title in the tool tip, so the width of the text
            // matters just for a face without one.
            if (button->icon().isNull()) {
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), face.width());
            }
        }
        // The pages end where the strip's window does, below its title row.
        EXPECT_LE(window.GetPageStack()->geometry().bottom() + 1, MINI_WINDOW_SIZE - MINI_WINDOW_CONTENT_Y_OFFSET);
        // Every console name fits its row whole.
        const QListWidget *list = window.GetConsoleList();
        // Names stand in the even rows; the value rows between them are skipped.
        for (int row = 0; row < list->count(); row += 2) {
            const QListWidgetItem *name = list->item(row);
            EXPECT_LE(QFontMetrics(name->font()).horizontalAdvance(name->text()), window.GetPageStack()->width() - 20)
                << name->text().toStdString();
        }
    }
}

// A tab's picture stands out from the face it lies on: drawn in light ink on a light
// face, each read as a blank square. Seen on the grabbed face, the picture has pixels far
// from the face's own colour, its most common one.
TEST_F(TDiagnosticsMiniWindow, EveryPicturedTabStandsOutFromItsFace)
{
    // Make destroys the first window before it builds the second, so the second round tells
    // whether the pictures still come out right when the window is built again in the same
    // process.
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "a second window" : "the first window");
        TDiagnostics &window = Make({"89", "62"}, true);
        window.ShowWindow(true);
        const TTabBar *bar = window.GetTabBar();
        int pictured = 0;
        for (int place = 0; place < bar->GetTabCount(); ++place) {
            QPushButton *button = bar->GetTabButton(place);
            if (button->icon().isNull())
                continue;
            SCOPED_TRACE(button->toolTip().toStdString());
            ++pictured;
            const QImage face = button->grab().toImage();
            // Counts how many pixels the face has of each colour.
            QHash<QRgb, int> counts;
            for (int y = 0; y < face.height(); ++y) {
                for (int x = 0; x < face.width(); ++x)
                    ++counts[face.pixel(x, y)];
            }
            // Starting from 0 needs no special case: value() gives 0 for a colour that was not
            // counted, so the first counted colour wins over it. Unlike operator[], value() adds
            // no entry, which matters while the hash is being walked.
            QRgb ground = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > counts.value(ground))
                    ground = it.key();
            }
            // The largest difference in grey between a pixel and the ground, from 0 to 255. Ink of
            // grey 40 on a ground of 240 gives 200 and passes; ink of 230 gives 10 and fails.
            int farthest = 0;
            for (int y = 0; y < face.height(); ++y) {
                for (int x = 0; x < face.width(); ++x)
                    farthest = qMax(farthest, qAbs(qGray(face.pixel(x, y)) - qGray(ground)));
            }
            EXPECT_GT(farthest, 100) << "the picture lies on its face as a blank square";
        }
        // Four of the five tabs have a picture; Performance shows its text. The count also keeps
        // the test from passing when no icon was loaded and the loop skipped all the tabs.
        EXPECT_EQ(pictured, 4);
    }
}

} // namespace
