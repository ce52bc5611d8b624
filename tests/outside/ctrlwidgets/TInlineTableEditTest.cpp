/*
 * Drives an inline table page by direct calls and by simulated mouse clicks, and checks what it
 * shows, keeps and hands on. The test page describes its row and columns in setProperties, and the
 * base class works from those descriptions. A click on a cell opens an editor unless the cell is
 * refused; finishing the edit brings the value into the column's range, hands it to
 * OnNewTableValue and shows it in the cell. The page records these calls in public members, which
 * the tests read back. Each test starts with a fresh page of three by three cells.
 */
#include "TInlineTableEdit.h"

#include "TEditProperty.h"
#include "TEditWidget.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TUnitAbbreviations.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// A page of one row and three columns: a width in metres, a count, a choice of two
// options. The page counts its loads and keeps what the table hands it.
class TTestTablePage : public TInlineTableEdit
{
public:
    TTestTablePage()
        : TInlineTableEdit(nullptr, true, false, 27)
    {
    }

    void setProperties() override
    {
        m_Rows[0].Label = QStringLiteral("Rows:");
        m_Columns[0].Label = QStringLiteral("Width");
        m_Columns[0].Minimum = 0.01;
        m_Columns[0].Maximum = 100.0;
        // Precision affects the text only: 2.456 is shown as 2.46 but handed on as 2.456.
        m_Columns[0].Precision = 2;
        m_Columns[0].UnitsType = EUnitsType(1);
        m_Columns[1].Label = QStringLiteral("Count");
        m_Columns[1].Minimum = 0;
        m_Columns[1].Maximum = 10;
        // Asked at the click, not at setup, so a test can flip countEditable afterwards and have
        // the next click refused.
        m_Columns[1].EditableCheck = [this] { return countEditable; };
        m_Columns[1].RefusalNotice = [this] { ++refusals; };
        m_Columns[2].Label = QStringLiteral("Choice");
        m_Columns[2].Numeric = false;
        m_Columns[2].Kind = TEditItem::ChoiceKind;
        m_Columns[2].Texts.append(QStringLiteral("A"));
        m_Columns[2].Texts.append(QStringLiteral("B"));
        // An option cell's value is the index of its text, counted from 0, so the maximum is the
        // last index. It has to follow the number of texts: here 5.0 is cut to 1, which shows B.
        m_Columns[2].Maximum = 1;
        // The table keeps working from this array: tests change Shown or Label in it and call
        // RefreshProperties to make the change show.
        SetTableColumns(m_Columns, 3);
        TInlineEdit::setProperties(m_Rows, 1);
        // The class name is needed here: a plain setProperties() would call this override again
        // without end.
        TInlineTableEdit::setProperties();
    }

    // Keeps the page number of each load, so a test sees both how often and for which tab the
    // values were read.
    void RestoreSettings() override { loads.push_back(GetActivePropertyPage()); }
    void StoreSettings() override { ++stores; }
    void OnNewTableValue(int row, int column, double value) override { values.emplace_back(row, column, value); }

    // Opens the cell, gives the editor a value and closes it; false when it did not open.
    bool Edit(int row, int column, double value)
    {
        OnItemClicked(row, column);
        // A refused click leaves no edit open; that is the only sign of the refusal here, and no
        // value may be set then.
        if (!IsTableEditing())
            return false;
        SetEditedTableValue(value);
        OnFinishedTableEditing();
        return true;
    }

    TEditProperty m_Rows[1];
    TEditProperty m_Columns[3];
    bool countEditable = true;
    int refusals = 0;
    int stores = 0;
    std::vector<int> loads;
    std::vector<std::tuple<int, int, double>> values;
};

class TInlineTableEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Page.Setup();
        // Rows come first, then columns; the column count matches the three descriptions in
        // m_Columns.
        m_Page.SetTableSize(3, 3);
    }

    TTestTablePage m_Page;
};

} // namespace

