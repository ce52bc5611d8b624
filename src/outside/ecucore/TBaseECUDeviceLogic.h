#ifndef TBASEECUDEVICELOGIC_H
#define TBASEECUDEVICELOGIC_H

#include <atomic>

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
    virtual void SetMasterSwitchOn(bool on) { m_masterSwitchOn = on; }

    bool IsActive() const { return m_active; }
    bool AreControlInterfacesValid() const { return m_controlInterfacesValid; }
    bool IsDeviceControlValid() const { return m_deviceControlValid; }
    bool IsMasterSwitchOn() const { return m_masterSwitchOn; }

private:
    std::atomic<bool> m_active {false};
    std::atomic<bool> m_controlInterfacesValid {false};
    std::atomic<bool> m_deviceControlValid {true};
    std::atomic<bool> m_masterSwitchOn {false};
};

#endif
