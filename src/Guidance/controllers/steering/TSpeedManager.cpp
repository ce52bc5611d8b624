#include "TSpeedManager.h"

#include <QReadLocker>
#include <QWriteLocker>

void TSpeedManager::SetGPSSpeed(float speed, bool valid)
{
    QWriteLocker locker(&m_lock);
    m_gpsSpeed = valid ? speed : 0.0f;
}

float TSpeedManager::GetGPSSpeed() const
{
    QReadLocker locker(&m_lock);
    return m_gpsSpeed;
}

// The GPS speed is the only source there is, so no other source is polled meanwhile.
void TSpeedManager::StartTimer()
{
    m_timerRunning = true;
}

void TSpeedManager::StopTimer()
{
    m_timerRunning = false;
}
