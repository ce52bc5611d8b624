#ifndef TVEHIMPLEMENTSTATE_H
#define TVEHIMPLEMENTSTATE_H

#include "TSteeringSettings.h"
#include "TWorldPoint.h"

// The geometric picture of the vehicle and its implement in the field plane, renewed
// every GPS epoch from the position, the heading and the configured dimensions. The
// global one is reached only through TGlobalVehImplementState.
class TVehImplementState
{
public:
    TVehImplementState() = default;
    virtual ~TVehImplementState() = default;

    // Takes the receiver position and the unit vector along the direction of travel.
    void UpdatePosition(const TWorldPoint &position, const TWorldPoint &heading);
    // Places the implement behind (or in front of) the vehicle; rigid treats the chain
    // as stiff, updateHeadings lets the implement headings follow.
    void UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings);
    // The next implement update keeps the hitch movement it used last, so that a jump
    // of the configured position is not taken for driving.
    void SetReuseTowVectors(bool reuse);

    TWorldPoint GetGPSPosition() const { return m_GPSPosition; }
    TWorldPoint GetHeadingVector() const { return m_HeadingVector; }
    bool IsResetPending() const { return m_ResetPending; }
    bool IsReusingTowVectors() const { return m_ReuseTowVectors; }

    TSteeringSettings &GetSteeringSettings() { return m_SteeringSettings; }

    // Width of the active boom less its overlap, metres.
    float GetWorkingWidth() const;

private:
    TSteeringSettings m_SteeringSettings;
    TWorldPoint m_GPSPosition;
    TWorldPoint m_HeadingVector;
    bool m_ResetPending = true;
    bool m_ReuseTowVectors = false;
};

// The one vehicle and implement state of the console.
extern TVehImplementState *NavigationSettings;

#endif
