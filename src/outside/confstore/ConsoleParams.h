#ifndef CONSOLEPARAMS_H
#define CONSOLEPARAMS_H

// Readers and writers of the console's parameters for the code that reaches them from
// anywhere. They answer an invalid value (or store nothing) while the configuration
// manager does not exist: before start-up, during shut-down, and in tests that build one
// part alone.

#include <QVariant>

#include "TConfigManager.h"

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

#endif
