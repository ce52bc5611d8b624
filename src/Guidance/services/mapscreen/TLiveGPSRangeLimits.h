#ifndef TLIVEGPSRANGELIMITS_H
#define TLIVEGPSRANGELIMITS_H

#include "TLiveRangeLimits.h"

// The smallest and largest HRMS position error recorded in the current job.
class TLiveGPSRangeLimits : public TLiveRangeLimits
{
public:
    TRangeLimitPair GetRangeLimits() const override;
    bool IsAvailable() const override;
};

#endif
