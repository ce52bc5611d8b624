/*
 * Passes each table call on to one TDbfFile while holding the proxy's mutex, so calls from
 * different threads take their turn. A lock lasts for a single call: between two calls another
 * thread may open or clear the table.
 */
#include "TDbfFileProxy.h"

#include <QMutexLocker>

TDbfFileProxy::TDbfFileProxy()
{
    // Signal joined to signal: the table's percentage is passed on unchanged, with no slot
    // between.
    connect(&m_Table, &TDbfFile::DbfFilePercentProgress, this, &TDbfFileProxy::DbfFileProxyPercentProgress);
}

void TDbfFileProxy::LockMutex() const
{
    // The same thread must call UnlockMutex once for each LockMutex; until then other threads wait
    // in every method below.
    m_Mutex.lock();
}

void TDbfFileProxy::UnlockMutex() const
{
    m_Mutex.unlock();
}

bool TDbfFileProxy::Open(const QString &path)
{
    QMutexLocker locker(&m_Mutex);
    // The mutex is held until the table's Open returns, so readers wait for the whole of it.
    return m_Table.Open(path);
}

bool TDbfFileProxy::IsLoaded() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Table.IsLoaded();
}

void TDbfFileProxy::Clear()
{
    QMutexLocker locker(&m_Mutex);
    m_Table.Clear();
}

int TDbfFileProxy::GetNumberOfFields() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Table.GetNumberOfFields();
}

QString TDbfFileProxy::GetFieldName(int i) const
{
    QMutexLocker locker(&m_Mutex);
    return m_Table.GetFieldName(i);
}

QString TDbfFileProxy::GetFileName() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Table.GetFileName();
}

double TDbfFileProxy::GetFieldMinimum(int i) const
{
    QMutexLocker locker(&m_Mutex);
    return m_Table.GetFieldMinimum(i);
}

double TDbfFileProxy::GetFieldMaximum(int i) const
{
    QMutexLocker locker(&m_Mutex);
    return m_Table.GetFieldMaximum(i);
}

double TDbfFileProxy::GetFieldMinimumNonZero(int i) const
{
    QMutexLocker locker(&m_Mutex);
    return m_Table.GetFieldMinimumNonZero(i);
}

double TDbfFileProxy::GetValue(unsigned record, unsigned field) const
{
    QMutexLocker locker(&m_Mutex);
    return m_Table.GetValue(record, field);
}
