#ifndef TGPSCONTROLLERSERVICES_H
#define TGPSCONTROLLERSERVICES_H

class QString;
class TAlarm;
class TConnection;
class TGPSAPI;
class TGPSCoordinator;
class TGPSOutputSend;
class TWorldPoint;

// What the receiver's classes ask of the console's central controller: the links and
// receiver objects it holds, the driving direction it keeps, the steering controller,
// the speed outputs, the vehicle's position and the alarms. The controller implements
// it and installs it in GpsControllerServicesPtr while it exists; without it the GPS
// classes run on their own (tests, start-up, shut-down).
class TGpsControllerServices
{
public:
    virtual ~TGpsControllerServices() = default;

    // The controller's objects, null while it has none.
    virtual TConnection *ReceiverConnection() const = 0;
    virtual TConnection *GpsOutputConnection() const = 0;
    virtual TGPSOutputSend *GpsOutputSend() const = 0;
    virtual TGPSAPI *GpsReceiver() const = 0;
    virtual TGPSCoordinator *GpsCoordinator() const = 0;

    // The driving direction.
    virtual bool IsReverseDetected() const = 0;
    virtual void IsSoftwareReverseTogglePreempted(bool lock, bool manual) = 0;
    virtual bool IsIntegratedSteeringReceiver(bool checkReady) const = 0;
    virtual bool IsDrivingInReverse(bool toggleAllowed) = 0;
    virtual bool IsReverseStationReady(float heading) = 0;

    // The receiver's firmware, told to the controller's listeners.
    virtual void GPSReceiverFirmwareVersionChanged(const QString &version) = 0;
    virtual void GPSReceiverAlphaFirmwareVersion() = 0;

    // The steering controller: false while there is none.
    virtual bool IsSteeringLinked() const = 0;
    virtual bool SteeringReportsOwnEngageState() const = 0;
    virtual bool SteeringHasPath() const = 0;
    virtual bool IsSteeringWaylineSynchronized() const = 0;
    virtual bool GetSteeringEngageConditions(bool *status) const = 0;
    virtual void SetDisengageAlarmState(int state) = 0;

    // A new GPS speed (m/s) for the speed manager and the radar output.
    virtual void OnGPSSpeed(float speed, bool moving) = 0;

    // The vehicle and implement positions kept for the whole console.
    virtual void SetReuseTowVectors(bool reuse) = 0;
    virtual void UpdateVehiclePosition(const TWorldPoint &position, const TWorldPoint &heading) = 0;
    virtual void UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings) = 0;

    // The alarm manager's alarms; nothing happens while there is no manager, and an
    // added alarm then stays its creator's.
    virtual void AddAlarm(TAlarm *alarm) = 0;
    virtual void ActivateAlarm(TAlarm *alarm) = 0;
    virtual void DeactivateAlarm(TAlarm *alarm) = 0;
};

extern TGpsControllerServices *GpsControllerServicesPtr;

#endif
