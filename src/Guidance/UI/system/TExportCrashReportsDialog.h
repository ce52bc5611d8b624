#ifndef TEXPORTCRASHREPORTSDIALOG_H
#define TEXPORTCRASHREPORTSDIALOG_H

#include "TMessageDialog.h"

#include <QFileInfo>
#include <QList>

class TFileCopyTask;
class TFileCopyTaskPopup;

// Asks the operator to take the crash reports of earlier runs to a USB drive for the
// service representative. The copy runs in the main worker thread under a progress
// pop-up; once every file of the reports is on the drive the dialog announces it, and
// the reports may go.
class TExportCrashReportsDialog : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TExportCrashReportsDialog(QWidget *parent);
    ~TExportCrashReportsDialog() override;

    void Setup() override;
    void SetCrashReports(const QList<QFileInfo> &reports);
    QList<QFileInfo> GetCrashReports() const { return m_CrashReports; }
    bool IsExportEnabled() const;
    TFileCopyTask *GetCopyTask() const { return m_CopyTask; }
    TFileCopyTaskPopup *GetCopyPopup() const { return m_CopyPopup; }

signals:
    void CrashReportsExported();

public slots:
    void OnUSBPresent(bool present);
    void OnOk() override;
    void OnProgress(int percentage, int copied, int skipped);

private:
    QList<QFileInfo> m_CrashReports;
    // Lives in the worker thread once set up: deleted there, never from here.
    TFileCopyTask *m_CopyTask;
    TFileCopyTaskPopup *m_CopyPopup = nullptr;
    // The files the running export must copy; -1 while none runs.
    int m_FilesToCopy = -1;
};

#endif
