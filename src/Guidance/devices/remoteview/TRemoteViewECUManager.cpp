#include "TRemoteViewECUManager.h"

TRemoteViewECUManager::TRemoteViewECUManager() = default;

void TRemoteViewECUManager::SetReady()
{
    if (m_Ready)
        return;
    m_Ready = true;
    emit RemoteViewECUReady();
}
