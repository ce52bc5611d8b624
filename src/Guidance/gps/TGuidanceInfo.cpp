#include "TGuidanceInfo.h"

#include "TConfigManager.h"
#include "TDisengageAlarm.h"
#include "TSteeringAPI.h"
#include "TVerdaController.h"

namespace {

// The console guides with an integrated steering system.
constexpr EParamID SteeringSystemParam = EParamID(12910);

TSteeringAPI *SteeringAPI()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
}

} // namespace

void TGuidanceInfo::SetSteeringEngageInputs(bool engaged, bool ready)
{
    int state = EngageStateNone;
    TSteeringAPI *steering = SteeringAPI();
    if (steering && VerdaControllerPtr->m_steeringLinked) {
        if (steering->ReportsOwnEngageState())
            state = EngageStateOwn;
        else
            state = (ready ? 2 : 0) + (engaged ? 1 : 0);
    }
    m_SteeringEngageState = state;
    if (VerdaControllerPtr && VerdaControllerPtr->m_disengageAlarm)
        VerdaControllerPtr->m_disengageAlarm->SetState(state);
}

bool TGuidanceInfo::IsWaylineAvailable() const
{
    const TSteeringAPI *steering = SteeringAPI();
    return steering && m_SteeringPatternFlag && steering->HasPath();
}

bool TGuidanceInfo::IsWaylineSynchronized() const
{
    if (!ConfigManager || !ConfigManager->GetParam(SteeringSystemParam).toBool())
        return true;
    const TSteeringAPI *steering = SteeringAPI();
    return steering && steering->IsWaylineSynchronized();
}
