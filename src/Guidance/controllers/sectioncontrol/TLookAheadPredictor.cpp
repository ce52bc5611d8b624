/*
 * Moves a copy of the vehicle state forward to predict where the implement will be. Refresh takes
 * the state, fetches the circle or path being steered and settles whether the vehicle is on it;
 * AdvanceVehicleState then moves along that line in steps of at most 10 m and drives the rest
 * straight ahead. The two follow flags outlive a Refresh, as their hysteresis needs the previous
 * value, so one predictor should serve successive epochs. Repeated advances add up until the next
 * Refresh.
 */
#include "TLookAheadPredictor.h"

#include "ControllersNumbers.h"

#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TSteeringAPI.h"

#include <cmath>
#include <vector>

namespace {

// The steering controller is engaged with both engage conditions met.
constexpr int SteeringFollowsState = 3;

// Longer steps would let a trailed implement cut across curves.
constexpr float MaximumStep = 10.0f;
// Hysteresis of the follow flags: on close to the line and along it, off far from it.
constexpr double FollowOnDistance = 0.15;
constexpr double FollowOffDistance = 1.5;
constexpr double AlignedCosine = 0.85;
constexpr double MinimumCircleRadius = 1.0;
// A smaller move counts as standing at the end of the path.
constexpr double NoMove = 1e-8;
// A path needs more records than this to be followed.
constexpr int MinimumPathRecords = 2;

// Rounded up so that no step is longer than the maximum: 25 m gives 3 steps of about 8.33 m. The
// callers divide by the result, so they reject distances of 0 or less first.
int StepCount(float distance)
{
    return int(std::ceil(distance / MaximumStep));
}

double PreciseDot(const TWorldPoint &a, const TWorldPoint &b)
{
    return double(a.x) * b.x + double(a.y) * b.y;
}

// The hysteresis shared by both follow flags.
bool FollowFlag(bool current, double offset, double alignment)
{
    // Close to the line a poor alignment leaves the flag as it was, so crossing the line at right
    // angles does not set it. With alignment 0.9 an offset of 0.1 m sets the flag, 0.8 m keeps it
    // and 1.6 m clears it.
    if (offset < FollowOnDistance)
        return alignment > AlignedCosine ? true : current;
    if (offset > FollowOffDistance)
        return false;
    return current;
}

} // namespace

void TLookAheadPredictor::Refresh(int guidanceMode, const TSteeringAPI *steering)
{
    Refresh(guidanceMode, steering, TGlobalVehImplementState().GetVehicleImplementState());
}

void TLookAheadPredictor::Refresh(int guidanceMode, const TSteeringAPI *steering, const TVehImplementState &vehicle)
{
    m_State = vehicle;
    m_CircleMode = false;
    std::vector<TWorldPoint> points;
    const TGuidanceInfoProxy guidance;
    if (steering && guidance.GetSteeringEngageState() == SteeringFollowsState) {
        const int swath = guidance.GetSwathNumber();
        if (guidanceMode == PivotGuidanceMode)
            m_CircleMode = steering->GetGuidanceCircle(swath, m_CircleCentre, m_CircleRadius);
        else if (guidanceMode != 0)
            steering->GetGuidancePathPoints(swath, points, false);
    }
    // points is still empty here when no path was fetched. The nearest position has to be found
    // before UpdateOnPath, which measures offset and direction there.
    UpdateCurveSegmentVector(m_Path, points);
    if (HasUsablePath())
        m_PathPosition = NearestCurvePosition(m_Path, m_State.GetGPSPosition());
    UpdateOnCircle();
    UpdateOnPath();
}

bool TLookAheadPredictor::HasUsablePath() const
{
    return CurveSegmentVectorSize(m_Path) > MinimumPathRecords;
}

bool TLookAheadPredictor::HasUsableCircle() const
{
    return m_CircleMode && m_CircleRadius > MinimumCircleRadius;
}

void TLookAheadPredictor::UpdateOnCircle()
{
    if (!HasUsableCircle()) {
        m_OnCircle = false;
        return;
    }
    const TWorldPoint fromCentre = m_State.GetGPSPosition() - m_CircleCentre;
    const TWorldPoint tangent(-fromCentre.y, fromCentre.x);
    const double radius = fromCentre.Length();
    // The tangent is as long as the radius, so for a unit heading the division leaves the cosine
    // between heading and circle; the absolute value accepts both directions of travel. At the
    // centre there is no tangent and the alignment is 0.
    const double alignment = radius > 0.0 ? std::fabs(PreciseDot(m_State.GetHeadingVector(), tangent)) / radius : 0.0;
    m_OnCircle = FollowFlag(m_OnCircle, std::fabs(radius - m_CircleRadius), alignment);
}

