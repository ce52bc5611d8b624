/*
 * Forwards calls from any thread to the world model's one AB line, taking the lock before the
 * pattern is touched and giving it up when the call returns. The proxy keeps no line data of its
 * own, so the methods can be const although many of them change the line. Results of the pattern
 * go straight back to the caller, including its refusals and file errors, except where the method
 * returns void. SaveCopy is the one call that runs several pattern steps under a single lock.
 */
#include "TABLinePatternProxy.h"

#include "TABLinePattern.h"
#include "TWorldModel.h"

#include <QMutexLocker>

// Shared by all proxy objects because they all reach the same pattern; a mutex per object would
// let two threads into it at once.
QMutex TABLinePatternProxy::Mutex;

// Takes only the address of the pattern inside WorldModel, which needs no lock. WorldModel must
// outlive the proxy.
TABLinePatternProxy::TABLinePatternProxy() : m_Pattern(&WorldModel.m_ABLinePattern) {}

int TABLinePatternProxy::GetState() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetState();
}

bool TABLinePatternProxy::SetNextPoint(const double &latitude, const double &longitude) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->SetNextPoint(latitude, longitude);
}

void TABLinePatternProxy::Reset(bool notInUse) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->Reset(notInUse);
}

void TABLinePatternProxy::SetBaseSegment(const TSegment &segment, float width) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetBaseSegment(segment, width);
}

TSegment TABLinePatternProxy::GetBaseSegment() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetBaseSegment();
}

TSegment TABLinePatternProxy::GetSwathSegment(int index) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetSwathSegment(index);
}

void TABLinePatternProxy::SetSwathWidth(float width) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetSwathWidth(width);
}

float TABLinePatternProxy::GetSwathWidth() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetSwathWidth();
}

// The index is stored in any state, but GetCurrentSwathIndex hands out NoSwath until the line is
// defined.
void TABLinePatternProxy::SetCurrentSwathIndex(int index) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetCurrentSwathIndex(index);
}

int TABLinePatternProxy::GetCurrentSwathIndex() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCurrentSwathIndex();
}

// Stored in any state as well; GetShiftStep reads 0 until the line is defined.
void TABLinePatternProxy::SetShiftStep(float step) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetShiftStep(step);
}

float TABLinePatternProxy::GetShiftStep() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetShiftStep();
}

void TABLinePatternProxy::SetShiftDirection(int direction) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetShiftDirection(direction);
}

int TABLinePatternProxy::GetShiftDirection() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetShiftDirection();
}

void TABLinePatternProxy::SetShift(float shift) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetShift(shift);
}

float TABLinePatternProxy::GetShift() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetShift();
}

void TABLinePatternProxy::ApplyShiftStep(const TWorldPoint &) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->ApplyShiftStep();
}

float TABLinePatternProxy::GetSwathOffset() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetSwathOffset();
}

void TABLinePatternProxy::UpdateSwathFromPosition(const TWorldPoint &position, const TWorldPoint &heading) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->UpdateSwathFromPosition(position, heading);
}

bool TABLinePatternProxy::GetPointA(double &latitude, double &longitude) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetPointA(latitude, longitude);
}

bool TABLinePatternProxy::GetPointB(double &latitude, double &longitude) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetPointB(latitude, longitude);
}

void TABLinePatternProxy::SetCorrectionSource(int source) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetCorrectionSource(source);
}

int TABLinePatternProxy::GetCorrectionSource() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetCorrectionSource();
}

void TABLinePatternProxy::SetBasePosition(const QByteArray &position) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetBasePosition(position);
}

bool TABLinePatternProxy::GetBasePosition(QByteArray &out) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->GetBasePosition(out);
}

void TABLinePatternProxy::UpdateBasePosition() const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->UpdateBasePosition();
}

// Decides whether the next Save writes: with the mark cleared, Save leaves the file alone.
void TABLinePatternProxy::SetModified(bool modified) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SetModified(modified);
}

bool TABLinePatternProxy::IsModified() const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->IsModified();
}

// The file is read with the mutex held, so other threads wait for the disk; the same goes for the
// other file calls here.
bool TABLinePatternProxy::Load(const QString &file) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->Load(file);
}

// False does not always mean an error, since an unchanged line is not written either.
bool TABLinePatternProxy::Save(const QString &file) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->Save(file);
}

void TABLinePatternProxy::SaveWithShift(const QString &file) const
{
    QMutexLocker locker(&Mutex);
    m_Pattern->SaveWithShift(file);
}

bool TABLinePatternProxy::ReadFile(const QString &file, double &aLatitude, double &aLongitude, double &bLatitude,
                                   double &bLongitude) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->ReadFile(file, aLatitude, aLongitude, bLatitude, bLongitude);
}

bool TABLinePatternProxy::WriteFile(const QString &file, const double &aLatitude, const double &aLongitude,
                                    const double &bLatitude, const double &bLongitude) const
{
    QMutexLocker locker(&Mutex);
    return m_Pattern->WriteFile(file, aLatitude, aLongitude, bLatitude, bLongitude);
}

// Goes to the pattern directly: calling the proxy's own Save from here would lock the mutex a
// second time and hang.
bool TABLinePatternProxy::SaveCopy(const QString &file) const
{
    QMutexLocker locker(&Mutex);
    // Without the mark a line unchanged since loading would be skipped by Save and no copy would
    // appear.
    m_Pattern->SetModified(true);
    // The file holds latitudes and longitudes, so these must be brought in line with the plane
    // points before Save runs.
    m_Pattern->UpdateGeodeticPoints();
    return m_Pattern->Save(file);
}
