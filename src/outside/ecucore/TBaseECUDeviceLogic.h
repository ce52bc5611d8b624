#ifndef TBASEECUDEVICELOGIC_H
#define TBASEECUDEVICELOGIC_H

#include <atomic>

class QObject;

// The implement-wide logic of an implement's ECUs, the implement's section-control
// interface: the master switch and whether the task controller's control interfaces
// may be used. The implement-logic plug-ins
// derive their own; the console uses this one while it simulates the implement.
class TBaseECUDeviceLogic
{
public:
    TBaseECUDeviceLogic() = default;
    virtual ~TBaseECUDeviceLogic() = default;
    TBaseECUDeviceLogic(const TBaseECUDeviceLogic &) = delete;
    TBaseECUDeviceLogic &operator=(const TBaseECUDeviceLogic &) = delete;

    virtual void SetActive(bool active) { m_active = active; }
    virtual void SetControlInterfacesValid(bool valid) { m_controlInterfacesValid = valid; }
    // The task controller's device control became invalid (false) or usable again.
    virtual void SetDeviceControlValid(bool valid) { m_deviceControlValid = valid; }
    // While the console reports that it cannot apply, the master switch does not go on;
    // a switch-on refused so asks for the console's master status window.
    virtual void SetMasterSwitchOn(bool on)
    {
        m_masterStatusWanted = on && m_notReady;
        m_masterSwitchOn = on && !m_notReady;
    }
    // The console cannot apply product (true) or can again.
    virtual void SetNotReady(bool notReady) { m_notReady = notReady; }

    bool IsActive() const { return m_active; }
    bool AreControlInterfacesValid() const { return m_controlInterfacesValid; }
    bool IsDeviceControlValid() const { return m_deviceControlValid; }
    bool IsMasterSwitchOn() const { return m_masterSwitchOn; }
    bool IsNotReady() const { return m_notReady; }
    // The implement itself is ready to apply: active, its control interfaces valid and
    // the task controller's device control usable.
    virtual bool IsReady() const { return m_active && m_controlInterfacesValid && m_deviceControlValid; }
    // Whether the logic asks for the master status window; the request is answered once.
    virtual bool TakeMasterStatusRequest() { return m_masterStatusWanted.exchange(false); }
    // The console object the logic reports its events to; a later one replaces it.
    virtual void RegisterListener(QObject *listener) { m_listener = listener; }
    QObject *GetListener() const { return m_listener; }
    // The master-switch button's blinking: attention (alternate icon) and a countdown
    // with its number. The simulated implement never asks for either.
    virtual bool IsMasterSwitchAttention() const { return false; }
    virtual bool IsMasterSwitchCounted() const { return false; }
    virtual int GetMasterSwitchCount() const { return 0; }
    // Back to the state of a fresh interface: master switch off, no request pending.
    virtual void Reset()
    {
        m_masterSwitchOn = false;
        m_masterStatusWanted = false;
    }

private:
    std::atomic<bool> m_active {false};
    std::atomic<bool> m_controlInterfacesValid {false};
    std::atomic<bool> m_deviceControlValid {true};
    std::atomic<bool> m_masterSwitchOn {false};
    std::atomic<bool> m_notReady {false};
    std::atomic<bool> m_masterStatusWanted {false};
    std::atomic<QObject *> m_listener {nullptr};
};

#endif
