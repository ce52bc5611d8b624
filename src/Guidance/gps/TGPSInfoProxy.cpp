/*
 * Gives every thread the same guarded way to the one GPS object inside the global Information.
 * Apart from the constructor, Lock, Unlock and NormaliseHeadingPair, each method takes the shared
 * mutex through a QMutexLocker, forwards to the target and releases on return. State therefore
 * lives in the target, never in a proxy, and two proxies are interchangeable. Consistency reaches
 * only as far as one call: values fetched by two calls can belong to different epochs unless the
 * caller brackets them with Lock and Unlock and uses the unlocked forms between.
 */
#include "TGPSInfoProxy.h"

#include "TGPSInfo.h"
#include "TGeographicPoint.h"
#include "TGpsControllerServices.h"
#include "TInformation.h"

#include <algorithm>

// Only the address of the global's member is taken here, so no lock is needed. The proxy doesn't
// own the target, and Information must outlive it.
TGPSInfoProxy::TGPSInfoProxy()
    : m_Target(&Information.m_GPSInfo)
{
}

TGPSDataEx TGPSInfoProxy::GetGPSDataEx() const
{
    QMutexLocker locker(&Mutex);
    // The result is built before the locker is destroyed, so the caller gets a copy that a later
    // epoch can't change halfway through.
    return m_Target->GetGPSDataEx();
}

TGPSUTMPosition TGPSInfoProxy::GetUTMPosition() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetUTMPosition();
}

TGPSReferenceData TGPSInfoProxy::GetReferenceData() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetReferenceData();
}

TGeographicPoint TGPSInfoProxy::GetReferencePosition() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetReferencePosition();
}

bool TGPSInfoProxy::IsReferenceDataReceived() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->IsReferenceDataReceived();
}

TWorldPoint TGPSInfoProxy::GetPosition() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetPosition();
}

TWorldPoint TGPSInfoProxy::GetHeadingVector() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetHeadingVector();
}

float TGPSInfoProxy::GetHeading() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetHeading();
}

float TGPSInfoProxy::GetCompassHeading() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetCompassHeading();
}

float TGPSInfoProxy::GetLastHeading(bool lock) const
{
    // A QMutexLocker given a null pointer does nothing, neither here nor in its destructor. With
    // lock false the caller must already hold the mutex, or this read races with the epoch update.
    QMutexLocker locker(lock ? &Mutex : nullptr);
    return m_Target->GetCurrentReverseDetectionHeading();
}

float TGPSInfoProxy::GetPreviousHeading(bool lock) const
{
    QMutexLocker locker(lock ? &Mutex : nullptr);
    return m_Target->GetPreviousReverseDetectionHeading();
}

float TGPSInfoProxy::GetSpeed() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSpeed();
}

float TGPSInfoProxy::GetSpeedKph() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetSpeedKph();
}

int TGPSInfoProxy::GetFixQuality() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetFixQuality();
}

int TGPSInfoProxy::GetAccuracyPercent() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetAccuracyPercent();
}

int TGPSInfoProxy::GetGGAInterval() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetFixInterval();
}

float TGPSInfoProxy::GetDistanceMoved() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetDistanceMoved();
}

bool TGPSInfoProxy::IsMovingWithValidHeading(bool lock, bool *headingReliable) const
{
    QMutexLocker locker(lock ? &Mutex : nullptr);
    // headingReliable is filled under the same hold as the return value, so both answers describe
    // the same epoch.
    return m_Target->IsMovingWithValidHeading(headingReliable);
}

bool TGPSInfoProxy::IsAboveReverseDetectionSpeed(bool lock) const
{
    QMutexLocker locker(lock ? &Mutex : nullptr);
    return m_Target->IsAboveReverseDetectionSpeed();
}

bool TGPSInfoProxy::IsTurning() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->IsTurning();
}

bool TGPSInfoProxy::IsHeadingCheckPending() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->IsUTurnInProgress();
}

bool TGPSInfoProxy::IsHeadingReversed() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->IsUTurnCompleted();
}

bool TGPSInfoProxy::IsGPSLost() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->IsGPSLost();
}

QString TGPSInfoProxy::GetLossCause() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetLossCause();
}

void TGPSInfoProxy::SetLossCause(const QString &cause)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetLossCause(cause);
}

float TGPSInfoProxy::GetGPSUpdateRate() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetGPSUpdateRate();
}

void TGPSInfoProxy::GetHeadingTuning(TGPSHeadingTuning &tuning) const
{
    QMutexLocker locker(&Mutex);
    m_Target->GetHeadingTuning(tuning);
}

bool TGPSInfoProxy::LatLonToWorldPoint(TWorldPoint &point, double latitude, double longitude) const
{
    QMutexLocker locker(&Mutex);
    return m_Target->LatLonToWorldPoint(point, latitude, longitude);
}

