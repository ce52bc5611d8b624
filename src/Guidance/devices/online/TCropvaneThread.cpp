/*
 * One mutex guards the location list and the hold flag, so these accessors can be called from
 * outside the object's own thread. The lock lasts for a single call: a count read earlier may no
 * longer fit the list when a name is looked up.
 */
#include "TCropvaneThread.h"

#include <QMutexLocker>
#include <QNetworkInterface>

TCropvaneThread::TCropvaneThread()
    : TThreadedObject(QStringLiteral("CropvaneThread"))
{
}

// The service's client is made when a login is asked for; the thread has nothing to
// set up before that.
void TCropvaneThread::Initialise()
{
}

void TCropvaneThread::Finalise()
{
}

int TCropvaneThread::GetLocationCount() const
{
    QMutexLocker locker(&m_StateMutex);
    return m_Locations.size();
}

QString TCropvaneThread::GetLocationName(int index) const
{
    QMutexLocker locker(&m_StateMutex);
    // The range test and the read share one lock, so a stale index gives an empty name.
    return index >= 0 && index < m_Locations.size() ? m_Locations.at(index) : QString();
}

QString TCropvaneThread::GetLinkID() const
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (interfaces.size() < 2)
        return QStringLiteral("FFFFFFFF");
    return interfaces.at(1).hardwareAddress().remove(QLatin1Char(':'));
}

void TCropvaneThread::SetHold(bool hold)
{
    QMutexLocker locker(&m_StateMutex);
    m_Hold = hold;
}

bool TCropvaneThread::IsHeld() const
{
    QMutexLocker locker(&m_StateMutex);
    return m_Hold;
}
