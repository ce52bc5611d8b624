#ifndef TTABLEWIDGET_H
#define TTABLEWIDGET_H

#include "TEditItem.h"

#include <QMap>
#include <QPair>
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
    // The cells in view as a reader of the screen sees them, one entry each:
    // "row,column<TAB>text<TAB>x,y,width,height<TAB>enabled", in the table's coordinates,
    // then an empty field, where the text is drawn ("x,y,width,height,flags") and the
    // font's pixel size.
    Q_INVOKABLE QStringList ShownRows() const;
    // A table whose columns are described by the items, one per column; the table opens
    // the editor of a cell the operator may edit.
    TTableWidget(int rows, int columns, const TEditItem *columnItems, QWidget *parent, int style);
    // A table whose columns are described by the items, one per column, each giving its
    // column's title and, for a choice column, its options; its owner edits the cells
    // it hears clicked.
    TTableWidget(int rows, int columns, const QList<TEditItem> &columnItems, QWidget *parent, int style);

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
    // The operator chose a new value for the cell: a number, or an option's index.
    void NewValue(int row, int column, double value);

private:
    TEditItem m_Column;

public:
    // The column descriptions, one item per column: titles, kinds, limits and options;
    // every cell without a description of its own follows its column's. A column whose
    // item is disabled is disabled.
    void RefreshProperties(const TEditItem *columnItems);
    // A description of the cell's own, replacing its column's for that cell.
    void RefreshProperties(int row, int column, const TEditItem &item);
    // The cell's description: its own, else its column's.
    TEditItem GetTableProperties(int row, int column) const;
    // The column's description; the first column's for a table made with one item.
    TEditItem GetColumnItem(int column) const;
    // A cell's value: a number shown with its description's decimals, or an option's
    // index shown as that option's text.
    void SetTableValue(int row, int column, double value);
    // 0 for a cell outside the table or one given only a text.
    double GetTableValue(int row, int column) const;
    QString GetTableStringValue(int row, int column) const;
    // A disabled column's cells cannot be edited.
    void SetColumnEnabled(int column, bool enabled);
    bool IsColumnEnabled(int column) const;
    void SetRowTitles(const QStringList &titles);
    QStringList GetRowTitles() const;
    void SetCornerButtonLabel(const QString &label);
    QString GetCornerButtonLabel() const { return m_CornerLabel; }
    // Whether the operator may edit the cell: it and its column are enabled.
    bool IsCellEditable(int row, int column) const;
    // The operator's choice for an editable cell, as the cell's editor hands it on: a
    // number is kept inside the description's limits, an option index must be offered
    // and available. The value is kept and announced; false when it is refused.
    bool ChooseValue(int row, int column, double value);
    // The operator's text for an editable text cell: kept and announced with the value 0.
    bool ChooseText(int row, int column, const QString &text);
    // Width and height of the column's header section, and where it lies in the
    // coordinates of the table's parent.
    QSize GetSectionHeaderSize(int section) const;
    QPoint GetSectionHeaderPosition(int section) const;

private:
    void OnCellClicked(int row, int column);
    void OpenEditor(int row, int column);

    QVector<TEditItem> m_ColumnItems;
    QMap<QPair<int, int>, TEditItem> m_CellItems;
    QVector<bool> m_ColumnEnabled;
    QString m_CornerLabel;

public:
    // A disabled cell cannot be chosen for editing; a cell outside the table is ignored.
    void SetItemEnabled(int row, int column, bool enabled);
    bool IsItemEnabled(int row, int column) const;
    // The background of an enabled cell by the makers' colour index; -1 while none is set.
    void SetEnabledBackground(int row, int column, int colorIndex);
    int GetEnabledBackground(int row, int column) const;
    // How the columns take their widths, as the header's resize modes number them
    // (0 interactive, 1 stretched, 2 fixed, 3 to the contents).
    void SetColumnResizingBehaviour(int behaviour);
    // The columns fit their contents, or share the table's width evenly.
    void ResizeColumns(bool toContents);
    // The columns take the items again and, with resize, fit their contents.
    void RefreshProperties(const TEditItem *columnItems, bool resize);
};

#endif
