/*
 * Gives access to the satellite data inside the global Information object under a mutex. Each
 * accessor locks, forwards one call to the target and unlocks on return. Two calls in a row are
 * therefore two separate locked steps, and another thread may write between them.
 */
#include "TSatelliteInfoProxy.h"

#include "TInformation.h"
#include "TSatelliteInfo.h"

TSatelliteInfoProxy::TSatelliteInfoProxy()
    : m_Target(&Information.m_SatelliteInfo)
{
}

SSatelliteSummary TSatelliteInfoProxy::GetSatelliteSummary() const
{
    QMutexLocker locker(&Mutex);
    // The copy is finished before the locker is destroyed, so the fields of one summary belong
    // together. Separate calls to the single getters do not promise that.
    return m_Target->GetSatelliteSummary();
}

void TSatelliteInfoProxy::SetSatelliteSummary(const SSatelliteSummary &summary)
{
    QMutexLocker locker(&Mutex);
    // Replaces the whole summary in one locked step, so readers going through the proxy never see
    // it half written.
    m_Target->SetSatelliteSummary(summary);
}

SSatelliteTable TSatelliteInfoProxy::GetSatelliteTable() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSatelliteTable();
}

void TSatelliteInfoProxy::SetSatelliteTable(const SSatelliteTable &table)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetSatelliteTable(table);
}

quint8 TSatelliteInfoProxy::GetSatellitesUsed() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSatellitesUsed();
}

void TSatelliteInfoProxy::SetSatellitesUsed(quint8 count)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetSatellitesUsed(count);
}

quint8 TSatelliteInfoProxy::GetSpareCount1() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSpareCount1();
}

void TSatelliteInfoProxy::SetSpareCount1(quint8 count)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetSpareCount1(count);
}

quint8 TSatelliteInfoProxy::GetSpareCount2() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSpareCount2();
}

void TSatelliteInfoProxy::SetSpareCount2(quint8 count)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetSpareCount2(count);
}

int TSatelliteInfoProxy::GetCorrectionAge() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetCorrectionAge();
}

void TSatelliteInfoProxy::SetCorrectionAge(int seconds)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetCorrectionAge(seconds);
}

float TSatelliteInfoProxy::GetHDOP() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetHDOP();
}

void TSatelliteInfoProxy::SetHDOP(float value)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetHDOP(value);
}

float TSatelliteInfoProxy::GetPDOP() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetPDOP();
}

void TSatelliteInfoProxy::SetPDOP(float value)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetPDOP(value);
}

float TSatelliteInfoProxy::GetVDOP() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetVDOP();
}

void TSatelliteInfoProxy::SetVDOP(float value)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetVDOP(value);
}

void TSatelliteInfoProxy::Lock()
{
    // Takes the mutex that the accessors use and keeps it after returning. Every Lock needs its
    // own Unlock in the same thread on every path out; until then accessors in other threads wait.
    Mutex.lock();
}

void TSatelliteInfoProxy::Unlock()
{
    Mutex.unlock();
}
