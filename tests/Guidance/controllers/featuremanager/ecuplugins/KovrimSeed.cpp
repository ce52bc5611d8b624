/*
 * Records its entry calls and gives out the device logic from CreateKovrimSeederInterfaces, not
 * from Initialise; that slot must not be null, and each call replaces its pointer with a new
 * object.
 */
#include "FixtureRecorder.h"

#include "TBaseECUSeederDeviceLogic.h"

FIXTURE_EXPORT void Initialise(void *manager, void *config, void *iso, void *alarms)
{
    FixtureRecordCall("Initialise", FixturePointer(manager), FixturePointer(config), FixturePointer(iso),
                      FixturePointer(alarms));
}

FIXTURE_EXPORT void Finalise()
{
    FixtureRecordCall("Finalise");
}

FIXTURE_EXPORT void StopComms()
{
    FixtureRecordCall("StopComms");
}

FIXTURE_EXPORT void CreateKovrimSeederInterfaces(TBaseECUSeederDeviceLogic **device)
{
    FixtureRecordCall("CreateKovrimSeederInterfaces", FixtureOut(device));
    *device = new TBaseECUSeederDeviceLogic;
}
