#include "TDiagnosticAddresses.h"

namespace {

constexpr int ComponentCount = 6;

// Values: console 0-7, GPS 0-24, steering 0-19, implement 0-39, comms 0-51 (the totals,
// 15 ECUs and 35 polls), environment 0-3.
constexpr int ValueLimits[ComponentCount][2] = {{0, 7}, {0, 24}, {0, 19}, {0, 39}, {0, 51}, {0, 3}};
// Events: sixteen per component; the environment has none.
constexpr int EventLimits[ComponentCount][2] = {{0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, -1}};

} // namespace

const int *TDiagnosticAddresses::GetCodeLimits(EDiagnosticComponent component, EDiagnosticType type)
{
    if (component < 0 || component >= ComponentCount)
        return nullptr;
    if (type == DiagnosticValue)
        return ValueLimits[component];
    if (type == DiagnosticEvent && EventLimits[component][1] >= EventLimits[component][0])
        return EventLimits[component];
    return nullptr;
}
