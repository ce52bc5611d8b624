/*
 * Records both entry calls and makes a new ECU logic and device logic on each creation call,
 * whatever the slots held before. Both slots must be non-null; the ECU logic is built with the
 * index given, the device logic without one.
 */
#include "FixtureRecorder.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"

FIXTURE_EXPORT void InitialiseRemoteViewECU(void *config, void *alarms)
{
    FixtureRecordCall("InitialiseRemoteViewECU", FixturePointer(config), FixturePointer(alarms));
}

FIXTURE_EXPORT void CreateRemoteViewECUControllerInterface(void *manager, void *remoteECUs, void *thread, int index,
                                                           TBaseECULogic **ecu, TBaseECUDeviceLogic **device,
                                                           const QString &name)
{
    FixtureRecordCall("CreateRemoteViewECUControllerInterface", FixturePointer(manager), FixturePointer(remoteECUs),
                      FixturePointer(thread), QString::number(index), FixtureOut(ecu), FixtureOut(device), name);
    *ecu = new TBaseECULogic(index);
    *device = new TBaseECUDeviceLogic;
}
