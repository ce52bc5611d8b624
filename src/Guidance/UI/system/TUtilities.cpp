/*
 * Five action rows lead to maintenance jobs, and OnEditOptionCustom sends a chosen row to its job.
 * Four of the jobs first ask through ShowConfirmation, whose Yes runs the matching "Confirmed"
 * slot; log copying starts at once. Dialogs are made on first use, kept in m_dialogs and reused,
 * so a text that varies is set again before showing. The signing tool runs in the background: its
 * finish, its error report and the wait timer all go through EndProvisioning, which lets the first
 * of them report the result. m_usbPresent, kept up to date by a console event, gates both USB
 * jobs.
 */
#include "TUtilities.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "TApplicationServices.h"
#include "TAppUserLevels.h"
#include "TBaseECUDeviceLogic.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TConsoleEvents.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TGuidanceInfoProxy.h"
#include "TLocalTime.h"
#include "TMediumSync.h"
#include "TProcessLauncher.h"
#include "TRemoteAssistanceManager.h"
#include "TScreen.h"
#include "TSystemRoot.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TWirelessNetworkManager.h"
#include "TWirelessNetworkTools.h"
#include "UIColors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr EParamID UtilitiesControllerTypeParam = EParamID(6565);
constexpr int EcuSystemControllerType = 3;
// At this brand status the delete row is shown, and the restore row is shown whatever the user
// level.
constexpr int BrandStatusUnlocked = 3;
// What the implement's logic is told before its cache goes.
constexpr int ResetRequest = 3;
constexpr int RestoreExitCode = 20;
constexpr int DeleteExitCode = 21;
constexpr int KernelLogEndMs = 3000;

// One bit for each log, so that a single int gathers the failures of a copy run: serial and kernel
// failing gives 2 | 4 = 6, and the warning then lists those two names.
enum EFailedLog
{
    WirelessLogBit = 1,
    SerialLogBit = 2,
    KernelLogBit = 4,
    LastOutputLogBit = 8,
};

// The two sets differ in their second name only. A drive qualifies when either set is complete.
const char *const UpgradeSetA[] = {"vanta-rescue.sh", "vanta-image-vanta.tar.gz", "vesamenu.c32",
                                   "bzImage-initramfs-vanta"};
const char *const UpgradeSetB[] = {"vanta-rescue.sh", "vanta-rootfs.img", "vesamenu.c32", "bzImage-initramfs-vanta"};

// Without features or brand specifics the status is 0, which differs from BrandStatusUnlocked and
// so keeps the delete row hidden.
int BrandStatus()
{
    TAppFeatures *features = GetAppFeatures();
    return features && features->GetBrandSpecifics() ? features->GetBrandSpecifics()->GetBrandStatus() : 0;
}

// The log copies add a file name to this path with no separator between, so the path has to bring
// its own trailing slash.
QString UtilitiesUsbPath()
{
    QString path;
    TSystemSettingsProxy().GetExternalDrivePath(path);
    return path;
}

// Counts the entries that match a name of the set. Names within one directory are unique, so the
// count reaches N only when the whole set is there: three of four files give 3 and false. The
// comparison is case-sensitive and needs the full name.
template <size_t N>
bool HoldsSet(const QStringList &entries, const char *const (&set)[N])
{
    size_t found = 0;
    for (const QString &entry : entries) {
        for (const char *name : set) {
            if (entry == QLatin1String(name)) {
                ++found;
                break;
            }
        }
    }
    return found == N;
}

// Fills in what the five rows have in common. Shown is left to setProperties and
// RefreshProperties.
void SetActionRow(TEditProperty &row, const QString &label, const char *key)
{
    row.Title = row.Label = label;
    row.Kind = TEditItem::ChoiceKind;
    row.CustomAction = true;
    row.Enabled = true;
    row.OptionKeys.clear();
    row.OptionKeys.setAt(0, QLatin1String(key));
}

} // namespace

