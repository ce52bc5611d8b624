#ifndef TEXPORTCRASHREPORTSDIALOG_H
#define TEXPORTCRASHREPORTSDIALOG_H

#include "TPopupWindow.h"

#include <QStringList>

class QLabel;

// Offers the crash reports of the last run for export to a USB drive. Export is possible
// while a drive is present; once every report is on the drive the dialog says so and
// closes.
class TExportCrashReportsDialog : public TPopupWindow
{
    Q_OBJECT

public:
    explicit TExportCrashReportsDialog(QWidget *parent);

    void SetCrashReportFiles(const QStringList &files);
    QStringList GetCrashReportFiles() const { return m_Files; }
    bool IsExportEnabled() const;

    // Copies every report to the drive's top folder; false (and nothing announced) when
    // a report could not be copied.
    bool Export();

signals:
    void CrashReportsExported();

public slots:
    void OnUSBPresent(bool present);

private:
    QStringList m_Files;
    QLabel *m_Text;
    bool m_USBPresent = false;
};

#endif
