#include "TSegmentFilter.h"

#include "WorldPointHelpers.h"

#include <cmath>

namespace {

// Beyond this share of the boom width travelled, a sample is kept for new values alone.
constexpr float ValueTravelShare = 0.1f;
// Ends of the boom moving apart by this share of its width in all: the boom turned.
constexpr float TurnShare = 0.18f;
// Below this distance the midpoints have not moved, and the direction of travel stays.
constexpr float StandstillDistance = 0.01f;
constexpr float ValueChangeShare = 0.05f;
constexpr float ZeroValue = 0.00001f;

bool AnyValueChanged(const TCoverageSegment &oldSample, const TCoverageSegment &newSample)
{
    if (TSegmentFilter::ValueChanged(oldSample.gpsQuality, newSample.gpsQuality))
        return true;
    for (int k = 0; k < TCoverageSegment::ValueCount; ++k) {
        if (TSegmentFilter::ValueChanged(oldSample.values[k], newSample.values[k]))
            return true;
    }
    return false;
}

} // namespace

bool TSegmentFilter::Accept(const TCoverageSegment &sample)
{
    const TWorldPoint boom = sample.Start() - sample.End();
    const float r = boom.Length();
    // For a boom line laid across the direction of travel this is that direction.
    TWorldPoint travel = boom.Perpendicular();
    travel /= travel.Length();

    const TWorldPoint moved = sample.Midpoint() - lastInput.Midpoint();
    const bool newSide = moved.Length() > StandstillDistance ? Dot(moved, travel) > 0.0f : side;

    bool changed = sample.edgeOffsets != accepted.edgeOffsets;
    bool accept = changed;
    if (!sample.edgeOffsets.empty() || !lastInput.edgeOffsets.empty()) {
        const float d1 = Dot(sample.Start() - accepted.Start(), travel);
        const float d2 = Dot(sample.End() - accepted.End(), travel);
        const float v = std::fabs(d1 + d2) / (2.0f * r);
        if (v > 1.0f || std::fabs(d1 - d2) / r > TurnShare || newSide != side)
            changed = true;
        accept = changed || (v > ValueTravelShare && AnyValueChanged(accepted, sample));
    }

    if (accept) {
        accepted = sample;
        side = newSide;
    }
    lastInput = sample;
    return accept;
}

bool TSegmentFilter::ValueChanged(float oldValue, float newValue)
{
    // A quotient that is not a number, or is negative because oldValue is, does not count.
    return std::fabs(newValue - oldValue) / oldValue > ValueChangeShare
        || (newValue < ZeroValue && oldValue > ZeroValue) || (oldValue < ZeroValue && newValue > ZeroValue);
}
