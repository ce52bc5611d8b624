#ifndef TGUIDANCEINFO_H
#define TGUIDANCEINFO_H

#include "TWorldPoint.h"

// The guidance part of the information object: what the guidance coordinator
// publishes each epoch and whether steering may engage. Reached through
// TGuidanceInfoProxy, which holds its mutex around every access.
class TGuidanceInfo
{
public:
    // Swath number while there is none.
    static constexpr int NoSwath = 999;

    // Steering engage states: none, the two engage inputs as bits 0 and 1, or the
    // steering link reporting its own state.
    static constexpr int EngageStateNone = 0;
    static constexpr int EngageStateOwn = 4;

    TGuidanceInfo() = default;
    virtual ~TGuidanceInfo() = default;

    float GetCrossTrackError() const { return m_CrossTrackError; }
    void SetCrossTrackError(float error) { m_CrossTrackError = error; }
    int GetSwathNumber() const { return m_SwathNumber; }
    void SetSwathNumber(int swath) { m_SwathNumber = swath; }
    // A point ahead of the vehicle along its heading.
    TWorldPoint GetLookAheadPoint() const { return m_LookAheadPoint; }
    void SetLookAheadPoint(const TWorldPoint &point) { m_LookAheadPoint = point; }
    void SetSteeringPatternFlag(bool accepted) { m_SteeringPatternFlag = accepted; }
    double GetSteeringDistanceValue() const { return m_SteeringDistanceValue; }
    void SetSteeringDistanceValue(double value) { m_SteeringDistanceValue = value; }
    bool IsEngageAllowed() const { return m_EngageAllowed; }
    void SetEngageAllowed(bool allowed) { m_EngageAllowed = allowed; }
    int GetSteeringEngageState() const { return m_SteeringEngageState; }
    int GetSpareInteger() const { return m_SpareInteger; }
    void SetSpareInteger(int value) { m_SpareInteger = value; }

    // Decides the engage state from the two engage inputs and the steering link, stores
    // it and hands it to the central controller's disengage alarm.
    void SetSteeringEngageInputs(bool engaged, bool ready);
    // The steering controller holds the wayline of the accepted guidance pattern.
    bool IsWaylineAvailable() const;
    // With a steering system configured, the steering controller's wayline is in step
    // with the console's; without one there is nothing to be out of step with.
    bool IsWaylineSynchronized() const;

private:
    float m_CrossTrackError = 0.0f;
    int m_SwathNumber = NoSwath;
    TWorldPoint m_LookAheadPoint;
    bool m_SteeringPatternFlag = false;
    int m_SpareInteger = 0;
    double m_SteeringDistanceValue = 10.0;
    bool m_EngageAllowed = true;
    int m_SteeringEngageState = EngageStateNone;
};

#endif
