#ifndef TLIVERANGELIMITS_H
#define TLIVERANGELIMITS_H

#include "TRangeLimitPair.h"

// Where a colour-mapping editor learns which values the data really holds. The editor
// asks again whenever it needs the ranges.
class TLiveRangeLimits
{
public:
    // The share of the covered area, in percent, that a scale fitted to the data spans.
    static constexpr double RATE_TO_AREA_PERCENTAGE_RANGE = 95.0;

    virtual ~TLiveRangeLimits() = default;

    virtual TRangeLimitPair GetRangeLimits() const = 0;
    // The ranges with the data's range narrowed to that percentage of it; without a
    // way to narrow it, the ranges as they are.
    virtual TRangeLimitPair GetFocusedRangeLimits(double percentage) const;
    // Whether the data can be asked now.
    virtual bool IsAvailable() const = 0;
};

#endif
