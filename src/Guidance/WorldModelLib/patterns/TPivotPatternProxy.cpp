/*
 * Gives threads serialised access to the one pivot pattern inside the global world model. A proxy
 * holds only a pointer, so any number of them work on the same state and changes made through one
 * show through the others. Every method locks first and then forwards, and results are formed
 * before the lock is released. Two calls in a row are two separate locks, so another thread may
 * change the pivot between them.
 */
#include "TPivotPatternProxy.h"

#include "RenderCurveStrips.h"
#include "TPivotPattern.h"
#include "TWorldModel.h"

#include <QMutexLocker>

// Static because all proxies share one pattern: a mutex per proxy would exclude nobody.
QMutex TPivotPatternProxy::Mutex;

// Takes just the address of the member and reads nothing from it, so no lock is needed here.
TPivotPatternProxy::TPivotPatternProxy() : m_Pattern(&WorldModel.m_PivotPattern) {}

int TPivotPatternProxy::GetState() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetState();
}

void TPivotPatternProxy::Reset() const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->Reset();
}

void TPivotPatternProxy::SetPattern(const TWorldPoint &centre, float innerRadius, float swathWidth) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetPattern(centre, innerRadius, swathWidth);
}

void TPivotPatternProxy::StartRecording() const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->StartRecording();
}

// The whole step runs under one lock, so no reader sees a direction from this position with a pass
// from the last.
void TPivotPatternProxy::Update(const TWorldPoint &position, const TWorldPoint &heading) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->Update(position, heading);
}

TWorldPoint TPivotPatternProxy::GetCenter() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCenter();
}

float TPivotPatternProxy::GetCenterDisplacement() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCenterDisplacement();
}

float TPivotPatternProxy::GetInnerPassRadius() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetInnerPassRadius();
}

// Pass number times swath width plus inner radius: pass 3 at 10 m with an inner radius of 50 m
// gives 80 m. The NoPass value 999 is not filtered out and would be multiplied too, so check
// GetCurrentPass first.
float TPivotPatternProxy::GetCurrentPassRadius() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCurrentPassRadius();
}

int TPivotPatternProxy::GetCurrentPass() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCurrentPass();
}

void TPivotPatternProxy::SetCurrentPassFromRadius(float radius) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetCurrentPassFromRadius(radius);
}

void TPivotPatternProxy::SetSwathWidth(float width) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetSwathWidth(width);
}

void TPivotPatternProxy::SetOffset(float offset) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetOffset(offset);
}

float TPivotPatternProxy::GetOffset() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetOffset();
}

void TPivotPatternProxy::SetDirection(int direction) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetDirection(direction);
}

int TPivotPatternProxy::GetDirection() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetDirection();
}

void TPivotPatternProxy::SetShift(float shift) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetShift(shift);
}

// The pattern stores the opposite sense, enabled, hence the negation here and in
// IsRescaleSuppressed.
void TPivotPatternProxy::SuppressRescale(bool suppress) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetRescaleEnabled(!suppress);
}

bool TPivotPatternProxy::IsRescaleSuppressed() const
{
    QMutexLocker locker(&Mutex);
    return !m_Pattern->IsRescaleEnabled();
}

float TPivotPatternProxy::GetShift() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetShift();
}

void TPivotPatternProxy::ApplyOffset(const TWorldPoint &position) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->ApplyOffset(position);
}

void TPivotPatternProxy::SetCompensationOff(bool off) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetCompensationOff(off);
}

int TPivotPatternProxy::GetCorrectionSource() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCorrectionSource();
}

bool TPivotPatternProxy::GetBasePosition(QByteArray &out) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetBasePosition(out);
}

void TPivotPatternProxy::SetModified(bool modified) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetModified(modified);
}

bool TPivotPatternProxy::IsModified() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->IsModified();
}

bool TPivotPatternProxy::Load(const QString &file) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->Load(file);
}

// The lock is kept while the file is written, so position updates wait for it. False can also mean
// that nothing had changed.
bool TPivotPatternProxy::Save(const QString &file) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->Save(file);
}

void TPivotPatternProxy::SaveWithShift(const QString &file) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SaveWithShift(file);
}

bool TPivotPatternProxy::ReadReference(const QString &file, double &latitude, double &longitude) const
{
    QMutexLocker locker(&Mutex);
    // Static, so it leaves the pattern alone; the lock keeps it from running during a save or load
    // made through a proxy.
    return TPivotPattern::ReadReference(file, latitude, longitude);
}

int TPivotPatternProxy::GetChordPoints(TWorldPoint &p1, TWorldPoint &p2, TWorldPoint &p3, const TWorldPoint &p4) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetChordPoints(p1, p2, p3, p4);
}

int TPivotPatternProxy::RenderCurrentPass(const TFrustum &frustum, TDelegate<TSegmentStrip> &sink) const
{
    QMutexLocker locker(&Mutex);
    // The getter returns a reference to a circle that is rebuilt lazily, so the lock must last
    // until drawing ends.
    RenderCurveStrips(m_Pattern->GetCurrentPassCurve(), frustum, sink);
    return 0;
}

int TPivotPatternProxy::RenderInnerPass(const TFrustum &frustum, TDelegate<TSegmentStrip> &sink) const
{
    QMutexLocker locker(&Mutex);
    RenderCurveStrips(m_Pattern->GetInnerPassCurve(), frustum, sink);
    return 0;
}

int TPivotPatternProxy::RenderOuterPass(const TFrustum &frustum, TDelegate<TSegmentStrip> &sink) const
{
    QMutexLocker locker(&Mutex);
    RenderCurveStrips(m_Pattern->GetOuterPassCurve(), frustum, sink);
    return 0;
}

bool TPivotPatternProxy::SaveCopy(const QString &file) const
{
    QMutexLocker locker(&Mutex);
    // Save skips an unchanged pivot, so the flag is set first. Both steps go to the pattern
    // directly under one lock; calling this class's own SetModified here would block on the mutex
    // already held.
    m_Pattern->SetModified(true);
    return m_Pattern->Save(file);
}
