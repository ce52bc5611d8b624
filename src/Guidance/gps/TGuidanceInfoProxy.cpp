/*
 * Forwards each call to the one guidance object inside Information while holding the static mutex,
 * so proxies made in different threads exclude one another. A proxy holds no guidance data of its
 * own, just the pointer, and can be made wherever it is needed. The lock covers a single call: a
 * get followed by a set is two steps, and another thread may write in between.
 */
#include "TGuidanceInfoProxy.h"

#include "TGuidanceInfo.h"
#include "TInformation.h"

#include <QMutexLocker>

TGuidanceInfoProxy::TGuidanceInfoProxy()
    : m_Target(&Information.m_GuidanceInfo)
{
}

float TGuidanceInfoProxy::GetCrossTrackError() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetCrossTrackError();
}

void TGuidanceInfoProxy::SetCrossTrackError(float error)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetCrossTrackError(error);
}

int TGuidanceInfoProxy::GetSwathNumber() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSwathNumber();
}

void TGuidanceInfoProxy::SetSwathNumber(int swath)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetSwathNumber(swath);
}

TWorldPoint TGuidanceInfoProxy::GetGuidancePoint() const
{
    QMutexLocker locker(&Mutex);
    // Returned by value, so the caller's copy is made under the lock and later updates do not
    // change it.
    return m_Target->GetLookAheadPoint();
}

void TGuidanceInfoProxy::SetGuidancePoint(const TWorldPoint &point)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetLookAheadPoint(point);
}

void TGuidanceInfoProxy::SetSteeringPatternFlag(bool accepted)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetSteeringPatternFlag(accepted);
}

double TGuidanceInfoProxy::GetSteeringDistanceValue() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSteeringDistanceValue();
}

void TGuidanceInfoProxy::SetSteeringDistanceValue(double value)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetSteeringDistanceValue(value);
}

bool TGuidanceInfoProxy::IsEngageAllowed() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->IsEngageAllowed();
}

void TGuidanceInfoProxy::SetEngageAllowed(bool allowed)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetEngageAllowed(allowed);
}

// Gives the state stored by the last SetSteeringEngageInputs; a link lost since then does not show
// until the inputs are set again.
int TGuidanceInfoProxy::GetSteeringEngageState() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSteeringEngageState();
}

void TGuidanceInfoProxy::SetSteeringEngageInputs(bool engaged, bool ready)
{
    // The disengage alarm takes the state while the mutex is still held, so two
    // threads setting inputs hand their states over in the order they stored them.
    QMutexLocker locker(&Mutex);
    m_Target->SetSteeringEngageInputs(engaged, ready);
}

// Independent of the engage state: it is false without a controller, without an accepted pattern
// or while the steering has no path.
bool TGuidanceInfoProxy::IsSteeringEngaged() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->IsWaylineAvailable();
}

// Also true when no steering system is configured, so true alone does not mean that there is a
// wayline.
bool TGuidanceInfoProxy::GetGuidanceSettingValue() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->IsWaylineSynchronized();
}

int TGuidanceInfoProxy::GetSpareInteger() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSpareInteger();
}

void TGuidanceInfoProxy::SetSpareInteger(int value)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetSpareInteger(value);
}

// Between Lock and Unlock the same thread must not call the other methods of any proxy, as it
// would wait for itself.
void TGuidanceInfoProxy::Lock()
{
    Mutex.lock();
}

void TGuidanceInfoProxy::Unlock()
{
    Mutex.unlock();
}
