#ifndef TDATAEXCHANGEFUNCTIONS_H
#define TDATAEXCHANGEFUNCTIONS_H

#include "TJobExportOptions.h"
#include "TJobExportOptionsScreen.h"

#include <QObject>

#include <memory>

class TMessageDialog;

// Takes job and task data off the console and brings task data onto it: the job report
// export through its options window and a progress notice, the Cropvane report, the task
// data and task report exports and the task-data import. It prepares windows and starts
// the work; the job exports run in the logging coordinator, whose results come back
// through the central controller. GUI thread.
class TDataExchangeFunctions : public QObject
{
    Q_OBJECT

public:
    // Job export destinations.
    static constexpr int UsbDestination = 0;
    static constexpr int UploadDestination = 2;

    TDataExchangeFunctions();
    ~TDataExchangeFunctions() override;

    // Opens the job report options for the destination and answers true when nothing
    // stands in the way; otherwise, with showRefusal, tells the operator why.
    bool JobExport(int destination, bool showRefusal);
    // Opens the task report export for the selected task; answers the export result
    // code: 3 without a selected task, else 12 (also when there is nothing to do).
    int ExportTaskReport();

    int GetExportDestination() const { return m_exportDestination; }
    TJobExportOptionsScreen &GetExportOptionsWindow() { return *m_exportOptionsWindow; }
    TMessageDialog *GetProgressDialog() const { return m_progressDialog; }

signals:
    void JobExportSuccess();
    void JobExportFailed(int error);

public slots:
    void ExportTaskData();
    void ImportTaskData();
    void CropvaneJobExport();

private slots:
    void OnJobExportComplete(int success);
    void OnCropvaneJobExportComplete(int success);
    void OnJobExportOptionsSelected(TJobExportOptions options);

private:
    // Refused or finished: the operation flag falls when the notice goes.
    static void ShowRefusal(const QString &text);
    void ShowProgress(const QString &title, const QString &text);
    // Closing a job export or report: the notice goes and the operation is over.
    void EndProgress();

    int m_exportDestination = UsbDestination;
    std::unique_ptr<TJobExportOptionsScreen> m_exportOptionsWindow;
    TMessageDialog *m_progressDialog;
};

#endif
