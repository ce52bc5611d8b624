#ifndef TVERDAEVENTMANAGER_H
#define TVERDAEVENTMANAGER_H

#include "ECU.h"
#include "IsoEcuClassification.h"
#include "TBrightnessController.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TImplementInfo.h"
#include "TMessageDialog.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <memory>

class TExportCrashReportsDialog;
class TAlarm;
class TAppFeatures;
class TPort;
class TShapeFile;
class TShapeFileProxy;
class TVRCThread;
class TBoomGroupSelector;
class TBrightnessMessageDialog;
class TImplementSoundEventManager;
class TStoredJobImplement;
class TVerdaEventManager;

// The GPS drift correction configured for the console, announced once per run.
class TDriftCorrectionNotice
{
public:
    explicit TDriftCorrectionNotice(TVerdaEventManager *owner)
        : m_Owner(owner)
    {
    }

    void Notify();
    bool IsPending() const { return m_Pending; }

private:
    bool m_Pending = true;
    TVerdaEventManager *m_Owner;
};

// The console's system event manager: it watches the system state on a one-second
// tick and turns system signals into the operator's alarms, dialogs and exit requests.
// It lives in the GUI thread.
class TVerdaEventManager : public TConsoleEvents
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
    static constexpr quint32 NoGPSAlarmRaised = 0x020;
    static constexpr quint32 NoGPSTimeAlarmRaised = 0x040;
    static constexpr quint32 NewLocalTimeAlarmRaised = 0x080;
    // GPS reference data has been seen once the console was ready.
    static constexpr quint32 ReferenceDataSeen = 0x100;
    // The active job restored at start-up waits for its implement check until the
    // implement is ready (an ISOBUS implement adopted again) or the wait runs out.
    static constexpr quint32 RestoredJobCheckPending = 0x200;

    // The start-up failure texts, by the central controller's start-up error code; an
    // empty text for a code that has none.
    static QString FatalErrorText(int code);

    explicit TVerdaEventManager(TAppFeatures *features);
    ~TVerdaEventManager() override;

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
    // Shows the start-up failure of the central controller; the operator's OK ends the
    // program.
    void ShowFatalError();
    // Whether an ECU whose task-controller pool activated is not to be offered a new
    // implement profile: no ECU, not an implement, a self-propelled sprayer's own ECU, or
    // one the operator refused.
    bool IsIgnoredISOECU(Implement_control::ECU *ecu);

    // The steps of the periodic check.
    void CheckSteeringEvents();
    void CheckSerialPorts();
    void CheckDriftCorrection();
    void CheckTarkelFirmware();
    void CheckFirmwareLoaderLog();
    void CheckStorageAndMemory();
    void PromptNextPendingISOECU();
    void CheckPrescriptionMapDistance();
    // Raises (or clears) the alarm of a COM port 1 to 4; other ports have none.
    void SetCOMPortFailAlarm(int port, bool raise);
    // With a receiver of the steering link on a satellite-delivered precise correction,
    // asks the operator whether to seed its position (screen 55).
    void ShowSeedingPromptIfRequired();

    // The far-map notice of the prescription-map check: each far map's name once, in the
    // order met, and the number of distinct names; the long text for that list.
    struct SFarMaps
    {
        QString names;
        int count = 0;
        void Add(const QString &name);
        QString LongText() const;
    };

    quint32 GetStateFlags() const { return m_StateFlags; }
    quint32 GetTickCounter() const { return m_TickCounter; }
    // The storage and memory check runs every 60th ready tick, every 2nd while short.
    bool IsMemoryCheckSlow() const { return m_MemoryCheckSlow; }
    const QTimer &GetCheckTimer() const { return m_CheckTimer; }
    const QTimer &GetSoundTimer() const { return m_SoundTimer; }
    // The implement's sound cues, made by the set-up.
    TImplementSoundEventManager *GetSoundEventManager() const { return m_SoundEvents.get(); }

signals:
    void AddPendingISOECU(SIsoEcuSummary ecu, QPointer<Implement_control::ECU> guard);
    void PendingISOECUGone(quint64 name);
    void AutoLoginToCropvane();
    void ImplementsDetected(QList<TImplementInfo> implements);