// The process and the timer are children of the page and are deleted with it. The user levels
// belong to someone else and may be null, so each use checks them. The virtual setProperties
// called here runs this class's version even for a subclass, whose part does not exist yet.
TUtilities::TUtilities(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineEdit(parent, false)
    , m_wirelessLogName(tr("Wireless Log"))
    , m_serialLogName(tr("Serial Log"))
    , m_kernelLogName(tr("Kernel Log", "Kernel refers to operating system"))
    , m_lastOutputLogName(tr("Last Known Output Log"))
    , m_logWarningHeader(QCoreApplication::translate("QObject", "The following log files were NOT copied to USB: \n\n"))
    , m_process(new QProcess(this))
    , m_waitTimer(new QTimer(this))
    , m_userLevels(userLevels)
{
    setWindowTitle(tr("Utilities"));
    // The setup menu asks for a shown row before the page is ever set up.
    setProperties();
}

// The first name needs both conditions: controller type 3 with variant 0 still gives the second
// name. Titles, questions and results take the name from here, so they agree with each other.
QString TUtilities::GetSystemName() const
{
    return ConsoleParam(UtilitiesControllerTypeParam).toInt() == EcuSystemControllerType && ConsoleParam(ControllerVariantParam).toInt() == 1
                   ? QStringLiteral("Zephon")
                   : QStringLiteral("VX-3");
}

void TUtilities::Setup()
{
    setWindowTitle(tr("Utilities"));
    // A QTimer repeats unless told otherwise. EndProvisioning stops it, so one run of the tool
    // gets one time-out.
    m_waitTimer->setInterval(SigningTimeoutMs);
    // The unique connections let Setup run again without doubling the slots.
    connect(m_process, &QProcess::errorOccurred, this, &TUtilities::OnUSBProcessError, Qt::UniqueConnection);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &TUtilities::OnUSBProcessFinished, Qt::UniqueConnection);
    connect(m_waitTimer, &QTimer::timeout, this, &TUtilities::OnUSBProcessWaitTimeout, Qt::UniqueConnection);
    // A change of user level can show or hide rows. OnFinishedEditing serves as the slot because
    // it does nothing but refresh them.
    if (m_userLevels)
        connect(m_userLevels, &TAppUserLevels::UserLevelChanged, this, &TUtilities::OnFinishedEditing,
                Qt::UniqueConnection);
    TInlineEdit::Setup();
}

void TUtilities::MakeSystemConnections()
{
    // The event is the sole source of m_usbPresent. Until it reports a drive the flag stays false,
    // and both USB jobs answer with a request to insert one.
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::USBPresent, this, &TUtilities::OnUSBInsert, Qt::UniqueConnection);
    TWindow::MakeSystemConnections();
}

void TUtilities::setProperties()
{
    SetActionRow(m_rows[ProvisionRow], tr("Provision USB for upgrade"), "ProvisionUSBUpgrade");
    SetActionRow(m_rows[ResetSystemRow], tr("Reset %1 System").arg(GetSystemName()), "ResetSystem");
    SetActionRow(m_rows[CopyLogsRow], tr("Copy log files to USB"), "USBExport");
    // This row shares its option key with the reset row, so the two are told apart by row number
    // and not by key.
    SetActionRow(m_rows[RestoreRow], tr("Restore settings to factory"), "ResetSystem");
    SetActionRow(m_rows[DeleteRow], tr("Delete all settings and user data"), "Delete");
    TAppFeatures *features = GetAppFeatures();
    TConsoleCharacteristics *console = features ? features->GetConsoleCharacteristics() : nullptr;
    // These two rows get their visibility here. The other three depend on user level or controller
    // type and get theirs in RefreshProperties, which is why it is called at the end.
    m_rows[ProvisionRow].Shown = console && console->SupportsBootUpgrading();
    m_rows[DeleteRow].Shown = BrandStatus() == BrandStatusUnlocked;
    TInlineEdit::setProperties(m_rows.data(), RowCount);
    RefreshProperties();
}

void TUtilities::RefreshProperties()
{
    // Without user levels no control counts as accessible: the reset and log rows are hidden, and
    // the restore row then depends on the brand status alone.
    const auto accessible = [this](int control) {
        return m_userLevels && m_userLevels->IsControlAccessible(EControl(control));
    };
    // The name is built from parameters read at this moment, so the label is made anew at each
    // refresh.
    m_rows[ResetSystemRow].Title = m_rows[ResetSystemRow].Label = tr("Reset %1 System").arg(GetSystemName());
    m_rows[ResetSystemRow].Shown =
            ConsoleParam(UtilitiesControllerTypeParam).toInt() == EcuSystemControllerType && accessible(ResetControl);
    m_rows[CopyLogsRow].Shown = accessible(CopyLogsControl);
    // Either condition is enough here, while the reset row above needs both of its own.
    m_rows[RestoreRow].Shown = BrandStatus() == BrandStatusUnlocked || accessible(RestoreControl);
    TInlineEdit::RefreshProperties();
}

