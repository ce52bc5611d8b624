// Another maker's controller on the console's serial port: one rate logic per channel,
// one ECU logic and one device logic for the implement.

#include "FixtureRecorder.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"

FIXTURE_EXPORT void InitialiseKinlet(void *config, void *alarms)
{
    FixtureRecordCall("InitialiseKinlet", FixturePointer(config), FixturePointer(alarms));
}

#ifndef FIXTURE_WITHOUT_CREATE
FIXTURE_EXPORT void CreateKinletControllerInterface(void *manager, void *connection, void *thread, int channel,
                                                    TBaseECURateLogic **rate, TBaseECULogic **ecu,
                                                    TBaseECUDeviceLogic **device, const QString &name)
{
    FixtureRecordCall("CreateKinletControllerInterface", FixturePointer(manager), FixturePointer(connection),
                      FixturePointer(thread), QString::number(channel), FixtureOut(rate), FixtureOut(ecu),
                      FixtureOut(device), name);
    *rate = new TBaseECURateLogic(channel);
    // The implement's logics are made once and handed back on every later call.
    if (!*device)
        *device = new TBaseECUDeviceLogic;
    if (!*ecu)
        *ecu = new TBaseECULogic(0);
}
#endif
