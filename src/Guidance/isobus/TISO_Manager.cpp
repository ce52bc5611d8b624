#include "TISO_Manager.h"

#include <QMetaType>
#include <QReadLocker>
#include <QWriteLocker>

TISO_Manager::TISO_Manager(const QString &, const QString &, TAppFeatures *)
    : TThreadedObject(QStringLiteral("ISOEventThread"))
{
    qRegisterMetaType<QList<int>>("QList<int>");
}

TJIN_Client *TISO_Manager::GetJINClient(int)
{
    // The links are created when the manager starts on the bus.
    return nullptr;
}

void TISO_Manager::CreateTaskData(const QString &path)
{
    {
        QWriteLocker locker(&m_lock);
        m_taskDataPath = path;
    }
    emit TaskDataChanged();
}

QString TISO_Manager::GetTaskDataPath() const
{
    QReadLocker locker(&m_lock);
    return m_taskDataPath;
}

// The ISOBUS stack is not started on this console yet: there is no task-controller
// server, so no task runs, nothing changes the task data in memory and no file-server
// volume is offered.
void TISO_Manager::SaveTaskData(bool)
{
}

int TISO_Manager::GetTaskStatus() const
{
    return 0;
}

void TISO_Manager::StartTask()
{
}

void TISO_Manager::StopTask()
{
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

void TISO_Manager::Initialise()
{
}

void TISO_Manager::Finalise()
{
}
