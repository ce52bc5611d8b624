#ifndef TLOOKAHEADPREDICTOR_H
#define TLOOKAHEADPREDICTOR_H

#include "CurveSegmentVector.h"
#include "TVehImplementState.h"
#include "TWorldPoint.h"

class TSteeringAPI;

// Where the vehicle and its implement will be a few metres ahead: a private copy of the
// vehicle state moved forward along the steering path or pivot circle while the
// auto-steering follows it, otherwise straight along the heading, the implement
// re-placed after every step so that a trailed implement follows curves. Never writes
// the global state; used by the thread of its owner only.
class TLookAheadPredictor
{
public:
    TLookAheadPredictor() = default;

    // Starts again from the current vehicle. steering is the central controller's
    // steering interface, or null; the path or circle it follows is fetched only while
    // it steers with both engage conditions met.
    void Refresh(int guidanceMode, const TSteeringAPI *steering);
    // The same from the vehicle as one epoch left it: a decision handled after the
    // receiver has moved on still looks ahead from the place it is recorded for.
    void Refresh(int guidanceMode, const TSteeringAPI *steering, const TVehImplementState &vehicle);
    // Moves the prediction on by distance metres; 0 or less changes nothing.
    void AdvanceVehicleState(float distance);

    TVehImplementState GetState() const { return m_State; }
    TWorldPoint GetImplementHeading() const { return m_State.GetImplementHeading(); }
    TWorldPoint GetSectionPoint(int boom) const { return m_State.GetSectionPoint(boom); }
    // The section point moved back by the boom's depth.
    TWorldPoint GetSectionRearPoint(int boom) const;

    bool IsCircleMode() const { return m_CircleMode; }
    bool IsOnPath() const { return m_OnPath; }
    bool IsOnCircle() const { return m_OnCircle; }

private:
    void UpdateOnCircle();
    void UpdateOnPath();
    float AdvanceOnCircle(float distance);
    float AdvanceOnPath(float distance);
    void AdvanceStraight(float distance);
    void MoveTo(const TWorldPoint &position, const TWorldPoint &heading);
    bool HasUsablePath() const;
    bool HasUsableCircle() const;

    TVehImplementState m_State;
    bool m_CircleMode = false;
    TWorldPoint m_CircleCentre;
    double m_CircleRadius = 0.0;
    TCurveSegmentVector m_Path;
    SCurvePosition m_PathPosition;
    bool m_OnPath = false;
    bool m_OnCircle = false;
};

#endif
