#ifndef TVEHIMPLEMENTSTATE_H
#define TVEHIMPLEMENTSTATE_H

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

    // Width of the active boom less its overlap, metres.
    float GetWorkingWidth() const;

private:
    TWorldPoint m_GPSPosition;
    TWorldPoint m_HeadingVector;
    bool m_ResetPending = true;
    bool m_ReuseTowVectors = false;
};

class TSteeringSettings;

// The one vehicle and implement state of the console. Before start-up creates its own it
// points at a built-in state; after finalisation it is null.
extern TVehImplementState *NavigationSettings;

// Creates the global state and, in the same allocation behind it, the steering settings.
void CreateNavigationSettings();
// Destroys what CreateNavigationSettings made, the steering settings first; the global
// state is null afterwards.
void DestroyNavigationSettings();
// The steering settings behind the global state; null when there is none.
TSteeringSettings *GlobalSteeringSettings();

#endif
