/*
 * Rebuilds from scratch the features that the console's configuration forces on or off: one rule
 * goes by the controller type, a second by whether working to zero is available.
 */
#include "TAppConfigurationFeatureFilter.h"

#include "ControllersNumbers.h"
#include "FeatureManagerParams.h"
#include "TFeatureManagerShared.h"
#include "TVerdaApplicationShared.h"

#include "TConfigManager.h"
#include "TWorkToZeroController.h"

namespace {

// The other makers' implement controllers, Raven to Kuhn.
constexpr int FirstOtherMakerController = 4;
constexpr int LastOtherMakerController = 13;

constexpr EFeature TaskDataFilterFeature = EFeature(64);

} // namespace

void TAppConfigurationFeatureFilter::RebuildFilters()
{
    // Cleared before the ConfigManager check, so without a configuration no forced feature
    // survives from an earlier rebuild.
    ClearFilters();
    if (!ConfigManager)
        return;

    const int controllerType = ConfigManager->GetParam(ControllerTypeParam).toInt();
    if (controllerType == FeatureManagerShared::HarvesterController)
        AddForceEnableInclusion(AutoSectionControlFeature);
    else if (controllerType >= FirstOtherMakerController && controllerType <= LastOtherMakerController)
        AddForceDisableInclusion(TaskDataFilterFeature);

    if (!TWorkToZeroController::IsAvailable())
        AddForceDisableInclusion(Feature(VerdaApplicationShared::WorkToZeroFeature));
}
