/*
 * Shows the refill quantities in two read-only tables, one column for each residual volume, and
 * adds a column for a volume the operator enters. PopulateRefillInfo fills the fixed columns
 * whenever the planning window emits RefillBlock. The custom column takes its own path: the button
 * opens an editor over the column header, and the editor's value goes to OnDoneEditing, which asks
 * the planning window for the quantities. The entered volume is kept only in the header text, from
 * which eventFilter reads it back when the second table is shown.
 */
#include "TProductRefillBlock.h"

#include "ScreenGlobals.h"
#include "TEditWidget.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TJobZenfa.h"
#include "TLabel.h"
#include "TPlanningCalculator.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TTableWidget.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"

#include <QEvent>
#include <QReadLocker>
#include <QVBoxLayout>

namespace {

constexpr int ProductRefillBlockVolumeUnit = 20;
constexpr int ProductRefillBlockTableStyle = 27;
constexpr int FixedRows = 2;
// Rows 0 and 1 are water and fertilizer, row 2 is the heading of the agents and the agents follow
// from row 3. The heading and agent rows exist only while there are agents.
constexpr int HeadingRow = 2;
constexpr int FirstAgentRow = 3;
// Residual levels of the refill record in each table: 0 to 3 in the first, 4 to 6 in the second.
constexpr int FirstTableLevels = 4;
// One level fewer than the first table, because column 4 is the custom volume here. Together the
// tables cover 4 + 3 = 7 levels.
constexpr int SecondTableLevels = 3;

QString Litre()
{
    return TUnitAbbreviations::UnitAbbreviations[ProductRefillBlockVolumeUnit];
}

// Rounds to a fixed number of decimals first: 12.34 with one decimal becomes 12.3. The %1 place
// formats with a decimal point whatever the locale, and TUnits then turns that into the form for
// display.
QString ProductRefillBlockNumber(double value, int decimals)
{
    return TUnits::InternalToDisplayableFloatStr(QStringLiteral("%1").arg(value, 0, 'f', decimals));
}

// The array is taken by reference with its size, so an array of another length does not compile.
// The titles are not checked and must have one entry for each column.
void FillColumns(TEditItem (&columns)[TProductRefillBlock::ColumnCount], const QStringList &titles,
                 double customMaximum)
{
    for (int column = 0; column < TProductRefillBlock::ColumnCount; ++column) {
        TEditItem &item = columns[column];
        item.Title = titles[column];
        // The tables only show: no column takes input.
        item.Enabled = false;
        if (column == 0) {
            item.Kind = TEditItem::TextKind;
            continue;
        }
        item.Kind = TEditItem::NumberKind;
        item.Minimum = 0;
        // CustomColumn is an ordinary level, 150L, in the first table. The caller passes 100
        // there, so it matches its neighbours, and 1000 for the second table.
        item.Maximum = column == TProductRefillBlock::CustomColumn ? customMaximum : 100;
        item.Precision = 0;
    }
    columns[TProductRefillBlock::ColumnCount - 1].Options.append(QStringLiteral("L"));
}

TTableWidget *ProductRefillBlockMakeTable(QWidget *block, TEditItem (&columns)[TProductRefillBlock::ColumnCount])
{
    // The eight rows are only a start; the constructor cuts the table to the fixed rows before it
    // is filled.
    auto *table = new TTableWidget(8, TProductRefillBlock::ColumnCount, columns, block, ProductRefillBlockTableStyle);
    table->SetShowVerticalHeaderItem(false);
    table->SetMaximumTableHeight(MAX_TASK_WINDOW_HEIGHT, false);
    table->setMinimumWidth(100);
    table->setMaximumWidth(1000);
    return table;
}

// The rows of the named agents, in agent-number order without gaps.
QVector<int> AgentRows(const QStringList &names)
{
    // The index is the agent number and the value its table row, with -1 for an agent without a
    // name. If agents 0 and 2 are named and agent 1 is not, they get rows 3 and 4 and agent 1
    // keeps -1. A list that is too short counts as unnamed.
    QVector<int> rows(PlanningAgentCount, -1);
    int named = 0;
    for (int j = 0; j < PlanningAgentCount; ++j) {
        if (!names.value(j).isEmpty())
            rows[j] = FirstAgentRow + named++;
    }
    return rows;
}

} // namespace

