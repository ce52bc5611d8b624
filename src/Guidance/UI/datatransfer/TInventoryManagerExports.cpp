// The exports beyond copying items: diagnostics, a CAN log and job reports.

#include "TInventoryManager.h"

#include "FeatureQueries.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFileCopyTask.h"
#include "TFileSystemHelper.h"
#include "TFileListControl.h"
#include "TInventoryManagerShared.h"
#include "TJobController.h"
#include "TJobExportFailedMessage.h"
#include "TJobExportResult.h"
#include "TLocalTime.h"
#include "TLoggingCoordinator.h"
#include "TParamPeeker.h"
#include "TProcessLauncher.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TVerdaController.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

#include <unistd.h>

namespace {

// OnExportMultipleJobReports offers the auto-adjust option when this feature is enabled or when
// the implement of a selected job matches, so either one is enough.
constexpr EFeature AutoAdjustRangesFeature = EFeature(96);
const char CANTool[] = "/usr/bin/can_app";
const char Compressor[] = "/bin/gzip";

// Kept in one place so that the command that is started and the line printed about it have the
// same arguments.
QStringList CANToolArguments()
{
    return {QStringLiteral("--bus=hub,name=iso0hub,size=1,flush=0"), QStringLiteral("-e")};
}

// The parts are joined without a separator, so the drive path has to end in a slash of its own.
QString DiagnosticsPath()
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::DiagnosticsFolder;
}

} // namespace

// Starts the copy of the diagnostics folder to the USB drive. The cache files are linked first, so
// that they are entries of the folder by the time the copy walks it. OnExportDiagnosticsComplete
// takes over when the copy popup reports completion.
void TInventoryManager::OnExportDiagnostics()
{
    const QList<QFileInfo> work {QFileInfo(DiagnosticsPath())};
    LinkDiskCacheFiles();
    m_FileCopyTask->SetFileExistAction(TFileCopyTask::AskUser);
    m_FileCopyPopup.SetUsingFileExistsDialog(true, false);
    const QString usb = GetUSBPath();
    // Without a drive nothing is copied and no window opens; the links made above stay for the
    // next export.
    if (usb.isEmpty())
        return;
    m_FileCopyTask->CopyFiles(work, TSystemSettings::GetInternalDrivePath(), usb, 0);
    m_FileCopyPopup.SetTitle(tr("Exporting Diagnostics"));
    m_FileCopyPopup.ShowWindow(true);
    // The popup serves other transfers too, so the completion handler disconnects itself again.
    // UniqueConnection keeps a second export started before that from calling the handler twice.
    connect(&m_FileCopyPopup, &TFileCopyTaskPopup::Complete, this, &TInventoryManager::OnExportDiagnosticsComplete,
            Qt::UniqueConnection);
}

// Gives each matching cache file a symbolic link of the same name in the diagnostics folder, so
// the files themselves stay where they are and take no extra room on the drive.
void TInventoryManager::LinkDiskCacheFiles()
{
    const QDir cache(TSystemSettings::GetCDSDiskCachePath());
    const QFileInfoList entries = cache.entryInfoList({TSystemSettings::GetCDSDiskCacheFilePattern()});
    const QString diagnostics = DiagnosticsPath() + QLatin1Char('/');
    for (const QFileInfo &entry : entries) {
        const QString link = diagnostics + entry.fileName();
        // The link target is empty for a missing name or a plain file, so both of those, like a
        // link to somewhere else, go on to be replaced. A link that is already right is left
        // alone.
        if (QFileInfo(link).symLinkTarget() == entry.absoluteFilePath())
            continue;
        // QFile::link does not replace an existing name, so the stale entry has to go first.
        // Removing a link leaves its target untouched.
        QFile::remove(link);
        QFile::link(entry.absoluteFilePath(), link);
    }
}

// Second step of the diagnostics export: with the folder copied, the operator gets the dialog
// about the CAN log. The disconnect comes first because other copies use the same popup and must
// not bring this dialog up.
void TInventoryManager::OnExportDiagnosticsComplete()
{
    disconnect(&m_FileCopyPopup, &TFileCopyTaskPopup::Complete, this, &TInventoryManager::OnExportDiagnosticsComplete);
    m_ExportCANLogDialog.ShowWindow(true);
}

