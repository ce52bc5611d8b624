#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TASCCoordinator.h"
#include "TConfigManager.h"
#include "TGlobalVehImplementState.h"
#include "TSteeringAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <algorithm>
#include <cmath>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID ImplementModeParam = EParamID(6506);
constexpr EParamID CountedChannelsParam = EParamID(6563);
constexpr EParamID ChannelCountParam = EParamID(6571);
constexpr EParamID EcuNameParam = EParamID(6825);
constexpr EParamID ChannelInUseParam = EParamID(6870);
constexpr EParamID LimitModeParam = EParamID(9131);
constexpr EParamID LimitToBoundaryParam = EParamID(9132);
constexpr EParamID LimitToSafetyZoneParam = EParamID(9133);
constexpr EParamID LimitToHeadlandParam = EParamID(9134);

constexpr EParamID SwathWidthParam = EParamID(12);
constexpr EParamID GuidanceBoomParam = EParamID(72);

constexpr int SprayerImplementType = 0;

// A channel of this type is not counted among a sprayer's channels.
constexpr int UncountedChannelType = 2;

} // namespace

void TVerdaController::SetUpActiveImplement()
{
    if (TSystemSettingsProxy().GetActiveImplement() != TSystemSettings::DefaultImplementProfile)
        BindActiveImplementProfile();
    emit ImplementRestored();
}

// The profile's parameters are brought to the form this console works with; only what
// the profile lacks is written, so binding the same profile again changes nothing.
void TVerdaController::BindActiveImplementProfile()
{
    TGlobalVehImplementState().ResetPositionState();
    if (ConfigManager)
        ConfigManager->SetProfilePath(TConfigManager::ImplementProfile, TSystemSettingsProxy().GetActiveImplementPath());
    if (m_features)
        m_features->RefreshAppConfigFeatures();
    m_alarmManager->DeactivateAlarm(m_obsoleteImplementAlarm);
    m_alarmManager->DeactivateAlarm(m_implementLoadFailAlarm);
    if (Param(ImplementModeParam).toInt() == 3)
        SetParam(ImplementModeParam, 0);
    if (Param(ImplementTypeParam).toInt() == SprayerImplementType && ConfigManager
        && !ConfigManager->HasParam(CountedChannelsParam)) {
        int counted = 0;
        const int channels = Param(ChannelCountParam).toInt();
        for (int channel = 0; channel < channels; ++channel) {
            if (Param(EParamID(ChannelInUseParam + channel)).toBool()
                && Param(EParamID(FirstRateChannelTypeParam + channel)).toInt() != UncountedChannelType)
                ++counted;
        }
        SetParam(CountedChannelsParam, counted);
    }
    SettleLimitMode();
    FillDefaultEcuNames();
    SetHeadlandActive(false);
}

// A profile from before the limit mode takes it from the older limit switches.
void TVerdaController::SettleLimitMode()
{
    if (Param(LimitModeParam).toInt() != -1)
        return;
    int mode = 0;
    if (Param(LimitToSafetyZoneParam).toBool())
        mode = 2;
    else if (Param(LimitToHeadlandParam).toBool())
        mode = 3;
    else if (Param(LimitToBoundaryParam).toBool())
        mode = 1;
    TASCCoordinator::ValidateLimitMode(mode, &mode, nullptr);
    SetParam(LimitModeParam, mode);
}

void TVerdaController::FillDefaultEcuNames()
{
    const int channels = Param(ChannelCountParam).toInt();
    for (int channel = 0; channel < channels; ++channel) {
        const EParamID name = EParamID(EcuNameParam + channel);
        if (Param(name).toString().isEmpty())
            SetParam(name, tr("ECU %1").arg(channel + 1));
    }
}

void TVerdaController::NotifyGuidanceSettingsChanged()
{
    PostMessage(PostToJob, 3, 1);
    PostMessage(PostToGuidance, 3, 1);
    BroadcastToSceneCoordinators("OnGuidanceSettingsChanged");
}

// The operations below need parts of the controller that do not exist yet (the world
// model, task data, the steering and receiver links, the prescription thread); until
// then there is nothing for them to act on.
void TVerdaController::LoadImplement(const TImplementInfo &)
{
}
