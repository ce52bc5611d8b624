#ifndef TTABLEWIDGET_H
#define TTABLEWIDGET_H

#include "TEditItem.h"

#include <QTableWidget>
#include <QVector>

// The console's table: rows of text cells with an optional enabled or disabled icon,
// one header item per column made from the column's edit item. A click on a cell is
// announced with its row and column.
class TTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    // style is the makers' table style number.
    TTableWidget(int rows, int columns, const TEditItem &column, QWidget *parent, int style);
    // One edit item per column, kept by its owner for the table's life: a text, number
    // or choice column that the operator edits in place while it is enabled. The
    // header shows each item's title.
    TTableWidget(int rows, int columns, const QVector<TEditItem *> &items, QWidget *parent, int style);

    // Every cell of the new size has an item.
    void SetTableSize(int rows, int columns, bool resizeToContents, int headerRows);
    void SetTableStringValue(int row, int column, const QString &text);
    // The cell shows the enabled or the disabled icon.
    void SetIconForItem(int row, int column, bool enabled);
    // Whether the cell shows the enabled icon; false for a cell without an icon.
    bool IsItemIconEnabled(int row, int column) const;
    void SelectTableItem(int row, int column);
    void SetMaximumTableHeight(int height, bool fit);
    void SetShowVerticalHeaderItem(bool show);

signals:
    void ItemClicked(int row, int column);
    // The operator changed the cell: a number column's value, a choice column's index,
    // 0 for a text column.
    void NewValue(int row, int column, double value);

private:
    TEditItem m_Column;

public:
    // A disabled cell cannot be chosen for editing; a cell outside the table is ignored.
    void SetItemEnabled(int row, int column, bool enabled);
    bool IsItemEnabled(int row, int column) const;
    // How the columns take their widths, as the header's resize modes number them
    // (0 interactive, 1 stretched, 2 fixed, 3 to the contents).
    void SetColumnResizingBehaviour(int behaviour);

    // --- Cells of columns with an edit item each --------------------------------------
public:
    // A number column shows the value with its decimals, a choice column the option of
    // that index (kept as the cell's value); a text column shows the number as text.
    void SetTableValue(int row, int column, double value);
    // The number or choice index of the cell; 0 for a cell outside the table.
    double GetTableValue(int row, int column) const;
    QString GetTableStringValue(int row, int column) const;
    // The operator's entry into a cell, as its editor makes it: kept inside the
    // column's range and announced with NewValue. A disabled column takes none.
    void EnterTableValue(int row, int column, double value);
    void EnterTableText(int row, int column, const QString &text);
    // A disabled column takes no edits.
    void SetColumnEnabled(int column, bool enabled);
    bool IsColumnEnabled(int column) const;
    // Reads the columns' edit items again: header titles, ranges and options.
    void RefreshProperties(bool resize);
    // The edit item of the column; an empty one outside the columns.
    TEditItem GetColumnItem(int column) const;
    // Width and height of the column's header section, and where it lies in the
    // coordinates of the table's parent.
    QSize GetSectionHeaderSize(int section) const;
    QPoint GetSectionHeaderPosition(int section) const;

private:
    void OnCellChanged(QTableWidgetItem *cell);
    const TEditItem *ColumnItem(int column) const;
    // The cell's text for a value of the column.
    QString CellText(int column, double value) const;

    QVector<TEditItem *> m_Columns;
    QVector<bool> m_ColumnEnabled;
    bool m_Writing = false;
};

#endif
