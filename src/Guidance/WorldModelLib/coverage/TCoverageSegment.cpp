/*
 * Replaces a sample's section mask and edge offsets together, from one section state.
 */
#include "TCoverageSegment.h"

#include "TBoomSectionState.h"

#include <algorithm>

void TCoverageSegment::SetSectionState(const TBoomSectionState &state, const std::vector<float> &edges)
{
    sectionMask = state.GetLegacyMask();
    edgeOffsets.clear();
    if (edges.empty())
        return;
    // With edges {0, 3, 6}, a run value of 5 becomes index 2 and gives 6.
    for (unsigned int run : GetSectionRuns(state))
        edgeOffsets.push_back(edges[std::min<std::size_t>(run, edges.size() - 1)]);
}