TEST_F(TInlineTableEditTest, AFinishedEditIsKeptInTheCellWithinTheColumnsRange)
{
    const struct
    {
        int column;
        double entered;
        double handed;
        QString shown;
    } cases[] = {
        {0, 2.456, 2.456, "2.46"},
        {0, 0.0, 0.01, "0.01"},
        {0, 250.0, 100.0, "100.00"},
        {1, 7.0, 7.0, "7"},
        {2, 1.0, 1.0, "B"},
        {2, 5.0, 1.0, "B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entered);
        // Emptied for each case, so that the size of one below proves this edit handed its value
        // on exactly once.
        m_Page.values.clear();
        ASSERT_TRUE(m_Page.Edit(1, c.column, c.entered));
        ASSERT_EQ(m_Page.values.size(), 1u);
        // The doubles can be compared exactly, because a value is either passed on untouched or
        // replaced by the limit itself.
        EXPECT_EQ(m_Page.values[0], std::make_tuple(1, c.column, c.handed));
        EXPECT_EQ(m_Page.GetTableStringValue(1, c.column), c.shown);
        EXPECT_FALSE(m_Page.IsTableEditing());
    }
    // An option cell's editor opens on the option it shows.
    m_Page.OnItemClicked(1, 2);
    // No value was set since the click, so the one handed on is what the editor opened with: index
    // 1, the B left by the last case.
    m_Page.OnFinishedTableEditing();
    EXPECT_EQ(std::get<2>(m_Page.values.back()), 1.0);
}

// A finger on a cell of the shown page: the keypad opens on the cell's number, the option
// list on its option; OK hands the value on and keeps the page's values.
TEST_F(TInlineTableEditTest, ATouchedCellOpensItsEditorAndOkKeepsTheValue)
{
    QWidget screen;
    screen.resize(800, 600);
    m_Page.setParent(&screen);
    m_Page.setGeometry(64, 24, 672, 500);
    screen.show();
    m_Page.SetTableValue(1, 1, 4.0);
    // visualRect gives the cell in the viewport's coordinates, so the click goes to the viewport
    // and not to the table, whose headers would shift it.
    const auto touch = [this](int row, int column) {
        TTableWidget *table = m_Page.GetTable();
        const QRect cell = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    };
    touch(1, 1);
    TEditWidget *pad = m_Page.GetOpenEditor();
    ASSERT_NE(pad, nullptr) << "the touch opened no editor";
    EXPECT_EQ(pad->GetTypedText(), QStringLiteral("4"));
    // The first key replaces the number the pad opened on. Were it appended, 46 would result and
    // be cut to the column's maximum of 10 instead of giving 6.
    for (QPushButton *key : pad->findChildren<QPushButton *>()) {
        if (key->text() == QLatin1String("6"))
            key->click();
    }
    for (QPushButton *key : pad->findChildren<QPushButton *>()) {
        if (key->text() == QLatin1String("OK"))
            key->click();
    }
    EXPECT_EQ(m_Page.GetOpenEditor(), nullptr);
    ASSERT_EQ(m_Page.values.size(), 1u);
    EXPECT_EQ(m_Page.values[0], std::make_tuple(1, 1, 6.0));
    EXPECT_EQ(m_Page.GetTableStringValue(1, 1), QStringLiteral("6"));
    EXPECT_EQ(m_Page.stores, 1);

    touch(0, 2);
    TEditWidget *list = m_Page.GetOpenEditor();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItem().Options.values(), QList<QString>({"A", "B"}));
    // The click lands at y = 28 + 34 + 10 = 72 and takes B; one step of 34 lower, at 106, it
    // cancels, as used below. Both points depend on the list's layout and must change with it.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(40, 28 + 34 + 10));
    EXPECT_EQ(m_Page.GetTableStringValue(0, 2), QStringLiteral("B"));
    EXPECT_EQ(m_Page.stores, 2);
    // Cancel leaves the cell as it was.
    touch(0, 2);
    QTest::mouseClick(m_Page.GetOpenEditor(), Qt::LeftButton, {}, QPoint(40, 28 + 2 * 34 + 10));
    EXPECT_FALSE(m_Page.IsTableEditing());
    // Still the two values from the OK on the keypad and the choice of B: a cancelled edit hands
    // nothing on.
    EXPECT_EQ(m_Page.values.size(), 2u);
    // A Qt parent deletes its children, but m_Page is a member of the fixture. It has to leave the
    // screen before the screen goes out of scope.
    m_Page.setParent(nullptr);
}

