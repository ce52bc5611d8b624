/*
 * Builds the menu elements for job and task data transfer and turns presses on them into calls on
 * the data-exchange functions. The import and export of task data go straight from the element to
 * those functions, while the reports pass through slots here that also hide the menu or show an
 * error. The drive announcements and RefreshMenu share m_usbInserted: an announcement stores it
 * and updates the enabled state at once, and a refresh applies it again together with the
 * visibility that depends on task-data mode.
 */
#include "TDataExchangeMenu.h"

#include "TConsoleEvents.h"
#include "TDataExchangeFunctions.h"
#include "TJobExportResult.h"
#include "TMenuScreens.h"
#include "TMessageDialog.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {


// GetElementState may find no element for an id, so a null element is skipped and the caller needs
// no check of its own.
void SetEnabled(TElementState *element, bool enabled)
{
    if (element)
        element->SetEnabled(enabled);
}

void SetEnabledAndVisible(TElementState *element, bool enabled, bool visible)
{
    if (element) {
        element->SetEnabled(enabled);
        element->SetVisible(visible);
    }
}

} // namespace

TDataExchangeMenu::TDataExchangeMenu(TCanvas *canvas, TDataExchangeFunctions *dataExchange,
                                     TAppUserLevels *userLevels)
    : TMapCanvasMenu(canvas, QStringLiteral("DataExchangeMenu"), userLevels)
    , m_dataExchangeFunctions(dataExchange)
{
    // The slot is given as text and found by name at run time, so renaming a slot without changing
    // its string here still compiles but leaves the element without its action.
    m_exportJobReportTaskDataId = AddRecipeElement(
        EControl(34), TaskDataMMIGroup(), QT_TR_NOOP("Export Job Report to USB"), "ExportJobReportTaskData", true,
        QStringLiteral("USBExportJobReport"), TActivationConfig(this, "OnJobExportTaskData", ElementHideAllMenus));
    m_exportJobReportId = AddRecipeElement(EControl(35), JobMMIGroup(), QT_TR_NOOP("Export Job Report to USB"),
                                           "ExportJobReport", false, QStringLiteral("USBExportJobReport"),
                                           TActivationConfig(this, "OnJobExport", ElementHideAllMenus));
    m_exportCropvaneId = AddRecipeElement(EControl(36), JobMMIGroup(), QT_TR_NOOP("Create Cropvane Report"),
                                          "ExportCropvane", false, QStringLiteral("CropvaneSelect"),
                                          tr("Create Cropvane Report For Upload", "ToolTip"),
                                          TActivationConfig(this, "OnCropvaneJobExport", ElementHideAllMenus));
    m_exportThessorId = AddRecipeElement(EControl(37), JobMMIGroup(), QT_TR_NOOP("Create THESSOR Report"),
                                         "ExportTHESSOR", false, QStringLiteral("ThessorJobReport"),
                                         tr("Create THESSOR Report For Upload", "ToolTip"),
                                         TActivationConfig(this, "OnThessorJobExport", ElementHideAllMenus));
    // The receiver here is the data-exchange object and not this menu, so no code of this class
    // runs when the element is pressed.
    m_importTaskDataId = AddRecipeElement(EControl(38), TaskDataMMIGroup(), QT_TR_NOOP("Import Task Data"),
                                          "ImportTaskData", false, QStringLiteral("ImportTaskData"),
                                          TActivationConfig(dataExchange, "ImportTaskData", ElementHideAllMenus));
    m_exportTaskDataId = AddRecipeElement(EControl(39), TaskDataMMIGroup(), QT_TR_NOOP("Export Task Data"),
                                          "ExportTaskData", false, QStringLiteral("ExportTaskData"),
                                          TActivationConfig(dataExchange, "ExportTaskData", ElementHideAllMenus));

    // Until the first announcement m_usbInserted stays false, so a refresh before it leaves the
    // four USB elements disabled.
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::USBPresent, this, &TDataExchangeMenu::OnUSBInsert);
}

void TDataExchangeMenu::RefreshMenu()
{
    // Without a controller the menu behaves as outside task-data mode: the plain job report shows
    // and the three task-data elements are hidden.
    const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
    ChangeElements([this, taskData] {
        // The Cropvane and Thessor reports keep what the user levels give them.
        SetEnabledAndVisible(GetElementState(m_exportJobReportId), m_usbInserted, !taskData);
        SetEnabledAndVisible(GetElementState(m_exportJobReportTaskDataId), m_usbInserted, taskData);
        SetEnabledAndVisible(GetElementState(m_importTaskDataId), m_usbInserted, taskData);
        SetEnabledAndVisible(GetElementState(m_exportTaskDataId), m_usbInserted, taskData);
        return true;
    });
}

// Without data-exchange functions the code counts as success and no dialog appears. With them, 3
// comes back when no task is selected, and a code other than Success is turned into the text of
// the error dialog.
void TDataExchangeMenu::OnJobExportTaskData()
{
    const int code = m_dataExchangeFunctions ? m_dataExchangeFunctions->ExportTaskReport() : TJobExportResult::Success;
    if (code == TJobExportResult::Success)
        return;
    // Shown in passing: the dialog goes once closed. The menu stays open.
    auto *dialog = new TMessageDialog(nullptr, tr("Error"), MenuScreens::JobExportFailureText(code),
                                      TMessageDialog::OkDialog, true, QPixmap());
    dialog->ShowWindow(false);
}

// Passing true lets JobExport tell the operator itself why it refused, so its answer is not used
// and the menu hides in either case.
void TDataExchangeMenu::OnThessorJobExport()
{
    if (m_dataExchangeFunctions)
        m_dataExchangeFunctions->JobExport(TDataExchangeFunctions::UploadDestination, true);
    HideMenu(GetMenuID());
}

void TDataExchangeMenu::OnCropvaneJobExport()
{
    if (m_dataExchangeFunctions)
        m_dataExchangeFunctions->CropvaneJobExport();
    HideMenu(GetMenuID());
}

void TDataExchangeMenu::OnJobExport()
{
    if (m_dataExchangeFunctions)
        m_dataExchangeFunctions->JobExport(TDataExchangeFunctions::UsbDestination, true);
    HideMenu(GetMenuID());
}

// Changes only the enabled state; which of the two job report elements is visible stays with
// RefreshMenu.
void TDataExchangeMenu::OnUSBInsert(bool inserted)
{
    ChangeElements([this, inserted] {
        SetEnabled(GetElementState(m_exportJobReportId), inserted);
        SetEnabled(GetElementState(m_exportJobReportTaskDataId), inserted);
        SetEnabled(GetElementState(m_importTaskDataId), inserted);
        SetEnabled(GetElementState(m_exportTaskDataId), inserted);
        // Kept for the next RefreshMenu, which would otherwise set the four elements back to the
        // earlier drive state.
        m_usbInserted = inserted;
        return true;
    });
}
