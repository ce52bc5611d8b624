#include "TRemoteViewCameraManager.h"

TRemoteViewCameraManager::TRemoteViewCameraManager() = default;

void TRemoteViewCameraManager::SetReady()
{
    if (m_Ready)
        return;
    m_Ready = true;
    emit RemoteViewCameraReady();
}
