#ifndef TJOBEXPORTACTIONSWINDOW_H
#define TJOBEXPORTACTIONSWINDOW_H

#include "TLabel.h"
#include "TTaskWindow.h"

#include <QHBoxLayout>

class QShowEvent;
class TMessageDialog;
class TPushButton;

// What to do with the jobs chosen in the inventory manager (export them, report on
// them) and where the results go (the USB drive, the online farm-data service's
// folder). OK hands both choices over as bit masks; the owner carries the export out.
class TJobExportActionsWindow : public TTaskWindow
{
    Q_OBJECT

public:
    // The bits of JobExportActionsSelected.
    enum EAction
    {
        ExportJobAction = 1,
        CreateJobReportAction = 2,
    };
    enum EDestination
    {
        USBDestination = 1,
        SecondDestination = 2,
        DataServiceDestination = 4,
    };

    explicit TJobExportActionsWindow(QWidget *parent);
    ~TJobExportActionsWindow() override;

    void Setup() override;

    // Whether a USB drive is present, for every window of the class; it takes effect
    // at the next reset of a window, not in one that is open.
    void SetUSBAvailable(bool available);
    // Whether an export has anywhere to go: a USB drive, or the online farm-data service.
    static bool IsAnyDestinationAvailable();

    TPushButton *GetExportJobButton() const { return m_ExportJob; }
    TPushButton *GetCreateJobReportButton() const { return m_CreateJobReport; }
    TPushButton *GetUSBDestinationButton() const { return m_USBDestination; }
    TPushButton *GetSecondDestinationButton() const { return m_SecondDestination; }
    TPushButton *GetDataServiceDestinationButton() const { return m_DataServiceDestination; }
    const TLabel &GetActionCaption() const { return m_ActionCaption; }
    const TLabel &GetDestinationCaption() const { return m_DestinationCaption; }
    TMessageDialog *GetErrorDialog() const { return m_ErrorDialog; }

signals:
    void JobExportActionsSelected(int actions, int destinations);

public slots:
    void OnJobExportActionButtonClicked(int buttonId);
    void OnOk() override;
    void OnCancel() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Reset();

    TPushButton *m_ExportJob;
    TPushButton *m_CreateJobReport;
    TPushButton *m_USBDestination;
    TPushButton *m_SecondDestination;
    TPushButton *m_DataServiceDestination;
    QHBoxLayout m_DestinationRow;
    TLabel m_ActionCaption;
    TLabel m_DestinationCaption;
    TMessageDialog *m_ErrorDialog;
    bool m_ResetOnShow = true;

    static bool ms_USBAvailable;
};

#endif