TEST_F(TInlineTableEditTest, RefusedCellsDoNotOpen)
{
    m_Page.countEditable = false;
    EXPECT_FALSE(m_Page.Edit(0, 1, 3.0));
    EXPECT_EQ(m_Page.refusals, 1);

    m_Page.GetTable()->SetItemEnabled(0, 0, false);
    EXPECT_FALSE(m_Page.Edit(0, 0, 3.0));
    EXPECT_TRUE(m_Page.Edit(1, 0, 3.0)) << "only that cell is disabled";

    m_Page.m_Columns[2].Shown = false;
    m_Page.RefreshProperties();
    EXPECT_TRUE(m_Page.GetTable()->isColumnHidden(2));
    EXPECT_FALSE(m_Page.Edit(0, 2, 1.0));
    EXPECT_FALSE(m_Page.Edit(5, 0, 1.0)) << "outside the table";
    // Of the five edits tried only the one on cell (1, 0) opened, so one value was handed on.
    EXPECT_EQ(m_Page.values.size(), 1u);
    // Only the column's own EditableCheck gives the refusal notice; disabled, hidden and missing
    // cells are refused silently.
    EXPECT_EQ(m_Page.refusals, 1);
}

TEST_F(TInlineTableEditTest, ResizingKeepsTheRemainingCellsAndDropsAnEditOfAGoneCell)
{
    m_Page.SetTableValue(0, 0, 1.5);
    m_Page.SetTableStringValue(2, 1, QStringLiteral("----"));
    m_Page.OnItemClicked(2, 0);
    // Two rows leave indexes 0 and 1, so the edit open in row 2 has lost its cell and must end.
    m_Page.SetTableSize(2, 3);
    EXPECT_FALSE(m_Page.IsTableEditing());
    m_Page.SetTableSize(4, 3);
    EXPECT_EQ(m_Page.GetTableValue(0, 0), 1.5);
    // Setting a number also writes the cell's text with the column's two decimals.
    EXPECT_EQ(m_Page.GetTableStringValue(0, 0), "1.50");
    EXPECT_EQ(m_Page.GetTableStringValue(2, 1), "") << "the row was gone in between";
    EXPECT_EQ(m_Page.GetTable()->horizontalHeaderItem(1)->text(), "Count");
}

TEST_F(TInlineTableEditTest, TabsPickTheActivePageAndEachShowingReadsIt)
{
    m_Page.SetNumberOfTabBarButtons(3);
    m_Page.SetTabBarVisibility(true);
    ASSERT_NE(m_Page.GetTabButton(2), nullptr);
    EXPECT_EQ(m_Page.GetTabButton(3), nullptr);

    // The click alone switches the page and reads its values once, although the widget has not
    // been shown yet.
    m_Page.GetTabButton(2)->click();
    EXPECT_EQ(m_Page.GetActivePropertyPage(), 2);
    EXPECT_EQ(m_Page.loads, std::vector<int> {2});

    // The active tab hidden: the first shown one takes over.
    m_Page.SetTabBarButtonVisibility(0, false);
    // With tabs 0 and 2 hidden, tab 1 is the first one left for UpdateTabBar to choose.
    m_Page.SetTabBarButtonVisibility(2, false);
    m_Page.UpdateTabBar();
    EXPECT_EQ(m_Page.GetActivePropertyPage(), 1);

    // The active page 1 loses its button here, so the page falls back to 0.
    m_Page.SetNumberOfTabBarButtons(1);
    m_Page.UpdateTabBar();
    EXPECT_EQ(m_Page.GetActivePropertyPage(), 0);
    EXPECT_EQ(m_Page.GetTabButton(1), nullptr);

    m_Page.SetNumberOfTabBarButtons(2);
    m_Page.SetTabBarVisibility(false);
    // click() works on a button that is not visible too, so it is UpdateTabBar that must bring the
    // page back to 0.
    m_Page.GetTabButton(1)->click();
    m_Page.UpdateTabBar();
    EXPECT_EQ(m_Page.GetActivePropertyPage(), 0) << "without a tab bar the page is the first";

    // Drops the loads made by the tab changes, leaving only the one that show() causes.
    m_Page.loads.clear();
    m_Page.show();
    EXPECT_EQ(m_Page.loads, std::vector<int> {0});
}

TEST_F(TInlineTableEditTest, ThePageHidesItsTableDisablesCellsAndHidesRowTitles)
{
    m_Page.SetTableItemEnabled(1, 0, false);
    EXPECT_FALSE(m_Page.Edit(1, 0, 3.0));
    EXPECT_TRUE(m_Page.Edit(0, 0, 3.0));
    // There is no such cell in a table of three by three; the call must simply return.
    m_Page.SetTableItemEnabled(9, 9, false);

    m_Page.SetTableVisibility(false);
    // The page itself is never shown in this test, so this has to report the setting and not
    // whether the table is on screen.
    EXPECT_FALSE(m_Page.IsTableVisible());
    m_Page.SetTableVisibility(true);
    EXPECT_TRUE(m_Page.IsTableVisible());

    m_Page.SetShowVerticalHeaderItem(false);
    EXPECT_TRUE(m_Page.GetTable()->verticalHeader()->isHidden());
    m_Page.SetShowVerticalHeaderItem(true);
    EXPECT_FALSE(m_Page.GetTable()->verticalHeader()->isHidden());
}

