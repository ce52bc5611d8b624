#ifndef TVEHIMPLEMENTSTATE_H
#define TVEHIMPLEMENTSTATE_H

#include "TWorldPoint.h"

// The geometric picture of the vehicle and of the implement chain behind (or in front
// of) it: the receiver position, the direction of travel, the vehicle reference point,
// a steer point moved across to the active boom, and for each of up to two towed units a
// tow point, an implement point and a heading. Recomputed every GPS epoch from the
// position, the heading and the dimensions in the configuration, which are read at each
// call so that a changed setting counts from the next epoch on.
//
// The global one (TGlobalVehImplementState.h) is reached only through
// TGlobalVehImplementState; a thread that needs one consistent picture takes a copy and
// works on it without a lock.
class TVehImplementState
{
public:
    static constexpr int MaxTows = 2;

    TVehImplementState() = default;
    TVehImplementState(const TVehImplementState &) = default;
    TVehImplementState &operator=(const TVehImplementState &) = default;
    virtual ~TVehImplementState() = default;

    // Takes the receiver position and the unit vector along the direction of travel.
    void UpdatePosition(const TWorldPoint &position, const TWorldPoint &heading);
    // Places the implement chain. rigid treats it as stiff (so does a pending reset or
    // the rigid-connection setting); updateHeadings lets the implement headings follow.
    void UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings);
    // The next implement update is rigid and sets every implement heading afresh.
    void SetNeedsPosition();
    // The next implement update keeps the hitch movement it used last, so that a jump
    // of the configured position is not taken for driving.
    void SetReuseTowVectors(bool reuse);

    TWorldPoint GetGPSPosition() const { return m_GPSPosition; }
    TWorldPoint GetHeadingVector() const { return m_HeadingVector; }
    TWorldPoint GetVehicleReferencePoint() const { return m_ReferencePoint; }
    TWorldPoint GetSteerPoint() const { return m_SteerPoint; }
    TWorldPoint GetVehicleTypeOffset() const { return m_VehicleTypeOffset; }
    TWorldPoint GetAxlePoint() const { return m_ReferencePoint + m_VehicleTypeOffset; }
    // Where the antenna is: for a steering controller's integrated receiver the
    // reported position is the reference point, so the antenna offsets are undone.
    TWorldPoint GetAntennaPoint() const;
    // Tow 0 or 1; another index answers (0, 0).
    TWorldPoint GetTowPointAt(int tow) const;
    TWorldPoint GetImplementPointAt(int tow) const;
    TWorldPoint GetImplementHeadingAt(int tow) const;
    // Of the last tow.
    TWorldPoint GetImplementPoint() const;
    TWorldPoint GetImplementHeading() const;

    bool IsInitialised() const { return m_Initialised; }
    bool IsResetPending() const { return m_ResetPending; }
    bool IsReusingTowVectors() const { return m_ReuseTowVectors; }

    // Width and magnitude of the depth of a boom, metres.
    float GetImplementDimension(int boom) const;
    float GetImplementDimensionC(int boom) const;
    // Hitch to tow point, and tow point to implement point, of tow 0 or 1; 0 otherwise.
    float GetImplementOffset(int tow) const;
    float GetImplementWheelsOffset(int tow) const;
    // Width of the active boom less its overlap.
    float GetWorkingWidth() const;
    // (distance beyond the implement point, lateral offset) of a boom; the distance is
    // negated for a front implement.
    TWorldPoint GetLateralPoint(int boom) const;
    // The centre of a boom's section line.
    TWorldPoint GetSectionPoint(int boom) const;

    // Writers of the configuration; listeners of each parameter are told.
    void SetNumberOfTows(int tows);
    void SetBoomDepth(int boom, float depth);
    void SetLateralPoint(int boom, const TWorldPoint &point);
    void SetImplementOffset(int tow, float offset);
    void SetImplementWheelsOffset(int tow, float offset);

private:
    TWorldPoint ComputeVehicleTypeOffset(const TWorldPoint &heading) const;
    TWorldPoint Hitch(const TWorldPoint &heading) const;
    void PlaceFrontImplement(const TWorldPoint &hitch, const TWorldPoint &heading, bool updateHeadings);
    bool PlaceRigidChain(TWorldPoint hitch, const TWorldPoint &heading, bool updateHeadings, int first);
    bool PlaceTrailingChain(TWorldPoint hitch, const TWorldPoint &heading, bool updateHeadings, int first);
    TWorldPoint TowVector(int tow, const TWorldPoint &hitch);

    TWorldPoint m_GPSPosition;
    TWorldPoint m_HeadingVector;
    TWorldPoint m_ReferencePoint;
    TWorldPoint m_SteerPoint;
    TWorldPoint m_VehicleTypeOffset;
    TWorldPoint m_ImplementPoints[MaxTows];
    TWorldPoint m_PreviousTowPoints[MaxTows];
    TWorldPoint m_TowPoints[MaxTows];
    TWorldPoint m_ImplementHeadings[MaxTows];
    // The hitch movement last used per tow: the x parts of tows 0 and 1, then the y parts.
    float m_TowVectors[2 * MaxTows] = {};
    bool m_Initialised = false;
    bool m_ResetPending = true;
    bool m_ReuseTowVectors = false;
};

#endif