// The page holds no edited settings that could be put back, so a refresh of the rows is enough.
void TUtilities::RestoreSettings()
{
    RefreshProperties();
}

// Also connected to the change of user level. The rows are actions without a value, hence the
// constant 0.
double TUtilities::OnFinishedEditing()
{
    RefreshProperties();
    return 0;
}

double TUtilities::OnCancelEditing()
{
    const double value = TInlineEdit::OnCancelEditing();
    // The controller and its manager can both be null, so the pointer is checked before the
    // manager is asked whether assistance is running.
    TRemoteAssistanceManager *assistance = VerdaControllerPtr ? VerdaControllerPtr->m_remoteAssistanceManager : nullptr;
    if (IsFeatureAvailable(RemoteAssistanceFeature) && assistance && assistance->IsRemoteAssistanceRunning())
        QApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    RefreshProperties();
    return value;
}

// The id is the row number from ERow; other numbers are ignored. A new row needs its case here as
// well as its set-up in setProperties.
void TUtilities::OnEditOptionCustom(int id)
{
    switch (id) {
    case ProvisionRow:
        OnProvisionUSBForUpgrade();
        break;
    case ResetSystemRow:
        OnResetVX3ButtonClicked();
        break;
    case CopyLogsRow:
        OnCopyLogFilesClicked();
        break;
    case RestoreRow:
        OnRestoreFactoryDefaultSettings();
        break;
    case DeleteRow:
        OnDeleteSettings();
        break;
    default:
        break;
    }
}

void TUtilities::showEvent(QShowEvent *event)
{
    // Engaging stays forbidden until hideEvent lifts the ban, so the two calls must be kept as a
    // pair.
    TGuidanceInfoProxy().SetEngageAllowed(false);
    TInlineEdit::showEvent(event);
}

