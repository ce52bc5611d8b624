#ifndef TBASEECUSEEDERDEVICELOGIC_H
#define TBASEECUSEEDERDEVICELOGIC_H

#include <atomic>

// The seeder-wide logic of a seeder's ECUs. The seeder plug-in derives its own; the
// console uses this one while it simulates a seeder.
class TBaseECUSeederDeviceLogic
{
public:
    TBaseECUSeederDeviceLogic() = default;
    virtual ~TBaseECUSeederDeviceLogic() = default;
    TBaseECUSeederDeviceLogic(const TBaseECUSeederDeviceLogic &) = delete;
    TBaseECUSeederDeviceLogic &operator=(const TBaseECUSeederDeviceLogic &) = delete;

    // Writes whether the section requests follow the master switch; the caller presets
    // true.
    virtual void QueryMasterSwitchGating(bool *gated) const
    {
        if (gated)
            *gated = m_masterSwitchGating;
    }

    // The seeder side: row units that ignore the master switch answer false.
    void SetMasterSwitchGating(bool gated) { m_masterSwitchGating = gated; }

private:
    std::atomic<bool> m_masterSwitchGating {true};
};

#endif
