#ifndef TZENFARESULTBLOCKS_H
#define TZENFARESULTBLOCKS_H

#include "TPlanningRecords.h"

#include <QWidget>

// The result blocks of the planning record: a title and a value per row, filled from
// the planning record window's records each time the operator confirms the inputs.
// The blocks keep nothing of their own: what they show lives in their grid.

// The last filling: area still to be treated, residual amount, water, fertilizer and
// the agents.
class TLastFillBlock : public QWidget
{
    Q_OBJECT

public:
    TLastFillBlock();

protected slots:
    void PopulateLastFillInfo(TLastFillInfo info);
};

// What to buy for the whole field: water, fertilizer and the agents.
class TProductPurchaseBlock : public QWidget
{
    Q_OBJECT

public:
    TProductPurchaseBlock();

protected slots:
    void PopulatePurchaseInfo(TProductInfo info);
};

// The application rates, the number of fillings and the area one filling treats.
class TZenfaPlanningBlock : public QWidget
{
    Q_OBJECT

public:
    TZenfaPlanningBlock();

protected slots:
    void PopulatePlanningInfo(TPlanningInfo info);
};

#endif
