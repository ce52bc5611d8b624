#ifndef TCOVERAGESEGMENT_H
#define TCOVERAGESEGMENT_H

#include "TSegment.h"

#include <array>
#include <cstdint>
#include <vector>

class TBoomSectionState;

// One sample of worked ground: the line of one boom at one moment, with the sections
// that were applying, what they applied and how good the position was.
//
// The boom line runs from the end point (edge offset 0) to the start point (edge offset
// = boom width): a point at offset o lies at end + u × o, u the unit vector from end to
// start. A degenerate sample (start and end equal) is never drawn; read from a file it
// marks a break. Equality is that of TSegment: geometry only.
class TCoverageSegment : public TSegment
{
public:
    static constexpr int ValueCount = 9;
    // What a sample carries until the GPS quality is known.
    static constexpr float DefaultGPSQuality = 0.25f;

    TCoverageSegment() = default;
    TCoverageSegment(const TCoverageSegment &) = default;
    TCoverageSegment &operator=(const TCoverageSegment &) = default;
    ~TCoverageSegment() override = default;

    // The mask and the edge offsets of the on-runs of state, looked up in the boom's
    // cumulative section edges (edges[0] = 0, edges[k + 1] = edges[k] + width of section
    // k). Sections 32 and above appear only in the offsets; a run reaching beyond the
    // edges ends at the last edge.
    void SetSectionState(const TBoomSectionState &state, const std::vector<float> &edges);

    bool IsDegenerate() const { return !HasLength(); }

    // Sections 0 to 31, bit i = section i.
    std::uint32_t sectionMask = 0;
    // Pairs (first edge, last edge) of the runs of on sections, in section order.
    std::vector<float> edgeOffsets;
    // Applied rate or further value of channels 0 to 8; 0 for channels of other booms.
    std::array<float, ValueCount> values {};
    // Carry-over distance between successive committed samples of a coverage strip.
    float gap = 0.0f;
    // Working depth of the boom in the direction of travel, metres.
    float depth = 0.0f;
    // -1 when the GPS quality manager has no measure.
    float gpsQuality = DefaultGPSQuality;
    // Recorded since the job was opened, as opposed to read back from its file.
    bool live = false;
};

#endif
