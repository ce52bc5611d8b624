#include "TTableWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// Marks a cell's icon as the enabled one.
constexpr int IconEnabledRole = Qt::UserRole + 1;
// The number or option index a cell holds.
constexpr int CellValueRole = Qt::UserRole + 2;

// Edits a cell in the editor its column's item asks for: the options of a choice, a
// number inside the range with the column's decimals, or a line of text.
class TColumnDelegate : public QStyledItemDelegate
{
public:
    TColumnDelegate(const TTableWidget *table) : QStyledItemDelegate(const_cast<TTableWidget *>(table)), m_Table(table)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const TEditItem item = m_Table->GetColumnItem(index.column());
        if (item.Kind == TEditItem::ChoiceKind) {
            auto *choice = new QComboBox(parent);
            choice->addItems(item.Options.values());
            return choice;
        }
        if (item.Kind == TEditItem::NumberKind) {
            auto *number = new QDoubleSpinBox(parent);
            number->setRange(item.Minimum, item.Maximum);
            number->setDecimals(item.Precision);
            number->setSingleStep(item.Step);
            return number;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const double value = index.data(CellValueRole).toDouble();
        if (auto *choice = qobject_cast<QComboBox *>(editor))
            choice->setCurrentIndex(int(value));
        else if (auto *number = qobject_cast<QDoubleSpinBox *>(editor))
            number->setValue(value);
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The table writes the cell's text from the value.
        if (auto *choice = qobject_cast<QComboBox *>(editor))
            model->setData(index, choice->currentIndex(), CellValueRole);
        else if (auto *number = qobject_cast<QDoubleSpinBox *>(editor))
            model->setData(index, number->value(), CellValueRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    const TTableWidget *m_Table;
};

} // namespace

TTableWidget::TTableWidget(int rows, int columns, const TEditItem &column, QWidget *parent, int)
    : QTableWidget(parent), m_Column(column)
{
    SetTableSize(rows, columns, false, 1);
    setHorizontalHeaderLabels({column.Title});
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableWidget::cellClicked, this, &TTableWidget::ItemClicked);
}

TTableWidget::TTableWidget(int rows, int columns, const QVector<TEditItem *> &items, QWidget *parent, int)
    : QTableWidget(parent), m_Columns(items), m_ColumnEnabled(items.size(), true)
{
    SetTableSize(rows, columns, false, 1);
    RefreshProperties(false);
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TColumnDelegate(this));
    connect(this, &QTableWidget::cellClicked, this, &TTableWidget::ItemClicked);
    connect(this, &QTableWidget::itemChanged, this, &TTableWidget::OnCellChanged);
}

void TTableWidget::SetTableSize(int rows, int columns, bool resizeToContents, int)
{
    setRowCount(rows);
    setColumnCount(columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!QTableWidget::item(row, column)) {
                auto *cell = new QTableWidgetItem;
                if (column < m_ColumnEnabled.size() && !m_ColumnEnabled[column])
                    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
                const QSignalBlocker quiet(this);
                setItem(row, column, cell);
            }
        }
    }
    if (resizeToContents)
        resizeRowsToContents();
}

void TTableWidget::SetTableStringValue(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = QTableWidget::item(row, column)) {
        m_Writing = true;
        cell->setText(text);
        m_Writing = false;
    }
}

void TTableWidget::SetIconForItem(int row, int column, bool enabled)
{
    QTableWidgetItem *cell = QTableWidget::item(row, column);
    if (!cell)
        return;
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
    if (QTableWidgetItem *cell = QTableWidget::item(row, column))
        cell->setFlags(enabled ? cell->flags() | Qt::ItemIsEnabled : cell->flags() & ~Qt::ItemIsEnabled);
}

bool TTableWidget::IsItemEnabled(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    return cell && (cell->flags() & Qt::ItemIsEnabled);
}

void TTableWidget::SetColumnResizingBehaviour(int behaviour)
{
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeMode(qBound(0, behaviour, 3)));
}

void TTableWidget::SetTableValue(int row, int column, double value)
{
    QTableWidgetItem *cell = QTableWidget::item(row, column);
    if (!cell)
        return;
    m_Writing = true;
    cell->setData(CellValueRole, value);
    cell->setText(CellText(column, value));
    m_Writing = false;
}

void TTableWidget::EnterTableValue(int row, int column, double value)
{
    QTableWidgetItem *cell = QTableWidget::item(row, column);
    if (cell && IsColumnEnabled(column))
        cell->setData(CellValueRole, value);
}

void TTableWidget::EnterTableText(int row, int column, const QString &text)
{
    QTableWidgetItem *cell = QTableWidget::item(row, column);
    if (cell && IsColumnEnabled(column))
        cell->setText(text);
}

double TTableWidget::GetTableValue(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    return cell ? cell->data(CellValueRole).toDouble() : 0.0;
}

QString TTableWidget::GetTableStringValue(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    return cell ? cell->text() : QString();
}

void TTableWidget::SetColumnEnabled(int column, bool enabled)
{
    if (column < 0 || column >= m_ColumnEnabled.size())
        return;
    m_ColumnEnabled[column] = enabled;
    const QSignalBlocker quiet(this);
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem *cell = QTableWidget::item(row, column))
            cell->setFlags(enabled ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
    }
}

bool TTableWidget::IsColumnEnabled(int column) const
{
    return column >= 0 && column < m_ColumnEnabled.size() && m_ColumnEnabled[column];
}

void TTableWidget::RefreshProperties(bool resize)
{
    QStringList titles;
    for (const TEditItem *item : m_Columns)
        titles << (item ? item->Title : QString());
    setHorizontalHeaderLabels(titles);
    if (resize)
        resizeColumnsToContents();
}

TEditItem TTableWidget::GetColumnItem(int column) const
{
    const TEditItem *item = ColumnItem(column);
    return item ? *item : TEditItem();
}

const TEditItem *TTableWidget::ColumnItem(int column) const
{
    return column >= 0 && column < m_Columns.size() ? m_Columns[column] : nullptr;
}

QSize TTableWidget::GetSectionHeaderSize(int section) const
{
    return QSize(horizontalHeader()->sectionSize(section), horizontalHeader()->height());
}

QPoint TTableWidget::GetSectionHeaderPosition(int section) const
{
    const QPoint inHeader(horizontalHeader()->sectionViewportPosition(section), 0);
    QWidget *parent = parentWidget();
    return parent ? horizontalHeader()->mapTo(parent, inHeader) : horizontalHeader()->mapTo(this, inHeader);
}

void TTableWidget::OnCellChanged(QTableWidgetItem *cell)
{
    if (m_Writing || !cell)
        return;
    const TEditItem *item = ColumnItem(cell->column());
    double value = 0.0;
    if (item && item->Kind != TEditItem::TextKind) {
        // A value typed past the column's range is kept inside it.
        value = qBound(item->Minimum, cell->data(CellValueRole).toDouble(), qMax(item->Minimum, item->Maximum));
        SetTableValue(cell->row(), cell->column(), value);
    }
    emit NewValue(cell->row(), cell->column(), value);
}

QString TTableWidget::CellText(int column, double value) const
{
    const TEditItem *item = ColumnItem(column);
    if (item && item->Kind == TEditItem::ChoiceKind)
        return item->Options.value(int(value));
    if (item && item->Kind == TEditItem::NumberKind)
        return QString::number(value, 'f', item->Precision);
    return QString::number(value);
}
