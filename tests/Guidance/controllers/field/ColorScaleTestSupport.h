#ifndef COLORSCALETESTSUPPORT_H
#define COLORSCALETESTSUPPORT_H

#include "TColorMapper.h"

#include <vector>

// The bounds of a scale's ranges in order, lower then upper of each.
inline std::vector<double> Bounds(const TColorMapper &mapper)
{
    std::vector<double> bounds;
    for (const TColorMapping &mapping : mapper.GetMappings()) {
        bounds.push_back(mapping.lowerBound);
        bounds.push_back(mapping.upperBound);
    }
    return bounds;
}

#endif
