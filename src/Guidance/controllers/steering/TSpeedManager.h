#ifndef TSPEEDMANAGER_H
#define TSPEEDMANAGER_H

#include <QObject>
#include <QReadWriteLock>

class QTimer;
class TAlarm;
class TFeatureManager;

// Decides, ten times a second, which ground speed the implement logic uses: the GPS
// speed, the implement's wheel sensor or the manual speed, falling back when GPS is lost
// and holding the manual speed at low speed, and hands it to the speed output, every
// rate channel and every boom. The GPS coordinator feeds it the GPS speed of every
// published epoch. Speeds are km/h. Lives on the GUI thread.
class TSpeedManager : public QObject
{
    Q_OBJECT

public:
    // Speed source codes of the configuration, as the speed setup offers them.
    enum ESpeedSource
    {
        GpsSource = 0,
        WheelSensorSource = 1,
        RemoteSource = 2,
        ManualSource = 3,
    };

    TSpeedManager();
    ~TSpeedManager() override;

    // Takes the central controller's feature manager and starts the ticks.
    void Start();
    void Stop();
    bool IsRunning() const;

    // A vehicle that does not move with a valid heading counts as 0.
    void SetGPSSpeed(float speed, bool valid);
    float GetGPSSpeed() const;
    // The speed chosen at the last tick.
    float GetSpeed() const;

public slots:
    void OnTimeOut();

private:
    void ActivateFallbackAlarm(bool active);

    mutable QReadWriteLock m_Lock;
    QTimer *m_Timer;
    TFeatureManager *m_FeatureManager = nullptr;
    // Owned by the central controller's alarm manager once handed to it.
    TAlarm *m_FallbackAlarm;
    bool m_OwnsAlarm = false;
    float m_GPSSpeed = 0.0f;
    float m_ImplementSpeed = 0.0f;
    float m_SelectedSpeed = 0.0f;
};

#endif
