#ifndef TBASEECUSEEDERDEVICELOGIC_H
#define TBASEECUSEEDERDEVICELOGIC_H

// The seeder-wide logic of a seeder's ECUs. The seeder plug-in derives its own; the
// console uses this one while it simulates a seeder.
class TBaseECUSeederDeviceLogic
{
public:
    TBaseECUSeederDeviceLogic() = default;
    virtual ~TBaseECUSeederDeviceLogic() = default;
    TBaseECUSeederDeviceLogic(const TBaseECUSeederDeviceLogic &) = delete;
    TBaseECUSeederDeviceLogic &operator=(const TBaseECUSeederDeviceLogic &) = delete;
};

#endif
