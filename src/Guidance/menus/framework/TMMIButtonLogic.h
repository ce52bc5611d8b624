#ifndef TMMIBUTTONLOGIC_H
#define TMMIBUTTONLOGIC_H

#include <QObject>

#include <array>

class QThread;
class QTimer;
class TAlarm;
class TAlarmManager;
class TAppFeatures;
class TConnection;
class TMMIComms;

// Key bits of the hard-key device's status frame: byte 3 carries F1, F2, F3 and Home,
// byte 4 Escape and the knob press.
extern const unsigned char F1_KEY_MASK;
extern const unsigned char F2_KEY_MASK;
extern const unsigned char F3_KEY_MASK;
extern const unsigned char HOME_KEY_MASK;
extern const unsigned char ESC_KEY_MASK;
extern const unsigned char KNOB_KEY_MASK;

// Turns the hard-key device's status frames into key edges (key ids 0-5: F1, F2, F3,
// Home, Escape, knob press) and knob steps, and raises the no-comms alarm while frames
// stop coming. It lives in the device thread.
class TMMIButtonLogic : public QObject
{
    Q_OBJECT

public:
    static constexpr int KeyCount = 6;
    static constexpr int CommsTimeoutMs = 800;
    // The configuration switch of the hard-key alarms, also the alarm's own parameter.
    static constexpr int MMIAlarmsParam = 13425;

    TMMIButtonLogic(TConnection *connection, QThread *thread, TAlarmManager *alarms, TAppFeatures *features);
    ~TMMIButtonLogic() override;

    virtual void Connect();
    virtual void RestartCommsTimer();
    // Off stops the comms watch; frames are still decoded.
    virtual void SetEnabled(bool enabled);
    virtual void SendCommand(unsigned char value);
    // -1 while no position is known.
    virtual int GetKnobPosition();
    virtual void SetKeyState(int key, bool down);
    virtual void SetKnobPosition(unsigned char position);

    TMMIComms *GetComms() const { return m_Comms; }

    // The brand's name of the hard-key device.
    static QString MMIName(const TAppFeatures *features);
    // A hard-key alarm (context "TAlarm", %1 the device's name) handed to the alarm
    // manager; without the alarm setup feature the hard-key alarms are switched off.
    static TAlarm *CreateMMIAlarm(const char *sourceText, int troubleCode, TAlarmManager *alarms,
                                  TAppFeatures *features);
    TAlarm *GetCommsAlarm() const { return m_CommsAlarm; }

signals:
    void ButtonPressed(int key);
    void ButtonReleased(int key);
    void RotaryKnobDelta(int delta);

public slots:
    void OnMMIDataAvailable();
    void HandleComsTimeout();
    void OnThreadFinished();

private:
    void CreateCommsAlarm();

    QTimer *m_CommsTimer = nullptr;
    int m_KnobPosition = -1;
    std::array<bool, KeyCount> m_KeyDown {};
    TAlarm *m_CommsAlarm = nullptr;
    TAlarmManager *const m_Alarms;
    TMMIComms *m_Comms = nullptr;
    TAppFeatures *const m_Features;
};

#endif
