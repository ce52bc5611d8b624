// The task controller's interfaces, served by the task-controller and the seeder
// plug-ins alike: an object for every out argument given.

#include "FixtureRecorder.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUWheelSensor.h"

FIXTURE_EXPORT void CreateISOTCInterfaces(int index, TBaseECURateLogic **rate, TBaseECULogic **ecu,
                                          TBaseECUWheelSensor **wheel, TBaseECUDeviceLogic **device)
{
    FixtureRecordCall("CreateISOTCInterfaces", QString::number(index), FixtureOut(rate), FixtureOut(ecu),
                      FixtureOut(wheel), FixtureOut(device));
    if (rate)
        *rate = new TBaseECURateLogic(index);
    if (ecu)
        *ecu = new TBaseECULogic(index);
    if (wheel && !*wheel)
        *wheel = new TBaseECUWheelSensor;
    if (device && !*device)
        *device = new TBaseECUDeviceLogic;
}
