/*
 * Answers the engage and wayline questions by asking the central controller, and counts a missing
 * controller as no steering link.
 */
#include "TGuidanceInfo.h"

#include "TConfigManager.h"
#include "TGpsControllerServices.h"

namespace {

// The console guides with an integrated steering system.
constexpr EParamID SteeringSystemParam = EParamID(12910);

} // namespace

void TGuidanceInfo::SetSteeringEngageInputs(bool engaged, bool ready)
{
    int state = EngageStateNone;
    TGpsControllerServices *const controller = GpsControllerServicesPtr;
    if (controller && controller->IsSteeringLinked()) {
        // Ready alone gives 2, engaged alone 1 and both 3, so the link's own state, 4, cannot be
        // mistaken for a combination.
        if (controller->SteeringReportsOwnEngageState())
            state = EngageStateOwn;
        else
            state = (ready ? 2 : 0) + (engaged ? 1 : 0);
    }
    m_SteeringEngageState = state;
    // Stored first, and handed over even when the state is none, so the alarm also learns that the
    // link is gone.
    if (controller)
        controller->SetDisengageAlarmState(state);
}

bool TGuidanceInfo::IsWaylineAvailable() const
{
    return GpsControllerServicesPtr && m_SteeringPatternFlag && GpsControllerServicesPtr->SteeringHasPath();
}

bool TGuidanceInfo::IsWaylineSynchronized() const
{
    if (!ConfigManager || !ConfigManager->GetParam(SteeringSystemParam).toBool())
        return true;
    return GpsControllerServicesPtr && GpsControllerServicesPtr->IsSteeringWaylineSynchronized();
}
