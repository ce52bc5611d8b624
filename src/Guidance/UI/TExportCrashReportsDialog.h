#ifndef TEXPORTCRASHREPORTSDIALOG_H
#define TEXPORTCRASHREPORTSDIALOG_H

#include "TWindow.h"

#include <QFileInfo>
#include <QList>

// Offers the operator to copy the console's crash reports to a USB drive.
class TExportCrashReportsDialog : public TWindow
{
    Q_OBJECT

public:
    explicit TExportCrashReportsDialog(QWidget *parent);

    void SetCrashReportFiles(const QList<QFileInfo> &files) { m_Files = files; }
    const QList<QFileInfo> &GetCrashReportFiles() const { return m_Files; }

signals:
    void CrashReportsExported();

public slots:
    void OnUSBPresent(bool present);

private:
    QList<QFileInfo> m_Files;
};

#endif
