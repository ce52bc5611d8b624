#ifndef TVERDACONTROLLER_H
#define TVERDACONTROLLER_H

#include <QObject>
#include <QString>

class QByteArray;
class TWorldPoint;

#include <atomic>

class TAlarmManager;
class TAppFeatures;
class TAppUserLevels;
class TFeatureManager;
class TConnection;
class TDisengageAlarm;
class TGPSAPI;
class TGPSCoordinator;
class TGPSOutputSend;
class TRadarFrequencyOutput;
class TSpeedManager;
class TSteeringAPI;

// The console's central controller. It owns the links to the receiver, the steering
// controller and the console's outputs, which the GPS chain and the information
// objects reach through VerdaControllerPtr; each link stays null until the part that
// sets it up has run. It also keeps the driving direction that software decides.
class TVerdaController : public QObject
{
    Q_OBJECT

public:
    // Becomes the one controller behind VerdaControllerPtr.
    TVerdaController();
    // The console's controller: records a start-up failure from the brand status, then
    // initialises, and starts only without a failure.
    TVerdaController(TAppUserLevels *userLevels, TAppFeatures *features);
    ~TVerdaController() override;

    bool HasStartupFailure() const { return m_StartupFailure; }
    // The start-up error's number; 0 without a failure.
    int GetStartupErrorCode() const { return m_StartupErrorCode; }

    void Initialize();
    void Start();

    // Saves what must survive and stops the controller's work. Runs once per process;
    // later calls return at once. restart: the console starts again right away.
    void ShutDown(bool restart);

    // The reverse state kept by software.
    bool IsReverseDetected() const;

    // Toggles the reverse state. A toggle while the vehicle stands or has no valid
    // heading is remembered, and the next manual toggle once it moves is swallowed, so
    // that one operator action counts once. lock tells whether the GPS information must
    // be locked for the moving test (false when the caller holds it already).
    void IsSoftwareReverseTogglePreempted(bool lock, bool manual);

    // Whether the vehicle drives in reverse, as the GPS information stores it with each
    // record: the console's reverse switch, or the receiver's heading test when the
    // receiver decides (an integrated steering receiver, or parameter 12664 on).
    // toggleAllowed lets a heading jump toggle the direction.
    bool IsReverse(bool toggleAllowed);

    // Lets the active receiver or steering link fill in the name of the correction base
    // position the vehicle works against; answers the link's result, 0 without a link
    // that knows one (the bytes then stay as they were).
    int SendGuidelineToReceiver(QByteArray &basePosition);

    // Hands a recorded pivot to the steering link and answers whether the link took it;
    // false without a steering link.
    bool SendPivotToSteering(const TWorldPoint &centre, double radius);

    TConnection *m_receiverConnection = nullptr;
    TGPSAPI *m_gpsAPI = nullptr;
    TGPSCoordinator *m_gpsCoordinator = nullptr;
    TConnection *m_gpsOutputConnection = nullptr;
    TGPSOutputSend *m_gpsOutputSend = nullptr;
    TSteeringAPI *m_steeringAPI = nullptr;
    // An auto-steering controller is linked.
    std::atomic<bool> m_steeringLinked {false};
    TSpeedManager *m_speedManager = nullptr;
    TRadarFrequencyOutput *m_radarOutput = nullptr;
    // Created with the controller and owned by it.
    TAlarmManager *m_alarmManager = nullptr;
    TDisengageAlarm *m_disengageAlarm = nullptr;
    TFeatureManager *m_featureManager = nullptr;

signals:
    void GPSReceiverFirmwareVersionChanged(QString version);
    void GPSReceiverAlphaFirmwareVersion();

private:
    bool m_StartupFailure = false;
    int m_StartupErrorCode = 0;

    std::atomic<bool> m_softwareReverse {false};
    std::atomic<bool> m_reverseTogglePreempted {false};

public:
    // The implement's logic objects and what the configured implement can do; null
    // while the controller has none.
    TFeatureManager *GetFeatureManager() const { return m_featureManager; }
};

// The one central controller; null before it exists and after it is gone.
extern TVerdaController *VerdaControllerPtr;

#endif
