#ifndef TINLINETABLEEDIT_H
#define TINLINETABLEEDIT_H

#include "TInlineEdit.h"
#include "TUnitsSelectorProps.h"

#include <QList>
#include <QString>
#include <QStringList>

class TEditProperty;
class TTableWidget;

// A set-up page of property rows with a table below them. Each column is described by
// a record of the same kind as a row's (title, shown, number or option list, range,
// decimals, unit, editable check), which the page owns. A touched cell opens its editor
// unless the column is hidden or disabled, the cell is disabled, or the column's
// editable check refuses (its refusal notice then runs); a finished edit is kept in the
// cell and handed to OnNewTableValue.
//
// The page builds its rows and columns in setProperties, which Setup runs once; each
// showing lays out the tabs (UpdateTabBar) and reads the page (RestoreSettings).
class TInlineTableEdit : public TInlineEdit
{
    Q_OBJECT

public:
    // tabBar: tabs above the rows; halfWidth: the table starts at half the page's width;
    // style: the makers' table style number.
    TInlineTableEdit(QWidget *parent, bool tabBar, bool halfWidth, int style);

    void Setup() override;
    // The page hands its rows on with TInlineEdit::setProperties and its columns with
    // SetTableColumns, then runs this base, which draws them.
    using TInlineEdit::setProperties;
    virtual void setProperties();
    // Column titles and visibility follow the column records; then the rows are drawn.
    void RefreshProperties() override;

    // The page's column records, which it owns and keeps alive.
    void SetTableColumns(TEditProperty *columns, int count);
    int GetTableColumnCount() const { return m_ColumnCount; }
    // Null for an index outside the columns.
    TEditProperty *GetTableColumn(int column) const;
    // The units a column may be shown in, in the order offered.
    void SetColumnUnitChoices(int column, const QList<TUnitsSelectorProps> &choices);
    QList<TUnitsSelectorProps> GetColumnUnitChoices(int column) const;

    // No cell of the table stays selected.
    void UnselectAllItems();
    TTableWidget *GetTable() const { return m_Table; }
    // Cells of rows and columns that remain keep their values.
    void SetTableSize(int rows, int columns);
    // A number cell: its value, shown with its column's decimals in its column's unit.
    void SetTableValue(int row, int column, double value);
    // 0 for a cell outside the table or one given only a text.
    double GetTableValue(int row, int column) const;
    void SetTableStringValue(int row, int column, const QString &text);
    // Empty for a cell outside the table.
    QString GetTableStringValue(int row, int column) const;
    void SetHalfWidthTable(bool half);
    bool IsHalfWidthTable() const { return m_HalfWidth; }
    void SetCornerButtonLabel(const QString &label);
    QString GetCornerButtonLabel() const { return m_CornerLabel; }

protected:
    // The title or tabs that come or go move the table under them.
    void RowsMoved() override;
    // Draws the corner button with its label, which Qt's corner leaves out.
    bool eventFilter(QObject *watched, QEvent *event) override;

public:

    bool IsTableEditing() const { return m_EditedRow >= 0; }
    // The value the editor holds for the cell being edited: a number, or the index of
    // the chosen option.
    void SetEditedTableValue(double value);

public slots:
    // A cell's edit is finished; the base does nothing with it.
    virtual void OnNewTableValue(int row, int column, double value);
    // The operator touched the cell: its editor opens unless it is refused.
    virtual void OnItemClicked(int row, int column);
    // The editor is closed with its value: a number is kept inside the column's range, an
    // option's text is written into the cell; the value is handed to OnNewTableValue.
    virtual void OnFinishedTableEditing();
    // The editor is closed without a change.
    virtual void OnTableCancel();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Header titles and hidden columns from the column records.
    void ApplyColumns();
    void PlaceTable();

    TTableWidget *m_Table;
    TEditProperty *m_Columns = nullptr;
    int m_ColumnCount = 0;
    QList<QList<TUnitsSelectorProps>> m_UnitChoices;
    bool m_HalfWidth;
    QString m_CornerLabel;
    int m_EditedRow = -1;
    int m_EditedColumn = -1;
    double m_EditedValue = 0.0;

public:
    // The titles beside the rows, in row order.
    void SetRowTitles(const QStringList &titles);
    QStringList GetRowTitles() const;
    // Every cell of the column may be chosen, or none.
    void SetTableColumnEnabled(int column, bool enabled);
    // A column whose cells the page changes itself (a click toggles them, say) opens no
    // editor; every column opens one until told otherwise.
    void SetUseEditWidget(int column, bool use);
    bool IsEditWidgetUsed(int column) const { return !m_ColumnsWithoutEditor.contains(column); }
    // Whether cells show their enabled or disabled icon; the icon is set per cell.
    void SetShowIconForItem(bool show) { m_ShowIcons = show; }
    bool IsIconShownForItem() const { return m_ShowIcons; }
    void SetIconForItem(int row, int column, bool enabled);
    // The table may be put away, leaving the rows alone on the page.
    void SetTableVisibility(bool visible);
    bool IsTableVisible() const;
    // A disabled cell cannot be chosen for editing; a cell outside the table is ignored.
    void SetTableItemEnabled(int row, int column, bool enabled);
    // Whether the rows show their titles.
    void SetShowVerticalHeaderItem(bool show);

private:
    QList<int> m_ColumnsWithoutEditor;
    bool m_ShowIcons = false;

public:
    // A hidden row keeps its cells; a row outside the table is ignored.
    void SetRowVisibility(int row, bool visible);
    bool IsRowVisible(int row) const;
    // The cell shows the icon of the console's image resources by that name (none for an
    // empty name); a cell outside the table is ignored.
    void SetIcon(int row, int column, const QString &name);
    // Empty for a cell without a named icon.
    QString GetIcon(int row, int column) const;
    // The table's current cell; -1 and -1 while none is chosen.
    void GetSelectedRowColumn(int &row, int &column) const;
    // Makes the cell the current and only selected one; a cell outside the table clears
    // the choice.
    void SetSelectedRowColumn(int row, int column);
    // Whether the rows beside the table are highlighted while a cell is chosen, and the
    // makers' highlight style, which this library keeps without drawing it differently.
    void SetHighlightProperties(bool highlight, int style);
    bool IsHighlightingProperties() const { return m_HighlightProperties; }
    int GetHighlightStyle() const { return m_HighlightStyle; }

private:
    bool m_HighlightProperties = false;
    int m_HighlightStyle = 0;
};

#endif
