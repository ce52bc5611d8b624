#ifndef TDEVICECONTROLLERSERVICES_H
#define TDEVICECONTROLLERSERVICES_H

#include <QString>

class TBrightnessController;
class TCropvaneMiniView;
class TCropvaneThread;
class TFeatureManager;
class TGPSCoordinator;
class TRemoteDataManager;
class TRemoteViewManager;
class TVncClientThread;

// What the devices (the remote view and its windows, the Cropvane link) ask of the central controller. The
// controller installs its implementation while it exists; without one (before start-up,
// during shut-down, in tests that build one part alone) the pointer is null.
class TDeviceControllerServices
{
public:
    virtual ~TDeviceControllerServices() = default;

    virtual TRemoteViewManager *GetRemoteViewManager() const = 0;
    virtual TVncClientThread *GetRemoteViewClient() const = 0;
    virtual TBrightnessController *GetBrightnessController() const = 0;
    virtual bool IsMasterSwitchOn() const = 0;
    // The start-up error the console reports (a failed validation of the remote view).
    virtual void SetStartupError(int code) = 0;
    virtual TFeatureManager *GetFeatureManager() const = 0;
    // The implement's number of rate channels; 0 without a feature manager.
    virtual int GetRateChannelCount() const = 0;
    // A rate map of the controller is loaded; false without a feature manager.
    virtual bool IsVRCMapLoaded() const = 0;

    // The remote view's data: the section control's readiness (pending: a request is
    // outstanding), the steering controller's tilt, the locked line of a controlled-traffic
    // plan, and the news of the GPS, the active boundary and the headland.
    virtual bool IsReadyToApply(bool *pending) = 0;
    // False without a steering interface; roll and pitch stay as they were.
    virtual bool GetSteeringTilt(double &roll, double &pitch) const = 0;
    // The index of the locked line of a loaded plan; -1 without.
    virtual int GetLockedTrafficLine() const = 0;
    virtual TGPSCoordinator *GetGPSCoordinator() const = 0;
    // The controller connects the data's slots to the boundary and headland news.
    virtual void FollowActiveBoundary(TRemoteDataManager *data) = 0;
    virtual void FollowHeadland(TRemoteDataManager *data) = 0;

    // The Cropvane link.
    virtual TCropvaneThread *GetCropvaneThread() const = 0;
    virtual bool IsCropvaneLoggedIn() const = 0;
    virtual void SetCropvaneRequestFlag(bool hold) = 0;
    virtual int GetCropvaneLocationCount() const = 0;
    virtual QString GetCropvaneLocationName(int index) const = 0;
    virtual QString GetCropvaneLinkID() const = 0;
    // The controller connects its news for the mini view, and its automatic login to the
    // link's thread (once, however often asked).
    virtual void FollowCropvaneNews(TCropvaneMiniView *view) = 0;
    virtual void ConnectCropvaneAutoLogin(TCropvaneThread *thread) = 0;
};

extern TDeviceControllerServices *DeviceControllerServices;

#endif
