/*
 * Looks up the active slot, then the offset parameter that many places after the first: slot 2
 * reads parameter 44.
 */
#include "ActiveImplementOffset.h"

#include "TConfigManager.h"

namespace {

constexpr int ActiveImplementSlotParam = 72;
constexpr int FirstImplementOffsetParam = 42;

} // namespace

double ActiveImplementOffset()
{
    const int slot = ConfigManager->GetParam(EParamID(ActiveImplementSlotParam)).toInt();
    return ConfigManager->GetParam(EParamID(FirstImplementOffsetParam + slot)).toDouble();
}
