#include "TVerdaControllerLayerServices.h"

#include "TAlarmManager.h"
#include "TAppliedRateManager.h"
#include "TDisengageAlarm.h"
#include "TGlobalVehImplementState.h"
#include "TRadarFrequencyOutput.h"
#include "TSpeedManager.h"
#include "TSteeringAPI.h"
#include "TVerdaController.h"

void TVerdaControllerLayerServices::Install()
{
    GpsControllerServicesPtr = this;
    WorldModelServicesPtr = this;
}

void TVerdaControllerLayerServices::Clear()
{
    if (GpsControllerServicesPtr == this)
        GpsControllerServicesPtr = nullptr;
    if (WorldModelServicesPtr == this)
        WorldModelServicesPtr = nullptr;
}

// --- GPS --------------------------------------------------------------------------------

TConnection *TVerdaControllerLayerServices::ReceiverConnection() const
{
    return m_controller.m_receiverConnection;
}

TConnection *TVerdaControllerLayerServices::GpsOutputConnection() const
{
    return m_controller.m_gpsOutputConnection;
}

TGPSOutputSend *TVerdaControllerLayerServices::GpsOutputSend() const
{
    return m_controller.m_gpsOutputSend;
}

TGPSAPI *TVerdaControllerLayerServices::GpsReceiver() const
{
    return m_controller.m_gpsAPI;
}

TGPSCoordinator *TVerdaControllerLayerServices::GpsCoordinator() const
{
    return m_controller.m_gpsCoordinator;
}

bool TVerdaControllerLayerServices::IsReverseDetected() const
{
    return m_controller.IsReverseDetected();
}

void TVerdaControllerLayerServices::IsSoftwareReverseTogglePreempted(bool lock, bool manual)
{
    m_controller.IsSoftwareReverseTogglePreempted(lock, manual);
}

bool TVerdaControllerLayerServices::IsIntegratedSteeringReceiver(bool checkReady) const
{
    return m_controller.IsIntegratedSteeringReceiver(checkReady);
}

bool TVerdaControllerLayerServices::IsDrivingInReverse(bool toggleAllowed)
{
    return m_controller.IsDrivingInReverse(toggleAllowed);
}

bool TVerdaControllerLayerServices::IsReverseStationReady(float heading)
{
    return m_controller.IsReverseStationReady(heading);
}

void TVerdaControllerLayerServices::GPSReceiverFirmwareVersionChanged(const QString &version)
{
    emit m_controller.GPSReceiverFirmwareVersionChanged(version);
}

void TVerdaControllerLayerServices::GPSReceiverAlphaFirmwareVersion()
{
    emit m_controller.GPSReceiverAlphaFirmwareVersion();
}

bool TVerdaControllerLayerServices::IsSteeringLinked() const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringLinked;
}

bool TVerdaControllerLayerServices::SteeringReportsOwnEngageState() const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->ReportsOwnEngageState();
}

bool TVerdaControllerLayerServices::SteeringHasPath() const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->HasPath();
}

bool TVerdaControllerLayerServices::IsSteeringWaylineSynchronized() const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->IsWaylineSynchronized();
}

bool TVerdaControllerLayerServices::GetSteeringEngageConditions(bool *status) const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->GetEngageConditions(status);
}

void TVerdaControllerLayerServices::SetDisengageAlarmState(int state)
{
    if (m_controller.m_disengageAlarm != nullptr)
        m_controller.m_disengageAlarm->SetState(state);
}

void TVerdaControllerLayerServices::OnGPSSpeed(float speed, bool moving)
{
    if (m_controller.m_speedManager != nullptr)
        m_controller.m_speedManager->SetGPSSpeed(speed * 3.6f, moving);
    if (m_controller.m_radarOutput != nullptr)
        m_controller.m_radarOutput->OnGPSSpeed(speed, moving);
}

void TVerdaControllerLayerServices::SetReuseTowVectors(bool reuse)
{
    TGlobalVehImplementState().SetReuseTowVectors(reuse);
}

void TVerdaControllerLayerServices::UpdateVehiclePosition(const TWorldPoint &position, const TWorldPoint &heading)
{
    TGlobalVehImplementState().UpdatePosition(position, heading);
}

void TVerdaControllerLayerServices::UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings)
{
    TGlobalVehImplementState().UpdateImplementPosition(heading, rigid, updateHeadings);
}

void TVerdaControllerLayerServices::AddAlarm(TAlarm *alarm)
{
    if (m_controller.m_alarmManager != nullptr)
        m_controller.m_alarmManager->AddAlarm(alarm);
}

void TVerdaControllerLayerServices::ActivateAlarm(TAlarm *alarm)
{
    if (m_controller.m_alarmManager != nullptr)
        m_controller.m_alarmManager->ActivateAlarm(alarm);
}

void TVerdaControllerLayerServices::DeactivateAlarm(TAlarm *alarm)
{
    if (m_controller.m_alarmManager != nullptr)
        m_controller.m_alarmManager->DeactivateAlarm(alarm);
}

// --- World model ------------------------------------------------------------------------

int TVerdaControllerLayerServices::SendGuidelineToReceiver(QByteArray &basePosition)
{
    return m_controller.SendGuidelineToReceiver(basePosition);
}

bool TVerdaControllerLayerServices::SendPivotToSteering(const TWorldPoint &centre, double radius)
{
    return m_controller.SendPivotToSteering(centre, radius);
}

float TVerdaControllerLayerServices::GetWorkingWidth() const
{
    return TGlobalVehImplementState().GetWorkingWidth();
}

TFeatureManager *TVerdaControllerLayerServices::GetFeatureManager() const
{
    return m_controller.GetFeatureManager();
}

int TVerdaControllerLayerServices::CountRateChannels(const TBaseParamGetter *profile) const
{
    return TAppliedRateManager::CountRateChannels(profile);
}

QList<int> TVerdaControllerLayerServices::GetRateChannelList(const TBaseParamGetter *profile,
                                                              bool includeDisabled) const
{
    return TAppliedRateManager::GetRateChannelList(profile, includeDisabled);
}

QList<int> TVerdaControllerLayerServices::GetAuxiliaryChannelList(const TBaseParamGetter *profile,
                                                                   bool includeDisabled) const
{
    return TAppliedRateManager::GetAuxiliaryChannelList(profile, includeDisabled);
}