public slots:
    // The operator acknowledged the legal notice (or the brand has none): everything
    // that waits for it may go on. A second call repeats it all.
    void OnLegalAcknowledged() override;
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
    void OnTCPoolDeleted(Implement_control::ECU *ecu);
    void OnAddPendingISOECU(SIsoEcuSummary ecu, QPointer<Implement_control::ECU> guard);
    void OnPendingISOECUGone(quint64 name);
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

    friend class TDriftCorrectionNotice;

    static void ShutDownAndExit(int code);
    void RetryWaitingMasterSwitch();
    void CreateAlarms();
    bool IsCoreAvailable() const;
    void CheckGPSDetection();
    void CheckGPSTime();
    void CheckLocalTime();
    void EnterSystemReady();
    // Whether the implement's controller has yet to declare its control interfaces.
    static bool IsImplementAwaited();
    // Checks the restored active job, as it was stored, against the implement; drops it
    // when it does not fit.
    void CheckRestoredJob(const TStoredJobImplement &job);
    void CheckCorrectionSource();
    void CheckUSB();
    void UpdateAlarmDisplay();
    bool CheckReferenceDistance();
    void UnloadFarMaps(TVRCThread *vrc, const QVector<TShapeFileProxy *> &channelFiles);
    void SuperviseSerialPort(TPort *port, EParamID comPortParam, EParamID baudParam, bool &armed, bool mayOpen);
    static void Activate(TAlarm *alarm);
    static void Deactivate(TAlarm *alarm);
    static QString ReceiverName();
    static int ReceiverType();
    // Configuration parameters as the checks read them: 0 or false without a store.
    static int IntParam(EParamID id);
    static bool BoolParam(EParamID id);
    QList<TAlarm *> CreationOrder() const;
    void ConnectAlarmWidget();
    bool ConnectScreen(int id, const char *signal, const char *slot, Qt::ConnectionType type = Qt::AutoConnection);

    QTimer m_CheckTimer;
    QTimer m_SoundTimer;
    quint32 m_StateFlags = WaitingForLegalNotice;
    quint32 m_TickCounter = 0;
    // The ready ticks the restored job's implement check has waited, and the job as it
    // was stored when the console became ready.
    quint32 m_RestoredJobWait = 0;
    std::shared_ptr<const TStoredJobImplement> m_RestoredJob;
    bool m_MemoryCheckSlow = true;
    bool m_USBPresent = false;
    // The first USB step after start-up announces the state whatever it is.
    bool m_FirstUSBAnnouncementPending = true;
    // A connected Tarkel ECU has reported a real firmware version: the check has done its
    // work for this run.
    bool m_TarkelVersionSeen = false;
    // The loader log is read once per run.
    bool m_LoaderLogRead = false;
    bool m_FatalErrorLogged = false;
    // A child of the main screen, which may go first.
    QPointer<TBoomGroupSelector> m_BoomGroupSelector;
    TAlarm *m_NoGPSAlarm = nullptr;
    TAlarm *m_DriftCorrectionAlarm = nullptr;
    TAlarm *m_NoGPSTimeAlarm = nullptr;
    TAlarm *m_ParametersMismatchAlarm = nullptr;
    TAlarm *m_SteeringProfileMismatchAlarm = nullptr;
    TAlarm *m_InvalidVehicleProfileAlarm = nullptr;
    TAlarm *m_ReceiverDisconnectedAlarm = nullptr;
    TAlarm *m_SteeringRestartAlarm = nullptr;
    TAlarm *m_FieldUnloadedAlarm = nullptr;
    TAlarm *m_LowResourcesAlarm = nullptr;
    TAlarm *m_ResourcesExhaustedAlarm = nullptr;
    TMessageDialog m_FatalErrorDialog;
    TMessageDialog m_FirmwareUpgradeDialog;
    TAlarm *m_ExclusionMapDistantAlarm = nullptr;
    TAlarm *m_PrescriptionMapDistantAlarm = nullptr;
    TMessageDialog m_UpgradeWarningDialog;
    TMessageDialog m_NotRespondingDialog;
    TMessageDialog m_FirmwareUpgradeFailedDialog;
    TMessageDialog m_OAFLoadFailedDialog;
    TMessageDialog m_PointBTooCloseDialog;
    TMessageDialog m_CorrectionSourceDialog;
    TMessageDialog m_UnsupportedReceiverDialog;
    TMessageDialog m_TaskControllerDialog;
    TMessageDialog m_SystemRecoveryDialog;
    // Held apart, so that this header need not include a screen's.
    std::unique_ptr<TExportCrashReportsDialog> m_ExportCrashReportsDialog;
    // Shown inside the main screen, whose child it then is: it may go with the screen.
    QPointer<TBrightnessMessageDialog> m_BrightnessDialog;
    TAlarm *m_DisplayedAlarm = nullptr;
    bool m_KinletPortAlarmArmed = true;
    bool m_GPSOutputPortAlarmArmed = true;
    bool m_ReceiverPortAlarmArmed = true;
    TDriftCorrectionNotice m_DriftCorrectionNotice {this};
    // The bus deletes an ECU whose working set leaves it (silent, its interface gone) while it
    // may still wait here or be asked about, in its own thread at any moment: what is kept
    // here was taken there, and the guard is only ever tested for null, never followed.
    struct SPendingISOECU
    {
        SIsoEcuSummary ecu;
        QPointer<Implement_control::ECU> guard;
        bool Gone() const { return guard.isNull(); }
    };
    QList<SPendingISOECU> m_PendingISOECUs;
    SPendingISOECU m_AskedISOECU;
    bool m_AskingISOECU = false;
    TAppFeatures *m_Features;
    EExtMasterSwitch m_ExtMasterSwitch = EExtMasterSwitch::Off;
    std::unique_ptr<TImplementSoundEventManager> m_SoundEvents;
};

#endif