void TUtilities::hideEvent(QHideEvent *event)
{
    // The page's questions and notices go with it: left over the next page, a question's
    // Yes would act on a page no longer shown, and a notice would speak of it. What the
    // tool's end reports, after this, is shown.
    for (TMessageDialog *dialog : m_dialogs) {
        // An entry is null until its dialog is first used, and turns null again if the dialog is
        // destroyed.
        if (dialog)
            dialog->hide();
    }
    // Closing kills the tool; its error report ends the provisioning.
    if (m_process->state() != QProcess::NotRunning)
        m_process->close();
    if (m_waitTimer->isActive())
        m_waitTimer->stop();
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

// Makes the dialog if there is none and tells whether it did. An existing dialog is left as it is,
// and the title and text passed in are then ignored; callers whose text changes must use
// SetMessage. The QPointer turns null when the dialog is destroyed, so the next call makes a new
// one instead of using a dead pointer.
bool TUtilities::CreateMessageDialog(QPointer<TMessageDialog> &dialog, QWidget *parent, const QString &title,
                                     const QString &text, TMessageDialog::EMessageDialogType type, bool flag,
                                     const QPixmap &icon)
{
    if (dialog)
        return false;
    dialog = new TMessageDialog(parent, title, text, type, flag, icon);
    dialog->Setup();
    return true;
}

void TUtilities::ShowConfirmation(EDialog which, const QString &text, void (TUtilities::*onYes)())
{
    // Yes is connected only when the dialog has just been made. Connecting at each showing would
    // add up, and by the third question one Yes would run the job three times.
    if (CreateMessageDialog(m_dialogs[which], MainScreen, tr("Confirm"), text, TMessageDialog::YesNoDialog, false,
                            QPixmap()))
        connect(m_dialogs[which].data(), &TMessageDialog::Yes, this, onYes);
    m_dialogs[which]->ShowWindow(true);
}

// The text of the first call stays with the dialog, so each EDialog used here must keep to one
// fixed text.
void TUtilities::ShowNotice(EDialog which, const QString &title, const QString &text)
{
    CreateMessageDialog(m_dialogs[which], MainScreen, title, text, TMessageDialog::OkDialog, false, QPixmap());
    m_dialogs[which]->ShowWindow(true);
}

void TUtilities::OnProvisionUSBForUpgrade()
{
    ShowConfirmation(ProvisionConfirm, tr("Are you sure you want to provision the USB for upgrade?"),
                     &TUtilities::OnProvisionUSBForUpgradeConfirmed);
}

void TUtilities::OnProvisionUSBForUpgradeConfirmed()
{
    // The checks come before the fade-out and the flag, so an early return leaves nothing to undo.
    if (!m_usbPresent) {
        ShowNotice(NoUpgradeDrive, tr("Error"), tr("Please insert an upgrade USB and try again."));
        return;
    }
    if (!HasUpgradeFiles()) {
        ShowNotice(MissingUpgradeFiles, tr("Error"), tr("USB is missing required upgrade files."));
        return;
    }
    // One QProcess runs one program at a time. A second Yes while the tool is still running is
    // dropped without a message.
    if (m_process->state() != QProcess::NotRunning)
        return;
    // Both result dialogs are made before the tool starts, because ShowProvisionResult uses them
    // without a null check.
    CreateMessageDialog(m_dialogs[ProvisionSuccess], MainScreen, tr("Success"),
                        tr("Provisioning USB for upgrade was successful."), TMessageDialog::OkDialog, false,
                        QPixmap());
    CreateMessageDialog(m_dialogs[ProvisionFailure], MainScreen, tr("Failure"),
                        tr("Provisioning USB for upgrade was not successful."), TMessageDialog::OkDialog, false,
                        QPixmap());
    // The fade-out covers the page while the tool runs. EndProvisioning takes it away, so each way
    // a run can end has to pass through there.
    if (MainScreen)
        MainScreen->AddModalFadeout(this, modalFadeoutColor);
    // Set before the start, since a start that fails may report its error from within the call.
    // With the flag still false, EndProvisioning would ignore that report and the failure would go
    // untold.
    m_provisioning = true;
    TProcessLauncher::Start(*m_process, QStringLiteral("/usr/bin/sign_usb"), {});
    m_waitTimer->start();
}

bool TUtilities::HasUpgradeFiles() const
{
    QString path;
    if (!TSystemSettingsProxy().GetExternalDrivePath(path))
        return false;
    // entryList gives bare names from the top folder of the drive, so upgrade files inside a
    // subfolder do not count.
    const QStringList entries = QDir(path).entryList();
    return HoldsSet(entries, UpgradeSetA) || HoldsSet(entries, UpgradeSetB);
}

void TUtilities::OnUSBInsert(bool present)
{
    m_usbPresent = present;
}

// Returns true to the first caller after a start and false to later ones, so a run shows one
// result and loses its fade-out once. The timer is stopped in either case, which also silences one
// that was started after the run had already ended.
bool TUtilities::EndProvisioning()
{
    m_waitTimer->stop();
    if (!m_provisioning)
        return false;
    // Cleared before the fade-out goes and before the caller shows a result, so a report arriving
    // meanwhile finds the run closed.
    m_provisioning = false;
    if (MainScreen)
        MainScreen->RemoveModalFadeout(this);
    return true;
}

// A tool that cannot start reports here and sends no finished signal. A tool that crashes reports
// here first and then sends finished with a crash status.
void TUtilities::OnUSBProcessError(QProcess::ProcessError)
{
    if (EndProvisioning())
        ShowProvisionResult(1);
}

void TUtilities::OnUSBProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // A crash is told by the error report.
    if (exitStatus != QProcess::NormalExit) {
        m_waitTimer->stop();
        return;
    }
    // Exit code 0 is success, kind 0. Another code, say 2, becomes kind 3, the general failure
    // text; kinds 1 and 2 are kept for errors and time-outs.
    if (EndProvisioning())
        ShowProvisionResult(exitCode == 0 ? 0 : 3);
}

void TUtilities::OnUSBProcessWaitTimeout()
{
    // The time-out is the end that counts: the kill's own reports come after it.
    const bool provisioning = EndProvisioning();
    // Closing kills the tool and makes it report an error and a crash exit. The run is already
    // closed by then, so neither slot shows a second result over the time-out.
    m_process->close();
    if (provisioning)
        ShowProvisionResult(2);
}

// Call it only after EndProvisioning returned true: the run that ended has made both dialogs. Kind
// 0 is success, 1 a process error, 2 a time-out, and other values the general failure.
void TUtilities::ShowProvisionResult(int kind)
{
    if (kind == 0) {
        m_dialogs[ProvisionSuccess]->ShowWindow(true);
        return;
    }
    // The failure dialog is reused, so its text is set in each branch. Without the last one, a
    // plain failure after a time-out would still read "Timeout Error".
    TMessageDialog *failure = m_dialogs[ProvisionFailure];
    if (kind == 1)
        failure->SetMessage(tr("System Error"));
    else if (kind == 2)
        failure->SetMessage(tr("Timeout Error"));
    else
        failure->SetMessage(tr("Provisioning USB for upgrade was not successful."));
    failure->ShowWindow(true);
}

