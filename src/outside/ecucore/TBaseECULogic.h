#ifndef TBASEECULOGIC_H
#define TBASEECULOGIC_H

#include "ESectionOperatingState.h"

#include <atomic>
#include <vector>

class TBaseECUDeviceLogic;

// The section control of one boom of the implement. The implement-logic plug-ins
// derive their own; the console uses this one while it simulates the implement.
class TBaseECULogic
{
public:
    explicit TBaseECULogic(int boom);
    virtual ~TBaseECULogic() = default;
    TBaseECULogic(const TBaseECULogic &) = delete;
    TBaseECULogic &operator=(const TBaseECULogic &) = delete;

    // Switches the boom's section control on or off.
    virtual void SetActive(bool active);
    virtual void SetDeviceLogic(TBaseECUDeviceLogic *device);

    int GetBoom() const { return m_boom; }
    bool IsActive() const { return m_active; }
    TBaseECUDeviceLogic *GetDeviceLogic() const { return m_device; }

    // The state of every section of the boom in section order, as the ECU reports it.
    // The console's own logic drives no ECU and reports none.
    virtual std::vector<ESectionOperatingState> GetSectionOperatingStates() const { return {}; }

private:
    const int m_boom;
    std::atomic<bool> m_active {false};
    std::atomic<TBaseECUDeviceLogic *> m_device {nullptr};
};

#endif
