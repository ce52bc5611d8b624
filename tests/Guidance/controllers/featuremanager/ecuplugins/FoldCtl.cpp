/*
 * Records each entry call; Initialise also hands back a new fold logic through its out argument,
 * which must not be null and is recorded by its address rather than as "out".
 */
#include "FixtureRecorder.h"

#include "TBaseECUDrillFoldLogic.h"

FIXTURE_EXPORT void Initialise(void *manager, void *config, void *iso, void *alarms, TBaseECUDrillFoldLogic **logic,
                               void *features)
{
    FixtureRecordCall("Initialise", FixturePointer(manager), FixturePointer(config), FixturePointer(iso),
                      FixturePointer(alarms), FixturePointer(logic), FixturePointer(features));
    *logic = new TBaseECUDrillFoldLogic;
}

FIXTURE_EXPORT void Finalise()
{
    FixtureRecordCall("Finalise");
}

FIXTURE_EXPORT void StopComms()
{
    FixtureRecordCall("StopComms");
}
