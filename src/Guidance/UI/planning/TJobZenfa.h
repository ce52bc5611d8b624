#ifndef TJOBZENFA_H
#define TJOBZENFA_H

#include "TPlanningRecords.h"
#include "TTaskWindow.h"

#include <QList>
#include <QString>

class TLabel;
class TPropertyBlock;
class TSummary;
struct SPlanningInputs;

// The planning record of a spraying job: the operator accepts the terms of use, then
// fills in five pages of planning inputs. OK stores them into the job, computes the
// spray plan and sends its four records to the results window's blocks.
class TJobZenfa : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 170;
    static constexpr int ResultsScreenId = 171;
    enum EPage
    {
        BasicPage,
        FieldPage,
        AgentPage,
        FertilizerPage,
        LastFillPage,
        PageCount,
    };

    explicit TJobZenfa(QWidget *parent);
    ~TJobZenfa() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void Setup() override;
    void MakeSystemConnections() override;

    // The page of that number; null outside the pages.
    Q_INVOKABLE TPropertyBlock *GetSummaryPage(int index) const;
    // What to add to a tank holding residual litres, from the inputs of the last OK;
    // quantities stay as they are before the first OK or without a rate and capacity.
    void CalculateRefillQuantities(double residual, TProductInfo &quantities) const;

    bool IsTermsPending() const { return m_TermsPending; }
    TLabel *GetTermsLabel() const { return m_TermsLabel; }

signals:
    void PurchaseBlock(TProductInfo info);
    void LastFillBlock(TLastFillInfo info);
    void PlanningBlock(TPlanningInfo info);
    void RefillBlock(TRefillInfo info);

public slots:
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void OnCancel() override;
    void OnToggleUpdates();
    void OnEnableUpdates();

protected slots:
    void OnMaxScrollLimit() override;
    void OnOk() override;

private:
    void RefreshTermsView();
    // The inputs of the pages and the agents of the job for one computation.
    SPlanningInputs Inputs() const;

    QString m_TermsText;
    QList<TSummary *> m_Summaries;
    double m_ApplicationRate = 0.0;
    double m_TankCapacity = 0.0;
    bool m_TermsPending = true;
    TProductInfo m_PurchaseInfo;
    TLastFillInfo m_LastFillInfo;
    TPlanningInfo m_PlanningInfo;
    TRefillInfo m_RefillInfo;
    TLabel *m_TermsLabel = nullptr;
    int m_ResidualLevels[PlanningResidualLevelCount] = {};
};

#endif
