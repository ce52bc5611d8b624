/*
 * Puts a table below a page's own rows and lets its cells be edited one at a time. The column
 * records decide titles, visibility, units, ranges and whether a click opens an editor. A click
 * notes the cell in m_EditedRow and m_EditedColumn; the editor's answer passes through
 * SetEditedTableValue to OnFinishedTableEditing, which checks it, writes the cell and calls
 * OnNewTableValue. Both indexes go back to -1 when an edit ends. PlaceTable sizes the table first
 * and then has ApplyColumns fit the titles to it.
 */
#include "TInlineTableEdit.h"

#include "TEditButton.h"
#include "TEditProperty.h"
#include "TEditWidget.h"
#include "TSharedPixmapManager.h"
#include "TTableWidget.h"
#include "TUnits.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QIcon>
#include <QPixmap>
#include <QTableWidgetItem>

#include <algorithm>
#include <cmath>

namespace {

// The number a cell holds besides its text.
constexpr int CellValueRole = Qt::UserRole + 2;
// The name of the icon a cell shows.
constexpr int CellIconNameRole = Qt::UserRole + 3;
constexpr int CellIconSize = 24;
// The words a cell shows for a picture that is not installed.
constexpr int CellIconStandInRole = Qt::UserRole + 4;

// Decides both how a cell is edited and how the answer is written: as one of the record's Texts
// here, as a formatted number otherwise. A numeric column of the choice kind counts as options
// too.
bool IsOptionColumn(const TEditProperty &column)
{
    return !column.Numeric || column.Kind == TEditItem::ChoiceKind;
}

QString NumberText(const TEditProperty *column, double value)
{
    if (!column)
        return QString::number(value);
    if (column->UnitsType != EUnitsType(0))
        return TUnits::GetValueString(value, column->UnitsType, column->Precision, TUnits::NoThreshold,
                                      column->Factor);
    // A precision below 0 counts as 0; with 2, the value 12.5 reads "12.50".
    return QString::number(value, 'f', std::max(0, column->Precision));
}

// A column's title with the unit its numbers are shown in: "Low Speed Shutoff (km/h)", or
// inside a figure the page put in brackets, "Width (24.00 m)". A title wider than its
// column goes on two lines, split at the space nearest its middle, so that none is cut.
QString HeaderText(const TEditProperty &column, int columnWidth, const QFontMetrics &metrics)
{
    QString label = column.Label;
    if (!IsOptionColumn(column) && column.UnitsType != EUnitsType(0)) {
        // The unit the cells show their numbers in.
        QString number;
        QString unit;
        // Asked only for the unit; the number text that comes with it is not used.
        TUnits::GetValueAndUnitString(1.0, number, unit, column.UnitsType, 0, TUnits::NoThreshold, 1.0f);
        // A title that already names the unit, as "(m)" or as " m)" after a figure, is left alone.
        if (!unit.isEmpty() && !label.contains(QLatin1Char('(') + unit + QLatin1Char(')'))
            && !label.contains(QLatin1Char(' ') + unit + QLatin1Char(')'))) {
            // With km/h, "Speed (12)" becomes "Speed (12 km/h)" and "Speed" becomes "Speed
            // (km/h)".
            if (label.endsWith(QLatin1Char(')')) && label.contains(QLatin1Char('(')))
                label.insert(label.size() - 1, QLatin1Char(' ') + unit);
            else
                label += QStringLiteral(" (%1)").arg(unit);
        }
    }
    constexpr int HeaderMargins = 12;
    // A width of 0 means that no column width is known, and a line break already in the title is
    // kept. A column 100 wide leaves 88 for the text.
    if (columnWidth <= 0 || label.contains(QLatin1Char('\n'))
        || metrics.horizontalAdvance(label) <= columnWidth - HeaderMargins)
        return label;
    int split = -1;
    for (int at = label.indexOf(QLatin1Char(' ')); at >= 0; at = label.indexOf(QLatin1Char(' '), at + 1)) {
        // "Low Speed Shutoff (km/h)" has 24 characters and spaces at 3, 9 and 17; 9 is nearest to
        // 12, so it breaks after "Low Speed". Of two equally near spaces the first wins.
        if (split < 0 || std::abs(at - label.size() / 2) < std::abs(split - label.size() / 2))
            split = at;
    }
    // A title without a space stays on one line, and a leading space is no place to split, as the
    // first line would be empty.
    if (split > 0)
        label[split] = QLatin1Char('\n');
    return label;
}

} // namespace

