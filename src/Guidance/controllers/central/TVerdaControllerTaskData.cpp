#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "TAppFeatures.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TVRCThread.h"
#include "TWorldModel.h"
#include "Task.h"

#include <QDir>
#include <QFileInfo>
#include <QWriteLocker>

#include <QMetaObject>

#include <algorithm>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID ClientParam = EParamID(12713);
constexpr EParamID FarmParam = EParamID(12714);
constexpr EParamID FieldParam = EParamID(12715);

// The active job and the further selections of the field, cleared in this order when
// the field changes.
constexpr EParamID FieldSelectionParams[] = {EParamID(12700), EParamID(12704), EParamID(12702), EParamID(12703),
                                             EParamID(12707), EParamID(12706), EParamID(12705)};

// The folder of the field whose file is fieldPath, with a trailing separator; empty for
// none.
QString FieldFolder(const QString &fieldPath)
{
    return fieldPath.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(fieldPath).absolutePath()) + "/";
}

// The items the settings name by path that lie outside the active field's folder are let
// go of, and the guidance shapefiles, named relative to the field, when the field is
// another: restored in the field chosen, the old field's job would go on recording into
// the old field, and a guideline made next would overwrite the old field's.
void LetGoOfOtherFieldsItems(const QString &before)
{
    TSystemSettingsProxy settings;
    const QString folder = FieldFolder(settings.GetActiveFieldPath());
    const auto elsewhere = [&folder](const QString &path) {
        return !path.isEmpty() && (folder.isEmpty() || !QDir::cleanPath(path).startsWith(folder));
    };
    if (elsewhere(settings.GetActiveJobFolder()))
        settings.SetActiveJobFolder(QString());
    // Bound to the old job's file, the job's parameters would be written there.
    if (ConfigManager && elsewhere(ConfigManager->GetProfilePath(TConfigManager::JobProfile)))
        ConfigManager->SetProfilePath(TConfigManager::JobProfile, QString());
    if (elsewhere(settings.GetActiveABLinePath()))
        settings.SetActiveABLinePath(QString());
    if (elsewhere(settings.GetActiveCurvePath()))
        settings.SetActiveCurvePath(QString());
    if (elsewhere(settings.GetActivePivotPath()))
        settings.SetActivePivotPath(QString());
    if (folder != before) {
        if (!settings.GetActiveOptimalLinesShapeFile().isEmpty())
            settings.SetActiveOptimalLinesShapeFile(QString());
        if (!settings.GetActiveProjectLinesShapeFile().isEmpty())
            settings.SetActiveProjectLinesShapeFile(QString());
    }
}

// A task that was never started.
constexpr quint8 InitialTaskStatus = 1;

// The NAME and mask of an allocation that every device matches.
constexpr quint64 AnyDeviceName = 0;
constexpr quint64 AnyDeviceMask = 0;
// A connected device is allocated by its whole NAME.
constexpr quint64 WholeNameMask = ~quint64(0);

// The job folder of a task's job, when it is one the field's own jobs folder holds: an
// empty or odd job name must not make the field's folder, or the jobs folder, the one
// deleted.
bool IsOwnJobFolder(const QString &jobFolder, const QString &fieldFolder, const QString &jobName)
{
    if (jobName.isEmpty() || jobFolder.isEmpty() || fieldFolder.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(jobFolder);
    return QFileInfo(folder).fileName() == jobName
        && QDir::cleanPath(folder + QStringLiteral("/../..")) == QDir::cleanPath(fieldFolder);
}

} // namespace

