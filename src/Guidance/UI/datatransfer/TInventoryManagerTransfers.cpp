// Copying the inventory between the drives: selected items, the Ostrel layout, and the
// backup and restore of the whole inventory or the user settings.

#include "TInventoryManager.h"

#include "FeatureQueries.h"
#include "RecordingStorage.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TBrandSpecifics.h"
#include "TCheckedSettings.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TFileCopyTask.h"
#include "TFileListControl.h"
#include "TFileSystemHelper.h"
#include "TImportExportOptionsWindow.h"
#include "TInventoryManagerShared.h"
#include "TPushButton.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

namespace {

// The four transfers of the whole inventory or the user settings. The values travel as plain int
// through m_PendingTransfer, TransferNames and OnExportImport, so those have to agree on the
// numbers.
enum ETransfer
{
    RestoreInventory = 0,
    BackupInventory = 1,
    RestoreUserSettings = 2,
    BackupUserSettings = 3,
};

// The copy requests use regular expressions for their source, so a path has to be escaped before
// it goes into one. In "a.b" the dot would otherwise match any character, and "axb" would pass
// too.
QString Literal(const QString &text)
{
    return QRegExp::escape(text);
}

// One copy of the selection: the source pattern and the destination root.
struct SCopyRequest
{
    // A regular expression for the source side; fixed path parts in it go through Literal.
    QString pattern;
    QString destination;
    // Stays 0 except for the export of boundaries in the Ostrel layout.
    int depth = 0;
};

} // namespace

// Used for refused copies, rejected imports and job report failures, which is why the caller
// supplies the title.
void TInventoryManager::ShowTransferFailed(const QString &title, const QString &message)
{
    m_ActionFailedDialog.SetTitle(title);
    m_ActionFailedDialog.SetMessage(message);
    m_ActionFailedDialog.ShowWindow(true);
}

void TInventoryManager::OnExportImport()
{
    // The job export button stands in for this one there.
    if (!m_USBView && m_Category == JobsCategory)
        return;
    CopySelectedItems();
}

