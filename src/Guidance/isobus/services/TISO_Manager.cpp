#include "TISO_Manager.h"

#include "Binary_message.h"
#include "ECU.h"
#include "Iso_manager.h"
#include "TConfigManager.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TMMI_JIN_Client.h"
#include "TTaskDataHelper.h"
#include "TVerdaController.h"

#include <QMetaObject>
#include <QMetaType>
#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

TISO_Manager::TISO_Manager(const QString &, const QString &, TAppFeatures *)
    : TThreadedObject(QStringLiteral("ISOEventThread"))
{
    qRegisterMetaType<QList<int>>("QList<int>");
    qRegisterMetaType<Implement_control::ECU *>("Implement_control::ECU*");
    m_mainThreadAPI = new TISO_Manager_MainThreadAPI(VerdaControllerPtr, this);
}

TISO_Manager::~TISO_Manager()
{
    delete m_isoManager;
    // Its queued calls may still be on their way.
    if (m_mainThreadAPI)
        m_mainThreadAPI->deleteLater();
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
    // The pools end with the stack.
    for (Implement_control::ECU *ecu : [this] {
             QMutexLocker pools(&m_poolMutex);
             return m_tcPools.keys();
         }())
        OnTCPoolDeleted(ecu);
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

// The task data the server works on goes back to the file it was read from.
void TISO_Manager::SaveTaskData(bool background)
{
    QReadLocker locker(&m_stateLock);
    if (!m_isoManager || m_taskDataPath.isEmpty() || !m_taskData.valid())
        return;
    m_taskData.get_element_man().save_to_xml(m_taskDataPath.toUtf8(), background);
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
        // A planned task is handed to the server again: the server may have dropped it
        // since it was chosen, as it reads its task data anew.
        auto status = m_selectedTask.status();
        if (status.valid() && status.get() == TC::Task_data::Elements::Client::Task::Planned)
            m_isoManager->tcsrv().select_task(m_selectedTask);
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
    m_isoManager->tcsrv().select_task(task);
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

namespace {

// A filter without mask matches every pool, whatever NAME it was given.
quint64 FilterName(quint64 name, quint64 mask)
{
    return mask == 0 ? 0 : name;
}

bool PoolMatches(quint64 poolName, quint64 name, quint64 mask)
{
    return ((poolName ^ name) & mask) == 0;
}

// A receiver hears only what it has a method for.
void TellPool(QObject *receiver, const char *method, Implement_control::ECU *ecu, Qt::ConnectionType type)
{
    const QByteArray signature = QByteArray(method) + "(Implement_control::ECU*)";
    if (receiver->metaObject()->indexOfMethod(signature.constData()) < 0)
        return;
    QMetaObject::invokeMethod(receiver, method, type, Q_ARG(Implement_control::ECU *, ecu));
}

} // namespace

void TISO_Manager::AddTCPoolReceiver(QObject *receiver, quint64 name, quint64 mask)
{
    if (!receiver)
        return;
    connect(receiver, &QObject::destroyed, this, &TISO_Manager::OnTCPoolReceiverDestroyed,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    QMutexLocker locker(&m_poolMutex);
    const STCPoolReceiver registration {FilterName(name, mask), mask, receiver};
    m_tcPoolReceivers.append(registration);
    for (auto pool = m_tcPools.constBegin(); pool != m_tcPools.constEnd(); ++pool) {
        if (PoolMatches(pool.value(), registration.name, mask))
            TellPool(receiver, "OnTCPoolActivated", pool.key(), Qt::QueuedConnection);
    }
}

void TISO_Manager::RemoveTCPoolReceiver(QObject *receiver, quint64 name, quint64 mask)
{
    const quint64 filterName = FilterName(name, mask);
    QMutexLocker locker(&m_poolMutex);
    for (int index = m_tcPoolReceivers.size() - 1; index >= 0; --index) {
        const STCPoolReceiver &registration = m_tcPoolReceivers.at(index);
        if (registration.receiver == receiver && registration.name == filterName && registration.mask == mask)
            m_tcPoolReceivers.removeAt(index);
    }
}

void TISO_Manager::OnTCPoolReceiverDestroyed(QObject *o)
{
    QMutexLocker locker(&m_poolMutex);
    for (int index = m_tcPoolReceivers.size() - 1; index >= 0; --index) {
        if (m_tcPoolReceivers.at(index).receiver == o)
            m_tcPoolReceivers.removeAt(index);
    }
}

void TISO_Manager::OnTCPoolActivated(Implement_control::ECU *ecu)
{
    if (!ecu)
        return;
    const quint64 poolName = Binary_message::get_uint64_be(ecu->get_iso_rawname(), 0);
    QMutexLocker locker(&m_poolMutex);
    m_tcPools.insert(ecu, poolName);
    for (const STCPoolReceiver &registration : m_tcPoolReceivers) {
        if (PoolMatches(poolName, registration.name, registration.mask))
            TellPool(registration.receiver, "OnTCPoolActivated", ecu, Qt::DirectConnection);
    }
}

void TISO_Manager::OnTCPoolDeleted(Implement_control::ECU *ecu)
{
    QMutexLocker locker(&m_poolMutex);
    const auto pool = m_tcPools.constFind(ecu);
    if (pool == m_tcPools.constEnd())
        return;
    const quint64 poolName = pool.value();
    for (const STCPoolReceiver &registration : m_tcPoolReceivers) {
        if (PoolMatches(poolName, registration.name, registration.mask))
            TellPool(registration.receiver, "OnTCPoolDeleted", ecu, Qt::DirectConnection);
    }
    m_tcPools.remove(ecu);
}

QSet<quint64> TISO_Manager::GetPrescriptionWizard() const
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager ? m_isoManager->tcsrv().get_connected_devices() : QSet<quint64>();
}

TISO_Manager_MainThreadAPI *TISO_Manager::GetMainThreadAPI() const
{
    return m_mainThreadAPI;
}

bool TISO_Manager::IsLocalNameClaimed(int kind)
{
    if (kind != TMMI_JIN_Client::MMIDeviceKind)
        return false;
    const auto *client = dynamic_cast<TMMI_JIN_Client *>(GetJINClient(2));
    return client && client->IsLocalNameClaimed();
}
