#ifndef TTABLEWIDGET_H
#define TTABLEWIDGET_H

#include "TEditItem.h"

#include <QTableWidget>

// The console's table: rows of text cells with an optional enabled or disabled icon,
// one header item per column made from the column's edit item. A click on a cell is
// announced with its row and column.
class TTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    // style is the makers' table style number.
    TTableWidget(int rows, int columns, const TEditItem &column, QWidget *parent, int style);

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

private:
    TEditItem m_Column;

public:
    // A disabled cell cannot be chosen for editing; a cell outside the table is ignored.
    void SetItemEnabled(int row, int column, bool enabled);
    bool IsItemEnabled(int row, int column) const;
    // How the columns take their widths, as the header's resize modes number them
    // (0 interactive, 1 stretched, 2 fixed, 3 to the contents).
    void SetColumnResizingBehaviour(int behaviour);
    // The caption of the button above the row headers.
    void SetCornerButtonLabel(const QString &text);
    QString GetCornerButtonLabel() const;
};

#endif
