#include "TWorkToZeroManager.h"

#include "TScreen.h"

TWorkToZeroManager *TWorkToZeroManager::Instance()
{
    static TWorkToZeroManager *const instance = new TWorkToZeroManager;
    return instance;
}

void TWorkToZeroManager::SetBlockRegistered(bool registered)
{
    if (registered == m_BlockRegistered || !MainScreen || !MainScreen->GetDashboard())
        return;
    m_BlockRegistered = registered;
}