bool TGPSInfoProxy::WorldPointToLatLon(const TWorldPoint &point, double &latitude, double &longitude) const
{
    QMutexLocker locker(&Mutex);
    return m_Target->WorldPointToLatLon(point, latitude, longitude);
}

void TGPSInfoProxy::SetGPSDataEx(const TGPSDataEx &record, bool vtgFresh)
{
    QMutexLocker locker(&Mutex);
    // The mutex stays held for the whole epoch update, including its call out to the controller,
    // so readers on other threads wait and never see a half-updated epoch.
    m_Target->SetGPSDataEx1(record, vtgFresh);
}

void TGPSInfoProxy::SetUTMPosition(const TGPSUTMPosition &position)
{
    QMutexLocker locker(&Mutex);
    // This is a separate hold from SetGPSDataEx, so a reader that gets in between the two sees the
    // new UTM position beside the previous record.
    m_Target->SetUTMPosition(position);
}

void TGPSInfoProxy::SetReferenceData(const TGPSReferenceData &reference)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetReferenceData(reference);
}

void TGPSInfoProxy::ClearReferenceData()
{
    QMutexLocker locker(&Mutex);
    m_Target->ClearReferenceData();
}

void TGPSInfoProxy::MarkVTGReceived()
{
    QMutexLocker locker(&Mutex);
    m_Target->MarkVTGReceived();
}

bool TGPSInfoProxy::IsFixSettled() const
{
    QMutexLocker locker(&Mutex);
    // Both conditions are read under one hold. A lost GPS reports a held time of -1 and so fails
    // the first test; 1499 ms fails too, while 1500 ms passes. A jump of 0.0 still counts as
    // unacknowledged, because only negative values mean none.
    return m_Target->FixHeldTime() >= FixSettleTime && m_Target->GetUnacknowledgedJump() < 0.0;
}

double TGPSInfoProxy::GetUnacknowledgedJump() const
{
    QMutexLocker locker(&Mutex);
    return m_Target->GetUnacknowledgedJump();
}

void TGPSInfoProxy::SetPositionJump(double metres)
{
    QMutexLocker locker(&Mutex);
    // Negative distances are raised to 0.0 because below zero means that no jump is pending: -3.0
    // is stored as 0.0 and still keeps IsFixSettled false until it is acknowledged.
    m_Target->SetUnacknowledgedJump(std::max(metres, 0.0));
}

void TGPSInfoProxy::AcknowledgePositionJump()
{
    QMutexLocker locker(&Mutex);
    // Only the jump marker is cleared. The fix's held time is untouched, so a fix that has already
    // held long enough counts as settled at once.
    m_Target->SetUnacknowledgedJump(-1.0);
}

void TGPSInfoProxy::SetSpeed(float speed)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetSpeed(speed);
}

void TGPSInfoProxy::SetGPSLost(bool lost, qint64 heldFor)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetGPSLost(lost, heldFor);
}

void TGPSInfoProxy::SetGPSUpdateRate(float rate)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetGPSUpdateRate(rate);
}

void TGPSInfoProxy::SetFilterOptions(bool positionFilter, bool headingFilter, bool speedFilter)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetFilterOptions(positionFilter, headingFilter, speedFilter);
}

void TGPSInfoProxy::SetHeadingTuning(const TGPSHeadingTuning &tuning)
{
    QMutexLocker locker(&Mutex);
    m_Target->SetHeadingTuning(tuning);
}

void TGPSInfoProxy::CheckHeadingAfterFix()
{
    QMutexLocker locker(&Mutex);
    m_Target->CheckHeadingAfterFix();
}

void TGPSInfoProxy::Reset()
{
    QMutexLocker locker(&Mutex);
    m_Target->Reset();
}

void TGPSInfoProxy::Lock()
{
    // No locker releases this one: every path out, early returns included, must reach Unlock on
    // the same thread. The mutex is static, so this blocks the locking calls of all proxies, not
    // just this one.
    Mutex.lock();
}

void TGPSInfoProxy::Unlock()
{
    Mutex.unlock();
}

void TGPSInfoProxy::NormaliseHeadingPair(float &a, float &b)
{
    // For example, a = 0.1 and b = 6.2 leave b at about -0.083, so b - a is about -0.18 rather
    // than 6.1. b can thus end up outside 0..2 pi.
    UnwrapAngles(a, b);
}

void NotifyReceiverAlphaFirmware()
{
    // Without a controller the notice is dropped; nothing is kept here to deliver it later.
    if (GpsControllerServicesPtr != nullptr)
        GpsControllerServicesPtr->GPSReceiverAlphaFirmwareVersion();
}
