#ifndef CONSOLEISOMANAGER_H
#define CONSOLEISOMANAGER_H

// The console's ISOBUS manager for the sources that reach it from anywhere: null before
// start-up, during shut-down, and in tests that build one part alone.

#include "TIsobusControllerServices.h"

class TISO_Manager;

inline TISO_Manager *ConsoleIsoManager()
{
    return IsobusControllerServices ? IsobusControllerServices->GetISOManager() : nullptr;
}

#endif
