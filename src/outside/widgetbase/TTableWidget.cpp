/*
 * Shows a table whose cells are formatted, limited and edited according to edit item descriptions,
 * looked up per cell first and per column second. A cell's number, icon state and background index
 * live in the cell's item under private data roles, beside the text the operator sees. Depending
 * on the constructor, a click is only announced, or is announced and then opens an editor in the
 * cell. Editors hand their result to ChooseValue or ChooseText, which check it again, store it and
 * emit NewValue. The plain setters store without emitting that signal.
 */
#include "TTableWidget.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QVariant>

#include <algorithm>

namespace {

// Marks a cell's icon as the enabled one.
constexpr int IconEnabledRole = Qt::UserRole + 1;
// A cell's value, as a double.
constexpr int ValueRole = Qt::UserRole + 2;

// Whether a choice description offers that option index.
bool OffersOption(const TEditItem &item, int index)
{
    // Both limits are inclusive, and the option must also be flagged available. With limits 0 to 3
    // and flags true, false, true, true, index 1 is refused and index 3 accepted. An index past
    // the flags reads as false.
    return index >= int(item.Minimum) && index <= int(item.Maximum) && item.OptionsAvailable.value(index);
}

} // namespace

TTableWidget::TTableWidget(int rows, int columns, const TEditItem &column, QWidget *parent, int)
    : QTableWidget(parent), m_Column(column)
{
    // The size comes first because header labels are applied only to columns that already exist.
    SetTableSize(rows, columns, false, 1);
    setHorizontalHeaderLabels({column.Title});
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Light letters on the table's dark cells, whatever the console's scheme makes of a
    // text box: the cells are read at arm's length.
    QPalette cells = palette();
    // Both groups get the same colours, so the cells look alike whether or not their window is the
    // active one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        cells.setColor(group, QPalette::Base, QColor(48, 48, 48));
        cells.setColor(group, QPalette::AlternateBase, QColor(58, 58, 58));
        cells.setColor(group, QPalette::Text, QColor(235, 235, 235));
    }
    cells.setColor(QPalette::Disabled, QPalette::Base, QColor(48, 48, 48));
    // A cell that takes no touch still tells something: its grey stays readable.
    cells.setColor(QPalette::Disabled, QPalette::Text, QColor(180, 180, 180));
    setPalette(cells);
    connect(this, &QTableWidget::cellClicked, this, &TTableWidget::ItemClicked);
}

TTableWidget::TTableWidget(int rows, int columns, const TEditItem *columnItems, QWidget *parent, int style)
    : TTableWidget(rows, columns, columnItems ? columnItems[0] : TEditItem(), parent, style)
{
    // The delegated constructor wired the click straight to ItemClicked. OnCellClicked emits that
    // signal itself, so keeping both connections would announce each click twice.
    disconnect(this, &QTableWidget::cellClicked, this, &TTableWidget::ItemClicked);
    connect(this, &QTableWidget::cellClicked, this, &TTableWidget::OnCellClicked);
    // The array must hold at least one item per column, since RefreshProperties reads
    // columnCount() entries from it.
    if (columnItems)
        RefreshProperties(columnItems);
}

void TTableWidget::SetTableSize(int rows, int columns, bool resizeToContents, int)
{
    setRowCount(rows);
    setColumnCount(columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Only empty places get a new item, so cells that survive a resize keep their text,
            // value and flags. The setters below rely on these items: they do nothing where a cell
            // has none.
            if (!QTableWidget::item(row, column))
                setItem(row, column, new QTableWidgetItem);
        }
    }
    if (resizeToContents)
        resizeRowsToContents();
}

void TTableWidget::SetTableStringValue(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = QTableWidget::item(row, column))
        cell->setText(text);
}

void TTableWidget::SetIconForItem(int row, int column, bool enabled)
{
    QTableWidgetItem *cell = QTableWidget::item(row, column);
    if (!cell)
        return;
    // The state is kept as data because it cannot be read back from the icon. It is separate from
    // the item's enabled flag, so changing the icon does not change whether the cell can be
    // edited.
    cell->setData(IconEnabledRole, enabled);
    cell->setIcon(QIcon(enabled ? QStringLiteral(":/Icons/Resources/Enabled.png")
                                : QStringLiteral(":/Icons/Resources/Disabled.png")));
}

bool TTableWidget::IsItemIconEnabled(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    return cell && cell->data(IconEnabledRole).toBool();
}

void TTableWidget::SelectTableItem(int row, int column)
{
    setCurrentCell(row, column);
}

void TTableWidget::SetMaximumTableHeight(int height, bool)
{
    setMaximumHeight(height);
}

void TTableWidget::SetShowVerticalHeaderItem(bool show)
{
    verticalHeader()->setVisible(show);
}

