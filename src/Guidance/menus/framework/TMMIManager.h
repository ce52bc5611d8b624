#ifndef TMMIMANAGER_H
#define TMMIMANAGER_H

#include "TKeyBrightness.h"

#include <QObject>
#include <QString>

class QTimer;
class TAlarm;
class TAlarmManager;
class TAppFeatures;
class TConnection;
class TISO_Manager;
class TMMIButtonLogic;
class TMMI_JIN_Client;
class TMMIThread;

// The hard-key device: detects the key box on the implement bus, runs its decoder on
// the device thread, turns its keys and rotary knob into key events sent to this object
// (F1-F4 for the three function keys and Home, F5 for Escape, Enter for the knob press,
// Down/Up presses for knob steps) and drives its backlight. It lives in the GUI thread.
class TMMIManager : public QObject, public TKeyBrightness
{
    Q_OBJECT

public:
    static constexpr int DetectionIntervalMs = 1000;
    static constexpr int KnobStepIntervalMs = 50;
    static constexpr int MaxBacklightLevel = 254;

    TMMIManager(TISO_Manager *iso, TAlarmManager *alarms, TAppFeatures *features);
    ~TMMIManager() override;

    void Start();
    void Stop();
    bool IsStarted() const { return m_started; }

    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled; }
    bool IsDeviceConnected() const { return m_connection != nullptr; }
    // The operator's switch of the key backlight.
    void SetBacklightOn(bool on);
    bool IsBacklightOn() const { return m_backlightOn; }
    // 0-100 % of full key brightness.
    void SetBrightnessPercent(int percent) override;
    // 0-254; sent only to a connected device while the console's NAME is claimed.
    void SetBacklightLevel(int level);

    TAlarm *GetNotFoundAlarm() const { return m_notFoundAlarm; }
    QString GetDeviceName() const { return m_deviceName; }
    int GetBrightness() const { return m_brightness; }

signals:
    void MMIButtonPressed(int key);
    void MMIButtonReleased(int key);
    void MMIRotaryKnobDelta(int delta);

public slots:
    void OnButtonPressed(int key);
    void OnButtonReleased(int key);
    void OnRotaryKnobDelta(int delta);
    void OnRotaryKnobDeltaTimeout();
    // The display brightness in percent.
    void OnBrightnessChanged(double brightness);
    void OnMMIDetectionTimeout();

private:
    TMMI_JIN_Client *Client() const;
    void CreateDeviceThread();
    void StartDetection();
    void CreateConnection(const QString &deviceName);
    void StopDeviceThread();
    void SendKey(int type, int key);
    void CreateNotFoundAlarm();

    bool m_started = false;
    TISO_Manager *const m_iso;
    TConnection *m_connection = nullptr;
    TMMIThread *m_thread = nullptr;
    TMMIButtonLogic *m_buttonLogic = nullptr;
    TAlarm *m_notFoundAlarm = nullptr;
    TAlarmManager *const m_alarms;
    bool m_enabled = false;
    bool m_notFoundRaised = false;
    QString m_deviceName;
    bool m_backlightOn = false;
    int m_brightness = 0;
    int m_pendingKnobSteps = 0;
    QTimer *m_detectionTimer = nullptr;
    QTimer *m_knobTimer = nullptr;
    TAppFeatures *const m_features;
};

#endif