void TVerdaController::LoadTaskDataJob(const TC::Task_data::Elements::Client::Task &task)
{
    qint32 id = 0;
    task.id().get(id);
    ConsoleSetParam(ActiveTaskParam, id);
    STaskNames names {QStringLiteral("NoClient"), QStringLiteral("---"), QStringLiteral("NoFarm"),
                      QStringLiteral("---"),      QStringLiteral("NoField"), QStringLiteral("---"),
                      QStringLiteral("NoJob"),    QStringLiteral("---")};
    TTaskDataHelper::GetTaskClientFarmFieldNames(task, names);
    const QString fieldFolder = TTaskDataHelper::GetFieldFolderPath(names);
    const QString jobFolder = QFileInfo(TTaskDataHelper::GetJobFilePath(names)).path();

    const TC::Task_data::Attributes::Client::UInt8 status = task.status();
    const bool newJob = status.valid() && status.get() == InitialTaskStatus;
    if (newJob && IsOwnJobFolder(jobFolder, fieldFolder, names.TaskFileName))
        TFileSystemHelper::DeleteDirGeneric(jobFolder, true, true);
    TTaskDataHelper::LoadJobForClientFarmField(names.ClientFileName, names.FarmFileName, names.FieldFileName,
                                               names.TaskFileName, newJob);
    if (newJob && JobInfoPtr) {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->ResetAll();
    }
    TTaskDataHelper::StoreTaskGuidance(task, fieldFolder);
    // Without a connected device, a task that allocates nothing gets the one allocation
    // that matches every device.
    QList<quint64> connected = m_isoManager ? m_isoManager->GetPrescriptionWizard().values() : QList<quint64>();
    std::sort(connected.begin(), connected.end());
    for (quint64 name : connected)
        TTaskDataHelper::AddDeviceAllocation(task, name, WholeNameMask);
    if (connected.isEmpty() && task.device_allocations().isEmpty())
        TTaskDataHelper::AddDeviceAllocation(task, AnyDeviceName, AnyDeviceMask);
    if (task.num_data_log_triggers() == 0)
        TTaskDataHelper::CreateDataLogTriggers(task);
    if (task.connections().isEmpty())
        AddTaskVehicleConnection(task);
    if (m_isoManager) {
        m_isoManager->SaveTaskData(true);
        m_isoManager->SelectTask(task);
    }
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->LoadTaskDataBoundaries();
    UpdateTreatmentHelper();
}

bool TVerdaController::IsTaskDataEnabled() const
{
    return m_features && m_features->IsEnabled(TaskDataFeature);
}

void TVerdaController::SetActiveTaskData(const QString &client, const QString &farm, const QString &field)
{
    StoreActiveData();
    UnloadJob();
    // The field's paths move before its names are published: a holder woken by the names
    // must not write the new field's data into the old one's folder.
    const QString before = FieldFolder(TSystemSettingsProxy().GetActiveFieldPath());
    TSystemSettingsProxy().SetActiveField(client, farm, field);
    // With task data the task chooses its field and its job together, and its job lies in
    // the task data's own tree, apart from the field's folder.
    if (!IsTaskDataEnabled())
        LetGoOfOtherFieldsItems(before);
    ConsoleSetParam(ClientParam, client);
    ConsoleSetParam(FarmParam, farm);
    ConsoleSetParam(FieldParam, field);
    for (EParamID selection : FieldSelectionParams)
        ConsoleSetParam(selection, QString());
    if (m_isoManager && !IsTaskDataEnabled())
        m_isoManager->SelectTask(TC::Task_data::Elements::Client::Task());
    ReloadField();
}

void TVerdaController::CloseTaskData()
{
    if (IsTaskDataEnabled()) {
        TTaskDataHelper::LoadJobForClientFarmField(QString(), QString(), QString(), QString(), true);
        return;
    }
    if (m_features && m_features->IsAvailable(FieldHierarchyFeature)) {
        SetActiveTaskData(QString(), QString(), QString());
        return;
    }
    SetActiveTaskData(ConsoleParam(ClientParam).toString(), ConsoleParam(FarmParam).toString(), QString());
}

void TVerdaController::ReloadTaskDataJob()
{
    if (!IsTaskDataEnabled()) {
        ReloadField();
        return;
    }
    const int id = ConsoleParam(ActiveTaskParam).toInt();
    TC::Task_data::Elements::Client::Task_data taskData;
    if (id == 0 || !m_isoManager || !m_isoManager->GetTaskData(taskData))
        return;
    for (int index = 0; index < taskData.num_tasks(); ++index) {
        const TC::Task_data::Elements::Client::Task task = taskData.get_tasks(index);
        qint32 taskId = 0;
        if (task.valid() && task.id().get(taskId) && taskId == id) {
            LoadTaskDataJob(task);
            return;
        }
    }
}

void TVerdaController::ReloadField()
{
    WorldModel.CancelPPDLoad();
    AttachFieldProfile();
    RequestBoundaryRestore();
    RestoreFlagPoints();
    if (!TSystemSettingsProxy().GetActiveJob().isEmpty())
        RestoreJob(false);
    SetHeadlandActive(false);
    RestoreActivePattern();
    m_fieldLoaded = true;
    emit FieldLoaded();
    emit FieldChanged();
}

void TVerdaController::AttachFieldProfile()
{
    if (ConfigManager)
        ConfigManager->SetProfilePath(TConfigManager::FieldProfile, TSystemSettingsProxy().GetActiveFieldPath());
    emit FieldProfileLoaded();
    emit FieldChanged();
}

void TVerdaController::UpdateTreatmentHelper()
{
    if (QObject *prescriptions = m_featureManager ? m_featureManager->GetVRCThread() : nullptr)
        QMetaObject::invokeMethod(prescriptions, "UpdateTreatmentHelper", Qt::QueuedConnection);
}
