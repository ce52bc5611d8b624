#ifndef TJOBZENFARESULTS_H
#define TJOBZENFARESULTS_H

#include "TMessageDialog.h"
#include "TTaskWindow.h"

class TLastFillBlock;
class TProductPurchaseBlock;
class TProductRefillBlock;
class TZenfaPlanningBlock;

// What the planning record computed, in four sections, and the export of the planning
// report of the active job to the USB drive.
class TJobZenfaResults : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 171;
    // The export's one code of success.
    static constexpr int ExportSucceeded = 12;

    explicit TJobZenfaResults(QWidget *parent);
    ~TJobZenfaResults() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void Setup() override;
    void MakeSystemConnections() override;

    // The blocks, for the planning report's pages.
    Q_INVOKABLE QWidget *GetPurchaseBlock() const;
    Q_INVOKABLE QWidget *GetRefillBlock() const;
    Q_INVOKABLE QWidget *GetLastFillBlock() const;
    Q_INVOKABLE QWidget *GetPlanningBlock() const;
    TMessageDialog &GetProgressDialog() { return m_ProgressDialog; }
    TMessageDialog &GetCompletionDialog() { return m_CompletionDialog; }

signals:
    void JobExportFailed(int error);

public slots:
    void OnOk() override;
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void OnPrintReport();
    void OnScrollToTop(QPoint p);
    void OnZenfaJobExportComplete(int success);
    void OnToggleUpdates();
    void OnEnableUpdates();

private:
    TMessageDialog m_ProgressDialog;
    TMessageDialog m_CompletionDialog;
    TProductPurchaseBlock *m_PurchaseBlock = nullptr;
    TProductRefillBlock *m_RefillBlock = nullptr;
    TLastFillBlock *m_LastFillBlock = nullptr;
    TZenfaPlanningBlock *m_PlanningBlock = nullptr;
};

#endif
