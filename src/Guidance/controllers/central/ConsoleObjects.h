#ifndef CONSOLEOBJECTS_H
#define CONSOLEOBJECTS_H

// The central controller's steering interface, alarm manager and guidelock, and the
// boundary controller's inclusion regions, for the controllers that reach them from
// anywhere: null before start-up, during shut-down, and in tests that build one part alone.

#include "TBoundaryController.h"
#include "TFeatureManager.h"
#include "TVerdaController.h"

class TAlarmManager;
class TBoundaryInclusionRegionCache;
class TGuidelock;
class TSteeringAPI;

inline TSteeringAPI *ConsoleSteering()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
}

inline TAlarmManager *ConsoleAlarms()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
}

inline TGuidelock *ConsoleGuidelock()
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    return features ? features->GetGuidelock() : nullptr;
}

inline TBoundaryInclusionRegionCache *ConsoleRegionCache()
{
    return BoundaryControllerPtr ? BoundaryControllerPtr->GetInclusionRegionCache() : nullptr;
}

#endif
