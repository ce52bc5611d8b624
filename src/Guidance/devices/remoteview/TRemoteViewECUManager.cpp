#include "TRemoteViewECUManager.h"

#include "TConfigManager.h"

TRemoteViewECUManager::TRemoteViewECUManager() = default;

void TRemoteViewECUManager::SetReady()
{
    if (m_Ready)
        return;
    m_Ready = true;
    emit RemoteViewECUReady();
}

void TRemoteViewECUManager::SetECUType(const QString &type)
{
    m_ECUType = type;
    m_HasDetails = true;
}

void TRemoteViewECUManager::SetECUName(const QString &name)
{
    m_ECUName = name;
    m_HasDetails = true;
}

void TRemoteViewECUManager::SetECUFirmware(const QString &firmware)
{
    m_ECUFirmware = firmware;
    m_HasDetails = true;
}

bool TRemoteViewECUManager::AddECUTrigger(const QString &name)
{
    if (m_Triggers.size() >= MaxTriggers)
        return false;
    for (const RemoteViewECUTrigger &trigger : qAsConst(m_Triggers)) {
        if (trigger.name == name)
            return false;
    }
    const EParamID enabledParam = EParamID(FirstTriggerEnabledParam + m_Triggers.size());
    RemoteViewECUTrigger trigger;
    trigger.name = name;
    if (ConfigManager) {
        trigger.enabled = ConfigManager->GetParam(enabledParam).toBool();
        ConfigManager->ConnectParamChanged(enabledParam, this, SLOT(OnTriggerEnabledChanged()));
    }
    m_Triggers.append(trigger);
    emit ECUTriggerChanged(trigger.name, trigger.enabled, trigger.started);
    emit TriggerAdded();
    return true;
}

void TRemoteViewECUManager::OnTriggerEnabledChanged()
{
    if (!ConfigManager)
        return;
    for (int index = 0; index < m_Triggers.size(); ++index) {
        RemoteViewECUTrigger &trigger = m_Triggers[index];
        const bool enabled = ConfigManager->GetParam(EParamID(FirstTriggerEnabledParam + index)).toBool();
        if (enabled == trigger.enabled)
            continue;
        trigger.enabled = enabled;
        emit ECUTriggerChanged(trigger.name, trigger.enabled, trigger.started);
    }
}
