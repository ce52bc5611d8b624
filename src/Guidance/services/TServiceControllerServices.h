#ifndef TSERVICECONTROLLERSERVICES_H
#define TSERVICECONTROLLERSERVICES_H

#include "TWorldPoint.h"

#include <QList>
#include <QString>

class TAlarmManager;
class TFeatureManager;
class TGPSAPI;
class TViewManager;

// What the services (map views, system alarms, the performance test) ask of the central
// controller. The controller installs its implementation while it exists; without one
// (before start-up, during shut-down, in tests that build one part alone) the pointer is
// null and the services do without.
class TServiceControllerServices
{
public:
    virtual ~TServiceControllerServices() = default;

    // Map screen.
    virtual void RequestMapUpdate() = 0;
    virtual TViewManager *GetViewManager() const = 0;
    virtual TFeatureManager *GetFeatureManager() const = 0;
    // The implement's rate channels (all, or the enabled ones); none without a feature
    // manager.
    virtual QList<int> GetRateChannels(bool all) const = 0;

    // System.
    virtual TAlarmManager *GetAlarmManager() const = 0;
    virtual void SetUserTime(int hour, int minute) = 0;
    virtual TGPSAPI *GetReceiver() const = 0;

    // The performance test: the receiver's fitness for a repeatable run, its test line,
    // the vehicle and the steering.
    virtual bool IsCorrectionRepeatable(int source) const = 0;
    virtual bool IsFixQualityExpected() const = 0;
    virtual bool IsRepeatabilityReady() const = 0;
    virtual void StoreGuidancePattern(bool close) = 0;
    virtual bool LoadABLine(const QString &path) = 0;
    virtual void SetGuidanceMode(int mode) = 0;
    virtual TWorldPoint GetVehicleReferencePoint() const = 0;
    // The steering controller is linked and has an interface.
    virtual bool IsSteeringLinked() const = 0;
    virtual bool IsSteeringEngaged() const = 0;
    virtual void EngageSteering() = 0;
    virtual void DisengageSteering() = 0;
};

extern TServiceControllerServices *ServiceControllerServices;

#endif
