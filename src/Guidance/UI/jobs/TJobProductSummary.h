#ifndef TJOBPRODUCTSUMMARY_H
#define TJOBPRODUCTSUMMARY_H

#include "TEditItem.h"
#include "TPushButton.h"
#include "TSummary.h"
#include "TTableWidget.h"

#include <QPointer>

class QTableWidgetItem;

// The products the job applied: a table of name, rate and rate unit, one row per
// product, read from and written to the job information. A row without a name is not
// recorded; Add appends a row up to the most products a job records.
class TJobProductSummary : public TSummary
{
    Q_OBJECT

public:
    enum EColumn
    {
        NameColumn = 0,
        RateColumn = 1,
        UnitsColumn = 2,
    };

    explicit TJobProductSummary(QObject *parent = nullptr);

    void Restore() override;
    void Store() override;
    void CreateWidgetBlock() override;

    // Null until the widget block exists.
    TTableWidget *GetTable() const { return m_Table; }
    TPushButton *GetAddButton() const { return m_AddButton; }
    // The unit types the units column offers, in option order, as parameter 6564 chose
    // them when the block was built.
    const QList<int> &GetUnitTypes() const { return m_UnitTypes; }

public slots:
    void AddNewProduct(int productId);

private slots:
    // The operator types a name or a rate into its cell, and steps a unit to the next.
    void OnCellClicked(int row, int column);
    void OnCellEdited(QTableWidgetItem *cell);

private:
    // The units column's value for a stored units text: its option, the first for an
    // empty or unknown text.
    int UnitOption(const QString &units) const;
    void FillRow(int row, int product);

    TEditItem m_Columns[3];
    QList<int> m_UnitTypes;
    QPointer<TTableWidget> m_Table;
    QPointer<TPushButton> m_AddButton;
};

#endif
