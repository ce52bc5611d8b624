#include "TDataExchangeFunctions.h"

#include "ControllersNumbers.h"
#include "FeatureQueries.h"
#include "MenuFunctionsShared.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TCommonJobFunctions.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TJobExportResult.h"
#include "TLoggingCoordinator.h"
#include "TMenuScreens.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataExportScreen.h"
#include "TTaskDataHelper.h"
#include "TTaskWindow.h"
#include "TVerdaController.h"
#include "TWindow.h"

#include <QDir>
#include <QPixmap>

namespace {

constexpr int ExportFailedScreen = 53;
constexpr int ImportTaskDataScreen = 183;
constexpr int ExportTaskDataScreen = 184;
constexpr int ExportTaskReportScreen = 189;
constexpr int NoTaskSelected = 3;
constexpr int UnexpectedExportError = 11;
// The brand whose consoles keep the coding data of an exported task data.
constexpr int CodingDataBrand = 3;
// "Keep only coding data after export".
constexpr int KeepCodingDataBehaviour = 2;
// CSV and PDF for a task report; CSV and shapefiles for the task data.
constexpr int TaskReportFormats = 3;
constexpr int TaskDataFormats = 5;

using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

// Shown in passing: the dialog goes once closed.
void ShowMessage(const QString &title, const QString &text)
{
    auto *dialog = new TMessageDialog(nullptr, title, text, TMessageDialog::OkDialog, true, QPixmap());
    dialog->ShowWindow(false);
}

void ShowImportWindow()
{
    if (TWindow *window = TScreenNavigator::GetScreen(ImportTaskDataScreen))
        window->ShowWindow(false);
}

void InvokeOperationStarted()
{
    if (VerdaControllerPtr)
        QMetaObject::invokeMethod(VerdaControllerPtr, "OnJobFieldOrTaskDataOperationStarted");
}

} // namespace

TDataExchangeFunctions::TDataExchangeFunctions()
    : QObject(nullptr)
    , m_exportOptionsWindow(MenuScreens::CreateJobExportOptions(MainScreen))
    , m_progressDialog(
          new TMessageDialog(nullptr, QString(), QString(), TMessageDialog::NoticeDialog, false, QPixmap()))
{
    if (VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::JobExportComplete, this,
                &TDataExchangeFunctions::OnJobExportComplete);
        connect(VerdaControllerPtr, &TVerdaController::CropvaneJobExportComplete, this,
                &TDataExchangeFunctions::OnCropvaneJobExportComplete);
    }
    m_exportOptionsWindow->GetWindow()->Setup();
    m_exportOptionsWindow->GetWindow()->HideWindow();
    m_exportOptionsWindow->NotifyOptionsSelected(
        this, [this](TJobExportOptions options) { OnJobExportOptionsSelected(options); }, Qt::DirectConnection);
}

TDataExchangeFunctions::~TDataExchangeFunctions()
{
    m_progressDialog->deleteLater();
}

