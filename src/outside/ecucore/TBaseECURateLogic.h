#ifndef TBASEECURATELOGIC_H
#define TBASEECURATELOGIC_H

#include "SRateLogicDiagnostics.h"
#include "TBoomSectionState.h"

#include "TControllerRateState.h"
#include "TECUComponents.h"
#include "TTankRateState.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>

class TBaseECUDeviceLogic;
class TBaseECULogic;

// What a channel's rate logic reports about its channel. The fields are numbered from 1
// in their order. A status of -1 means the channel's ECU is not in a usable state.
struct SChannelStatus
{
    float Status = 0.0f;
    float AppliedRate = 0.0f;
    float RequestedRate = 0.0f;
    // The rate in the unit's second form.
    float SecondRate = 0.0f;
    // The alternative rates of a channel that meters two ways (channel type 10).
    float AlternativeRateA = 0.0f;
    float TankContents = 0.0f;
    float Reserved = 0.0f;
    float AlternativeRateB = 0.0f;
};

// The channel's state as its rate logic sums it up. What the first two flags stand for
// is the ECU logic's own; the third holds application back while it is set.
struct SRateLogicStatus
{
    bool FirstFlag = false;
    bool SecondFlag = false;
    bool ApplicationHeld = false;
};

// The rate control of one product channel of the implement. The implement-logic
// plug-ins derive their own; the console uses this one while it simulates the implement.
//
// The simulated channel applies its target rate while one of its sections is on; a
// prescribed rate becomes the target. Any thread; the object serialises itself.
class TBaseECURateLogic : public TECUComponents
{
public:
    explicit TBaseECURateLogic(int channel);
    virtual ~TBaseECURateLogic() = default;
    TBaseECURateLogic(const TBaseECURateLogic &) = delete;
    TBaseECURateLogic &operator=(const TBaseECURateLogic &) = delete;

    // Attaches the channel to the section control of its boom.
    virtual void SetECULogic(TBaseECULogic *boomLogic);
    virtual void SetDeviceLogic(TBaseECUDeviceLogic *device);
    // Switches the channel's rate control on or off.
    virtual void SetActive(bool active);
    // Lets the channel go: the implement is disconnected or the console shuts down.
    virtual void ReleaseChannel();
    // The channel's settings were stored again; the base logic reads them when asked.
    virtual void OnSettingsChanged() {}
    virtual SChannelStatus GetChannelStatus(int index) const;

    // The channel's delayed section states; index 0 is the channel itself.
    virtual void SetChannelSectionStates(const TBoomSectionState &states, int index);
    // mode 0 or 2.
    virtual void SetPrescribedRate(float rate, int mode);
    virtual void SetPrescriptionMissing(bool missing) { m_prescriptionMissing = missing; }
    virtual void SetTaskDataRateControl(bool taskData) { m_taskDataRateControl = taskData; }
    // Prescriptions leave the channel alone while it is locked.
    virtual bool IsPrescriptionLocked() const { return m_prescriptionLocked; }
    virtual bool IsTankSwitchOn(int) const { return m_tankSwitchOn; }
    // The chosen ground speed, metres per second.
    virtual void SetGroundSpeed(float speed) { m_groundSpeed = speed; }

    // The ECU side: the operator's lock and tank switch, and the tank's contents.
    void SetPrescriptionLocked(bool locked) { m_prescriptionLocked = locked; }
    void SetTankSwitchOn(bool on) { m_tankSwitchOn = on; }
    void SetTankContents(float contents);

    int GetChannel() const { return m_channel; }
    bool IsActive() const { return m_active; }
    bool IsReleased() const { return m_released; }
    TBaseECULogic *GetECULogic() const { return m_boomLogic; }
    TBaseECUDeviceLogic *GetDeviceLogic() const { return m_device; }
    TBoomSectionState GetChannelSectionStates() const;
    int GetPrescriptionMode() const;
    bool IsPrescriptionMissing() const { return m_prescriptionMissing; }
    bool IsTaskDataRateControl() const { return m_taskDataRateControl; }
    float GetGroundSpeed() const { return m_groundSpeed; }

    // The firmware version the logic's ECU reports, "a.b.c"; "0.00.00" until it has
    // reported one.
    virtual QString GetFirmwareVersion() const;
    void SetFirmwareVersion(const QString &version);

