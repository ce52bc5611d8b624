#ifndef CONSOLEAPPLICATIONACCESS_H
#define CONSOLEAPPLICATIONACCESS_H

// The application's objects for the pages that reach them from anywhere, with the
// controllers' readers; like those, each answers null while its object does not exist.

#include <QCoreApplication>
#include <QVariant>

#include "ConsoleAccess.h"
#include "ConsoleObjects.h"
#include "FeatureQueries.h"
#include "TConsoleCharacteristics.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"

inline TVerdaApplication *ConsoleApplication()
{
    return qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
}

inline TVerdaEventManager *ConsoleEventManager()
{
    TVerdaApplication *application = ConsoleApplication();
    return application ? application->GetEventManager() : nullptr;
}

// What the console's hardware offers, from the feature set the application holds.
inline const TConsoleCharacteristics *ConsoleCharacteristics()
{
    const TAppFeatures *features = GetAppFeatures();
    return features ? features->GetConsoleCharacteristics() : nullptr;
}

#endif