void TUtilities::OnResetVX3ButtonClicked()
{
    ShowConfirmation(ResetConfirm, tr("Are you sure you want to reset the %1 system?").arg(GetSystemName()),
                     &TUtilities::ResetVX3ButtonClickedConfirmed);
}

void TUtilities::ResetVX3ButtonClickedConfirmed()
{
    // The device logic is optional: if the controller, its feature manager or the logic is
    // missing, the request is skipped and the cache is deleted all the same.
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (TBaseECUDeviceLogic *logic = features ? features->GetDeviceLogic() : nullptr)
        logic->Request(ResetRequest);
    QStringList deleted;
    QStringList failed;
    const int result = TVerdaController::DeleteCDSDiskCache(&deleted, &failed);
    const QString name = GetSystemName();
    // Both outcomes are prepared here, and the switch shows the one that fits. The failure text
    // given here is replaced in both failure cases.
    CreateMessageDialog(m_dialogs[ResetSuccess], MainScreen, tr("Success"),
                        tr("Deletion of cached file was successful, restarting %1.").arg(name),
                        TMessageDialog::OkDialog, false, QPixmap());
    CreateMessageDialog(m_dialogs[ResetFailure], MainScreen, tr("Failure"),
                        tr("Resetting %1 system was not successful.").arg(name), TMessageDialog::OkDialog, false,
                        QPixmap());
    // Results 1 and 3 count as success, 2 means that some files could not be deleted, and 4 that
    // the cache directory is absent. Another value shows no dialog.
    switch (result) {
    case 1:
    case 3:
        m_dialogs[ResetSuccess]->ShowWindow(true);
        break;
    case 2: {
        // The list starts on a line of its own: two files a and b give a line break, a, a line
        // break, b and a final line break.
        QString names = QStringLiteral("\n");
        for (const QString &file : failed)
            names += file + QLatin1Char('\n');
        m_dialogs[ResetFailure]->SetMessage(tr("Problem encountered, unable to delete cache file(s): %1").arg(names));
        m_dialogs[ResetFailure]->ShowWindow(true);
        break;
    }
    case 4:
        m_dialogs[ResetFailure]->SetMessage(
                tr("Directory %1 does not exist").arg(TSystemSettings::GetCDSDiskCachePath()));
        m_dialogs[ResetFailure]->ShowWindow(true);
        break;
    default:
        break;
    }
}

void TUtilities::OnCopyLogFilesClicked()
{
    // Taken once, so the files of one run carry the same stamp and can be matched on the drive.
    // The quoted T is a literal letter: a run at half past nine in the morning ends in T093000.
    const QString stamp = TLocalTime::currentDateTime().toString(QStringLiteral("yyyyMMdd'T'hhmmss"));
    if (!m_usbPresent) {
        ShowNotice(NoUSBDrive, tr("Error"), tr("Please insert a USB drive and try again."));
        return;
    }
    // A failed copy sets its bit and the run goes on, so one missing log does not cost the others.
    int failed = 0;
    // Where the wireless feature is not available its log is not tried, and its absence does not
    // count as a failure.
    if (IsFeatureAvailable(WirelessFeature) && !CopyWirelessLog(stamp))
        failed |= WirelessLogBit;
    if (!CopyKernelLog(stamp))
        failed |= KernelLogBit;
    if (!CopyLastOutputLog(stamp))
        failed |= LastOutputLogBit;
    if (!CopySerialLog(stamp))
        failed |= SerialLogBit;
    if (failed == 0) {
        ShowNotice(LogsCopied, tr("Success"), tr("Copying of log files was successful."));
        return;
    }
    QString message = m_logWarningHeader;
    const std::pair<int, const QString *> names[] = {{WirelessLogBit, &m_wirelessLogName},
                                                     {SerialLogBit, &m_serialLogName},
                                                     {KernelLogBit, &m_kernelLogName},
                                                     {LastOutputLogBit, &m_lastOutputLogName}};
    // The names appear in the order of this table, which is not the order of copying.
    for (const auto &name : names) {
        if (failed & name.first)
            message += *name.second + QLatin1Char('\n');
    }
    CreateMessageDialog(m_dialogs[LogsWarning], MainScreen, tr("Warning"), m_logWarningHeader,
                        TMessageDialog::OkDialog, false, QPixmap());
    // The dialog may be left from an earlier run with other failures, so this run's list is set
    // each time.
    m_dialogs[LogsWarning]->SetMessage(message);
    m_dialogs[LogsWarning]->ShowWindow(true);
}

