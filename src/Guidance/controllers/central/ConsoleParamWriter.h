#ifndef CONSOLEPARAMWRITER_H
#define CONSOLEPARAMWRITER_H

// Stores one of the configuration's parameters and tells its listeners, for the sources
// that reach the configuration from anywhere; nothing happens while it does not exist.

#include <QVariant>

#include "TConfigManager.h"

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

#endif
