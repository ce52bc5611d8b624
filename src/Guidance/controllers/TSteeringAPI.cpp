#include "TSteeringAPI.h"

bool TSteeringAPI::GetEngageConditions(bool conditions[12]) const
{
    static_cast<void>(conditions);
    return false;
}

bool TSteeringAPI::IsReverseStationReady() const
{
    return false;
}

bool TSteeringAPI::HasPath() const
{
    return false;
}

bool TSteeringAPI::IsWaylineSynchronized() const
{
    return false;
}

bool TSteeringAPI::IsReceiverReady() const
{
    return false;
}
