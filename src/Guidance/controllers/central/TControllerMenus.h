#ifndef TCONTROLLERMENUS_H
#define TCONTROLLERMENUS_H

class TAlarmManager;
class TAppFeatures;
class TAppUserLevels;
class TBrightnessController;
class TISO_Manager;
class TKeyBrightness;
class TMMIFunctionManager;
class TMMIFunctionRegistry;
class TMMIGuidanceFunctions;
class TMMIManager;

// The hard-key and menu-function framework the central controller creates, starts and
// deletes. The framework lives in the menus folder, above the controllers, and implements
// this; the application hands its implementation down at start (ControllerMenus::Register).
// Until then, as in a program that runs the controllers alone, this base makes nothing.
class TControllerMenus
{
public:
    virtual ~TControllerMenus() = default;

    virtual TMMIFunctionManager *CreateFunctionManager() { return nullptr; }
    virtual TMMIGuidanceFunctions *CreateGuidanceFunctions(TMMIFunctionManager *, bool, TAppUserLevels *,
                                                           TAppFeatures *)
    {
        return nullptr;
    }
    virtual TMMIManager *CreateHardKeyManager(TISO_Manager *, TAlarmManager *, TAppFeatures *) { return nullptr; }

    // Starts the hard-key boxes; given a brightness controller, their lights follow it.
    virtual void StartHardKeys(TMMIManager *, TBrightnessController *) {}
    virtual void StopHardKeys(TMMIManager *) {}

    // Only what this made comes back here.
    virtual void Delete(TMMIManager *) {}
    virtual void Delete(TMMIFunctionManager *) {}
    virtual void Delete(TMMIGuidanceFunctions *) {}

    // The roles of the framework's objects (MenuFrameworkRoles.h).
    virtual TMMIFunctionRegistry *FunctionRegistryOf(TMMIFunctionManager *) { return nullptr; }
    virtual TKeyBrightness *KeyBrightnessOf(TMMIManager *) { return nullptr; }
};

// The central controller's calls, on the framework handed down.
namespace ControllerMenus {

// The menus' framework from now on; null goes back to the base.
void Register(TControllerMenus *menus);

TMMIFunctionManager *CreateFunctionManager();
TMMIGuidanceFunctions *CreateGuidanceFunctions(TMMIFunctionManager *functions, bool integratedSteering,
                                               TAppUserLevels *userLevels, TAppFeatures *features);
TMMIManager *CreateHardKeyManager(TISO_Manager *iso, TAlarmManager *alarms, TAppFeatures *features);
void StartHardKeys(TMMIManager *manager, TBrightnessController *brightness);
void StopHardKeys(TMMIManager *manager);
void Delete(TMMIManager *manager);
void Delete(TMMIFunctionManager *functions);
void Delete(TMMIGuidanceFunctions *functions);

} // namespace ControllerMenus

#endif
