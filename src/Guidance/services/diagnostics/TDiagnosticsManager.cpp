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

void TDiagnosticsManager::OnTemperatureChange(double temperature)
{
    m_temperature = temperature;
}

void TDiagnosticsManager::OnVoltageChange(double voltage)
{
    m_supplyVoltage = voltage;
}

void TDiagnosticsManager::OnBatteryChange(double voltage)
{
    m_batteryVoltage = voltage;
}

void TDiagnosticsManager::OnSensitivityChange(bool valid, int level)
{
    if (valid)
        m_touchSensitivity = level;
    m_touchSensitivityValid = valid;
}
