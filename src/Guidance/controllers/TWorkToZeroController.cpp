#include "TWorkToZeroController.h"

#include "TConfigManager.h"
#include "TVerdaController.h"

namespace {
constexpr EParamID ImplementTypeParam = EParamID(6564);
constexpr EParamID WorkToZeroParam = EParamID(6571);
constexpr int Sprayer = 0;
} // namespace

bool TWorkToZeroController::IsAvailable()
{
    if (!VerdaControllerPtr || !VerdaControllerPtr->m_featureManager || !ConfigManager)
        return false;
    return ConfigManager->GetParam(ImplementTypeParam).toInt() == Sprayer
        && ConfigManager->GetParam(WorkToZeroParam).toInt() == 1;
}