// The column descriptions come first because both tables are built from them, and the tables must
// exist before the signals that write to them are connected.
TProductRefillBlock::TProductRefillBlock()
{
    FillColumns(m_FirstColumns,
                {tr("Residual Amount"), tr("0L"), tr("50L"), tr("100L"), tr("150L"), tr("Units")}, 100);
    FillColumns(m_SecondColumns,
                {tr("Residual Amount"), tr("200L"), tr("300L"), tr("500L"), tr("Custom Volume"), tr("Units")}, 1000);

    // The qualified call is needed: inside its own initializer, the plain name already means the
    // new variable.
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(75);
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white, Qt::SolidPattern));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);

    m_FirstTable = ProductRefillBlockMakeTable(this, m_FirstColumns);
    m_SecondTable = ProductRefillBlockMakeTable(this, m_SecondColumns);
    // Lets eventFilter see when the second table is shown, so that the custom column can be
    // calculated again.
    m_SecondTable->installEventFilter(this);

    m_Button = new TPushButton(this, 0, QString());
    m_Button->setGeometry(0, 0, 240, 50);
    m_Button->SetText(tr("Specify Volume Remaining"), QString(), true, QString(), false);
    m_Button->setFixedWidth(300);
    connect(m_Button, &TPushButton::Clicked, this, &TProductRefillBlock::AddNewRate);

    auto *firstHeading = new TLabel(tr("0 to 150 L remaining"), this);
    auto *secondHeading = new TLabel(tr("200 to 500 L remaining"), this);
    for (TLabel *heading : {firstHeading, secondHeading}) {
        heading->setFont(font);
        heading->setPalette(palette);
        heading->setAlignment(Qt::AlignCenter);
    }

    layout->addWidget(firstHeading);
    layout->addWidget(m_FirstTable);
    layout->addWidget(secondHeading);
    layout->addWidget(m_SecondTable);
    layout->addWidget(m_Button, 0, Qt::AlignCenter);

    for (TTableWidget *table : {m_FirstTable, m_SecondTable}) {
        for (int column = 0; column < ColumnCount; ++column)
            table->SetColumnEnabled(column, false);
        table->SetTableSize(FixedRows, ColumnCount, false, 1);
        table->SetTableStringValue(0, 0, tr("Water"));
        table->SetTableStringValue(1, 0, tr("Liquid Fertilizer"));
        const int levels = table == m_FirstTable ? FirstTableLevels : SecondTableLevels;
        // For the second table levels is 3, so the loop stops before column 4 and the custom
        // column stays blank until a volume is given.
        for (int row = 0; row < FixedRows; ++row) {
            for (int column = 1; column <= levels; ++column)
                table->SetTableValue(row, column, 0.0);
            table->SetTableStringValue(row, ColumnCount - 1, Litre());
        }
    }

    // The window is looked up once, here. It must already be known to the navigator when the block
    // is built; otherwise the cast gives null and no connection is made.
    if (auto *window = qobject_cast<TJobZenfa *>(TScreenNavigator::GetScreen(TJobZenfa::ScreenId)))
        connect(window, &TJobZenfa::RefillBlock, this, &TProductRefillBlock::PopulateRefillInfo);

    TEditItem volume;
    volume.Kind = TEditItem::NumberKind;
    volume.Minimum = 0;
    volume.Maximum = 30000;
    volume.Precision = 0;
    volume.UnitsType = EUnitsType(ProductRefillBlockVolumeUnit);
    // A child of the main screen and not of this block, since it is laid over the page at a
    // position in screen coordinates.
    m_Editor = new TEditWidget(MainScreen, volume);
    m_Editor->SetDecimals(0);
    connect(m_Editor, &TEditWidget::NewValue, this, &TProductRefillBlock::OnDoneEditing);
    m_Editor->hide();
}

