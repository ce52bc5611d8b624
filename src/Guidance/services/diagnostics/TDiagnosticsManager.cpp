#include "TDiagnosticsManager.h"

TDiagnosticsManager::TDiagnosticsManager() = default;

TDiagnosticsManager::~TDiagnosticsManager()
{
    Stop();
}

// The device service's readings are not subscribed to yet; the manager only keeps
// whether it was asked to follow them.
void TDiagnosticsManager::Start()
{
    m_started = true;
}

void TDiagnosticsManager::Stop()
{
    m_started = false;
}