// Copies the selected items from the shown drive to the other one. False means the request was
// refused with a message: no selection, an item in use, or an unusable boundary name. True does
// not promise a copy, since it is also returned when no item or no USB drive is left to work with.
bool TInventoryManager::CopySelectedItems()
{
    const QList<int> rows = m_FileList->GetSelectedRows();
    if (rows.isEmpty()) {
        ShowTransferFailed(tr("Export Failed"), tr("Please select an entry to export."));
        return false;
    }
    const bool ostrel = m_OstrelMode;
    const bool boundaryImport = ostrel && m_USBView && m_Category == BoundariesCategory;
    QList<QFileInfo> work;
    for (int row : rows) {
        QFileInfo item;
        if (!m_FileList->GetFileInfo(row, item) || !item.exists())
            continue;
        const QString text = m_FileList->GetItemText(row);
        // Importing would write over data the console is working with, so one active item refuses
        // the whole selection. This happens while the list is being gathered, before anything has
        // been copied. Exports only read the item and are not held up.
        if (m_USBView && TVerdaController::IsActiveDataPath(item.absoluteFilePath(), false)) {
            ShowTransferFailed(tr("Import Failed"), tr("Cannot import '%0'. This item is currently being used.").arg(text));
            return false;
        }
        // An imported boundary's base name becomes a field folder's name: it must be one.
        if (boundaryImport && !TFileSystemHelper::IsValidFileName(item.completeBaseName())) {
            ShowTransferFailed(tr("Import Failed"), TFileSystemHelper::GetInvalidFileNameErrorMessage());
            return false;
        }
        // Outside the Ostrel layout the list entry is a folder that holds the boundaries in a
        // subfolder, and just that subfolder is copied. In the Ostrel layout the entry itself is.
        if (m_Category == BoundariesCategory && !ostrel)
            work << QFileInfo(item.absoluteFilePath() + QLatin1Char('/') + TSystemSettings::BoundariesFolder);
        else
            work << item;
    }
    const QString usb = GetUSBPath();
    if (work.isEmpty() || usb.isEmpty())
        return true;

    // Comes before the copy starts, so that whatever this writes is already in the files the copy
    // reads.
    if (VerdaControllerPtr)
        VerdaControllerPtr->StoreActiveData();

    m_FileCopyPopup.SetTitle(m_USBView ? tr("Importing Files") : tr("Exporting Files"));
    m_FileCopyPopup.SetUsingFileExistsDialog(true, work.size() > 1);
    m_FileCopyTask->SetFileExistAction(TFileCopyTask::AskUser);

    const QString internal = TSystemSettings::GetInternalDrivePath();
    const QString clients = TSystemSettings::ClientsFolder;
    const QString client = InventoryManager::ParamText(InventoryManager::ActiveClientParam);
    const QString farm = InventoryManager::ParamText(InventoryManager::ActiveFarmParam);
    const QString field = InventoryManager::ParamText(InventoryManager::ActiveFieldParam);
    // The folder of the active client, farm and field, with a closing slash. Imports in the Ostrel
    // layout go below it, because the stick's folders do not say which field they belong to.
    const QString cff = internal + clients + QLatin1Char('/') + client + QLatin1Char('/') + farm + QLatin1Char('/')
        + field + QLatin1Char('/');
    // Any client, farm and field folder.
    const QString anyField = Literal(internal + clients) + QStringLiteral("/[^/]*/[^/]*/[^/]*/");
    const QString &optimal = TSystemSettings::OptimalLinesFolder;
    const QString &boundaries = TSystemSettings::BoundariesFolder;

    SCopyRequest request;
    if (!ostrel) {
        // In the plain layout both drives have the same folders, so swapping one root for the
        // other is all that is needed.
        request = m_USBView ? SCopyRequest {Literal(usb), internal} : SCopyRequest {Literal(internal), usb};
    } else if (!m_USBView) {
        switch (m_Category) {
        case OptimalLinesCategory:
            request = {anyField + Literal(optimal), usb + optimal};
            break;
        case ProjectLinesCategory:
            // Project lines share the optimal lines folder on the stick. The import below reads
            // them from that same folder and relies on the category to put them back among the
            // project lines.
            request = {anyField + Literal(TSystemSettings::ProjectLinesFolder), usb + optimal};
            break;
        case BoundariesCategory:
            // The one request with a depth of its own. The matching import has to rebuild a field
            // folder for each boundary.
            request = {anyField + Literal(boundaries), usb + boundaries, 2};
            break;
        default:
            request = {anyField, usb};
            break;
        }
    } else {
        switch (m_Category) {
        case OptimalLinesCategory:
            request = {Literal(usb + optimal), cff + optimal + QLatin1Char('/')};
            break;
        case ProjectLinesCategory:
            request = {Literal(usb + optimal), cff + TSystemSettings::ProjectLinesFolder + QLatin1Char('/')};
            break;
        case BoundariesCategory:
            // The %1 is left in the destination on purpose: the field folder's name goes there,
            // taken from the boundary's base name. That is why the base names were checked as file
            // names above.
            request = {Literal(usb + boundaries), internal + clients + QLatin1Char('/') + client + QLatin1Char('/')
                                                      + farm + QStringLiteral("/%1/") + boundaries + QLatin1Char('/')};
            break;
        default:
            request = {Literal(usb), cff};
            break;
        }
    }
    // What comes from the drive takes no more of the console's own than recording leaves.
    const qint64 room = m_USBView ? RecordingStorage::RoomForCopies(internal) : -1;
    // The stick's side is walked from its root: a folder of the request's on it may be a link.
    m_FileCopyTask->CopyFilesMatching(work, request.pattern, request.destination, request.depth, room,
                                      m_USBView ? usb : QString(), m_USBView ? QString() : usb);
    // The request is already with the copy task when the popup opens. Job reports that are to
    // follow wait for this popup's completion.
    m_FileCopyPopup.ShowWindow(true);
    return true;
}

