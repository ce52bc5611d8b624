#include "TGlobalVehImplementState.h"

#include <QMutexLocker>

QMutex TGlobalVehImplementState::Mutex;

TVehImplementState TGlobalVehImplementState::GetVehicleImplementState() const
{
    QMutexLocker locker(&Mutex);
    return *m_State;
}

void TGlobalVehImplementState::UpdatePosition(const TWorldPoint &position, const TWorldPoint &heading)
{
    QMutexLocker locker(&Mutex);
    m_State->UpdatePosition(position, heading);
}

void TGlobalVehImplementState::UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings)
{
    QMutexLocker locker(&Mutex);
    m_State->UpdateImplementPosition(heading, rigid, updateHeadings);
}

void TGlobalVehImplementState::SetNeedsPosition()
{
    QMutexLocker locker(&Mutex);
    m_State->SetNeedsPosition();
}

void TGlobalVehImplementState::ResetPositionState()
{
    SetNeedsPosition();
}

void TGlobalVehImplementState::SetReuseTowVectors(bool reuse)
{
    QMutexLocker locker(&Mutex);
    m_State->SetReuseTowVectors(reuse);
}

void TGlobalVehImplementState::SetNumberOfTows(int tows)
{
    QMutexLocker locker(&Mutex);
    m_State->SetNumberOfTows(tows);
}

void TGlobalVehImplementState::SetBoomDepth(int boom, float depth)
{
    QMutexLocker locker(&Mutex);
    m_State->SetBoomDepth(boom, depth);
}

void TGlobalVehImplementState::SetLateralPoint(int boom, const TWorldPoint &point)
{
    QMutexLocker locker(&Mutex);
    m_State->SetLateralPoint(boom, point);
}

void TGlobalVehImplementState::SetImplementOffset(int tow, float offset)
{
    QMutexLocker locker(&Mutex);
    m_State->SetImplementOffset(tow, offset);
}

void TGlobalVehImplementState::SetImplementWheelsOffset(int tow, float offset)
{
    QMutexLocker locker(&Mutex);
    m_State->SetImplementWheelsOffset(tow, offset);
}

TWorldPoint TGlobalVehImplementState::GetGPSPosition() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetGPSPosition();
}

TWorldPoint TGlobalVehImplementState::GetHeadingVector() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetHeadingVector();
}

TWorldPoint TGlobalVehImplementState::GetVehicleReferencePoint() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetVehicleReferencePoint();
}

TWorldPoint TGlobalVehImplementState::GetSteerPoint() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetSteerPoint();
}

TWorldPoint TGlobalVehImplementState::GetVehicleTypeOffset() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetVehicleTypeOffset();
}

TWorldPoint TGlobalVehImplementState::GetAxlePoint() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetAxlePoint();
}

TWorldPoint TGlobalVehImplementState::GetAntennaPoint() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetAntennaPoint();
}

TWorldPoint TGlobalVehImplementState::GetTowPointAt(int tow) const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetTowPointAt(tow);
}

TWorldPoint TGlobalVehImplementState::GetImplementPointAt(int tow) const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetImplementPointAt(tow);
}

TWorldPoint TGlobalVehImplementState::GetImplementHeadingAt(int tow) const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetImplementHeadingAt(tow);
}

TWorldPoint TGlobalVehImplementState::GetImplementPoint() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetImplementPoint();
}

TWorldPoint TGlobalVehImplementState::GetImplementHeading() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetImplementHeading();
}

float TGlobalVehImplementState::GetImplementDimension(int boom) const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetImplementDimension(boom);
}

float TGlobalVehImplementState::GetImplementDimensionC(int boom) const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetImplementDimensionC(boom);
}

float TGlobalVehImplementState::GetImplementOffset(int tow) const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetImplementOffset(tow);
}

float TGlobalVehImplementState::GetImplementWheelsOffset(int tow) const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetImplementWheelsOffset(tow);
}

float TGlobalVehImplementState::GetWorkingWidth() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetWorkingWidth();
}

TWorldPoint TGlobalVehImplementState::GetLateralPoint(int boom) const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetLateralPoint(boom);
}

TWorldPoint TGlobalVehImplementState::GetSectionPoint(int boom) const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetSectionPoint(boom);
}
