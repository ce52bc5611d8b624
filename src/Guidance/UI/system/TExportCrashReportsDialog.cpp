#include "TExportCrashReportsDialog.h"

#include "TFileSystemHelper.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QBoxLayout>
#include <QDir>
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
        // A report is a folder of its own; a plain file is taken as it is.
        bool copied = false;
        if (QFileInfo(file).isDir()) {
            QDir(target).removeRecursively();
            copied = TFileSystemHelper::CopyDir(file, target);
        } else {
            QFile::remove(target);
            copied = QFile::copy(file, target);
        }
        if (!copied) {
            m_Text->setText(tr("The crash reports could not be copied to the USB drive."));
            return false;
        }
    }
    m_Text->setText(tr("The crash reports were exported."));
    HideWindow();
    emit CrashReportsExported();
    return true;
}
