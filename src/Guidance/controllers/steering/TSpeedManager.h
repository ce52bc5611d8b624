#ifndef TSPEEDMANAGER_H
#define TSPEEDMANAGER_H

#include <QReadWriteLock>

#include <atomic>

// Decides which ground speed the implement logic uses. The GPS coordinator feeds it
// the GPS speed of every published epoch.
class TSpeedManager
{
public:
    TSpeedManager() = default;
    virtual ~TSpeedManager() = default;

    // speed in km/h; a vehicle that does not move with a valid heading counts as 0.
    void SetGPSSpeed(float speed, bool valid);
    float GetGPSSpeed() const;

    // The timer by which the manager picks its speed source; it runs between the
    // central controller's initialisation and its shut-down.
    void StartTimer();
    void StopTimer();
    bool IsTimerRunning() const { return m_timerRunning; }

private:
    mutable QReadWriteLock m_lock;
    float m_gpsSpeed = 0.0f;
    std::atomic<bool> m_timerRunning {false};
};

#endif
