/*
 * Only records its entry calls and creates no logic object, so Initialise leaves nothing behind
 * but its line.
 */
#include "FixtureRecorder.h"

FIXTURE_EXPORT void Initialise(void *manager, void *config, void *iso, bool dependsOnASC, bool dependsOnGPS,
                               bool noISOSectionControl, bool brandSectionControl, bool isoSectionControl)
{
    // The recorder joins strings, so each flag becomes text first: true gives "1", false "0".
    const auto flag = [](bool on) { return QString::number(on ? 1 : 0); };
    FixtureRecordCall("Initialise", FixturePointer(manager), FixturePointer(config), FixturePointer(iso),
                      flag(dependsOnASC), flag(dependsOnGPS), flag(noISOSectionControl), flag(brandSectionControl),
                      flag(isoSectionControl));
}

FIXTURE_EXPORT void Finalise()
{
    FixtureRecordCall("Finalise");
}