TInlineTableEdit::TInlineTableEdit(QWidget *parent, bool tabBar, bool halfWidth, int style)
    : TInlineEdit(parent, tabBar)
    , m_Table(new TTableWidget(0, 0, TEditItem(), this, style))
    , m_HalfWidth(halfWidth)
{
    connect(m_Table, &TTableWidget::ItemClicked, this, &TInlineTableEdit::OnItemClicked);
    PlaceTable();
}

void TInlineTableEdit::Setup()
{
    TInlineEdit::Setup();
    setProperties();
}

void TInlineTableEdit::setProperties()
{
    RefreshProperties();
}

void TInlineTableEdit::RefreshProperties()
{
    ApplyColumns();
    // Rows shown or hidden move the table.
    PlaceTable();
    TInlineEdit::RefreshProperties();
}

void TInlineTableEdit::RowsMoved()
{
    PlaceTable();
}

void TInlineTableEdit::ApplyColumns()
{
    // The records and the table's columns are set by separate calls, so their counts may differ;
    // only columns that have both are handled.
    const int shown = std::min(m_ColumnCount, m_Table->columnCount());
    int visible = 0;
    for (int column = 0; column < shown; ++column)
        visible += m_Columns[column].Shown ? 1 : 0;
    // The columns share the table's width beside its row titles.
    const QHeaderView *rowTitles = m_Table->verticalHeader();
    // A table 640 wide with row titles of 100 and three visible columns gives 180 each. With no
    // visible column the width is 0, which keeps the titles unsplit.
    const int columnWidth = visible > 0 ? (m_Table->width() - (rowTitles->isHidden() ? 0 : rowTitles->width())) / visible
                                        : 0;
    const QFontMetrics metrics(m_Table->horizontalHeader()->font());
    for (int column = 0; column < shown; ++column) {
        const TEditProperty &record = m_Columns[column];
        QTableWidgetItem *header = m_Table->horizontalHeaderItem(column);
        // Qt gives no item for a column whose title was never set; the table owns the one set
        // here.
        if (!header) {
            header = new QTableWidgetItem;
            m_Table->setHorizontalHeaderItem(column, header);
        }
        // Built from the record's label each time, so repeated calls do not add the unit twice.
        header->setText(HeaderText(record, columnWidth, metrics));
        m_Table->setColumnHidden(column, !record.Shown);
    }
}

void TInlineTableEdit::SetTableColumns(TEditProperty *columns, int count)
{
    // Only the pointer is kept, so the caller's array must live for as long as it is set here. A
    // null array or a count below 1 leaves no columns. The titles change only when ApplyColumns
    // next runs.
    m_Columns = count > 0 ? columns : nullptr;
    m_ColumnCount = m_Columns ? count : 0;
    // Choices given for earlier columns are dropped, so SetColumnUnitChoices has to come after
    // this call.
    m_UnitChoices.clear();
    for (int column = 0; column < m_ColumnCount; ++column)
        m_UnitChoices.append(QList<TUnitsSelectorProps>());
}

TEditProperty *TInlineTableEdit::GetTableColumn(int column) const
{
    return column >= 0 && column < m_ColumnCount ? &m_Columns[column] : nullptr;
}

void TInlineTableEdit::SetColumnUnitChoices(int column, const QList<TUnitsSelectorProps> &choices)
{
    if (column >= 0 && column < m_UnitChoices.size())
        m_UnitChoices[column] = choices;
}

QList<TUnitsSelectorProps> TInlineTableEdit::GetColumnUnitChoices(int column) const
{
    return m_UnitChoices.value(column);
}

