/*
 * Builds one long-lived object for each interface that the lower folders call, and registers its
 * address with them.
 */
#include "ConsoleLayers.h"

#include "TConsoleControllerScreens.h"
#include "TJobMenuScreens.h"
#include "TMMIControllerMenus.h"
#include "TStoredJobLoader.h"

void HandDownConsoleLayers()
{
    // Static, since only addresses are registered and these must stay valid afterwards.
    static TConsoleControllerScreens controllerScreens;
    static TMMIControllerMenus controllerMenus;
    static TJobMenuScreens menuScreens;
    static TStoredJobLoader storedJobs;
    ControllerScreens::Register(&controllerScreens);
    ControllerMenus::Register(&controllerMenus);
    MenuScreens::Register(&menuScreens);
    TJobExportRecord::SetLoader(&storedJobs);
}
