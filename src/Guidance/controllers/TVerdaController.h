#ifndef TVERDACONTROLLER_H
#define TVERDACONTROLLER_H

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class TAlarmManager;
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
    ~TVerdaController() override;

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

    // Answers whether the vehicle moves with a valid heading, given the lock argument of
    // the reverse toggle. Until the GPS information is wired in, the vehicle counts as
    // standing.
    std::function<bool(bool lock)> m_movingWithValidHeading;

signals:
    void GPSReceiverFirmwareVersionChanged(QString version);
    void GPSReceiverAlphaFirmwareVersion();

private:
    std::atomic<bool> m_softwareReverse {false};
    std::atomic<bool> m_reverseTogglePreempted {false};
};

// The one central controller; null before it exists and after it is gone.
extern TVerdaController *VerdaControllerPtr;

#endif
