/*
 * Falls back to the ranges as they are, whatever percentage is asked.
 */
#include "TLiveRangeLimits.h"

TRangeLimitPair TLiveRangeLimits::GetFocusedRangeLimits(double) const
{
    return GetRangeLimits();
}
