#include "TRemoteDataManager.h"

namespace {

constexpr int RefreshIntervalMs = 500;

} // namespace

TRemoteDataManager::TRemoteDataManager() = default;

void TRemoteDataManager::Initialise()
{
    m_Initialised = true;
    emit RemoteDataReady();
    m_RefreshTimer.start(RefreshIntervalMs);
}
