#ifndef TGUIDANCEINFOPROXY_H
#define TGUIDANCEINFOPROXY_H

#include "TWorldPoint.h"

#include <QMutex>

class TGuidanceInfo;

// Stack object through which any thread reaches the guidance part of the information
// object. Every call holds the class-wide mutex, which is separate from the GPS mutex
// and not recursive. The engage calls reach into the steering link and the central
// controller while it is held; those must not come back through this proxy.
class TGuidanceInfoProxy
{
public:
    TGuidanceInfoProxy();
    virtual ~TGuidanceInfoProxy() = default;

    static QMutex Mutex;

    float GetCrossTrackError() const;
    void SetCrossTrackError(float error);
    int GetSwathNumber() const;
    void SetSwathNumber(int swath);
    // TGuidanceInfo's look-ahead point.
    TWorldPoint GetGuidancePoint() const;
    void SetGuidancePoint(const TWorldPoint &point);
    void SetSteeringPatternFlag(bool accepted);
    double GetSteeringDistanceValue() const;
    void SetSteeringDistanceValue(double value);
    bool IsEngageAllowed() const;
    void SetEngageAllowed(bool allowed);
    int GetSteeringEngageState() const;
    void SetSteeringEngageInputs(bool engaged, bool ready);
    // TGuidanceInfo::IsWaylineAvailable.
    bool IsSteeringEngaged() const;
    // TGuidanceInfo::IsWaylineSynchronized.
    bool GetGuidanceSettingValue() const;
    int GetSpareInteger() const;
    void SetSpareInteger(int value);

    // For a sequence of reads that must see one state.
    void Lock();
    void Unlock();

private:
    TGuidanceInfo *m_Target;
};

#endif
