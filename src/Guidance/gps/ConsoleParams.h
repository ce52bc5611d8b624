#ifndef CONSOLEPARAMS_H
#define CONSOLEPARAMS_H

// Readers and writers of the console's parameters for code that reaches them from
// anywhere. Each answers an empty value (or does nothing) while the parameter store does
// not exist: before start-up, during shut-down, and in tests that build one class alone.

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
