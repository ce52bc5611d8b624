/*
 * Implements the controller's menu interface for the hard keys, adding no state of its own: each
 * call works on the objects passed in, so the caller keeps them and decides the order of creating,
 * starting, stopping and deleting.
 */
#ifndef TMMICONTROLLERMENUS_H
#define TMMICONTROLLERMENUS_H

#include "TControllerMenus.h"

// The hard-key and menu-function framework as the central controller makes it.
class TMMIControllerMenus final : public TControllerMenus
{
public:
    TMMIFunctionManager *CreateFunctionManager() override;
    TMMIGuidanceFunctions *CreateGuidanceFunctions(TMMIFunctionManager *functions, bool integratedSteering,
                                                   TAppUserLevels *userLevels, TAppFeatures *features) override;
    TMMIManager *CreateHardKeyManager(TISO_Manager *iso, TAlarmManager *alarms, TAppFeatures *features) override;
    void StartHardKeys(TMMIManager *manager, TBrightnessController *brightness) override;
    void StopHardKeys(TMMIManager *manager) override;
    void Delete(TMMIManager *manager) override;
    void Delete(TMMIFunctionManager *functions) override;
    void Delete(TMMIGuidanceFunctions *functions) override;
    // The returned pointer is a view of the argument and must not be used after that object is
    // deleted.
    TMMIFunctionRegistry *FunctionRegistryOf(TMMIFunctionManager *functions) override;
    TKeyBrightness *KeyBrightnessOf(TMMIManager *keys) override;
};

#endif
