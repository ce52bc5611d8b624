#include "TISO_Manager.h"

#include "Iso_manager.h"
#include "TConfigManager.h"
#include "TMMI_JIN_Client.h"
#include "TTaskDataHelper.h"

#include <QMetaType>
#include <QReadLocker>
#include <QWriteLocker>

TISO_Manager::TISO_Manager(const QString &, const QString &, TAppFeatures *)
    : TThreadedObject(QStringLiteral("ISOEventThread"))
{
    qRegisterMetaType<QList<int>>("QList<int>");
}

TISO_Manager::~TISO_Manager()
{
    delete m_isoManager;
}

void TISO_Manager::Initialise()
{
    QWriteLocker locker(&m_stateLock);
    if (!m_isoManager)
        m_isoManager = new Iso_manager;
    // A restart for a controller type the configuration does not hold yet.
    const bool overridden = m_controllerTypeOverridden && m_controllerTypeOverride >= 0;
    m_controllerType = overridden ? m_controllerTypeOverride
                                  : (ConfigManager ? ConfigManager->GetParam(EParamID(6565)).toInt() : -1);
    m_controllerTypeOverridden = false;
    m_controllerTypeOverride = -1;
}

void TISO_Manager::Finalise()
{
    QWriteLocker locker(&m_stateLock);
    delete m_isoManager;
    m_isoManager = nullptr;
}

TJIN_Client *TISO_Manager::GetJINClient(int)
{
    // The links are created when the manager starts on the bus.
    return nullptr;
}

int TISO_Manager::HandleManualPosition(Iso::Position *position)
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager ? m_isoManager->handle_manual_position(position) : 0;
}

Iso_manager *TISO_Manager::GetIsoManager() const
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager;
}

// A file that is not there yet holds a task data of this console without tasks.
void TISO_Manager::CreateTaskData(const QString &path)
{
    {
        QWriteLocker locker(&m_stateLock);
        if (path != m_taskDataPath)
            m_selectedTask = TC::Task_data::Elements::Client::Task();
        m_taskDataPath = path;
        m_taskData = TTaskDataHelper::LoadTaskData(path);
        if (!m_taskData.valid() && !path.isEmpty())
            m_taskData = TC::Task_data::Elements::Client::Task_data(
                TTaskDataHelper::GetDefaultRootAttributes().ManagementSoftwareManufacturer);
    }
    emit TaskDataChanged();
}

QString TISO_Manager::GetTaskDataPath() const
{
    QReadLocker locker(&m_stateLock);
    return m_taskDataPath;
}

// The stack runs no task-controller server yet: no task runs, nothing changes the task
// data in memory and no file-server volume is offered.
void TISO_Manager::SaveTaskData(bool)
{
}

int TISO_Manager::GetTaskStatus() const
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager && m_isoManager->tcsrv().task_status() ? 1 : 0;
}

void TISO_Manager::StartTask()
{
    {
        QReadLocker locker(&m_stateLock);
        if (!m_isoManager || m_isoManager->tcsrv().task_status())
            return;
        m_isoManager->tcsrv().start_task(m_timeType);
    }
    emit TaskStatusChanged(true);
}

void TISO_Manager::StopTask()
{
    {
        QWriteLocker locker(&m_stateLock);
        if (!m_isoManager || !m_isoManager->tcsrv().task_status())
            return;
        m_isoManager->tcsrv().stop_task();
        m_timeType = EffectiveTimeType;
    }
    emit TaskStatusChanged(false);
}

void TISO_Manager::SaveTaskData()
{
    SaveTaskData(true);
}

void TISO_Manager::SelectTask(TC::Task_data::Elements::Client::Task task)
{
    // The task status is asked before the state lock is taken: it reads that lock itself.
    const bool running = GetTaskStatus() != 0;
    QWriteLocker locker(&m_stateLock);
    if (!m_isoManager || running)
        return;
    auto status = task.status();
    if (status.valid() && status.get() == TC::Task_data::Elements::Client::Task::Running)
        status.set(TC::Task_data::Elements::Client::Task::Paused, true);
    m_selectedTask = task;
}

TC::Task_data::Elements::Client::Task TISO_Manager::GetSelectedTask() const
{
    QReadLocker locker(&m_stateLock);
    return m_selectedTask;
}

void TISO_Manager::OnLoadImplement()
{
}

void TISO_Manager::OnAddFileServerVolume(QString, QString, bool)
{
}

void TISO_Manager::OnRemoveFileServerVolume(QString)
{
}

bool TISO_Manager::IsTaskControllerStarted() const
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager != nullptr && !m_taskDataPath.isEmpty();
}

bool TISO_Manager::EcuLinkExists(int kind)
{
    return GetJINClient(kind) != nullptr;
}

bool TISO_Manager::ReadyListContains(int) const
{
    return false;
}

bool TISO_Manager::GetTaskData(TC::Task_data::Elements::Client::Task_data &out) const
{
    QReadLocker locker(&m_stateLock);
    if (!m_isoManager)
        return false;
    out = m_taskData;
    return out.valid();
}

void TISO_Manager::ResetTaskData()
{
    TTaskDataHelper::LoadJobForClientFarmField(QString(), QString(), QString(), QString(), true);
    CreateTaskData(QString());
    CreateTaskData(TTaskDataHelper::GetInternalTaskDataXmlPath());
}

void TISO_Manager::StartEcuLink(int controllerType)
{
    QWriteLocker locker(&m_stateLock);
    // The links are the stack's: they come up once the manager runs on the bus, which
    // this console's stack does not reach yet. Types other than 0 and 3 have no link.
    Q_UNUSED(controllerType);
}

void TISO_Manager::SetControllerTypeOverride(bool enabled, int type)
{
    QWriteLocker locker(&m_stateLock);
    m_controllerTypeOverridden = enabled;
    m_controllerTypeOverride = type;
}

int TISO_Manager::GetControllerType() const
{
    QReadLocker locker(&m_stateLock);
    return m_controllerType;
}

bool TISO_Manager::IsLocalNameClaimed(int kind)
{
    if (kind != TMMI_JIN_Client::MMIDeviceKind)
        return false;
    const auto *client = dynamic_cast<TMMI_JIN_Client *>(GetJINClient(2));
    return client && client->IsLocalNameClaimed();
}
