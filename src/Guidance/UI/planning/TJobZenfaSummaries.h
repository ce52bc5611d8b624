#ifndef TJOBZENFASUMMARIES_H
#define TJOBZENFASUMMARIES_H

#include "TEditItem.h"
#include "TSummary.h"

class QWidget;
class TEditProperty;
class TShadowedLabel;
class TTableWidget;

// The five pages of the planning record: each reads its inputs from the job
// information when the window is shown and writes them back on OK.

// Basic data: measure, date, application rate, driver, implement and tank capacity.
class TJobZenfaBasicSummary : public TSummary
{
    Q_OBJECT

public:
    TJobZenfaBasicSummary();

    void Restore() override;
    void Store() override;

    double GetApplicationRate() const;
    double GetTankCapacity() const;

private:
    TEditProperty *m_Measure;
    TEditProperty *m_Date;
    TEditProperty *m_ApplicationRate;
    TEditProperty *m_DriverName;
    TEditProperty *m_ImplementName;
    TEditProperty *m_TankCapacity;
};

// The six fields of the job, their names and sizes, and the sum of their areas.
class TJobZenfaFieldSummary : public TSummary
{
    Q_OBJECT

public:
    TJobZenfaFieldSummary();
    ~TJobZenfaFieldSummary() override;

    void Restore() override;
    void Store() override;
    void CreateWidgetBlock() override;

    // The sum of every row's size, named or not.
    double GetFieldArea() const { return m_FieldArea; }
    TTableWidget *GetTable() const { return m_Table; }
    TShadowedLabel *GetSumLabel() const { return m_SumLabel; }

public slots:
    void OnNewValue(int row, int column, double value);

private:
    QWidget *m_Widget = nullptr;
    TTableWidget *m_Table = nullptr;
    TEditItem *m_NameColumn;
    TEditItem *m_SizeColumn;
    TEditItem *m_UnitsColumn;
    TShadowedLabel *m_SumLabel = nullptr;
    double m_FieldArea = 0.0;
};

// The six plant protective agents: name, rate and the unit of the rate.
class TJobZenfaAgentSummary : public TSummary
{
    Q_OBJECT

public:
    TJobZenfaAgentSummary();
    ~TJobZenfaAgentSummary() override;

    void Restore() override;
    void Store() override;
    void CreateWidgetBlock() override;

    TTableWidget *GetTable() const { return m_Table; }

public slots:
    void OnNewValue(int row, int column, double value);

private:
    QWidget *m_Widget = nullptr;
    TTableWidget *m_Table = nullptr;
    TEditItem *m_NameColumn;
    TEditItem *m_RateColumn;
    TEditItem *m_UnitsColumn;
};

// The liquid fertilizer: N-quantity, concentration and specific weight.
class TJobZenfaFertilizerSummary : public TSummary
{
    Q_OBJECT

public:
    TJobZenfaFertilizerSummary();

    void Restore() override;
    void Store() override;

    // The fertilizer's rate; the one computed last while the inputs give none.
    double GetFertilizerRate();

private:
    TEditProperty *m_NQuantity;
    TEditProperty *m_Concentration;
    TEditProperty *m_SpecificWeight;
    double m_FertilizerRate = 0.0;
};

// The last filling: the area still to be treated and the amount left in the tank.
class TJobZenfaLastFillSummary : public TSummary
{
    Q_OBJECT

public:
    TJobZenfaLastFillSummary();

    void Restore() override;
    void Store() override;

    double GetAreaToTreat() const;
    double GetResidualAmount() const;

private:
    TEditProperty *m_AreaToTreat;
    TEditProperty *m_ResidualAmount;
};

#endif
