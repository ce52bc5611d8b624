/*
 * Creates, starts, stops and deletes the menu function and hard-key objects behind plain
 * functions. The objects come from plain new, so each must be given back through the Delete
 * overload for its type.
 */
#include "TControllerMenus.h"

#include "TBrightnessController.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TMMIManager.h"

namespace ControllerMenus {

TMMIFunctionManager *CreateFunctionManager()
{
    return new TMMIFunctionManager;
}

TMMIGuidanceFunctions *CreateGuidanceFunctions(TMMIFunctionManager *functions, bool integratedSteering,
                                               TAppUserLevels *userLevels, TAppFeatures *features)
{
    return new TMMIGuidanceFunctions(functions, integratedSteering, userLevels, features);
}

TMMIManager *CreateHardKeyManager(TISO_Manager *iso, TAlarmManager *alarms, TAppFeatures *features)
{
    return new TMMIManager(iso, alarms, features);
}

void StartHardKeys(TMMIManager *manager, TBrightnessController *brightness)
{
    manager->Start();
    // Brightness is optional: with null the keys still start, but nothing is connected here.
    if (brightness) {
        QObject::connect(brightness, qOverload<double>(&TBrightnessController::brightnessChanged), manager,
                         &TMMIManager::OnBrightnessChanged);
        // The signal only reports later changes, so the present value is handed over once
        // directly.
        manager->OnBrightnessChanged(brightness->brightness());
    }
}

void StopHardKeys(TMMIManager *manager)
{
    manager->Stop();
}

void Delete(TMMIManager *manager)
{
    delete manager;
}

void Delete(TMMIFunctionManager *functions)
{
    delete functions;
}

void Delete(TMMIGuidanceFunctions *functions)
{
    delete functions;
}

} // namespace ControllerMenus
