#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "THeadlandManager.h"
#include "TISO_Manager.h"
#include "TRemoteViewManager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

using namespace VerdaControllerShared;

namespace {

constexpr EFeature StartTaskWithMasterFeature = EFeature(104);

constexpr EParamID VirtualMasterSwitchParam = EParamID(6513);
constexpr EParamID RateChannelCountParam = EParamID(9182);

constexpr EParamID LightbarWidthParam = EParamID(12736);

// The headland width in swaths; 0 switches headland handling off.
constexpr EParamID HeadlandSwathsParam = EParamID(14113);

constexpr int MakersECUController = 0;
constexpr int ISOBUSController = 1;
constexpr int MakersSeederController = 3;
constexpr int SeederImplementType = 4;
constexpr int TargetRateChannelType = 8;

constexpr int LightbarLEDCount = 18;

} // namespace

bool TVerdaController::IsTaskActive()
{
    return m_isoManager && m_isoManager->GetTaskStatus() != 0;
}

void TVerdaController::OnManualSectionStateLimited(bool)
{
}

void TVerdaController::OnDelayTaskStopTimeout()
{
}

bool TVerdaController::IsSprayerControlReady(int) const
{
    // The control parameters of a seeder's channels are not read yet; such an implement
    // is not reported ready.
    if (Param(ImplementTypeParam).toInt() == SeederImplementType)
        return false;
    return !Param(VirtualMasterSwitchParam).toBool();
}

bool TVerdaController::HasRateChannelOfType() const
{
    const int channels = Param(RateChannelCountParam).toInt();
    for (int channel = 0; channel < channels; ++channel) {
        if (Param(EParamID(FirstRateChannelTypeParam + channel)).toInt() == TargetRateChannelType)
            return true;
    }
    return false;
}

bool TVerdaController::IsReadyToApply(bool *requestPending)
{
    if (requestPending)
        *requestPending = false;
    const bool job = IsJobActive();
    const bool startWithMaster = m_features && m_features->IsEnabled(StartTaskWithMasterFeature);
    const bool jobHolds = IsTaskDataEnabled() && !startWithMaster ? job && IsTaskActive() : job;
    // Without a valid GPS clock the job cannot be judged yet, and the rest decides.
    if (!jobHolds && IsGPSTimeValid())
        return false;
    const TSystemSettingsProxy settings;
    const QString implement = settings.GetActiveImplement();
    const QString vehicle = settings.GetActiveVehicle();
    if (implement.isEmpty() || implement == TSystemSettings::DefaultImplementProfile || vehicle.isEmpty()
        || vehicle == TSystemSettings::DefaultVehicleProfile || IsOnRoadMode())
        return false;
    // The readiness of an ISOBUS controller, and the interface and calibration checks of
    // the controllers the console works itself, are not made yet: such an implement is not
    // reported ready.
    const int controller = Param(ControllerTypeParam).toInt();
    if (controller == ISOBUSController || controller == MakersECUController || controller == MakersSeederController
        || (controller >= FirstPartnerController && controller <= LastPartnerController)
        || controller == HarvesterController)
        return false;
    return true;
}

bool TVerdaController::IsOnRoadMode() const
{
    return m_remoteViewManager && m_remoteViewManager->IsOnRoad() && m_features
           && m_features->IsAvailable(OnRoadFeature);
}

void TVerdaController::UpdateSectionConfiguration(bool, bool)
{
}

bool TVerdaController::IsMasterSwitchOn() const
{
    const TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    return !device || device->IsMasterSwitchOn();
}

float TVerdaController::GetLightbarLEDWidth() const
{
    return float(Param(LightbarWidthParam).toDouble() / LightbarLEDCount);
}

void TVerdaController::SetHeadlandActive(bool store)
{
    if (!m_headlandManager)
        return;
    m_headlandManager->UpdateHeadland(store);
    m_headlandManager->SetHeadlandEnabled(Param(HeadlandSwathsParam).toDouble() > 0.0);
    if (BoundaryControllerPtr)
        emit BoundaryControllerPtr->HeadlandChanged();
}

void TVerdaController::ResetHeadland()
{
    if (!m_headlandManager)
        return;
    m_headlandManager->OnLeaveHeadland();
    m_headlandManager->SetHeadlandEnabled(false);
    if (BoundaryControllerPtr)
        emit BoundaryControllerPtr->HeadlandChanged();
}