TEST_F(TInlineTableEditTest, ThePagesOwnRowsStandAboveTheTable)
{
    m_Page.resize(600, 400);
    m_Page.RefreshProperties();
    // The row "Rows:" is shown: the table begins under it and fills the rest.
    const QRect withRow = m_Page.GetTable()->geometry();
    EXPECT_GT(withRow.top(), 0);
    // QRect::bottom() is top + height - 1, so a table reaching the end of a page 400 high has its
    // bottom at 399.
    EXPECT_EQ(withRow.bottom(), 399);
    // Without a shown row the table takes the whole page.
    m_Page.GetProperty(0)->Shown = false;
    m_Page.RefreshProperties();
    EXPECT_EQ(m_Page.GetTable()->geometry(), QRect(0, 0, 600, 400));
}

TEST_F(TInlineTableEditTest, TheColumnsFitTheirContentsOrShareTheWidth)
{
    TTableWidget *table = m_Page.GetTable();
    table->resize(600, 200);
    m_Page.SetTableStringValue(0, 0, QStringLiteral("a rather long text for one cell"));
    // True fits each column to its contents, so the long text widens column 0; false shares the
    // width evenly whatever the cells hold.
    table->ResizeColumns(true);
    EXPECT_GT(table->columnWidth(0), table->columnWidth(1));
    table->ResizeColumns(false);
    EXPECT_EQ(table->columnWidth(0), table->columnWidth(1));

    TEditItem items[3];
    items[0].Title = QStringLiteral("One");
    items[1].Title = QStringLiteral("Two");
    items[2].Title = QStringLiteral("Three");
    // Items belong to columns by position, so the third title must appear over column 2.
    table->RefreshProperties(items, true);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Three"));
    EXPECT_EQ(table->GetColumnItem(1).Title, QStringLiteral("Two"));
}

// Each title says the unit its column's numbers are in (a figure the page put in brackets
// gets it inside them), and a title wider than its column goes on two lines, not cut.
TEST_F(TInlineTableEditTest, TitlesCarryTheirColumnsUnitAndWrapWhereTheColumnIsNarrow)
{
    // Done before the refresh that builds the titles, since they take the unit's abbreviation,
    // here m.
    TUnitAbbreviations::Initialize();
    const auto title = [this](int column) { return m_Page.GetTable()->horizontalHeaderItem(column)->text(); };
    m_Page.resize(672, 400);
    m_Page.RefreshProperties();
    EXPECT_EQ(title(0), QStringLiteral("Width (m)"));
    EXPECT_EQ(title(1), QStringLiteral("Count")) << "a count has no unit";
    EXPECT_EQ(title(2), QStringLiteral("Choice"));
    m_Page.m_Columns[0].Label = QStringLiteral("Width (24.00)");
    m_Page.RefreshProperties();
    EXPECT_EQ(title(0), QStringLiteral("Width (24.00 m)"));

    m_Page.m_Columns[0].Label = QStringLiteral("Low Speed Shutoff");
    // At 240 for all three columns the title no longer fits on one line. It breaks at a space, and
    // the unit stays behind the last word.
    m_Page.resize(240, 400);
    m_Page.RefreshProperties();
    m_Page.show();
    // Lets pending layout events run, so that the header sizes read below are the final ones.
    QCoreApplication::processEvents();
    const QHeaderView *header = m_Page.GetTable()->horizontalHeader();
    EXPECT_EQ(title(0), QStringLiteral("Low Speed\nShutoff (m)"));
    const QFontMetrics metrics(header->font());
    // Each line is measured by itself against the column, because the title's full length is meant
    // to exceed it.
    for (const QString &line : title(0).split(QLatin1Char('\n')))
        EXPECT_LE(metrics.horizontalAdvance(line), header->sectionSize(0)) << line.toStdString();
    EXPECT_GE(header->height(), 2 * metrics.height()) << "the second line is cut";
}