// A missing source counts as a failed copy, so that log is named in the warning.
bool TUtilities::CopyFileIfExists(const QString &source, const QString &destination) const
{
    if (!QFileInfo::exists(source))
        return false;
    // Onto the drive from its own folder, never through a link of the stick's.
    return TFileSystemHelper::FileCopyBelow(QFileInfo(source).absolutePath(), source, UtilitiesUsbPath(), destination,
                                            -1);
}

bool TUtilities::CopyWirelessLog(const QString &stamp) const
{
    TWirelessNetworkManager *manager = VerdaControllerPtr ? VerdaControllerPtr->m_wirelessNetworkManager : nullptr;
    TWirelessNetworkTools *tools = manager ? manager->GetTools() : nullptr;
    if (!tools)
        return false;
    // No dot is added before the extension, so the tools must supply it with the dot.
    const QString name = tools->GetLogFileBaseName() + QLatin1Char('-') + stamp + tools->GetLogFileExtension();
    return CopyFileIfExists(TSystemRoot::Resolve(tools->GetLogFilePath()), UtilitiesUsbPath() + name);
}

bool TUtilities::CopyKernelLog(const QString &stamp) const
{
    // The console opens the log below the drive itself, a new file through folders of their
    // own, and hands the reader the descriptor: a link of the stick's at the name goes, and
    // what it points to stays as it was.
    const QString drive = UtilitiesUsbPath();
    const QString target = drive + QStringLiteral("dmesg-") + stamp + QStringLiteral(".log");
    // A negative descriptor means that the file could not be opened; there is then nothing to
    // close or remove.
    const int log = TFileSystemHelper::OpenFileBelow(drive, target, QIODevice::WriteOnly);
    if (log < 0)
        return false;
    const TProcessLauncher::Result result = TProcessLauncher::RunInto(log, QStringLiteral("logread"), {}, KernelLogEndMs);
    // The sync needs the open descriptor and so comes before the close, and its outcome decides
    // whether the copy counts. The close below is written with :: because a plain close would mean
    // the widget's own method.
    const bool stored = TMediumSync::Sync(log);
    ::close(log);
    // A log reader that failed or crashed wrote no log, whatever the file holds, and a stick
    // that did not take it (full) holds none: what stands at the name goes.
    const bool copied = result.Succeeded() && stored;
    if (!copied && !TFileSystemHelper::RemoveFileBelow(drive, target))
        qWarning("Utilities: the unfinished kernel log %s stays on the drive", qPrintable(target));
    return copied;
}

bool TUtilities::CopyLastOutputLog(const QString &stamp) const
{
    return CopyFileIfExists(TSystemSettings::GetInternalDrivePath() + QStringLiteral("Diagnostics/LastOutput.log"),
                            UtilitiesUsbPath() + QStringLiteral("lastoutput-") + stamp + QStringLiteral(".log"));
}

bool TUtilities::CopySerialLog(const QString &stamp) const
{
    // This is a proc file: the kernel produces its content as it is read and reports its size as
    // 0, so a copy has to read to the end rather than go by the size.
    return CopyFileIfExists(TSystemRoot::Resolve(QStringLiteral("/proc/tty/driver/serial")),
                            UtilitiesUsbPath() + QStringLiteral("serial-") + stamp + QStringLiteral(".log"));
}

void TUtilities::OnRestoreFactoryDefaultSettings()
{
    ShowConfirmation(RestoreConfirm, tr("Are you sure you want to restore all system settings to factory?"),
                     &TUtilities::RestoreFactorySettingsButtonClickedConfirmed);
}

void TUtilities::OnDeleteSettings()
{
    ShowConfirmation(DeleteConfirm, tr("Are you sure you want to delete all system settings and user data?"),
                     &TUtilities::DeleteSettingsButtonClickedConfirmed);
}

// Nothing is restored here. The program ends with an exit code that tells its caller what to do;
// without an application object, Yes has no effect.
void TUtilities::RestoreFactorySettingsButtonClickedConfirmed()
{
    if (TApplicationServices *application = ConsoleApplication())
        application->ShutDownAndExit(RestoreExitCode);
}

// Differs from the restore above in the exit code alone, so the two codes must stay distinct.
void TUtilities::DeleteSettingsButtonClickedConfirmed()
{
    if (TApplicationServices *application = ConsoleApplication())
        application->ShutDownAndExit(DeleteExitCode);
}
