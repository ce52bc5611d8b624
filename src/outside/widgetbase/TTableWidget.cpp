#include "TTableWidget.h"

#include <QAbstractButton>
#include <QHeaderView>

namespace {

// Marks a cell's icon as the enabled one.
constexpr int IconEnabledRole = Qt::UserRole + 1;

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

void TTableWidget::SetCornerButtonLabel(const QString &text)
{
    if (auto *corner = findChild<QAbstractButton *>())
        corner->setText(text);
}

QString TTableWidget::GetCornerButtonLabel() const
{
    const auto *corner = findChild<QAbstractButton *>();
    return corner ? corner->text() : QString();
}
