#include "TRemoteAssistanceManager.h"

#include <QKeyEvent>

TRemoteAssistanceManager::TRemoteAssistanceManager() = default;

bool TRemoteAssistanceManager::HandleKeyEvent(QKeyEvent *event)
{
    if (!IsRequestPending() || event->isAutoRepeat() || event->key() != Qt::Key_VolumeMute)
        return false;
    ResolvePendingRequests(true);
    return true;
}

bool TRemoteAssistanceManager::IsRequestPending() const
{
    return m_DoubleClickEngagePending || m_VirtualEngagePending || m_MasterSwitchPending;
}

void TRemoteAssistanceManager::ResolvePendingRequests(bool accepted)
{
    if (m_DoubleClickEngagePending) {
        m_DoubleClickEngagePending = false;
        emit DoubleClickEngageConfirm(accepted);
    }
    if (m_VirtualEngagePending) {
        m_VirtualEngagePending = false;
        emit VirtualEngageConfirm(accepted);
    }
    if (m_MasterSwitchPending) {
        m_MasterSwitchPending = false;
        emit MasterSwitchConfirm(accepted);
    }
}
