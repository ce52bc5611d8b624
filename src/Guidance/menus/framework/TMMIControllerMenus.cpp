/*
 * Makes, starts, stops and deletes the hard-key and menu-function objects for a caller that holds
 * only pointers. The full class definitions are included here, which the deletes need to run the
 * destructors and the two view methods need to convert to a base class.
 */
#include "TMMIControllerMenus.h"

#include "TBrightnessController.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TMMIManager.h"

TMMIFunctionManager *TMMIControllerMenus::CreateFunctionManager()
{
    return new TMMIFunctionManager;
}

TMMIGuidanceFunctions *TMMIControllerMenus::CreateGuidanceFunctions(TMMIFunctionManager *functions,
                                                                    bool integratedSteering,
                                                                    TAppUserLevels *userLevels,
                                                                    TAppFeatures *features)
{
    return new TMMIGuidanceFunctions(functions, integratedSteering, userLevels, features);
}

TMMIManager *TMMIControllerMenus::CreateHardKeyManager(TISO_Manager *iso, TAlarmManager *alarms, TAppFeatures *features)
{
    return new TMMIManager(iso, alarms, features);
}

// The manager must not be null; the brightness controller may be, and the keys then get no value
// from here.
void TMMIControllerMenus::StartHardKeys(TMMIManager *manager, TBrightnessController *brightness)
{
    manager->Start();
    if (brightness) {
        QObject::connect(brightness, qOverload<double>(&TBrightnessController::brightnessChanged), manager,
                         &TMMIManager::OnBrightnessChanged);
        // The signal reports only later changes, so the present brightness is handed over once by
        // hand.
        manager->OnBrightnessChanged(brightness->brightness());
    }
}

// The brightness connection is not cut here; it ends at the latest when the manager is deleted.
void TMMIControllerMenus::StopHardKeys(TMMIManager *manager)
{
    manager->Stop();
}

void TMMIControllerMenus::Delete(TMMIManager *manager)
{
    delete manager;
}

void TMMIControllerMenus::Delete(TMMIFunctionManager *functions)
{
    delete functions;
}

void TMMIControllerMenus::Delete(TMMIGuidanceFunctions *functions)
{
    delete functions;
}

// The same object seen through its base: nothing is created, and null stays null.
TMMIFunctionRegistry *TMMIControllerMenus::FunctionRegistryOf(TMMIFunctionManager *functions)
{
    return functions;
}

TKeyBrightness *TMMIControllerMenus::KeyBrightnessOf(TMMIManager *keys)
{
    return keys;
}
