#ifndef CONSOLEACCESS_H
#define CONSOLEACCESS_H

// Readers of the console's single objects (and, through ConsoleParams.h, its parameters)
// for the pages, wizards and controllers that reach them from anywhere. Each answers null
// or an empty value while its object does not exist: before start-up, during shut-down,
// and in tests that build one page alone.

#include "ConsoleParams.h"
#include "TVerdaController.h"

inline TFeatureManager *ConsoleFeatures()
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
}

inline TAppFeatures *ConsoleAppFeatures()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_features : nullptr;
}

inline TGPSAPI *ConsoleReceiver()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_gpsAPI : nullptr;
}

#endif
