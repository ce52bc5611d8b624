#ifndef TCONTROLLERMENUS_H
#define TCONTROLLERMENUS_H

class TAlarmManager;
class TAppFeatures;
class TAppUserLevels;
class TBrightnessController;
class TISO_Manager;
class TMMIFunctionManager;
class TMMIGuidanceFunctions;
class TMMIManager;

// The hard-key and menu-function framework the central controller creates, starts and
// deletes. The framework lives in the menus folder, above the controllers, which
// defines these: the controller holds the framework's objects without their headers.
namespace ControllerMenus {

TMMIFunctionManager *CreateFunctionManager();
TMMIGuidanceFunctions *CreateGuidanceFunctions(TMMIFunctionManager *functions, bool integratedSteering,
                                               TAppUserLevels *userLevels, TAppFeatures *features);
TMMIManager *CreateHardKeyManager(TISO_Manager *iso, TAlarmManager *alarms, TAppFeatures *features);

// Starts the hard-key boxes; given a brightness controller, their lights follow it.
void StartHardKeys(TMMIManager *manager, TBrightnessController *brightness);
void StopHardKeys(TMMIManager *manager);

void Delete(TMMIManager *manager);
void Delete(TMMIFunctionManager *functions);
void Delete(TMMIGuidanceFunctions *functions);

} // namespace ControllerMenus

#endif
