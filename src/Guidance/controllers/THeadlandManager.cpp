#include "THeadlandManager.h"

THeadlandManager::THeadlandManager(QObject *parent)
    : QObject(parent)
{
}

THeadlandManager::~THeadlandManager() = default;

void THeadlandManager::SetHeadlandEnabled(bool enabled)
{
    if (m_HeadlandEnabled.exchange(enabled) != enabled)
        emit HeadlandChanged();
}

void THeadlandManager::OnEnterHeadland()
{
    if (m_HeadlandEnabled)
        emit EnterHeadland();
}

void THeadlandManager::OnLeaveHeadland()
{
    if (m_HeadlandEnabled)
        emit LeaveHeadland();
}

void THeadlandManager::OnRoad(bool)
{
}