void TTableWidget::SetItemEnabled(int row, int column, bool enabled)
{
    // Only the enabled bit changes; the cell's other flags are preserved.
    if (QTableWidgetItem *cell = QTableWidget::item(row, column))
        cell->setFlags(enabled ? cell->flags() | Qt::ItemIsEnabled : cell->flags() & ~Qt::ItemIsEnabled);
}

bool TTableWidget::IsItemEnabled(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    return cell && (cell->flags() & Qt::ItemIsEnabled);
}

namespace {
// Where a cell keeps the colour index of its enabled background.
constexpr int EnabledBackgroundRole = Qt::UserRole + 93;
// The makers' index of the background that marks a chosen cell.
constexpr int ChosenBackground = 93;
} // namespace

void TTableWidget::SetEnabledBackground(int row, int column, int colorIndex)
{
    QTableWidgetItem *cell = QTableWidget::item(row, column);
    if (!cell)
        return;
    // The index is remembered whatever it is, so GetEnabledBackground returns it even when it has
    // no colour here. Only ChosenBackground is painted; any other index clears the brush and the
    // table's own base colour shows again.
    cell->setData(EnabledBackgroundRole, colorIndex);
    if (colorIndex == ChosenBackground)
        cell->setBackground(palette().highlight().color().lighter(160));
    else
        cell->setBackground(QBrush());
}

int TTableWidget::GetEnabledBackground(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    const QVariant index = cell ? cell->data(EnabledBackgroundRole) : QVariant();
    return index.isValid() ? index.toInt() : -1;
}

void TTableWidget::SetColumnResizingBehaviour(int behaviour)
{
    // Clamping keeps the cast inside the four resize modes: -1 becomes 0 and 7 becomes 3.
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeMode(qBound(0, behaviour, 3)));
}

// Delegates to the single item constructor, so a click is announced and no editor opens by itself.
TTableWidget::TTableWidget(int rows, int columns, const QList<TEditItem> &columnItems, QWidget *parent, int style)
    : TTableWidget(rows, columns, columnItems.value(0), parent, style)
{
    QVector<TEditItem> items = columnItems.toVector();
    // A list shorter than the table is padded with default items, because RefreshProperties reads
    // one per column: 2 items for 3 columns become 3. A longer list is not cut.
    items.resize(qMax(items.size(), columnCount()));
    RefreshProperties(items.constData());
}

// Copies the descriptions, so the caller's array need not outlive the call. The enabled state of
// each column is taken from its item again, replacing what SetColumnEnabled set before.
// Descriptions given to single cells stay and still take precedence.
void TTableWidget::RefreshProperties(const TEditItem *columnItems)
{
    if (!columnItems)
        return;
    m_ColumnItems.resize(columnCount());
    m_ColumnEnabled.resize(columnCount());
    QStringList titles;
    for (int column = 0; column < columnCount(); ++column) {
        m_ColumnItems[column] = columnItems[column];
        m_ColumnEnabled[column] = columnItems[column].Enabled;
        titles.append(columnItems[column].Title);
    }
    setHorizontalHeaderLabels(titles);
}

void TTableWidget::RefreshProperties(int row, int column, const TEditItem &item)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // Stored by position, not in the cell's item. The text already shown is not formatted again;
    // the new description takes effect at the next SetTableValue or edit.
    m_CellItems.insert(qMakePair(row, column), item);
}

TEditItem TTableWidget::GetColumnItem(int column) const
{
    return column >= 0 && column < m_ColumnItems.size() ? m_ColumnItems[column] : m_Column;
}

TEditItem TTableWidget::GetTableProperties(int row, int column) const
{
    const auto own = m_CellItems.constFind(qMakePair(row, column));
    if (own != m_CellItems.constEnd())
        return *own;
    // A table made from one item has no column descriptions, so its cells all fall back to that
    // item.
    return column >= 0 && column < m_ColumnItems.size() ? m_ColumnItems[column] : m_Column;
}

void TTableWidget::SetTableValue(int row, int column, double value)
{
    QTableWidgetItem *cell = QTableWidget::item(row, column);
    if (!cell)
        return;
    // The exact value is stored and only the text is rounded: 12.3456 with a precision of 2 shows
    // 12.35, while GetTableValue still returns 12.3456.
    cell->setData(ValueRole, value);
    const TEditItem description = GetTableProperties(row, column);
    if (description.Kind == TEditItem::ChoiceKind)
        cell->setText(description.Options.value(int(value)));
    else
        cell->setText(QString::number(value, 'f', qMax(0, description.Precision)));
}

double TTableWidget::GetTableValue(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    return cell ? cell->data(ValueRole).toDouble() : 0.0;
}

QString TTableWidget::GetTableStringValue(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    return cell ? cell->text() : QString();
}

