#include "TExportCrashReportsDialog.h"

#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

TExportCrashReportsDialog::TExportCrashReportsDialog(QWidget *parent)
    : TPopupWindow(parent)
    , m_Text(new QLabel(this))
{
    SetTitle(tr("Crash Reports"));
    m_Text->setWordWrap(true);
    GetContentLayout()->addWidget(m_Text);
    QPushButton *exportButton = AddButton(tr("Export"));
    QPushButton *close = AddButton(tr("Close"));
    connect(exportButton, &QPushButton::clicked, this, [this] { Export(); });
    connect(close, &QPushButton::clicked, this, &TPopupWindow::HideWindow);
    OnUSBPresent(TSystemSettingsProxy().IsExternalDrivePresent());
}

void TExportCrashReportsDialog::SetCrashReportFiles(const QStringList &files)
{
    m_Files = files;
    m_Text->setText(tr("The console stopped unexpectedly. %n crash report(s) can be exported to a USB drive.", "",
                       files.size()));
}

bool TExportCrashReportsDialog::IsExportEnabled() const
{
    return GetButton(0)->isEnabled();
}

void TExportCrashReportsDialog::OnUSBPresent(bool present)
{
    m_USBPresent = present;
    GetButton(0)->setEnabled(present);
}

bool TExportCrashReportsDialog::Export()
{
    if (!m_USBPresent)
        return false;
    const QString drive = TSystemSettings::GetExternalDrivePath();
    for (const QString &file : qAsConst(m_Files)) {
        const QString target = drive + QLatin1Char('/') + QFileInfo(file).fileName();
        QFile::remove(target);
        if (!QFile::copy(file, target)) {
            m_Text->setText(tr("The crash reports could not be copied to the USB drive."));
            return false;
        }
    }
    m_Text->setText(tr("The crash reports were exported."));
    HideWindow();
    emit CrashReportsExported();
    return true;
}
