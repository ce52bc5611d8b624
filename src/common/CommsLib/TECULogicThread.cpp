/*
 * Runs an event loop under a name copied within a short lock, so SetName is not blocked while exec
 * runs.
 */
#include "TECULogicThread.h"

#include "ThreadNaming.h"

#include <QMutexLocker>

TECULogicThread::TECULogicThread(QObject *parent)
    : QThread(parent)
{
}

void TECULogicThread::SetName(const QString &name)
{
    QMutexLocker locker(&m_nameMutex);
    m_name = name;
}

void TECULogicThread::Stop()
{
    quit();
}

void TECULogicThread::run()
{
    QString name;
    {
        QMutexLocker locker(&m_nameMutex);
        name = m_name;
    }
    NameCurrentThread(name);
    exec();
}