void TTableWidget::SetColumnEnabled(int column, bool enabled)
{
    if (column < 0 || column >= columnCount())
        return;
    if (m_ColumnEnabled.size() < columnCount())
        m_ColumnEnabled.resize(columnCount());
    m_ColumnEnabled[column] = enabled;
    for (int row = 0; row < rowCount(); ++row) {
        // Only the letters' colour changes here; the items' enabled flags stay as they are, so
        // IsItemEnabled can still be true in a disabled column.
        if (QTableWidgetItem *cell = QTableWidget::item(row, column))
            cell->setForeground(enabled ? palette().text() : palette().brush(QPalette::Disabled, QPalette::Text));
    }
}

bool TTableWidget::IsColumnEnabled(int column) const
{
    if (column < 0 || column >= columnCount())
        return false;
    // A column without an entry of its own counts as enabled.
    return column >= m_ColumnEnabled.size() || m_ColumnEnabled[column];
}

void TTableWidget::SetRowTitles(const QStringList &titles)
{
    setVerticalHeaderLabels(titles);
}

QStringList TTableWidget::GetRowTitles() const
{
    QStringList titles;
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem *header = verticalHeaderItem(row);
        // A row without a header item gives an empty string, so the list has one entry per row and
        // its indexes match the row numbers.
        titles.append(header ? header->text() : QString());
    }
    return titles;
}

void TTableWidget::SetCornerButtonLabel(const QString &label)
{
    m_CornerLabel = label;
    // A click on the corner no longer selects the whole table; the label appears as the table's
    // tool tip.
    setCornerButtonEnabled(false);
    setToolTip(label);
}

bool TTableWidget::IsCellEditable(int row, int column) const
{
    // Three separate switches must agree: the column, the cell's own flag and the description that
    // applies to the cell. Turning off one is enough to refuse an edit.
    return IsColumnEnabled(column) && IsItemEnabled(row, column) && GetTableProperties(row, column).Enabled;
}

// Checks again what OpenEditor checked, because the cell may have been disabled while its editor
// was open.
bool TTableWidget::ChooseValue(int row, int column, double value)
{
    if (!IsCellEditable(row, column))
        return false;
    const TEditItem description = GetTableProperties(row, column);
    if (description.Kind == TEditItem::ChoiceKind) {
        if (!OffersOption(description, int(value)))
            return false;
        // The fraction is dropped so that the stored and announced values are the same whole
        // index: 2.7 becomes 2.
        value = int(value);
    } else {
        // With limits 0 to 10, a value of 12.5 is stored and announced as 10.
        value = qBound(description.Minimum, value, description.Maximum);
    }
    // Stored before the signal, so a listener that reads the cell already finds the new value.
    SetTableValue(row, column, value);
    emit NewValue(row, column, value);
    return true;
}

void TTableWidget::OnCellClicked(int row, int column)
{
    // The owner may fill the cell's choices as it hears the click; the editor shows them.
    emit ItemClicked(row, column);
    // Tested after the signal, so a listener that disables the cell also keeps the editor from
    // opening.
    if (IsCellEditable(row, column))
        OpenEditor(row, column);
}

void TTableWidget::OpenEditor(int row, int column)
{
    const TEditItem description = GetTableProperties(row, column);
    if (description.Kind == TEditItem::ChoiceKind) {
        auto *editor = new QComboBox;
        for (int index = int(description.Minimum); index <= int(description.Maximum); ++index) {
            // Unavailable options are left out, so a place in the list can differ from the
            // option's index; the index travels as item data. If option 1 is unavailable, the
            // second entry carries 2.
            if (description.OptionsAvailable.value(index))
                editor->addItem(description.Options.value(index), index);
        }
        // A stored value that is not offered is not found, which gives -1 and leaves the box with
        // nothing selected.
        editor->setCurrentIndex(editor->findData(int(GetTableValue(row, column))));
        connect(editor, QOverload<int>::of(&QComboBox::activated), this, [this, editor, row, column](int index) {
            const int option = editor->itemData(index).toInt();
            // The choice is read before the editor is removed, and the editor is disconnected
            // first so that its removal cannot deliver a second result. The other two editors
            // follow the same order.
            QObject::disconnect(editor, nullptr, this, nullptr);
            removeCellWidget(row, column);
            ChooseValue(row, column, option);
        });
        // The table takes ownership of the editor, which is why it is created without a parent.
        setCellWidget(row, column, editor);
        editor->showPopup();
        return;
    }
    if (description.Kind == TEditItem::TextKind) {
        auto *editor = new QLineEdit(GetTableStringValue(row, column));
        // A length of zero or less leaves the line edit's own limit in place.
        if (description.MaxLength > 0)
            editor->setMaxLength(description.MaxLength);
        // This signal comes with Return and also when the editor loses focus, so leaving the cell
        // accepts the text.
        connect(editor, &QLineEdit::editingFinished, this, [this, editor, row, column] {
            const QString text = editor->text();
            QObject::disconnect(editor, nullptr, this, nullptr);
            removeCellWidget(row, column);
            ChooseText(row, column, text);
        });
        setCellWidget(row, column, editor);
        editor->setFocus();
        return;
    }
    // A description of any other kind opens no editor.
    if (description.Kind != TEditItem::NumberKind)
        return;
    auto *editor = new QDoubleSpinBox;
    // Range and decimals must precede setValue, which clamps and rounds to whatever is set at that
    // moment. With the spin box's default maximum of 99.99, a stored 150 would open as 99.99.
    editor->setRange(description.Minimum, description.Maximum);
    editor->setDecimals(qMax(0, description.Precision));
    editor->setSingleStep(description.Step);
    editor->setValue(GetTableValue(row, column));
    connect(editor, &QDoubleSpinBox::editingFinished, this, [this, editor, row, column] {
        const double value = editor->value();
        QObject::disconnect(editor, nullptr, this, nullptr);
        removeCellWidget(row, column);
        ChooseValue(row, column, value);
    });
    setCellWidget(row, column, editor);
    editor->setFocus();
}