void TInlineTableEdit::SetTableSize(int rows, int columns)
{
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    // An edit of a cell that goes away is abandoned.
    if (m_EditedRow >= rows || m_EditedColumn >= columns)
        OnTableCancel();
    m_Table->SetTableSize(rows, columns, false, 1);
    // Columns that were just added need their titles and hiding too.
    ApplyColumns();
}

void TInlineTableEdit::SetTableValue(int row, int column, double value)
{
    QTableWidgetItem *cell = m_Table->item(row, column);
    if (!cell)
        return;
    // The exact number is kept beside the rounded text: 12.34 at precision 1 and without a unit
    // shows "12.3", yet GetTableValue still answers 12.34.
    cell->setData(CellValueRole, value);
    cell->setText(NumberText(GetTableColumn(column), value));
}

double TInlineTableEdit::GetTableValue(int row, int column) const
{
    const QTableWidgetItem *cell = m_Table->item(row, column);
    // A cell filled by SetTableStringValue holds no number and answers 0.0, as a missing cell
    // does.
    return cell ? cell->data(CellValueRole).toDouble() : 0.0;
}

void TInlineTableEdit::SetTableStringValue(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = m_Table->item(row, column)) {
        cell->setData(CellValueRole, QVariant());
        cell->setText(text);
    }
}

QString TInlineTableEdit::GetTableStringValue(int row, int column) const
{
    const QTableWidgetItem *cell = m_Table->item(row, column);
    return cell ? cell->text() : QString();
}

void TInlineTableEdit::SetHalfWidthTable(bool half)
{
    m_HalfWidth = half;
    PlaceTable();
}

void TInlineTableEdit::SetCornerButtonLabel(const QString &label)
{
    m_CornerLabel = label;
    // The table view makes its corner button itself and offers no accessor, so it is looked up
    // among the children.
    if (auto *corner = m_Table->findChild<QAbstractButton *>()) {
        corner->setText(label);
        corner->installEventFilter(this);
        // The row titles' column is as wide as the label over it.
        m_Table->verticalHeader()->setMinimumWidth(corner->fontMetrics().horizontalAdvance(label) + 8);
    }
}

bool TInlineTableEdit::eventFilter(QObject *watched, QEvent *event)
{
    auto *corner = qobject_cast<QAbstractButton *>(watched);
    if (!corner || event->type() != QEvent::Paint || corner->parent() != m_Table)
        return TInlineEdit::eventFilter(watched, event);
    QStylePainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = m_CornerLabel;
    option.textAlignment = Qt::AlignCenter;
    painter.drawControl(QStyle::CE_Header, option);
    // Reports the paint as handled; otherwise the button would paint itself over the label just
    // drawn.
    return true;
}

void TInlineTableEdit::SetEditedTableValue(double value)
{
    m_EditedValue = value;
}

void TInlineTableEdit::OnNewTableValue(int, int, double)
{
}

void TInlineTableEdit::OnItemClicked(int row, int column)
{
    const TEditProperty *record = GetTableColumn(column);
    QTableWidgetItem *cell = m_Table->item(row, column);
    if (!record || !cell || !record->Shown || !record->Enabled || m_Table->isColumnHidden(column)
        || m_Table->isRowHidden(row) || !m_Table->IsItemEnabled(row, column))
        return;
    if (!IsEditWidgetUsed(column))
        return;
    // Asked after the silent checks, so the notice comes only for a cell that would otherwise
    // open.
    if (record->EditableCheck && !record->EditableCheck()) {
        if (record->RefusalNotice)
            record->RefusalNotice();
        return;
    }
    m_EditedRow = row;
    m_EditedColumn = column;
    const bool option = IsOptionColumn(*record);
    // An option is held as its position among Texts: with "Off" and "On", a cell showing "On"
    // gives 1. A text not found gives -1, which is raised to 0, the first option.
    m_EditedValue = option ? std::max(0, record->Texts.values().indexOf(cell->text())) : GetTableValue(row, column);
    // The cell's editor: the column's options, or the keypad on the cell's number.
    TEditItem item = option ? TEditItem(*record) : TEditWidget::InShownUnit(*record);
    item.Value = m_EditedValue;
    if (option) {
        item.Kind = TEditItem::ChoiceKind;
        item.Options = record->Texts;
        item.OptionKeys.clear();
    } else {
        item.Kind = TEditItem::NumberKind;
    }
    const QString rowTitle = m_Table->verticalHeaderItem(row) ? m_Table->verticalHeaderItem(row)->text() : QString();
    // The label "Width" in a row titled "Left" gives "Width - Left".
    const QString title = rowTitle.isEmpty() ? record->Label : record->Label + QStringLiteral(" - ") + rowTitle;
    OpenEditWidget(item, title,
                   [this](double value) {
                       // The edit may have been abandoned meanwhile, for example by SetTableSize,
                       // and its answer must not reach a cell.
                       if (!IsTableEditing())
                           return;
                       SetEditedTableValue(value);
                       OnFinishedTableEditing();
                       // Runs after the cell is written, so the check can take in the new value;
                       // the settings are stored only when it passes.
                       if (validate())
                           StoreSettings();
                   },
                   [this] {
                       if (IsTableEditing())
                           OnTableCancel();
                   });
}

