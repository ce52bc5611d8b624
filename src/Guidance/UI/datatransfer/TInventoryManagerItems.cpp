// Rename and delete of the inventory's items.

#include "TInventoryManager.h"

#include "TConfigManager.h"
#include "TFileListControl.h"
#include "TFileSystemHelper.h"
#include "TInventoryManagerShared.h"
#include "TPushButton.h"
#include "TRenameJournal.h"
#include "TSystemSettings.h"
#include "TTextEditWidget.h"
#include "TVerdaController.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

// The message of a rename the central controller refused, by the kind of item it named.
QString RenameRefusal(const QString &reason, int category)
{
    if (reason == TRenameJournal::NameTooLongReason) {
        // The category only changes the wording; kinds of item without a text of their own get the
        // general one.
        switch (category) {
        case TInventoryManager::JobsCategory:
            return TInventoryManager::tr("The name is too long for the job's files.");
        case TInventoryManager::FieldsCategory:
            return TInventoryManager::tr("The name is too long for the field's files.");
        case TInventoryManager::FarmsCategory:
            return TInventoryManager::tr("The name is too long for the farm's files.");
        case TInventoryManager::ClientsCategory:
            return TInventoryManager::tr("The name is too long for the client's files.");
        default:
            return TInventoryManager::tr("The name is too long for the item's files.");
        }
    }
    if (reason == TRenameJournal::UndoneReason)
        return TInventoryManager::tr("The rename could not be completed, so it was taken back: the old name stays.");
    if (reason == TRenameJournal::UnfinishedReason)
        return TInventoryManager::tr(
            "The rename could not be completed or taken back; it is tried again at the next start.");
    // From here on the reason names the kind of data that blocks the rename, mostly by its folder,
    // and the message tells the operator what to stop or wait for.
    if (reason == TSystemSettings::CurvesFolder || reason == TSystemSettings::OptimalLinesFolder)
        return TInventoryManager::tr("Stop curve recording to rename");
    if (reason == TSystemSettings::JobsFolder)
        return TInventoryManager::tr("Turn master switch off to rename");
    if (reason == QLatin1String("Boundary"))
        return TInventoryManager::tr("Stop boundary recording to rename");
    if (reason == TSystemSettings::ProjectLinesFolder)
        return TInventoryManager::tr("Wait for project lines operation to finish");
    // A reason that none of the tests above recognizes ends here, so the operator gets a message
    // in every case.
    return TInventoryManager::tr("This file is in use so it cannot be renamed");
}

// Shared by the delete paths, so that they word it alike. QString::arg fills the lowest numbered
// marker, which is why %0 works here as %1 does.
QString InUseMessage(const QString &text)
{
    return TInventoryManager::tr("Cannot delete '%0'. It is currently being used.").arg(text);
}

} // namespace

// The dialog is shared with deletes, transfers and job reports, so title and message are both set
// each time; otherwise the texts of an earlier failure would remain.
void TInventoryManager::ShowRenameFailed(const QString &message)
{
    m_ActionFailedDialog.SetTitle(tr("Rename Failed"));
    m_ActionFailedDialog.SetMessage(message);
    m_ActionFailedDialog.ShowWindow(true);
}

void TInventoryManager::ShowDeleteFailed(const QString &message)
{
    m_ActionFailedDialog.SetTitle(tr("Delete Failed"));
    m_ActionFailedDialog.SetMessage(message);
    m_ActionFailedDialog.ShowWindow(true);
}

// Opens the text entry with the selected item's present name. Nothing is renamed here: OnNewText
// checks the new name, does the rename and hides the entry.
void TInventoryManager::OnRename()
{
    const QString text = m_FileList->GetSelectedItem();
    if (text.isEmpty()) {
        ShowRenameFailed(tr("Please select an entry to rename"));
        return;
    }
    // The entry places itself (its field across the window's top, the on-screen keyboard
    // below it), the name ready to type over.
    m_RenameEdit->SetGeometry(QRect(0, 0, 0, 0));
    m_RenameEdit->SetPrompt(tr("New Name"));
    m_RenameEdit->SetValue(text);
    m_RenameEdit->show();
    m_RenameEdit->raise();
    m_RenameEdit->GetLineEdit()->setFocus();
    m_RenameEdit->GetLineEdit()->selectAll();
}

