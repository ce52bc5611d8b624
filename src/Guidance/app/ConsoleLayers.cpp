#include "ConsoleLayers.h"

#include "TConsoleControllerScreens.h"
#include "TJobMenuScreens.h"
#include "TMMIControllerMenus.h"

void HandDownConsoleLayers()
{
    static TConsoleControllerScreens controllerScreens;
    static TMMIControllerMenus controllerMenus;
    static TJobMenuScreens menuScreens;
    ControllerScreens::Register(&controllerScreens);
    ControllerMenus::Register(&controllerMenus);
    MenuScreens::Register(&menuScreens);
}