// m_Editor is a QPointer, so it is null if the main screen has already deleted the editor. If the
// editor outlives the block, Qt drops its connection to OnDoneEditing when the block is destroyed.
TProductRefillBlock::~TProductRefillBlock()
{
    // The main screen keeps its editor; one without a main screen goes with the block.
    if (m_Editor && !m_Editor->parent())
        delete m_Editor.data();
}

// Rewrites the fixed levels and the agent rows in both tables. The figures in the custom column
// are not written here; they belong to OnDoneEditing.
void TProductRefillBlock::PopulateRefillInfo(TRefillInfo info)
{
    // Holds back repainting while many cells change. Any return added below must turn the updates
    // on again first, or the tables stop redrawing.
    m_FirstTable->setUpdatesEnabled(false);
    m_SecondTable->setUpdatesEnabled(false);
    for (int column = 1; column <= FirstTableLevels; ++column) {
        m_FirstTable->SetTableStringValue(0, column, ProductRefillBlockNumber(info.m_Water[column - 1], 1));
        m_FirstTable->SetTableStringValue(1, column, ProductRefillBlockNumber(info.m_LiquidFertilizer[column - 1], 1));
    }
    for (int column = 1; column <= SecondTableLevels; ++column) {
        // Carries on where the first table ends: columns 1 to 3 show levels 4 to 6.
        const int level = FirstTableLevels + column - 1;
        m_SecondTable->SetTableStringValue(0, column, ProductRefillBlockNumber(info.m_Water[level], 1));
        m_SecondTable->SetTableStringValue(1, column, ProductRefillBlockNumber(info.m_LiquidFertilizer[level], 1));
    }
    for (TTableWidget *table : {m_FirstTable, m_SecondTable}) {
        table->SetTableStringValue(0, ColumnCount - 1, Litre());
        table->SetTableStringValue(1, ColumnCount - 1, Litre());
    }

    int count = 0;
    QStringList names;
    QStringList units;
    // Copied under the lock so that the count, names and units belong together; the tables are
    // then filled without holding it.
    if (JobInfoPtr) {
        const QReadLocker lock(&JobInfoPtr->GetLock());
        count = JobInfoPtr->GetPlanAgentCount();
        names = JobInfoPtr->GetPlanAgentNames();
        units = JobInfoPtr->GetPlanAgentUnits();
    }

    // Without agents the heading row goes too, leaving just water and fertilizer.
    if (count < 1) {
        m_FirstTable->SetTableSize(FixedRows, ColumnCount, false, 1);
        m_SecondTable->SetTableSize(FixedRows, ColumnCount, false, 1);
    } else {
        for (TTableWidget *table : {m_FirstTable, m_SecondTable}) {
            // Two agents give 2 + 3 = 5 rows: water, fertilizer, the heading and one row for each
            // agent.
            table->SetTableSize(count + FirstAgentRow, ColumnCount, false, 1);
            table->SetTableStringValue(HeadingRow, 0, tr("Active Substance"));
            for (int column = 1; column < ColumnCount; ++column)
                table->SetTableStringValue(HeadingRow, column, QString());
        }
        const QVector<int> rows = AgentRows(names);
        for (int j = 0; j < PlanningAgentCount; ++j) {
            // The agent number j indexes the names, units and quantities, while row is only the
            // place in the table. They differ by more than a fixed offset once an unnamed agent
            // comes before a named one, so one must not stand in for the other.
            const int row = rows[j];
            // An agent count below the named agents leaves the later ones without a row.
            if (row < 0 || row >= m_FirstTable->rowCount())
                continue;
            const QString unit = TPlanningCalculator::AgentAmountUnit(units.value(j));
            for (TTableWidget *table : {m_FirstTable, m_SecondTable}) {
                table->SetTableStringValue(row, 0, names.value(j));
                table->SetTableStringValue(row, ColumnCount - 1, unit);
            }
            // The first two levels get two decimals, the others one.
            for (int column = 1; column <= FirstTableLevels; ++column)
                m_FirstTable->SetTableStringValue(row, column, ProductRefillBlockNumber(info.m_Agents[j][column - 1], column <= 2 ? 2 : 1));
            for (int column = 1; column <= SecondTableLevels; ++column)
                m_SecondTable->SetTableStringValue(row, column,
                                                   ProductRefillBlockNumber(info.m_Agents[j][FirstTableLevels + column - 1], 1));
        }
    }
    m_FirstTable->setUpdatesEnabled(true);
    m_SecondTable->setUpdatesEnabled(true);
}