// Carries out the rename. An empty or invalid name returns early and leaves the entry open for
// another try. From the duplicate check on, failures set a flag instead of returning, so that the
// list is refreshed, a row is selected and the entry is closed in either case.
void TInventoryManager::OnNewText(QString newName)
{
    if (newName.isEmpty()) {
        ShowRenameFailed(tr("New name cannot be empty."));
        return;
    }
    if (!TFileSystemHelper::IsValidFileName(newName)) {
        ShowRenameFailed(TFileSystemHelper::GetInvalidFileNameErrorMessage());
        return;
    }
    // The entry covers the screen while it is open; a selection that went meanwhile
    // leaves nothing to rename.
    const int row = m_FileList->GetSelectedRow();
    if (row < 0) {
        m_RenameEdit->hide();
        return;
    }
    const QString oldName = m_FileList->GetItemText(row);
    QFileInfo item;
    const bool present = m_FileList->GetFileInfo(row, item) && item.exists();
    bool failed = !present;
    // Asked before the rename, because afterwards the old path no longer exists and could not be
    // recognized as the active one.
    const bool wasInUse = present && TVerdaController::IsActiveDataPath(item.absoluteFilePath(), true);

    for (int other = 0; other < m_FileList->GetItemCount(); ++other) {
        // The comparison ignores case and includes the item's own row, so changing "North" to
        // "NORTH" is refused as the same name. A match in another row gets the message about an
        // existing entry.
        if (m_FileList->GetItemText(other).compare(newName, Qt::CaseInsensitive) != 0)
            continue;
        ShowRenameFailed(other == row ? tr("Old name and new name are the same. Please enter a different name.")
                                      : tr("An entry exists with this name. Please enter a different name."));
        failed = true;
        break;
    }

    if (!failed && VerdaControllerPtr) {
        QString reason;
        // The controller does the rename and gives a reason when it refuses, which RenameRefusal
        // turns into a message for the current category.
        if (!VerdaControllerPtr->RenameDataItem(item.absoluteFilePath(), newName, &reason)) {
            ShowRenameFailed(RenameRefusal(reason, m_Category));
            failed = true;
        }
    } else if (!failed) {
        // Without a controller nothing was renamed, so the steps for a successful rename below
        // must not run.
        failed = true;
    }

    // The refresh comes before the lookup by name, since the renamed item may stand in a different
    // row afterwards. After a failure the original row is selected again.
    m_FileList->RefreshList();
    int selectRow = row;
    if (!failed) {
        if (wasInUse)
            m_FileList->SetActiveItem(newName);
        selectRow = m_FileList->GetIndexfromText(newName);
        // Products are also known to the configuration by name, so the new name has to be passed
        // on there as well.
        if (m_Category == ProductsCategory && ConfigManager)
            ConfigManager->RenameProduct(oldName, newName);
    }
    m_FileList->SelectRow(selectRow, true);
    m_RenameEdit->hide();
}

// Checks the selection and asks for confirmation. The deleting is done by OnclearEntryConfirm.
void TInventoryManager::OnDelete()
{
    QString reserved;
    const bool hasReserved = ConfigManager && ConfigManager->GetReservedProductName(reserved);
    const QStringList selected = m_FileList->GetSelectedItems();
    // A reserved product in the selection stops the whole delete, not just its own. This holds for
    // the console's list; the same name on the USB drive can be deleted.
    if (m_Category == ProductsCategory && hasReserved && !m_USBView && selected.contains(reserved)) {
        ShowDeleteFailed(tr("'%1' cannot be deleted.").arg(reserved));
        return;
    }
    if (selected.isEmpty())
        return;
    QString question = selected.size() == 1
        ? tr("Are you sure you want to delete '%0'?").arg(selected.first())
        : tr("Are you sure you want to delete these %0 items?").arg(selected.size());
    if (m_Category == ClientsCategory || m_Category == FarmsCategory || m_Category == FieldsCategory)
        question += QLatin1Char(' ') + tr("Current guidance patterns and coverage data will be lost.");
    m_ConfirmDeleteDialog.SetMessage(question);
    m_ConfirmDeleteDialog.ShowWindow(true);
}

// Compares the product with the one set on each channel. The channel parameters follow one
// another, so nine channels from 7014 on are 7014 to 7022.
bool TInventoryManager::IsProductInUse(const QString &name) const
{
    if (!ConfigManager)
        return false;
    // The parameters hold the stored form of a name, which can differ from the one in the list, so
    // the name is mapped before comparing.
    const QString stored = ConfigManager->MapProductName(name, true);
    for (int channel = 0; channel < InventoryManager::ProductChannels; ++channel) {
        if (ConfigManager->GetParam(EParamID(InventoryManager::FirstChannelProductParam + channel)).toString() == stored)
            return true;
    }
    return false;
}

// Returns an empty string on success and the message to show otherwise. A missing controller
// counts as a failure, so the caller does not take the item for deleted.
QString TInventoryManager::DeleteItem(const QFileInfo &item, const QString &text)
{
    const bool deleted = VerdaControllerPtr && VerdaControllerPtr->DeleteDataFolder(item.absoluteFilePath());
    return deleted ? QString() : InUseMessage(text);
}

// Deletes the selected items one by one. An item that is in use or fails does not stop the others.
// The list is refreshed after the loop, not inside it, so the row numbers stay valid while it
// runs.
void TInventoryManager::OnclearEntryConfirm()
{
    QString message;
    for (int row = 0; row < m_FileList->GetItemCount(); ++row) {
        QFileInfo item;
        if (!m_FileList->IsItemSelected(row) || !m_FileList->GetFileInfo(row, item) || !item.exists())
            continue;
        const QString text = m_FileList->GetItemText(row);
        if (TVerdaController::IsActiveDataPath(item.absoluteFilePath(), true)) {
            // One message is shown for the whole run, and it is the first: if the second and third
            // of three items fail, the second is named.
            if (message.isEmpty())
                message = InUseMessage(text);
            continue;
        }
        QString failure;
        if (m_Category == ProductsCategory) {
            // A product can be set on a channel without its file being on an active path, so it
            // gets this check in addition to the one above.
            if (IsProductInUse(text)) {
                failure = InUseMessage(text);
            } else {
                failure = DeleteItem(item, text);
                // The configuration forgets the product once its files are gone; after a failed
                // delete it keeps it, in step with the drive.
                if (failure.isEmpty() && ConfigManager)
                    ConfigManager->RemoveProduct(text);
            }
        } else {
            failure = DeleteItem(item, text);
        }
        if (message.isEmpty())
            message = failure;
    }
    if (!message.isEmpty()) {
        ShowDeleteFailed(message);
        m_ConfirmDeleteDialog.HideWindow();
    }
    // The controls are updated after the refresh, when the list no longer holds the deleted rows.
    m_FileList->RefreshList();
    DisableEnableControls();
    GetControlButton(SelectAllButton)->update();
}