void TLookAheadPredictor::UpdateOnPath()
{
    if (!HasUsablePath()) {
        m_OnPath = false;
        return;
    }
    const TWorldPoint onPath = CurvePositionPoint(m_Path, m_PathPosition);
    const TWorldPoint tangent = CurvePositionDirection(m_Path, m_PathPosition);
    m_OnPath = FollowFlag(m_OnPath, onPath.DistanceTo(m_State.GetGPSPosition()),
                          std::fabs(PreciseDot(tangent, m_State.GetHeadingVector())));
}

void TLookAheadPredictor::AdvanceVehicleState(float distance)
{
    // Whatever the circle or path did not cover is driven straight: with 7 m of path left, 12 m
    // makes two steps of 6 m, of which 6 m and 1 m are used, and 5 m remain.
    const float followed = m_CircleMode ? AdvanceOnCircle(distance) : AdvanceOnPath(distance);
    AdvanceStraight(distance - followed);
}

void TLookAheadPredictor::MoveTo(const TWorldPoint &position, const TWorldPoint &heading)
{
    m_State.UpdatePosition(position, heading);
    m_State.UpdateImplementPosition(heading, false, true);
}

void TLookAheadPredictor::AdvanceStraight(float distance)
{
    if (!(distance > 0.0f))
        return;
    const int steps = StepCount(distance);
    const float step = distance / float(steps);
    TWorldPoint position = m_State.GetGPSPosition();
    const TWorldPoint heading = m_State.GetHeadingVector();
    for (int i = 0; i < steps; ++i) {
        position = position + heading * step;
        MoveTo(position, heading);
    }
}

float TLookAheadPredictor::AdvanceOnCircle(float distance)
{
    if (!m_OnCircle || !(distance > 0.0f) || !HasUsableCircle())
        return 0.0f;
    const int steps = StepCount(distance);
    const double angleStep = double(distance) / (m_CircleRadius * steps);
    TWorldPoint fromCentre = m_State.GetGPSPosition() - m_CircleCentre;
    const TWorldPoint tangent(-fromCentre.y, fromCentre.x);
    const float inverseLength = 1.0f / fromCentre.Length();
    // Positive: the vehicle travels counter-clockwise.
    const bool counterClockwise = PreciseDot(m_State.GetHeadingVector(), tangent) * inverseLength > 0.0;
    // The offset from the circle is dropped here: a vehicle 101 m from the centre of a 100 m
    // circle is predicted on the circle itself.
    fromCentre = fromCentre * float(inverseLength * m_CircleRadius);

    double angle = 0.0;
    for (int i = 0; i < steps; ++i) {
        // The start vector is turned by the total angle for each point rather than turning the
        // previous point again, so rounding in the rotated points does not pile up.
        angle += counterClockwise ? angleStep : -angleStep;
        const float c = float(std::cos(angle));
        const float s = float(std::sin(angle));
        const TWorldPoint rotated(c * fromCentre.x - s * fromCentre.y, s * fromCentre.x + c * fromCentre.y);
        TWorldPoint heading(-rotated.y * inverseLength, rotated.x * inverseLength);
        if (!counterClockwise)
            heading = -heading;
        MoveTo(m_CircleCentre + rotated, heading);
    }
    return distance;
}

float TLookAheadPredictor::AdvanceOnPath(float distance)
{
    if (!m_OnPath || !(distance > 0.0f) || !HasUsablePath())
        return 0.0f;
    // Points may run against the direction of travel; the sign then moves the path position
    // backwards and turns the path's direction round to give the heading.
    const float sign = PreciseDot(CurvePositionDirection(m_Path, m_PathPosition), m_State.GetHeadingVector()) > 0.0 ? 1.0f
                                                                                                          : -1.0f;
    const int steps = StepCount(distance);
    const float step = distance / float(steps);
    float used = 0.0f;
    for (int i = 0; i < steps; ++i) {
        const float moved = std::fabs(AdvanceCurvePosition(m_Path, m_PathPosition, sign * step));
        if (moved > NoMove) {
            used += moved;
            const TWorldPoint heading = CurvePositionDirection(m_Path, m_PathPosition) * sign;
            MoveTo(CurvePositionPoint(m_Path, m_PathPosition), heading);
        }
    }
    return used;
}

TWorldPoint TLookAheadPredictor::GetSectionRearPoint(int boom) const
{
    return m_State.GetSectionPoint(boom) - m_State.GetImplementHeading() * m_State.GetImplementDimensionC(boom);
}
