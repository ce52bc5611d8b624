#ifndef TGLOBALVEHIMPLEMENTSTATE_H
#define TGLOBALVEHIMPLEMENTSTATE_H

#include "TVehImplementState.h"
#include "TWorldPoint.h"

#include <QMutex>

// Short-lived stack object through which any thread reaches the console's vehicle and
// implement state. Each call holds the class-wide mutex for its whole duration, the
// configuration reads of the updates included; a caller that needs several values of
// one epoch takes a copy with GetVehicleImplementState.
class TGlobalVehImplementState
{
public:
    TGlobalVehImplementState() : m_State(NavigationSettings) {}
    virtual ~TGlobalVehImplementState() = default;

    static QMutex Mutex;

    TVehImplementState GetVehicleImplementState() const;

    void UpdatePosition(const TWorldPoint &position, const TWorldPoint &heading);
    void UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings);
    void SetNeedsPosition();
    void ResetPositionState();
    void SetReuseTowVectors(bool reuse);

    TWorldPoint GetGPSPosition() const;
    TWorldPoint GetHeadingVector() const;
    TWorldPoint GetVehicleReferencePoint() const;
    TWorldPoint GetSteerPoint() const;
    TWorldPoint GetVehicleTypeOffset() const;
    TWorldPoint GetAxlePoint() const;
    TWorldPoint GetAntennaPoint() const;
    TWorldPoint GetTowPointAt(int tow) const;
    TWorldPoint GetImplementPointAt(int tow) const;
    TWorldPoint GetImplementHeadingAt(int tow) const;
    TWorldPoint GetImplementPoint() const;
    TWorldPoint GetImplementHeading() const;
    float GetImplementDimension(int boom) const;
    float GetImplementDimensionC(int boom) const;
    float GetImplementOffset(int tow) const;
    float GetImplementWheelsOffset(int tow) const;
    float GetWorkingWidth() const;
    TWorldPoint GetLateralPoint(int boom) const;
    TWorldPoint GetSectionPoint(int boom) const;

    void SetNumberOfTows(int tows);
    void SetBoomDepth(int boom, float depth);
    void SetLateralPoint(int boom, const TWorldPoint &point);
    void SetImplementOffset(int tow, float offset);
    void SetImplementWheelsOffset(int tow, float offset);

private:
    TVehImplementState *m_State;
};

#endif