// Runs the CAN tool and the compressor as a pipeline, with the compressor writing straight to a
// file on the USB drive. The outcome, a failed start included, is handled in
// OnExportCANLogComplete, which also clears the process pointer tested here and so allows the next
// log.
void TInventoryManager::OnExportCANLog()
{
    // One CAN log at a time.
    if (m_CANLogProcess)
        return;
    const QString usb = GetUSBPath();
    if (usb.isEmpty())
        return;
    // The stamp loses its colons and dashes, so a time of 07:08:09 enters the file name as 070809.
    // FAT file systems, common on USB drives, do not accept a colon in a name.
    QString stamp = TLocalTime::currentDateTime().toString(Qt::ISODate);
    stamp.remove(QLatin1Char(':')).remove(QLatin1Char('-'));
    // The console opens the log below the drive itself, a new file through folders of their
    // own, and hands the compressor the descriptor: no link of the stick's is written through.
    const QString target = usb + TSystemSettings::DiagnosticsFolder + QStringLiteral("/canlog_%1.gz").arg(stamp);
    const int log = TFileSystemHelper::OpenFileBelow(usb, target, QIODevice::WriteOnly);
    // No process exists yet at this point. The completion handler finds no capture, counts that as
    // a failure and shows the message.
    if (log < 0) {
        OnExportCANLogComplete(-1, QProcess::CrashExit);
        return;
    }

    // Both processes are stored in members before the start, because the completion handler reads
    // their state, exit codes and error output from there.
    m_CANLogCapture = new QProcess(this);
    TOutputProcess *compressor = new TOutputProcess(this);
    m_CANLogProcess = compressor;
    // The compressor is the one to watch: its input ends when the capture closes its output, so it
    // is the last to have work to do.
    connect(m_CANLogProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &TInventoryManager::OnExportCANLogComplete);
    // A compressor that never starts never finishes either.
    connect(m_CANLogProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash is also followed by the finished signal, so passing it on here would complete
        // the export twice. A failed start has no finished signal and is the one case to report.
        if (error == QProcess::FailedToStart)
            OnExportCANLogComplete(-1, QProcess::CrashExit);
    });
    // The compressor gets the open descriptor for its output. This process closes its own copy
    // right after the call, whether or not the start succeeded.
    const bool started = TProcessLauncher::StartPipeline(*m_CANLogCapture, QLatin1String(CANTool), CANToolArguments(),
                                                         *compressor, QLatin1String(Compressor), {}, log);
    ::close(log);
    if (!started) {
        OnExportCANLogComplete(-1, QProcess::CrashExit);
        return;
    }
    std::printf("Export CAN Log started[%s %s | %s]\n", CANTool, qPrintable(CANToolArguments().join(QLatin1Char(' '))),
                Compressor);
    // Standard output is block buffered when it is not a terminal, so without the flush the line
    // could show up much later.
    std::fflush(stdout);
}

// Common end of the CAN log export. It is reached with the compressor's real exit code, or with -1
// and CrashExit when the file or a program could not be opened or started. It gathers the error
// output of both programs, releases them and tells the operator the result.
void TInventoryManager::OnExportCANLogComplete(int exitCode, QProcess::ExitStatus exitStatus)
{
    QByteArray errors;
    bool succeeded = exitStatus == QProcess::NormalExit && exitCode == 0;
    if (m_CANLogCapture) {
        // The capture closed its output before the compressor could end: it is ending too.
        if (m_CANLogCapture->state() != QProcess::NotRunning && !m_CANLogCapture->waitForFinished(5000))
            m_CANLogCapture->kill();
        // QProcess reports UnknownError as long as no error has occurred, so this comparison means
        // "no error". It matters after a wait that ran out: the exit code and status may still
        // have their initial values then, and the Timedout error is what makes the export count as
        // failed.
        succeeded = succeeded && m_CANLogCapture->exitStatus() == QProcess::NormalExit
            && m_CANLogCapture->exitCode() == 0 && m_CANLogCapture->error() == QProcess::UnknownError;
        errors += m_CANLogCapture->readAllStandardError();
        m_CANLogCapture->deleteLater();
    } else {
        // Without a capture the export ended before the programs were created, for example because
        // the log file could not be opened.
        succeeded = false;
    }
    if (m_CANLogProcess) {
        succeeded = succeeded && m_CANLogProcess->error() == QProcess::UnknownError;
        errors += m_CANLogProcess->readAllStandardError();
        // This method can be running inside a signal of this very process object, so the deletion
        // is left to the event loop.
        m_CANLogProcess->deleteLater();
    }
    // Clearing the pointers lets OnExportCANLog accept a new request; the objects themselves go a
    // little later.
    m_CANLogCapture = nullptr;
    m_CANLogProcess = nullptr;
    std::printf("Export CAN Log Done %d %d\n%s", exitCode, int(exitStatus), errors.constData());
    std::fflush(stdout);
    // Only a capture that both programs finished cleanly counts as exported.
    if (succeeded) {
        m_CANLogExportedDialog.ShowWindow(false);
    } else {
        m_ActionFailedDialog.SetTitle(tr("Export CAN Log"));
        m_ActionFailedDialog.SetMessage(tr("The CAN log could not be exported."));
        m_ActionFailedDialog.ShowWindow(false);
    }
}

