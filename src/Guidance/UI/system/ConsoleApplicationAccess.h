#ifndef CONSOLEAPPLICATIONACCESS_H
#define CONSOLEAPPLICATIONACCESS_H

// The application's objects for the pages that reach them from anywhere, with the
// controllers' readers; like those, each answers null while its object does not exist.

#include <QVariant>

#include "ConsoleAccess.h"
#include "ConsoleObjects.h"
#include "FeatureQueries.h"
#include "TApplicationServices.h"
#include "TConsoleCharacteristics.h"
#include "TConsoleEvents.h"
#include "TVerdaController.h"

inline TApplicationServices *ConsoleApplication()
{
    return TApplicationServices::Instance();
}

inline TConsoleEvents *ConsoleEventManager()
{
    return TConsoleEvents::Instance();
}

// What the console's hardware offers, from the feature set the application holds.
inline const TConsoleCharacteristics *ConsoleCharacteristics()
{
    const TAppFeatures *features = GetAppFeatures();
    return features ? features->GetConsoleCharacteristics() : nullptr;
}

#endif