// Takes a volume from the editor or from eventFilter and fills the custom column of the second
// table. A value of 750 gives the title 750L, and that title is also the only record of the volume
// for the next time the table is shown.
void TProductRefillBlock::OnDoneEditing(double value)
{
    m_SecondColumns[CustomColumn].Title =
        TUnits::InternalToDisplayableFloatStr(QStringLiteral("%1L").arg(value, 0, 'f', 0));
    // The table works from what it was given earlier, so the changed title has to be handed over
    // again.
    m_SecondTable->RefreshProperties(m_SecondColumns);

    TProductInfo quantities;
    if (auto *window = qobject_cast<TJobZenfa *>(TScreenNavigator::GetScreen(TJobZenfa::ScreenId)))
        window->CalculateRefillQuantities(value, quantities);

    m_SecondTable->SetTableStringValue(0, CustomColumn, ProductRefillBlockNumber(quantities.m_Water, 1));
    m_SecondTable->SetTableStringValue(1, CustomColumn, ProductRefillBlockNumber(quantities.m_LiquidFertilizer, 1));
    // The heading row is missing when there are no agents, as the table then has only rows 0 and
    // 1.
    if (m_SecondTable->rowCount() > HeadingRow)
        m_SecondTable->SetTableStringValue(HeadingRow, CustomColumn, QString());

    QStringList names;
    if (JobInfoPtr) {
        const QReadLocker lock(&JobInfoPtr->GetLock());
        names = JobInfoPtr->GetPlanAgentNames();
    }
    const QVector<int> rows = AgentRows(names);
    for (int j = 0; j < PlanningAgentCount; ++j) {
        // Skips unnamed agents and those beyond the rows that PopulateRefillInfo last set up; the
        // names may have changed since then.
        if (rows[j] >= 0 && rows[j] < m_SecondTable->rowCount())
            m_SecondTable->SetTableStringValue(rows[j], CustomColumn, ProductRefillBlockNumber(quantities.m_Agents[j], 1));
    }
}

// Places the editor over the custom column's header. The button's argument plays no part.
void TProductRefillBlock::AddNewRate(int)
{
    const QSize size = m_SecondTable->GetSectionHeaderSize(CustomColumn);
    const QPoint position = m_SecondTable->GetSectionHeaderPosition(CustomColumn);
    const QPoint point(position.x() + 10, position.y() + 2);
    // Whoever scrolls the page must do so during this emit, as a slot with a direct connection
    // does; a queued slot would scroll after the position has been taken.
    emit CustomRateButtonClicked(point);
    // Mapped after the window has scrolled, so the editor covers the header.
    const QPoint onScreen = mapToGlobal(point);
    if (m_Editor)
        m_Editor->ShowEditor(onScreen, QSize(size.width(), size.height() + 2), 80, SCREEN_HEIGHT);
}

bool TProductRefillBlock::eventFilter(QObject *watched, QEvent *event)
{
    // Runs the calculation again each time the table appears, so the custom column follows inputs
    // that changed while it was out of sight.
    if (watched == m_SecondTable && event->type() == QEvent::Show) {
        const QTableWidgetItem *header = m_SecondTable->horizontalHeaderItem(CustomColumn);
        QString text = header ? header->text() : QString();
        // contains is true for any title when it is given an empty string, so an empty
        // abbreviation is ruled out first.
        if (!Litre().isEmpty() && text.contains(Litre())) {
            // Removes the one-letter unit that OnDoneEditing appended: 750L becomes 750, which is
            // then calculated like a new entry.
            text.chop(1);
            OnDoneEditing(text.toDouble());
        }
    }
    // The event is only observed; passing it on lets the table handle its own show event.
    return QWidget::eventFilter(watched, event);
}
