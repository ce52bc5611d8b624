#include "TSteeringEngageViaConsole.h"

TSteeringEngageViaConsole *TSteeringEngageViaConsole::Instance()
{
    static TSteeringEngageViaConsole instance;
    return &instance;
}
