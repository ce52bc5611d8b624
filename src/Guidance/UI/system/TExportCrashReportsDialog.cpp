#include "TExportCrashReportsDialog.h"

#include "TFileCopyTask.h"
#include "TFileCopyTaskPopup.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QPushButton>

namespace {

// The depth to which the copy expands each report folder into its files.
constexpr int ReportDepth = 100;

} // namespace

TExportCrashReportsDialog::TExportCrashReportsDialog(QWidget *parent)
    : TMessageDialog(parent, tr("Crash Reports"),
                     tr("The system contains a Crash Report which should be sent to your service representative for "
                        "analysis. Please insert a USB stick and click the export button.\n\nCrash Reports can also be "
                        "managed via the Inventory Manager."),
                     OkCancelDialog, false, QPixmap())
    , m_CopyTask(new TFileCopyTask(TFileCopyTask::AskUser))
{
    // OK starts the export and leaves the dialog up under the copy's progress.
    QPushButton *ok = GetAnswerButton(OkButton);
    disconnect(ok, &QPushButton::clicked, this, nullptr);
    connect(ok, &QPushButton::clicked, this, &TExportCrashReportsDialog::OnOk);
}

TExportCrashReportsDialog::~TExportCrashReportsDialog()
{
    m_CopyTask->Stop();
    m_CopyTask->deleteLater();
}

void TExportCrashReportsDialog::Setup()
{
    TMessageDialog::Setup();
    SetIcon(0, QStringLiteral("USBExport"), SharedPixmapId(0), SharedPixmapId(1));
    OnUSBPresent(TSystemSettingsProxy().IsExternalDrivePresent());
    m_CopyPopup = new TFileCopyTaskPopup(this, m_CopyTask);
    m_CopyPopup->Setup();
    connect(m_CopyPopup, &TFileCopyTaskPopup::Complete, this, &TExportCrashReportsDialog::HideWindow);
    MoveToMainWorkerThread(m_CopyTask);
    connect(m_CopyTask, &TFileCopyTask::Progress, this, &TExportCrashReportsDialog::OnProgress);
}

void TExportCrashReportsDialog::SetCrashReports(const QList<QFileInfo> &reports)
{
    m_CrashReports = reports;
}

bool TExportCrashReportsDialog::IsExportEnabled() const
{
    return GetButton(0)->isEnabled();
}

void TExportCrashReportsDialog::OnUSBPresent(bool present)
{
    GetButton(0)->setEnabled(present);
}

void TExportCrashReportsDialog::OnOk()
{
    SetupIfRequired();
    if (m_CrashReports.isEmpty())
        return;
    QString drive;
    if (!TSystemSettingsProxy().GetExternalDrivePath(drive))
        return;
    // A file the task fails to copy counts neither as copied nor as skipped, and the run
    // still ends at 100 percent: only the full count says that every file reached the drive.
    m_FilesToCopy = TFileCopyTask::CountFiles(m_CrashReports, ReportDepth);
    m_CopyTask->CopyFiles(m_CrashReports, TSystemSettings::GetInternalDrivePath(), drive, ReportDepth);
    m_CopyPopup->ShowWindow(true);
}

void TExportCrashReportsDialog::OnProgress(int percentage, int copied, int skipped)
{
    if (percentage != 100 || m_FilesToCopy < 0)
        return;
    const bool complete = skipped == 0 && m_FilesToCopy > 0 && copied == m_FilesToCopy;
    m_FilesToCopy = -1;
    if (complete)
        emit CrashReportsExported();
}
