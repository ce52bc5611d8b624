#ifndef CONSOLEACCESS_H
#define CONSOLEACCESS_H

// Readers of the console's single objects for the pages, wizards and controllers that
// reach them from anywhere. Each answers null or an empty value while its object does not
// exist: before start-up, during shut-down, and in tests that build one page alone.

#include <QVariant>

#include "TConfigManager.h"
#include "TVerdaController.h"

inline QVariant ConsoleParam(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id) : QVariant();
}

// Parameter numbers are often kept as plain integers or as another enumeration's values.
inline QVariant ConsoleParam(int id)
{
    return ConsoleParam(EParamID(id));
}

// Stores the parameter and tells its listeners.
inline void ConsoleSetParam(EParamID id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(id, value, true);
}

inline void ConsoleSetParam(int id, const QVariant &value)
{
    ConsoleSetParam(EParamID(id), value);
}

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
