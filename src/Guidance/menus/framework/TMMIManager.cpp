#include "TMMIManager.h"

TMMIManager::TMMIManager(TISO_Manager *, TAlarmManager *, TAppFeatures *)
{
}

// Device detection is not run yet; the manager only keeps whether it was started.
void TMMIManager::Start()
{
    m_started = true;
}

void TMMIManager::Stop()
{
    m_started = false;
}

// No device is connected whose backlight could follow the display.
void TMMIManager::OnBrightnessChanged(double)
{
}
