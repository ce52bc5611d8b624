#include "TWirelessNetworkManager.h"

TWirelessNetworkManager::TWirelessNetworkManager(TAppFeatures *, const QString &interfaceName)
    : m_interfaceName(interfaceName)
{
}

// No supplicant is run for the adaptor yet, so there is no connection to watch.
void TWirelessNetworkManager::Start()
{
}
