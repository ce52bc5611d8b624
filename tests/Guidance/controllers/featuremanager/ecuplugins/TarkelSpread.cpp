// The Tarkel spreader logic: a spinner's ECU also switches the boom's sections and reads
// the wheel sensor.

#include "FixtureRecorder.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUWheelSensor.h"

FIXTURE_EXPORT void Initialise(void *manager, void *config, void *alarms)
{
    FixtureRecordCall("Initialise", FixturePointer(manager), FixturePointer(config), FixturePointer(alarms));
}

// All four slots are written on every call, so none may be null, and a pointer already in one is
// replaced rather than reused. The rate and ECU logics both carry the channel: with channel 3 the
// record ends in "3, out, out, out, out)".
FIXTURE_EXPORT void CreateSpreaderSpinner(void *connection, void *thread, void *comms, int channel,
                                          TBaseECURateLogic **rate, TBaseECULogic **ecu, TBaseECUWheelSensor **wheel,
                                          TBaseECUDeviceLogic **device)
{
    // Recorded before the slots are filled, so the text tells which were given, not what they
    // receive.
    FixtureRecordCall("CreateSpreaderSpinner", FixturePointer(connection), FixturePointer(thread),
                      FixturePointer(comms), QString::number(channel), FixtureOut(rate), FixtureOut(ecu),
                      FixtureOut(wheel), FixtureOut(device));
    *rate = new TBaseECURateLogic(channel);
    *ecu = new TBaseECULogic(channel);
    *wheel = new TBaseECUWheelSensor;
    *device = new TBaseECUDeviceLogic;
}

// Makes a rate logic alone, so its record ends in a single "out".
FIXTURE_EXPORT void CreateSpreaderTank(void *connection, void *thread, void *comms, int channel,
                                       TBaseECURateLogic **rate)
{
    FixtureRecordCall("CreateSpreaderTank", FixturePointer(connection), FixturePointer(thread),
                      FixturePointer(comms), QString::number(channel), FixtureOut(rate));
    *rate = new TBaseECURateLogic(channel);
}
