#include "TGlobalVehImplementState.h"

#include "TVehImplementState.h"

#include <QMutexLocker>

QMutex TGlobalVehImplementState::Mutex;

TGlobalVehImplementState::TGlobalVehImplementState()
    : m_State(NavigationSettings)
{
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

void TGlobalVehImplementState::SetReuseTowVectors(bool reuse)
{
    QMutexLocker locker(&Mutex);
    m_State->SetReuseTowVectors(reuse);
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

float TGlobalVehImplementState::GetWorkingWidth() const
{
    QMutexLocker locker(&Mutex);
    return m_State->GetWorkingWidth();
}
