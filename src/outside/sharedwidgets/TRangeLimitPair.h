#ifndef TRANGELIMITPAIR_H
#define TRANGELIMITPAIR_H

#include "TRangeLimit.h"

// What a live range reports: the range of the data recorded so far, then the range that
// a prescription asks for (not valid where there is none).
struct TRangeLimitPair
{
    TRangeLimit first;
    TRangeLimit second;
};

#endif