// Switches between the plain and the Ostrel layout. The category list and the button's pictures
// change with the mode, and backup and restore of the whole inventory are off while the Ostrel
// layout is on.
void TInventoryManager::OnToggleOstrelFileTransfer()
{
    m_OstrelMode = !m_OstrelMode;
    RefreshView();
    TPushButton *toggle = GetControlButton(OstrelButton);
    if (m_OstrelMode) {
        GetControlButton(BackupButton)->setEnabled(false);
        GetControlButton(RestoreButton)->setEnabled(false);
        FillOstrelCategories();
        toggle->SetSharedBackgrounds(SharedPixmapId(9), SharedPixmapId(10));
    } else {
        // Leaving the Ostrel layout does not simply turn the buttons back on: with task data
        // enabled they stay disabled.
        const bool transfers = !IsTaskDataEnabled();
        GetControlButton(BackupButton)->setEnabled(transfers);
        GetControlButton(RestoreButton)->setEnabled(transfers);
        FillCategories();
        toggle->SetSharedBackgrounds(SharedPixmapId(0), SharedPixmapId(1));
    }
}

// Export and import share one options window, so the direction is set each time before it is
// shown; otherwise it would keep that of the last use.
void TInventoryManager::OnExport()
{
    m_ImportExportOptionsWindow->SetImport(false);
    m_ImportExportOptionsWindow->ShowWindow(false);
}

void TInventoryManager::OnImport()
{
    m_ImportExportOptionsWindow->SetImport(true);
    m_ImportExportOptionsWindow->ShowWindow(false);
}

// Compares the console type stored with the settings on the USB drive with this console's own.
// False with an empty refusal means a different type; false with a text means that the file could
// not be taken, and why. If there is nothing to compare, because no type is stored or this
// console's type is not known, the settings count as matching.
bool TInventoryManager::ConsoleTypeMatches(const QString &usbPath, QString &refusal)
{
    // The caller decides between its two messages by whether this is empty, so text from an
    // earlier call must not remain.
    refusal.clear();
    if (!ConfigManager)
        return true;
    // Read through the walk from the stick's own folder: a link or pipe there is not read.
    const QString stored = TVerdaController::ParamOnDrive(InventoryManager::ConsoleTypeParam, usbPath,
                                                          usbPath + QStringLiteral("SystemSettings.ini"), &refusal)
                               .toString();
    if (!refusal.isEmpty())
        return false;
    TAppFeatures *features = GetAppFeatures();
    const TConsoleCharacteristics *console = features ? features->GetConsoleCharacteristics() : nullptr;
    return stored.isEmpty() || !console || stored == console->GetConsoleString();
}

// Turns the choice into a pending transfer and asks for confirmation; nothing is copied yet. Item
// 0 is the whole inventory and item 1 the user settings, each in the direction given by import.
void TInventoryManager::OnImportExportOptionSelected(int item, bool import)
{
    // Of the four transfers, restoring user settings is the one tied to the console type. Without
    // a USB drive the check is skipped, and OnExportImport later returns on the empty path.
    if (item == 1 && import) {
        const QString usb = GetUSBPath();
        QString refusal;
        if (!usb.isEmpty() && !ConsoleTypeMatches(usb, refusal)) {
            ShowTransferFailed(tr("Import Rejected"),
                               tr("Unable to import User Settings") + QStringLiteral("\n\n")
                                   + (refusal.isEmpty() ? tr("Settings on the USB device are for a different console type")
                                                        : refusal));
            return;
        }
    }
    TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    const QString warning = brand ? brand->GetShutdownAndRestartWarning() : QString();
    const QString gap = QStringLiteral("\n\n");
    // Stays null for an item number other than 0 and 1, in which case no dialog is shown and the
    // pending transfer keeps its value.
    TMessageDialog *dialog = nullptr;
    if (item == 0 && import) {
        // Remembered beyond the dialog: OnRestoreAllComplete uses it to tell a restore of user
        // settings from one of the inventory.
        m_PendingTransfer = RestoreInventory;
        dialog = &m_CopyItemsDialog;
        dialog->SetTitle(tr("Restore All Inventory Items"));
        dialog->SetMessage(tr("This action will restore the entire inventory from USB. The system may need to restart.")
                           + gap + warning
                           + tr("If an item with the same name already exists on the Console do you want to Skip or "
                                "Overwrite?"));
    } else if (item == 0) {
        m_PendingTransfer = BackupInventory;
        dialog = &m_CopyItemsDialog;
        dialog->SetTitle(tr("Backup All Inventory Items"));
        dialog->SetMessage(tr("This action will backup the entire inventory to USB.") + gap
                           + tr("If an item with the same name already exists on the USB do you want to Skip or "
                                "Overwrite?"));
    } else if (item == 1 && import) {
        m_PendingTransfer = RestoreUserSettings;
        dialog = &m_CopyUserSettingsDialog;
        dialog->SetTitle(tr("Restore User Settings"));
        dialog->SetMessage(tr("This action will restore user settings from USB. The system may need to restart.") + gap
                           + tr("If an item with the same name already exists on the Console it will be Overwritten."));
    } else if (item == 1) {
        m_PendingTransfer = BackupUserSettings;
        dialog = &m_CopyUserSettingsDialog;
        dialog->SetTitle(tr("Backup User Settings"));
        dialog->SetMessage(tr("This action will backup user settings to USB.") + gap
                           + tr("If an item with the same name already exists on the USB it will be Overwritten."));
    }
    if (dialog)
        dialog->ShowWindow(false);
}