void TDataExchangeFunctions::ShowRefusal(const QString &text)
{
    TMessageDialog *dialog = TCommonJobFunctions::ShowNotPermitted(text);
    if (VerdaControllerPtr)
        connect(dialog, &TMessageDialog::MessageHidden, VerdaControllerPtr,
                &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
}

bool TDataExchangeFunctions::JobExport(int destination, bool showRefusal)
{
    m_exportDestination = destination;
    const int code =
        JobControllerPtr ? JobControllerPtr->CheckExportPreconditions(destination) : UnexpectedExportError;
    if (code == TJobExportResult::Success) {
        const QString folder = QDir::cleanPath(
            QDir(TSystemSettingsProxy().GetActiveJobPath() + QStringLiteral("/..")).absolutePath());
        TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
        // Both are asked, the feature manager first.
        const bool rateLayer = features && features->IsRateControlAvailable();
        const bool cropSensor = IsFeatureEnabled(CropSensorFeature);
        m_exportOptionsWindow->SetOptionVisible(TJobExportOptionsScreen::AutoAdjustRangesOption,
                                               rateLayer || cropSensor);
        m_exportOptionsWindow->SetOptionVisible(TJobExportOptionsScreen::TaskDataFilesOption,
                                               TTaskDataHelper::HasTaskDataFolder(folder));
        m_exportOptionsWindow->SetOptionVisible(TJobExportOptionsScreen::PerPointDataFilesOption,
                                               TLoggingCoordinator::HasPerPointDataFile(folder));
        m_exportOptionsWindow->GetWindow()->ShowWindow(false);
        return true;
    }
    if (showRefusal)
        ShowRefusal(MenuScreens::JobExportFailureText(code));
    return false;
}

void TDataExchangeFunctions::OnJobExportOptionsSelected(TJobExportOptions options)
{
    if (JobControllerPtr)
        JobControllerPtr->ExportJob(m_exportDestination, options);
    ShowProgress(tr("Exporting Job Report"), tr("Export In Progress.\nPlease Wait..."));
    InvokeOperationStarted();
}

void TDataExchangeFunctions::ShowProgress(const QString &title, const QString &text)
{
    m_progressDialog->SetTitle(title);
    m_progressDialog->SetMessage(text);
    m_progressDialog->ShowWindow(false);
}

void TDataExchangeFunctions::EndProgress()
{
    m_progressDialog->HideWindow();
    // The export started the operation; left standing, it would keep the set-up screens
    // and the task-data editor refusing changes after the export is long over.
    if (VerdaControllerPtr)
        QMetaObject::invokeMethod(VerdaControllerPtr, "OnJobFieldOrTaskDataOperationFinished");
}

void TDataExchangeFunctions::OnJobExportComplete(int success)
{
    EndProgress();
    if (success == TJobExportResult::Success) {
        ShowMessage(tr("Export Job Report"), tr("Export Completed Successfully."));
        emit JobExportSuccess();
        return;
    }
    if (TWindow *window = TScreenNavigator::GetScreen(ExportFailedScreen))
        QMetaObject::invokeMethod(window, "OnJobExportFailedError", Q_ARG(int, success));
    emit JobExportFailed(success);
}

void TDataExchangeFunctions::CropvaneJobExport()
{
    if (!VerdaControllerPtr || VerdaControllerPtr->IsMasterSwitchOn()) {
        ShowRefusal(tr("Please turn off the master switch before creating an Cropvane report."));
    } else {
        if (JobControllerPtr)
            JobControllerPtr->ExportCropvaneJob();
        ShowProgress(tr("Create Cropvane Report"), tr("Creating Cropvane Report.\nPlease Wait..."));
    }
    InvokeOperationStarted();
}

void TDataExchangeFunctions::OnCropvaneJobExportComplete(int success)
{
    EndProgress();
    if (success == TJobExportResult::Success) {
        ShowMessage(tr("Create Cropvane Report"), tr("Cropvane Report Ready For Upload."));
        return;
    }
    if (TWindow *window = TScreenNavigator::GetScreen(ExportFailedScreen))
        QMetaObject::invokeMethod(window, "OnJobExportFailedError", Q_ARG(int, success));
}

int TDataExchangeFunctions::ExportTaskReport()
{
    if (!VerdaControllerPtr || !VerdaControllerPtr->IsTaskDataEnabled())
        return TJobExportResult::Success;
    TISO_Manager *iso = ConsoleIsoManager();
    if (!iso)
        return TJobExportResult::Success;
    const Task task = iso->GetSelectedTask();
    if (!task.valid())
        return NoTaskSelected;
    auto *window = dynamic_cast<TTaskWindow *>(TScreenNavigator::GetScreen(ExportTaskReportScreen));
    auto *exporter = dynamic_cast<TTaskDataExportScreen *>(window);
    if (!exporter)
        return TJobExportResult::Success;
    window->SetTitle(tr("Export Task Report"));
    exporter->SetTaskData(false, task.get_root());
    exporter->SetExportFormatFlags(TaskReportFormats);
    exporter->SetTasks(true, {task});
    window->ShowWindow(false);
    return TJobExportResult::Success;
}

void TDataExchangeFunctions::ExportTaskData()
{
    TISO_Manager *iso = ConsoleIsoManager();
    if (!iso)
        return;
    Task_data data;
    if (!iso->GetTaskData(data) || !data.valid())
        return;
    auto *window = dynamic_cast<TTaskWindow *>(TScreenNavigator::GetScreen(ExportTaskDataScreen));
    auto *exporter = dynamic_cast<TTaskDataExportScreen *>(window);
    if (!exporter)
        return;
    window->SetTitle(tr("Export Task Data"));
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    if (brand && brand->GetBrand() == CodingDataBrand) {
        exporter->SetExportBehaviour(KeepCodingDataBehaviour);
        exporter->SetExportBehaviourVisible(false);
    }
    exporter->SetTaskData(true, data);
    exporter->SetTasks(true, {});
    exporter->SetExportFormatFlags(TaskDataFormats);
    window->ShowWindow(false);
}

void TDataExchangeFunctions::ImportTaskData()
{
    TISO_Manager *iso = ConsoleIsoManager();
    if (!iso)
        return;
    if (iso->IsTaskControllerStarted()) {
        ShowImportWindow();
        return;
    }
    // Shown in passing: the warning goes once answered.
    TWindow *warning = MenuScreens::CreateTaskControllerRestartWarning();
    connect(warning, &TWindow::Ok, warning, &ShowImportWindow);
    warning->ShowWindow(true);
}
