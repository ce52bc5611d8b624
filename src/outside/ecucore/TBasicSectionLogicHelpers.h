#ifndef TBASICSECTIONLOGICHELPERS_H
#define TBASICSECTIONLOGICHELPERS_H

#include <vector>

// Helpers the implement logic and the console share for a boom's sections.
class TBasicSectionLogicHelpers
{
public:
    // The switch each section follows when the switches are spread evenly over the
    // sections from left to right: one index per section, in section order. Without
    // switches every section follows switch 0; without sections the mapping is empty.
    static std::vector<int> LinearSectionSwitchMapping(int sections, int switches);
};

#endif
