#ifndef CONSOLEOBJECTS_H
#define CONSOLEOBJECTS_H

// More of the console's single objects for the pages that reach them from anywhere; like
// the readers of ConsoleAccess.h each answers null (or does nothing) while its object
// does not exist.

#include <QCoreApplication>
#include <QVariant>

#include "FeatureQueries.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"

inline void ConsoleSetParam(EParamID id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(id, value, true);
}

// Parameter numbers are often kept as plain integers or as another enumeration's values.
inline void ConsoleSetParam(int id, const QVariant &value)
{
    ConsoleSetParam(EParamID(id), value);
}

inline TVerdaApplication *ConsoleApplication()
{
    return qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
}

inline TVerdaEventManager *ConsoleEventManager()
{
    TVerdaApplication *application = ConsoleApplication();
    return application ? application->GetEventManager() : nullptr;
}

inline TAlarmManager *ConsoleAlarms()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
}

inline TSteeringAPI *ConsoleSteering()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
}

// What the console's hardware offers, from the feature set the application holds.
inline const TConsoleCharacteristics *ConsoleCharacteristics()
{
    const TAppFeatures *features = GetAppFeatures();
    return features ? features->GetConsoleCharacteristics() : nullptr;
}

#endif
