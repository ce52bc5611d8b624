#include "TWorkToZeroController.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TVerdaController.h"

namespace {
constexpr EParamID ImplementTypeParam = EParamID(6564);
constexpr EParamID ChannelCountParam = EParamID(6571);
constexpr int Sprayer = 0;
} // namespace

TWorkToZeroController *TWorkToZeroController::Instance()
{
    static TWorkToZeroController controller;
    return &controller;
}

bool TWorkToZeroController::IsAvailable()
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (!features || !ConfigManager)
        return false;
    // Working to zero runs a single tank of a sprayer empty under rate control.
    const bool rateControl = features->IsRateControlAvailable();
    return ConfigManager->GetParam(ImplementTypeParam).toInt() == Sprayer
        && ConfigManager->GetParam(ChannelCountParam).toInt() == 1 && rateControl;
}
