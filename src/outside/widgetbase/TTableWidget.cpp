#include "TTableWidget.h"

#include <QHeaderView>

namespace {

// Marks a cell's icon as the enabled one.
constexpr int IconEnabledRole = Qt::UserRole + 1;
// The number behind a cell's text.
constexpr int ValueRole = Qt::UserRole + 2;

} // namespace

TTableWidget::TTableWidget(int rows, int columns, const TEditItem &column, QWidget *parent, int)
    : QTableWidget(parent), m_Column(column)
{
    SetTableSize(rows, columns, false, 1);
    setHorizontalHeaderLabels({column.Title});
    Init();
}

TTableWidget::TTableWidget(int rows, int columns, const QList<TEditItem> &columnItems, QWidget *parent, int)
    : QTableWidget(parent), m_Column(columnItems.value(0)), m_Columns(columnItems)
{
    SetTableSize(rows, columns, false, 1);
    QStringList titles;
    for (const TEditItem &item : columnItems)
        titles.append(item.Title);
    setHorizontalHeaderLabels(titles);
    Init();
}

void TTableWidget::Init()
{
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableWidget::cellClicked, this, &TTableWidget::ItemClicked);
}

void TTableWidget::SetTableSize(int rows, int columns, bool resizeToContents, int)
{
    setRowCount(rows);
    setColumnCount(columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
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

QString TTableWidget::GetTableStringValue(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    return cell ? cell->text() : QString();
}

TEditItem TTableWidget::GetColumnItem(int column) const
{
    return column >= 0 && column < m_Columns.size() ? m_Columns[column] : m_Column;
}

void TTableWidget::SetTableValue(int row, int column, double value)
{
    QTableWidgetItem *cell = QTableWidget::item(row, column);
    if (!cell)
        return;
    cell->setData(ValueRole, value);
    const TEditItem item = GetColumnItem(column);
    if (!item.Options.isEmpty())
        cell->setText(item.Options.value(int(value)));
    else
        cell->setText(QString::number(value, 'f', item.Precision));
}

double TTableWidget::GetTableValue(int row, int column) const
{
    const QTableWidgetItem *cell = QTableWidget::item(row, column);
    return cell ? cell->data(ValueRole).toDouble() : 0.0;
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
