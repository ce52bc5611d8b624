#ifndef TVERDACONTROLLERLAYERSERVICES_H
#define TVERDACONTROLLERLAYERSERVICES_H

#include "TGpsControllerServices.h"
#include "TWorldModelServices.h"

class TVerdaController;

// The central controller's side of what the GPS classes and the world model ask of it. A member of the
// controller: Install makes it the route while the controller runs, Clear ends that.
class TVerdaControllerLayerServices final : public TGpsControllerServices, public TWorldModelServices
{
public:
    explicit TVerdaControllerLayerServices(TVerdaController &controller) : m_controller(controller) {}
    ~TVerdaControllerLayerServices() override { Clear(); }
    TVerdaControllerLayerServices(const TVerdaControllerLayerServices &) = delete;
    TVerdaControllerLayerServices &operator=(const TVerdaControllerLayerServices &) = delete;

    void Install();
    // Leaves a route that another controller installed since.
    void Clear();

    // TGpsControllerServices
    TConnection *ReceiverConnection() const override;
    TConnection *GpsOutputConnection() const override;
    TGPSOutputSend *GpsOutputSend() const override;
    TGPSAPI *GpsReceiver() const override;
    TGPSCoordinator *GpsCoordinator() const override;
    bool IsReverseDetected() const override;
    void IsSoftwareReverseTogglePreempted(bool lock, bool manual) override;
    bool IsIntegratedSteeringReceiver(bool checkReady) const override;
    bool IsDrivingInReverse(bool toggleAllowed) override;
    bool IsReverseStationReady(float heading) override;
    void GPSReceiverFirmwareVersionChanged(const QString &version) override;
    void GPSReceiverAlphaFirmwareVersion() override;
    bool IsSteeringLinked() const override;
    bool SteeringReportsOwnEngageState() const override;
    bool SteeringHasPath() const override;
    bool IsSteeringWaylineSynchronized() const override;
    bool GetSteeringEngageConditions(bool *status) const override;
    void SetDisengageAlarmState(int state) override;
    void OnGPSSpeed(float speed, bool moving) override;
    void SetReuseTowVectors(bool reuse) override;
    void UpdateVehiclePosition(const TWorldPoint &position, const TWorldPoint &heading) override;
    void UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings) override;
    void AddAlarm(TAlarm *alarm) override;
    void ActivateAlarm(TAlarm *alarm) override;
    void DeactivateAlarm(TAlarm *alarm) override;

    // TWorldModelServices
    int SendGuidelineToReceiver(QByteArray &basePosition) override;
    bool SendPivotToSteering(const TWorldPoint &centre, double radius) override;
    float GetWorkingWidth() const override;
    TFeatureManager *GetFeatureManager() const override;
    int CountRateChannels(const TBaseParamGetter *profile) const override;
    QList<int> GetRateChannelList(const TBaseParamGetter *profile, bool includeDisabled) const override;
    QList<int> GetAuxiliaryChannelList(const TBaseParamGetter *profile, bool includeDisabled) const override;

private:
    TVerdaController &m_controller;
};

#endif
