#ifndef TCOVERAGELEVEL_H
#define TCOVERAGELEVEL_H

#include "TCelledQuadBuffer.h"
#include "TCoverageSegment.h"
#include "TWorldPoint.h"

#include <memory>
#include <vector>

// One level of detail of a coverage path. The strip from start to last is not yet
// committed: it grows with every sample until some edge point has moved more than the
// threshold, then its quads go into the buffer and start moves on.
struct TCoverageLevel
{
    // Metres any edge point must move before the level commits.
    float threshold = 0.0f;
    // Commit decision of the sample being drawn.
    bool due = false;
    // The last committed sample.
    TCoverageSegment start;
    // The latest sample drawn into this level.
    TCoverageSegment last;
    // Samples drawn since the last commit.
    int pendingCount = 0;
    // Quads committed at this level only; null until the first sample after a clear.
    std::unique_ptr<TCelledQuadBuffer> buffer;
    // The edge points of start.
    std::vector<TWorldPoint> edgePoints;
};

#endif