    // Whether the channel's ECU is up and may apply; whether the operator has overridden
    // the readiness tests of the channel; the channel's state. The console's own logic is
    // ready, not overridden, and holds nothing back.
    virtual bool IsReady() const { return m_ready; }
    virtual bool IsReadinessOverridden() const { return m_readinessOverridden; }
    virtual SRateLogicStatus GetStatus() const;
    // The ECU side of the same.
    void SetReady(bool ready) { m_ready = ready; }
    void SetReadinessOverridden(bool overridden) { m_readinessOverridden = overridden; }
    void SetStatus(const SRateLogicStatus &status);

private:
    const int m_channel;
    std::atomic<bool> m_active {false};
    std::atomic<bool> m_released {false};
    std::atomic<TBaseECULogic *> m_boomLogic {nullptr};
    std::atomic<TBaseECUDeviceLogic *> m_device {nullptr};

    std::atomic<bool> m_prescriptionMissing {false};
    std::atomic<bool> m_taskDataRateControl {false};
    std::atomic<bool> m_prescriptionLocked {false};
    std::atomic<bool> m_tankSwitchOn {false};
    std::atomic<float> m_groundSpeed {0.0f};

    // Guards what the status reports.
    mutable QMutex m_mutex;
    TBoomSectionState m_sections;
    float m_targetRate = 0.0f;
    int m_prescriptionMode = 0;
    float m_tankContents = 0.0f;
    mutable QMutex m_firmwareMutex;
    QString m_firmwareVersion = QStringLiteral("0.00.00");
    std::atomic<bool> m_ready {true};
    std::atomic<bool> m_readinessOverridden {false};
    mutable QMutex m_statusMutex;
    SRateLogicStatus m_status;

public:
    // How the channel's ECU controls the rate: 2 manual, other values automatic kinds.
    // The ECU link reports it.
    virtual int GetControlMode() const { return m_controlMode; }
    void SetControlMode(int mode) { m_controlMode = mode; }

private:
    std::atomic<int> m_controlMode {0};

public:
    // The rate state of one of the channel's internal channels and the controller's rate
    // state, as the logic measures them; the ECU side reports them. Unreported internal
    // channels answer a default record.
    virtual TTankRateState GetRateState(int internalChannel) const;
    virtual TControllerRateState GetControllerRateState() const;
    // Takes up the configuration the console has changed. The console's own logic reads
    // its configuration when asked, so it has nothing to take up.
    virtual void TakeUpConfiguration() {}
    void SetRateState(int internalChannel, const TTankRateState &state);
    void SetControllerRateState(const TControllerRateState &state);

private:
    mutable QMutex m_rateStateMutex;
    QMap<int, TTankRateState> m_rateStates;
    TControllerRateState m_controllerRateState;

public:
    // The tank whose channel runs together with this one, -1 for none. The console's own
    // logic pairs no channels.
    virtual int GetPairedChannel() const { return -1; }
    // The channel's stored rate mode is one its configuration no longer allows; the
    // console's own logic has no modes to hold back.
    virtual void SetModeUnavailable(bool) {}
    // What the channel's ECU tells about itself, by the kind of text asked for (0: its
    // own). The console's own logic has no ECU: empty.
    virtual QString GetFirmwareText(int) const { return QString(); }
    // The tank's place in the tank grouping changed (true) or the change was taken in
    // (false); the console's own logic keeps no per-tank product state to reset.
    virtual void SetTankGroupingMark(bool) {}
    // The first name is the ECU's.
    virtual QStringList GetNameList(int) const { return QStringList(); }

    // Whether the channel's ECU talks to the console; the diagnostic measurements it
    // last reported (0: the channel's own) and how it wants its rates shown. The
    // console's own logic has no ECU until its ECU side reports.
    virtual bool IsConnected() const { return m_connected; }
    virtual SRateLogicDiagnosticRecord GetDiagnosticRecord(int) const
    {
        QMutexLocker locker(&m_diagnosticMutex);
        return m_diagnosticRecord;
    }
    virtual SRateDisplayRecord GetRateDisplayRecord() const
    {
        QMutexLocker locker(&m_diagnosticMutex);
        return m_rateDisplayRecord;
    }
    void SetConnected(bool connected) { m_connected = connected; }
    void SetDiagnosticRecord(const SRateLogicDiagnosticRecord &record)
    {
        QMutexLocker locker(&m_diagnosticMutex);
        m_diagnosticRecord = record;
    }
    void SetRateDisplayRecord(const SRateDisplayRecord &record)
    {
        QMutexLocker locker(&m_diagnosticMutex);
        m_rateDisplayRecord = record;
    }

private:
    std::atomic<bool> m_connected {false};
    mutable QMutex m_diagnosticMutex;
    SRateLogicDiagnosticRecord m_diagnosticRecord;
    SRateDisplayRecord m_rateDisplayRecord;
};

#endif