bool TTableWidget::ChooseText(int row, int column, const QString &text)
{
    if (!IsCellEditable(row, column) || GetTableProperties(row, column).Kind != TEditItem::TextKind)
        return false;
    SetTableStringValue(row, column, text);
    // The 0.0 is only a placeholder; a listener gets the text from GetTableStringValue. The number
    // stored for the cell is left alone.
    emit NewValue(row, column, 0.0);
    return true;
}

QSize TTableWidget::GetSectionHeaderSize(int section) const
{
    return QSize(horizontalHeader()->sectionSize(section), horizontalHeader()->height());
}

QPoint TTableWidget::GetSectionHeaderPosition(int section) const
{
    // The position follows horizontal scrolling, so a section scrolled out to the left has a
    // negative x within the header.
    const QPoint inHeader(horizontalHeader()->sectionViewportPosition(section), 0);
    QWidget *parent = parentWidget();
    // mapTo needs an ancestor of the header; a table without a parent gives the position in its
    // own coordinates.
    return horizontalHeader()->mapTo(parent ? parent : const_cast<TTableWidget *>(this), inHeader);
}

void TTableWidget::ResizeColumns(bool toContents)
{
    if (toContents) {
        resizeColumnsToContents();
        return;
    }
    const int columns = columnCount();
    if (columns < 1)
        return;
    // Whole division leaves a remainder: 500 pixels over 3 columns gives 166 each, and the last
    // column, set to stretch in the constructor, takes up the other 2.
    const int width = viewport()->width() / columns;
    for (int column = 0; column < columns; ++column)
        setColumnWidth(column, width);
}

void TTableWidget::RefreshProperties(const TEditItem *columnItems, bool resize)
{
    RefreshProperties(columnItems);
    // With null items the old descriptions stay, and so do the column widths.
    if (resize && columnItems)
        ResizeColumns(true);
}

QStringList TTableWidget::ShownRows() const
{
    QStringList shown;
    const QRect view = viewport()->rect();
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const QTableWidgetItem *cell = item(row, column);
            if (!cell || isRowHidden(row) || isColumnHidden(column))
                continue;
            const QRect area = visualItemRect(cell);
            // A cell that is partly in view is listed with its full rectangle, not just the
            // visible part.
            if (!view.intersects(area))
                continue;
            // The item's rectangle is in viewport coordinates; mapping it adds the offset of the
            // headers and frame.
            const QPoint corner = viewport()->mapTo(this, area.topLeft());
            // Where the cell's text is drawn: inside the style's text margins, as aligned.
            const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
            // Zero means the cell has no alignment set, so left and vertically centred is reported
            // instead.
            const int alignment = cell->textAlignment() ? cell->textAlignment() : int(Qt::AlignLeft | Qt::AlignVCenter);
            // A cell at x 30, 100 wide, with a margin of 3 reports its text at x 33 with width 94.
            // A column narrower than both margins reports width 0 rather than a negative one. The
            // font size comes from the cell's font completed by the table's.
            shown << QStringLiteral("%1,%2\t%3\t%4,%5,%6,%7\t%8\t\t%9,%10,%11,%12,%13\t%14")
                         .arg(row)
                         .arg(column)
                         .arg(cell->text())
                         .arg(corner.x())
                         .arg(corner.y())
                         .arg(area.width())
                         .arg(area.height())
                         .arg((cell->flags() & Qt::ItemIsEnabled) ? 1 : 0)
                         .arg(corner.x() + margin)
                         .arg(corner.y())
                         .arg(std::max(0, area.width() - 2 * margin))
                         .arg(area.height())
                         .arg(alignment)
                         .arg(QFontInfo(cell->font().resolve(font())).pixelSize());
        }
    }
    return shown;
}