// Lists what a transfer copies, as names below the root of either drive. Backup and restore share
// a list, so a restore looks for exactly what a backup writes. A number that is no transfer gives
// an empty list, on which the caller returns.
QStringList TInventoryManager::TransferNames(int transfer) const
{
    switch (transfer) {
    case RestoreInventory:
    case BackupInventory: {
        const QString root = TSystemSettingsProxy().GetCFFRoot();
        // The clients folder may lie below a root of its own: with a root of "A" the name becomes
        // "A/" followed by the clients folder, and without one it stands directly on the drive.
        return {TSystemSettings::VehiclesFolder,
                TSystemSettings::ImplementsFolder,
                TSystemSettings::ProductsFolder,
                TSystemSettings::WaterConservationProjectsFolder,
                TSystemSettings::GeoidFolder,
                root.isEmpty() ? TSystemSettings::ClientsFolder
                               : root + QLatin1Char('/') + TSystemSettings::ClientsFolder};
    }
    case RestoreUserSettings:
    case BackupUserSettings:
        return {QStringLiteral("SystemSettings.ini"), QStringLiteral("UserLevels.ini"), TSystemSettings::UsersFolder,
                TSystemSettings::GlobalHomeScreensFolder};
    default:
        return {};
    }
}

// Starts a backup or restore of everything TransferNames lists. This overload is separate from the
// one without arguments, which copies the selection. Completion goes to OnRestoreAllComplete or
// OnBackupAllComplete.
void TInventoryManager::OnExportImport(int i, bool overwrite)
{
    const QStringList names = TransferNames(i);
    const QString usb = GetUSBPath();
    if (usb.isEmpty() || names.isEmpty())
        return;
    const QString internal = TSystemSettings::GetInternalDrivePath();
    constexpr int WholeTree = 100;
    QList<QFileInfo> work;
    if (i == RestoreInventory || i == RestoreUserSettings) {
        // The restored access levels are taken in at the next start, no further than the
        // operator who restores them could go himself.
        if (i == RestoreUserSettings && m_UserLevels)
            m_UserLevels->RecordRestoringOperator();
        // Cleared before the copy starts, so that a refusal seen at completion belongs to this
        // restore.
        m_RestoreRefused = false;
        for (const QString &name : names)
            work << QFileInfo(usb + name);
        // Connected before the copy starts, so that the first question is not missed. The direct
        // connection makes the handler run in the thread that emits the signal, where the task is
        // waiting for its answer.
        connect(m_FileCopyTask, &TFileCopyTask::State, this, &TInventoryManager::OnRestoreAllFileCopyState,
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
        connect(&m_FileCopyPopup, &TFileCopyTaskPopup::Complete, this, &TInventoryManager::OnRestoreAllComplete,
                Qt::UniqueConnection);
        // With overwrite chosen the task is told to ask, although the operator is not bothered:
        // OnRestoreAllFileCopyState answers for each file and can divert those that are in use.
        // Skipping needs no such decision.
        m_FileCopyTask->SetFileExistAction(overwrite ? TFileCopyTask::AskUser : TFileCopyTask::SkipAll);
        // User settings do not replace the current ones directly. They are all put in the folder
        // for pending overwrites, where OnRestoreAllComplete can still check and reject them.
        const QString destination =
            i == RestoreUserSettings ? internal + QLatin1Char('/') + PendingOverwritesFolder + QLatin1Char('/') : internal;
        m_FileCopyTask->CopyFiles(work, usb, destination, WholeTree, RecordingStorage::RoomForCopies(internal));
        m_FileCopyPopup.SetUsingFileExistsDialog(false, true);
        m_FileCopyPopup.SetTitle(i == RestoreUserSettings ? tr("Restore User Settings") : tr("Restore Inventory Items"));
    } else {
        for (const QString &name : names)
            work << QFileInfo(internal + name);
        connect(&m_FileCopyPopup, &TFileCopyTaskPopup::Complete, this, &TInventoryManager::OnBackupAllComplete,
                Qt::UniqueConnection);
        // A backup writes to the stick, where no file is in use by the console, so overwriting
        // needs no decision per file.
        m_FileCopyTask->SetFileExistAction(overwrite ? TFileCopyTask::OverwriteAll : TFileCopyTask::SkipAll);
        m_FileCopyTask->CopyFiles(work, internal, usb, WholeTree);
        m_FileCopyPopup.SetUsingFileExistsDialog(false, true);
        m_FileCopyPopup.SetTitle(i == BackupInventory ? tr("Backup Inventory Items") : tr("Backup User Settings"));
    }
    m_FileCopyPopup.ShowWindow(false);
}

// Runs in the copy task's thread: it only reads paths and answers the task.
void TInventoryManager::OnRestoreAllFileCopyState(int state, QFileInfo file)
{
    switch (state) {
    case TFileCopyTask::CopyWaitingForAction:
        // The question is about the folder the file lies in. A file in an active folder goes to
        // the pending overwrites instead, so that the running console keeps the one it is using;
        // other files are overwritten in place.
        if (TVerdaController::IsActiveDataPath(file.absolutePath(), false))
            m_FileCopyTask->ContinueRename(TFileCopyTask::Overwrite,
                                           TSystemSettings::GetInternalDrivePath() + PendingOverwritesFolder
                                               + QLatin1Char('/'));
        else
            m_FileCopyTask->Continue(TFileCopyTask::Overwrite);
        break;
    case TFileCopyTask::CopyFailed:
    case TFileCopyTask::CopyFinished:
        // The task is shared with the other copies. If this stayed connected, it would go on
        // answering their questions with Overwrite in the operator's place.
        disconnect(m_FileCopyTask, &TFileCopyTask::State, this, &TInventoryManager::OnRestoreAllFileCopyState);
        break;
    default:
        break;
    }
}

namespace {

// The settings the console opens as they stand, whole paths never joined to its drive: a
// relative one would be found from the working folder.
const QStringList WholePathKeys = {QStringLiteral("Active/JobFolder"), QStringLiteral("Active/FieldPath"),
                                   QStringLiteral("Active/ABLinePath"), QStringLiteral("Active/PivotPath"),
                                   QStringLiteral("Active/CurvePath")};

// Whether the stored value of key, a path or a part of one that the console joins below its
// drive (a folder below the drive, a name in a folder), would lead off root once joined: a
// whole path must lie below root, and a "." or ".." among its names never leads where it
// reads.
bool LeadsOffTheDrive(const QString &key, const QString &value, const QString &root)
{
    // Compares whole names between slashes, so "a/../b" is caught while a name such as "a..b"
    // passes.
    const QStringList names = value.split(QLatin1Char('/'));
    if (names.contains(QStringLiteral(".")) || names.contains(QStringLiteral("..")))
        return true;
    // A value under one of the listed keys counts as a whole path even without a leading slash.
    // "Jobs/A" is therefore refused there by the test below, while under another key it passes as
    // a path below the drive.
    const bool whole = value.startsWith(QLatin1Char('/')) || (WholePathKeys.contains(key) && !value.isEmpty());
    // The slash after root makes the match end at a folder name: with a root of "/data", "/data/x"
    // passes and "/database/x" does not.
    return whole && !value.startsWith(root + QLatin1Char('/'));
}

} // namespace

// Looks through every setting in the file and returns the first offending one as "key = value",
// ready for the message. An empty result means none was found or there is no such file.
QString TInventoryManager::PathOffTheDrive(const QString &settingsFile, const QString &drive)
{
    if (!QFileInfo::exists(settingsFile))
        return QString();
    // Cleaning takes off a trailing slash, so "/data/" becomes "/data". LeadsOffTheDrive adds its
    // own slash and would otherwise look for two.
    const QString root = QDir::cleanPath(drive);
    // The file came from a drive: its values are read as the console will read them.
    const TCheckedSettings settings(settingsFile);
    for (const QString &key : settings.allKeys()) {
        const QVariant stored = settings.value(key);
        // A value with commas can be read as a list. Converting a list of several entries to one
        // string gives an empty string, which would pass the check, so each entry is tested on its
        // own.
        const QStringList values =
            stored.type() == QVariant::StringList ? stored.toStringList() : QStringList {stored.toString()};
        for (const QString &value : values) {
            if (LeadsOffTheDrive(key, value, root))
                return key + QStringLiteral(" = ") + value;
        }
    }
    return QString();
}

// Ends a restore: the pending user settings are checked, then the pending folder is either thrown
// away or taken in, and the list is refreshed.
void TInventoryManager::OnRestoreAllComplete()
{
    disconnect(&m_FileCopyPopup, &TFileCopyTaskPopup::Complete, this, &TInventoryManager::OnRestoreAllComplete);
    const QString pending = TSystemSettings::GetInternalDrivePath() + PendingOverwritesFolder;
    // Settings that would send the console's files off its own drive at the next start are
    // not taken in: the restore is refused and the path named.
    const QString offDrive = m_PendingTransfer == RestoreUserSettings
        ? PathOffTheDrive(pending + QStringLiteral("/SystemSettings.ini"), TSystemSettings::GetInternalDrivePath())
        : QString();
    if (!offDrive.isEmpty()) {
        qWarning("Restore User Settings: refused, a path off the internal drive: %s", qPrintable(offDrive));
        ShowTransferFailed(tr("Import Rejected"), tr("Unable to import User Settings") + QStringLiteral("\n\n")
                                                      + tr("The settings name a path outside the console's drive: %1")
                                                            .arg(offDrive));
        // Uses the same flag as a refused file, so both kinds of refusal are cleaned up in the one
        // branch below.
        m_RestoreRefused = true;
    }
    if (m_RestoreRefused) {
        // A restore that refused a file restarts nothing, so that the operator reads why;
        // user settings restored only in part are not taken in at the next start either.
        if (m_PendingTransfer == RestoreUserSettings)
            TFileSystemHelper::DeleteDirGeneric(pending, true, true);
    } else if (QFile::exists(pending) && VerdaControllerPtr) {
        // For an inventory restore the folder holds the files diverted because they were in use;
        // for user settings it holds all of them. Without the folder nothing is waiting, and the
        // configuration is not refreshed.
        VerdaControllerPtr->RefreshConfiguration(true);
    }
    m_RestoreRefused = false;
    m_FileList->RefreshList();
}

// A backup changes nothing on the console, so there is nothing to take in; the refresh shows the
// new files if the USB drive is the one on view.
void TInventoryManager::OnBackupAllComplete()
{
    disconnect(&m_FileCopyPopup, &TFileCopyTaskPopup::Complete, this, &TInventoryManager::OnBackupAllComplete);
    m_FileList->RefreshList();
}
