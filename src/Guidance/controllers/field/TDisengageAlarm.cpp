#include "TDisengageAlarm.h"

void TDisengageAlarm::SetState(int steeringEngageState)
{
    m_engaged = steeringEngageState == EngagedState;
}

bool TDisengageAlarm::IsEngaged() const
{
    return m_engaged;
}