void TInventoryManager::OnJobExport()
{
    m_JobExportActionsWindow.ShowWindow(true);
}

// Both arguments are bit masks. Copying alone goes to CopySelectedItems, reports alone start at
// once, and with both the reports wait until the copy has completed. With neither bit set nothing
// is started.
void TInventoryManager::OnJobExportActionsSelected(int actions, int destinations)
{
    constexpr int ExportJobAction = TJobExportActionsWindow::ExportJobAction;
    constexpr int JobReportAction = TJobExportActionsWindow::CreateJobReportAction;
    // Stored in a member because the reports are made over several later calls, after the copy and
    // after the options window.
    m_JobExportDestinations = destinations;
    const bool copy = actions & ExportJobAction;
    const bool reports = actions & JobReportAction;
    if (copy && !reports) {
        CopySelectedItems();
    } else if (copy && reports) {
        // A refused copy, such as one with no selection, returns false and leaves the reports
        // unarmed as well.
        if (CopySelectedItems()) {
            // The flag lets one completion through to the report step. The connection is queued,
            // so that step runs from the event loop after the popup has finished emitting its
            // signal.
            m_JobReportArmed = true;
            connect(&m_FileCopyPopup, &TFileCopyTaskPopup::Complete, this,
                    &TInventoryManager::OnExportMultipleJobReports,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        }
    } else if (reports) {
        // The handler returns at once unless it is armed, so the flag is needed for the direct
        // call too.
        m_JobReportArmed = true;
        OnExportMultipleJobReports();
    }
}

// Prepares the reports: it checks the destinations, collects the selected jobs and shows the
// options that apply to them. The export itself starts in OnJobExportOptionsSelected.
void TInventoryManager::OnExportMultipleJobReports()
{
    if (m_Category != JobsCategory || m_USBView || !m_JobReportArmed)
        return;
    // Flag and connection are dropped together, so that a later copy of something else does not
    // open the report options. After a direct call there is no connection, and the disconnect does
    // nothing.
    m_JobReportArmed = false;
    disconnect(&m_FileCopyPopup, &TFileCopyTaskPopup::Complete, this, &TInventoryManager::OnExportMultipleJobReports);
    const QList<int> rows = m_FileList->GetSelectedRows();
    if (rows.isEmpty()) {
        ShowTransferFailed(tr("Job Report Export Failed"), tr("Please select an entry to export."));
        return;
    }
    for (int destination = 0; destination < 3; ++destination) {
        // Each destination is one bit of the mask: a mask of 5 has bits 0 and 2 set, so
        // destinations 0 and 2 are checked and 1 is passed over.
        if (!(m_JobExportDestinations & (1 << destination)) || !JobControllerPtr)
            continue;
        const int answer = JobControllerPtr->CheckExportPreconditions(destination);
        // One destination that cannot take the export stops it for the others as well, before any
        // report is made.
        if (answer != TJobExportResult::Success) {
            ShowTransferFailed(tr("Job Report Export Failed"), TJobExportFailedMessage::GetText(answer));
            return;
        }
    }
    QList<QFileInfo> jobs;
    for (int row : rows) {
        QFileInfo job;
        // A job that disappeared since the list was filled is left out; the rest are still
        // exported.
        if (m_FileList->GetFileInfo(row, job) && job.exists())
            jobs << job;
    }
    if (jobs.isEmpty())
        return;
    // Kept for OnJobExportOptionsSelected, which runs after the operator has answered the options
    // window.
    m_ExportJobs = jobs;

    const bool autoAdjust = AnyJobImplementMatches(jobs) || IsFeatureEnabled(AutoAdjustRangesFeature);
    bool perPointData = false;
    bool taskData = false;
    // An option is shown as soon as one of the jobs has such data. Once a flag is true, the file
    // lookup for it is skipped for the remaining jobs.
    for (const QFileInfo &job : qAsConst(jobs)) {
        perPointData = perPointData || TLoggingCoordinator::HasPerPointDataFile(job.absoluteFilePath());
        taskData = taskData || TTaskDataHelper::HasTaskDataFolder(job.absoluteFilePath());
    }
    m_JobExportOptionsWindow.SetOptionVisible(TJobExportOptionsWindow::AutoAdjustRangesOption, autoAdjust);
    m_JobExportOptionsWindow.SetOptionVisible(TJobExportOptionsWindow::PerPointDataFilesOption, perPointData);
    m_JobExportOptionsWindow.SetOptionVisible(TJobExportOptionsWindow::TaskDataFilesOption, taskData);
    m_JobExportOptionsWindow.ShowWindow(false);
}

void TInventoryManager::OnJobExportOptionsSelected(TJobExportOptions options)
{
    // Marks the export as started by this window. It is set before the call, so that progress or
    // results reported while the call is still running are accepted.
    m_JobReportState = 1;
    if (JobControllerPtr)
        JobControllerPtr->ExportMultipleJobs(m_ExportJobs, options, m_JobExportDestinations);
}

void TInventoryManager::OnExportMultipleJobReportsInProgress()
{
    // State 1 means this window's own export is running; progress of any other export shows no
    // dialog here.
    if (m_JobReportState != 1)
        return;
    m_ExportInProgressDialog.SetTitle(tr("Job Report Export In Progress"));
    m_ExportInProgressDialog.SetMessage(tr("Job reports are being created for selected jobs and exported."));
    m_ExportInProgressDialog.ShowWindow(false);
}

// Takes over the result objects of this window's own export, sums them up in one message and
// deletes them. Results that belong elsewhere are left untouched, objects included.
void TInventoryManager::OnExportMultipleJobReportsCompleted(QVector<TJobExportResult *> multipleJobExportResults)
{
    // Results of an export another window asked for are that window's.
    if (m_JobReportState != 1)
        return;
    m_JobReportState = 0;
    m_ExportInProgressDialog.HideWindow();
    m_ActionFailedDialog.SetTitle(tr("Job Report Export Complete"));
    // The total includes null entries. They have no details but still count as failed: with four
    // results, one null and two successful, the text says 2 exported and 2 failed.
    const int total = multipleJobExportResults.size();
    int successes = 0;
    QString details;
    for (TJobExportResult *result : multipleJobExportResults) {
        if (!result)
            continue;
        if (result->errorResult == TJobExportResult::Success)
            ++successes;
        else
            details += QLatin1Char('\n') + result->jobName + tr(" failed. ")
                + TJobExportFailedMessage::GetText(result->errorResult) + QLatin1Char('\n') + result->message
                + QLatin1Char('\n');
        // The message has taken its own copy of the texts by now, so the result can go.
        delete result;
    }
    // The singular form is for exactly one success: 1 of 3 reads as 1 exported and 2 failed. No
    // success at all uses the plural form.
    QString text = successes == 1
        ? tr("%1 job report was exported successfully and %2 failed.").arg(1).arg(total - 1)
        : tr("%1 job reports were exported successfully and %2 failed.").arg(successes).arg(total - successes);
    if (successes != total)
        text += QLatin1Char('\n') + details;
    m_ActionFailedDialog.SetMessage(text);
    m_ActionFailedDialog.ShowWindow(false);
}

// Tells whether the implement of at least one job has rate control available. It goes from the
// job's folder to its job file, from there to the implement's name, and on to the implement's
// file. A job for which one of these steps fails is skipped, and the first match ends the search.
bool TInventoryManager::AnyJobImplementMatches(const QList<QFileInfo> &jobs) const
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (!features || !ConfigManager)
        return false;
    const TSystemSettingsProxy settings;
    for (const QFileInfo &job : jobs) {
        const QStringList parts = job.absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const int clients = parts.indexOf(TSystemSettings::ClientsFolder);
        // Five names must follow the clients folder, since the last one read is at clients + 5.
        // With seven parts and the folder at index 1, 7 - 1 - 1 = 5 passes and index 6 is the last
        // part; with six parts the job is skipped.
        if (clients < 0 || parts.size() - clients - 1 < 5)
            continue;
        const QString jobFile = settings.GetJobFilePath(parts.at(clients + 1), parts.at(clients + 2),
                                                        parts.at(clients + 3), parts.at(clients + 5));
        if (!QFileInfo::exists(jobFile))
            continue;
        const QString implement = ConfigManager->GetParamFromFile(InventoryManager::JobImplementParam, jobFile).toString();
        const QString second = ConfigManager->GetParamFromFile(InventoryManager::JobImplementSecondParam, jobFile).toString();
        // An implement without a second name is looked up with its first name in both places.
        const QString implementFile = settings.GetImplementPathForName(implement, second.isEmpty() ? implement : second);
        if (!QFileInfo::exists(implementFile))
            continue;
        const TParamPeeker peeker(implementFile);
        if (features->IsRateControlAvailable(peeker))
            return true;
    }
    return false;
}
