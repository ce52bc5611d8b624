#ifndef TGLOBALVEHIMPLEMENTSTATE_H
#define TGLOBALVEHIMPLEMENTSTATE_H

#include "TVehImplementState.h"
#include "TWorldPoint.h"

#include <QMutex>
#include <QMutexLocker>

#include <utility>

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

    void UpdatePosition(const TWorldPoint &position, const TWorldPoint &heading)
    {
        Locked(&TVehImplementState::UpdatePosition, position, heading);
    }
    void UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings)
    {
        Locked(&TVehImplementState::UpdateImplementPosition, heading, rigid, updateHeadings);
    }
    void SetNeedsPosition() { Locked(&TVehImplementState::SetNeedsPosition); }
    void ResetPositionState() { SetNeedsPosition(); }
    void SetReuseTowVectors(bool reuse) { Locked(&TVehImplementState::SetReuseTowVectors, reuse); }

    TWorldPoint GetGPSPosition() const { return Locked(&TVehImplementState::GetGPSPosition); }
    TWorldPoint GetHeadingVector() const { return Locked(&TVehImplementState::GetHeadingVector); }
    TWorldPoint GetVehicleReferencePoint() const { return Locked(&TVehImplementState::GetVehicleReferencePoint); }
    TWorldPoint GetSteerPoint() const { return Locked(&TVehImplementState::GetSteerPoint); }
    TWorldPoint GetVehicleTypeOffset() const { return Locked(&TVehImplementState::GetVehicleTypeOffset); }
    TWorldPoint GetAxlePoint() const { return Locked(&TVehImplementState::GetAxlePoint); }
    TWorldPoint GetAntennaPoint() const { return Locked(&TVehImplementState::GetAntennaPoint); }
    TWorldPoint GetTowPointAt(int tow) const { return Locked(&TVehImplementState::GetTowPointAt, tow); }
    TWorldPoint GetImplementPointAt(int tow) const { return Locked(&TVehImplementState::GetImplementPointAt, tow); }
    TWorldPoint GetImplementHeadingAt(int tow) const { return Locked(&TVehImplementState::GetImplementHeadingAt, tow); }
    TWorldPoint GetImplementPoint() const { return Locked(&TVehImplementState::GetImplementPoint); }
    TWorldPoint GetImplementHeading() const { return Locked(&TVehImplementState::GetImplementHeading); }
    float GetImplementDimension(int boom) const { return Locked(&TVehImplementState::GetImplementDimension, boom); }
    float GetImplementDimensionC(int boom) const { return Locked(&TVehImplementState::GetImplementDimensionC, boom); }
    float GetImplementOffset(int tow) const { return Locked(&TVehImplementState::GetImplementOffset, tow); }
    float GetImplementWheelsOffset(int tow) const { return Locked(&TVehImplementState::GetImplementWheelsOffset, tow); }
    float GetWorkingWidth() const { return Locked(&TVehImplementState::GetWorkingWidth); }
    TWorldPoint GetLateralPoint(int boom) const { return Locked(&TVehImplementState::GetLateralPoint, boom); }
    TWorldPoint GetSectionPoint(int boom) const { return Locked(&TVehImplementState::GetSectionPoint, boom); }

    void SetNumberOfTows(int tows) { Locked(&TVehImplementState::SetNumberOfTows, tows); }
    void SetBoomDepth(int boom, float depth) { Locked(&TVehImplementState::SetBoomDepth, boom, depth); }
    void SetLateralPoint(int boom, const TWorldPoint &point) { Locked(&TVehImplementState::SetLateralPoint, boom, point); }
    void SetImplementOffset(int tow, float offset) { Locked(&TVehImplementState::SetImplementOffset, tow, offset); }
    void SetImplementWheelsOffset(int tow, float offset) { Locked(&TVehImplementState::SetImplementWheelsOffset, tow, offset); }

private:
    // An operation of the state, run with the class-wide mutex held.
    template<typename R, typename... P, typename... A>
    R Locked(R (TVehImplementState::*operation)(P...) const, A &&...args) const
    {
        QMutexLocker locker(&Mutex);
        return (m_State->*operation)(std::forward<A>(args)...);
    }
    template<typename... P, typename... A>
    void Locked(void (TVehImplementState::*operation)(P...), A &&...args) const
    {
        QMutexLocker locker(&Mutex);
        (m_State->*operation)(std::forward<A>(args)...);
    }

    TVehImplementState *m_State;
};

#endif
