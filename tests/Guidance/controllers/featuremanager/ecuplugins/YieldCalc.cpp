// A harvester's yield monitor: a rate logic and an ECU logic per channel, one device
// logic.

#include "FixtureRecorder.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"

FIXTURE_EXPORT void InitialiseYieldMonitor(void *manager, void *thread, void *config, void *alarms, void *iso)
{
    FixtureRecordCall("InitialiseYieldMonitor", FixturePointer(manager), FixturePointer(thread),
                      FixturePointer(config), FixturePointer(alarms), FixturePointer(iso));
}

// The rate and ECU logics are made anew on every call, so each channel needs its own two slots.
FIXTURE_EXPORT void CreateYieldMonitorInterface(int channel, TBaseECURateLogic **rate, TBaseECULogic **ecu,
                                                TBaseECUDeviceLogic **device)
{
    FixtureRecordCall("CreateYieldMonitorInterface", QString::number(channel), FixtureOut(rate), FixtureOut(ecu),
                      FixtureOut(device));
    *rate = new TBaseECURateLogic(channel);
    *ecu = new TBaseECULogic(channel);
    // The slot is read before it is written, so it must hold null before the first call. Channels
    // 0 and 1 given the same slot share the object made for 0.
    if (!*device)
        *device = new TBaseECUDeviceLogic;
}
