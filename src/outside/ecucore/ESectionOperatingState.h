#ifndef ESECTIONOPERATINGSTATE_H
#define ESECTIONOPERATINGSTATE_H

// What a section of a boom is doing, as its ECU reports it. Values not named here
// count as off.
enum ESectionOperatingState : int
{
    SectionOperatingOff = 0,
    // Held off by the ECU whatever the requests.
    SectionOperatingInhibited = 2,
    // Switched on, but no product flows.
    SectionOperatingNoFlow = 3,
    SectionOperatingFlowing = 4,
    // Flowing where automatic section control would not, or the other way round.
    SectionOperatingASCFlowDiffers = 5,
};

#endif