void TInlineTableEdit::OnFinishedTableEditing()
{
    const int row = m_EditedRow;
    const int column = m_EditedColumn;
    // Reset before the editor closes; from here on the local copies name the cell.
    m_EditedRow = m_EditedColumn = -1;
    CloseEditWidget();
    const TEditProperty *record = GetTableColumn(column);
    if (!record || !m_Table->item(row, column))
        return;
    double value = m_EditedValue;
    // Must come before the range and the rounding: clamping lets a NaN through, and lround has no
    // defined result for it.
    if (!std::isfinite(value))
        return;
    // A maximum not above the minimum means no range. With 0 to 10 an answer of 12 becomes 10;
    // with 0 to 0 it stays 12.
    if (record->Maximum > record->Minimum)
        value = std::clamp(value, record->Minimum, record->Maximum);
    if (IsOptionColumn(*record)) {
        const int option = int(std::lround(value));
        // With two texts only 0 and 1 are taken; another number leaves the cell as it was.
        if (option < 0 || option >= record->Texts.size())
            return;
        value = option;
        SetTableStringValue(row, column, record->Texts.value(option));
    } else {
        SetTableValue(row, column, value);
    }
    // Passes on the value as limited or rounded, not the raw answer, and only once the cell holds
    // it.
    OnNewTableValue(row, column, value);
}

void TInlineTableEdit::OnTableCancel()
{
    // The cell needs no restoring, as it is written only when an edit finishes.
    m_EditedRow = m_EditedColumn = -1;
    CloseEditWidget();
}

void TInlineTableEdit::showEvent(QShowEvent *event)
{
    TInlineEdit::showEvent(event);
    SetupIfRequired();
    UpdateTabBar();
    // Done at each showing, not just the first, and after the set-up.
    RestoreSettings();
}

void TInlineTableEdit::resizeEvent(QResizeEvent *event)
{
    TInlineEdit::resizeEvent(event);
    PlaceTable();
}

void TInlineTableEdit::PlaceTable()
{
    // The page's own rows (an action, a setting) stand above the table, not under it, and
    // the title and the tabs above them.
    const int top = RowsTop() + GetRowsHeight();
    // On a page of 800 by 480 with rows ending at 120, a half-width table gets 400 by 360. Rows
    // taller than the page leave it a height of 0, not a negative one.
    m_Table->setGeometry(0, top, m_HalfWidth ? width() / 2 : width(), std::max(0, height() - top));
    // The titles fit the columns' new width.
    ApplyColumns();
}

void TInlineTableEdit::SetRowTitles(const QStringList &titles)
{
    m_Table->setVerticalHeaderLabels(titles);
}

QStringList TInlineTableEdit::GetRowTitles() const
{
    QStringList titles;
    for (int row = 0; row < m_Table->rowCount(); ++row) {
        const QTableWidgetItem *header = m_Table->verticalHeaderItem(row);
        titles.append(header ? header->text() : QString());
    }
    return titles;
}

