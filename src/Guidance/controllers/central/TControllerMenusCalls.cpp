#include "TControllerMenus.h"

#include "MenuFrameworkRoles.h"
#include "THandedDown.h"

namespace {

TControllerMenus &Menus()
{
    return THandedDown<TControllerMenus>::Get();
}

} // namespace

namespace ControllerMenus {

void Register(TControllerMenus *menus)
{
    THandedDown<TControllerMenus>::Register(menus);
}

TMMIFunctionManager *CreateFunctionManager()
{
    return Menus().CreateFunctionManager();
}

TMMIGuidanceFunctions *CreateGuidanceFunctions(TMMIFunctionManager *functions, bool integratedSteering,
                                               TAppUserLevels *userLevels, TAppFeatures *features)
{
    return Menus().CreateGuidanceFunctions(functions, integratedSteering, userLevels, features);
}

TMMIManager *CreateHardKeyManager(TISO_Manager *iso, TAlarmManager *alarms, TAppFeatures *features)
{
    return Menus().CreateHardKeyManager(iso, alarms, features);
}

void StartHardKeys(TMMIManager *manager, TBrightnessController *brightness)
{
    Menus().StartHardKeys(manager, brightness);
}

void StopHardKeys(TMMIManager *manager)
{
    Menus().StopHardKeys(manager);
}

void Delete(TMMIManager *manager)
{
    Menus().Delete(manager);
}

void Delete(TMMIFunctionManager *functions)
{
    Menus().Delete(functions);
}

void Delete(TMMIGuidanceFunctions *functions)
{
    Menus().Delete(functions);
}

} // namespace ControllerMenus

TMMIFunctionRegistry *FunctionRegistryOf(TMMIFunctionManager *functions)
{
    return Menus().FunctionRegistryOf(functions);
}

TKeyBrightness *KeyBrightnessOf(TMMIManager *keys)
{
    return Menus().KeyBrightnessOf(keys);
}
