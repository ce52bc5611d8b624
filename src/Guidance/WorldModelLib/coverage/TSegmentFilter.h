#ifndef TSEGMENTFILTER_H
#define TSEGMENTFILTER_H

#include "TCoverageSegment.h"

// Decides which samples of a boom are worth keeping: those that show something new on
// the map. A sample passes when its sections changed, when the boom has travelled its
// own width, turned or reversed since the last kept sample, or, a tenth of the width on,
// when a value or the GPS quality moved noticeably.
class TSegmentFilter
{
public:
    bool Accept(const TCoverageSegment &sample);

    // Whether newValue differs noticeably from oldValue: by more than 5 %, or one of them
    // is about zero and the other is not.
    static bool ValueChanged(float oldValue, float newValue);

    // The last accepted sample.
    TCoverageSegment accepted;
    // The last sample offered.
    TCoverageSegment lastInput;
    // Direction of travel of the last accepted sample relative to its boom line.
    bool side = false;
};

#endif
