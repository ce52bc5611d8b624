#include "TDbfFileProxy.h"

// No table has been opened yet.
bool TDbfFileProxy::IsLoaded() const
{
    return false;
}

double TDbfFileProxy::GetFieldMinimumNonZero(int) const
{
    return 0.0;
}

double TDbfFileProxy::GetFieldMaximum(int) const
{
    return 0.0;
}
