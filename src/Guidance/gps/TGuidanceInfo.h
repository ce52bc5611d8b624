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

    TGuidanceInfo() = default;
    virtual ~TGuidanceInfo() = default;

private:
    float m_CrossTrackError = 0.0f;
    int m_SwathNumber = NoSwath;
    TWorldPoint m_GuidancePoint;
    bool m_SteeringPatternFlag = false;
    int m_SpareInteger = 0;
    double m_SteeringDistanceValue = 10.0;
    bool m_EngageAllowed = true;
    int m_SteeringEngageState = 0;
};

#endif