void TInlineTableEdit::SetTableColumnEnabled(int column, bool enabled)
{
    // Reaches the rows present at the time of the call.
    for (int row = 0; row < m_Table->rowCount(); ++row)
        m_Table->SetItemEnabled(row, column, enabled);
}

void TInlineTableEdit::SetUseEditWidget(int column, bool use)
{
    // Removed first, so switching a column off twice still leaves one entry.
    m_ColumnsWithoutEditor.removeAll(column);
    if (!use)
        m_ColumnsWithoutEditor.append(column);
}

void TInlineTableEdit::SetIconForItem(int row, int column, bool enabled)
{
    if (m_ShowIcons)
        m_Table->SetIconForItem(row, column, enabled);
}

void TInlineTableEdit::SetTableVisibility(bool visible)
{
    m_Table->setVisible(visible);
}

bool TInlineTableEdit::IsTableVisible() const
{
    // Asks for the table's own hidden flag; isVisible would also answer false while the page
    // itself is not shown.
    return !m_Table->isHidden();
}

void TInlineTableEdit::SetTableItemEnabled(int row, int column, bool enabled)
{
    m_Table->SetItemEnabled(row, column, enabled);
}

void TInlineTableEdit::SetShowVerticalHeaderItem(bool show)
{
    m_Table->SetShowVerticalHeaderItem(show);
}

void TInlineTableEdit::UnselectAllItems()
{
    if (m_Table)
        m_Table->clearSelection();
}

void TInlineTableEdit::SetRowVisibility(int row, bool visible)
{
    if (row >= 0 && row < m_Table->rowCount())
        m_Table->setRowHidden(row, !visible);
}

bool TInlineTableEdit::IsRowVisible(int row) const
{
    return row >= 0 && row < m_Table->rowCount() && !m_Table->isRowHidden(row);
}

void TInlineTableEdit::SetIcon(int row, int column, const QString &name)
{
    QTableWidgetItem *cell = m_Table->item(row, column);
    if (!cell)
        return;
    // Kept even when the picture is not found, so GetIcon answers the name that was asked for.
    cell->setData(CellIconNameRole, name);
    const QPixmap picture = name.isEmpty() ? QPixmap() : TSharedPixmapManager::GetIcon(name, CellIconSize, true);
    cell->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    // Without its picture a cell that shows nothing else says in words what the picture
    // stands for ("OK", "Cancel"), as a button does; a text of the cell's own stays.
    const QString standIn = cell->data(CellIconStandInRole).toString();
    const bool ownText = !cell->text().isEmpty() && cell->text() != standIn;
    const QString words = picture.isNull() && !name.isEmpty() ? TSharedPixmapManager::NameInWords(name) : QString();
    if (!ownText) {
        cell->setText(words);
        cell->setData(CellIconStandInRole, words);
        cell->setTextAlignment(Qt::AlignCenter);
    }
}

QString TInlineTableEdit::GetIcon(int row, int column) const
{
    const QTableWidgetItem *cell = m_Table->item(row, column);
    return cell ? cell->data(CellIconNameRole).toString() : QString();
}

void TInlineTableEdit::GetSelectedRowColumn(int &row, int &column) const
{
    const QList<QTableWidgetItem *> selected = m_Table->selectedItems();
    if (selected.isEmpty()) {
        // With nothing selected both come back as -1, which SetSelectedRowColumn takes as no
        // selection.
        row = column = -1;
        return;
    }
    row = selected.first()->row();
    column = selected.first()->column();
}

void TInlineTableEdit::SetSelectedRowColumn(int row, int column)
{
    // Cleared before the range check, so a cell outside the table leaves nothing selected.
    m_Table->clearSelection();
    if (row < 0 || row >= m_Table->rowCount() || column < 0 || column >= m_Table->columnCount())
        return;
    m_Table->SelectTableItem(row, column);
    if (QTableWidgetItem *cell = m_Table->item(row, column))
        cell->setSelected(true);
}

void TInlineTableEdit::SetHighlightProperties(bool highlight, int style)
{
    m_HighlightProperties = highlight;
    m_HighlightStyle = style;
}
