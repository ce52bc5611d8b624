#ifndef TVERDAEVENTMANAGER_H
#define TVERDAEVENTMANAGER_H

#include "ECU.h"
#include "TBrightnessController.h"
#include "TImplementInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class TAppFeatures;

// The console's system event manager: it watches the system state on a one-second
// tick and turns system signals into the operator's alarms, dialogs and exit requests.
// It lives in the GUI thread.
class TVerdaEventManager : public QObject
{
    Q_OBJECT

public:
    // Waiting for the legal notice: until it is acknowledged the tick does little.
    static constexpr quint32 WaitingForLegalNotice = 0x001;
    // The console is ready: a GPS position, the GPS time and the local time have come,
    // and the active field and its job have been brought back.
    static constexpr quint32 SystemReady = 0x002;
    static constexpr quint32 GPSPositionDetected = 0x004;
    static constexpr quint32 GPSTimeReceived = 0x008;
    static constexpr quint32 LocalTimeSettled = 0x010;
    static constexpr quint32 NewLocalTimeAlarmRaised = 0x080;

    explicit TVerdaEventManager(TAppFeatures *features);

    // Starts the one-second tick.
    void SetUp();
    // Connects the manager to the windows, once every window exists.
    void ConnectWindows();
    // Ends the program for a restart, without asking the operator.
    void RequestRestart();
    // The section-master step of the periodic check: while the console cannot apply, the
    // implement's master switch is held off and the master status window opened when the
    // implement asks for it.
    void CheckSectionMaster();

    quint32 GetStateFlags() const { return m_StateFlags; }
    quint32 GetTickCounter() const { return m_TickCounter; }
    const QTimer &GetCheckTimer() const { return m_CheckTimer; }
    const QTimer &GetSoundTimer() const { return m_SoundTimer; }

signals:
    void AddPendingISOECU(Implement_control::ECU *ecu);
    void USBPresent(bool enable);
    void LegalAcknowledged();
    void AutoLoginToCropvane();
    void NotifyBrightnessMessageDialog(bool visible);
    void ImplementsDetected(QList<TImplementInfo> implements);

public slots:
    // The operator acknowledged the legal notice (or the brand has none): everything
    // that waits for it may go on. A second call repeats it all.
    void OnLegalAcknowledged();
    void onBrightnessChanged(TBrightnessController::Mode mode, double value);
    void OnCrashReportsExported();
    void OnIncorrectPowerDownAcknowledged();
    void OnNH3Acknowledge();

public slots:
    void CheckEvents();
    void CheckSoundEvents();
    void OnLostGPS();
    // The slots that end the program, each with its exit code.
    void OnFatalErrorConfirmed();
    void OnRestartConfirmed();
    // The code tells the start-up environment which firmware to load: it follows the
    // receiver type (parameter 12570) and the state of the receiver.
    void OnFirmwareUpgradeConfirmed();
    void UpgradeFirmware();
    void FirmwareUpgradeWarning();
    // The console's master switch input: while the console can apply, the implement's
    // master switch follows it; otherwise the operator is shown why not, once per attempt.
    // A switch-on that could not go through waits for the legal notice and for the job
    // to be brought back, and is tried again then.
    void OnExtMasterSwitchStateChanged(bool MasterOn);
    void OnRecalibrateTouchscreen();
    void OnTouchscreenSensitivity();
    void showBrightnessMessage();
    void OnTarkelFirmwareUpgrade(QString ecuName);
    void OnABLinePointBTooClose(bool isPointBClose);
    void OnTCSaving(bool saving);
    void OnGPSReceiverFirmwareVersionChanged(QString version);
    void OnWirelessConnectionLost(bool lost);
    void OnConsoleSoftwareUpgrade();
    void OnTCPoolActivated(Implement_control::ECU *ecu);
    void OnAddPendingISOECU(Implement_control::ECU *ecu);
    void CreateNewISOImplement();
    void BlacklistPendingISOECU();
    void ReleasePendingISOECU();
    void OnImplementsDetected(QList<TImplementInfo> implements);
    void OnRequestLoadImplement(TImplementInfo implement);
    void OnLoadImplementConfirmed(TImplementInfo implement);

private slots:
    void OnJobLoadIsComplete();

private:
    // What became of the console's master switch input as it was last reported.
    enum class EExtMasterSwitch
    {
        Off,
        Applied,
        // On, but not put through to the implement: the console could not apply yet.
        Waiting,
    };

    static void ShutDownAndExit(int code);
    void RetryWaitingMasterSwitch();

    QTimer m_CheckTimer;
    QTimer m_SoundTimer;
    quint32 m_StateFlags = WaitingForLegalNotice;
    quint32 m_TickCounter = 0;
    TAppFeatures *m_Features;
    EExtMasterSwitch m_ExtMasterSwitch = EExtMasterSwitch::Off;
};

#endif
