#include "TAppConfigurationFeatureFilter.h"

#include "TConfigManager.h"
#include "TWorkToZeroController.h"

namespace {

constexpr EParamID ControllerTypeParam = EParamID(6565);
constexpr int HarvesterController = 17;
// The other makers' implement controllers, Raven to Kuhn.
constexpr int FirstOtherMakerController = 4;
constexpr int LastOtherMakerController = 13;

constexpr EFeature AutoSectionControlFeature = EFeature(14);
constexpr EFeature TaskDataFeature = EFeature(64);
constexpr EFeature WorkToZeroFeature = EFeature(74);

} // namespace

void TAppConfigurationFeatureFilter::RebuildFilters()
{
    ClearFilters();
    if (!ConfigManager)
        return;

    const int controllerType = ConfigManager->GetParam(ControllerTypeParam).toInt();
    if (controllerType == HarvesterController)
        AddForceEnableInclusion(AutoSectionControlFeature);
    else if (controllerType >= FirstOtherMakerController && controllerType <= LastOtherMakerController)
        AddForceDisableInclusion(TaskDataFeature);

    if (!TWorkToZeroController::IsAvailable())
        AddForceDisableInclusion(WorkToZeroFeature);
}
