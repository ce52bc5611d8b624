#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TASCCoordinator.h"
#include "TBaseECUDeviceLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TGlobalVehImplementState.h"
#include "TISO_Manager.h"
#include "TParamPeeker.h"
#include "TSteeringAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace VerdaControllerShared;

namespace {

constexpr EFeature TaskDataFeature = EFeature(61);
constexpr EFeature FirstPartnerControllerFeature = EFeature(32);
constexpr EFeature WaterConservationFeature = EFeature(42);
constexpr EFeature YieldMonitoringFeature = EFeature(43);

constexpr EParamID HitchTypeParam = EParamID(0);
constexpr EParamID FirstChannelCountParam = EParamID(54);
constexpr EParamID LegacySectionMaskParam = EParamID(97);
constexpr EParamID SectionChannelParam = EParamID(2833);
constexpr EParamID FirstSectionValueParam = EParamID(4033);
constexpr EParamID SecondSectionValueParam = EParamID(5233);
constexpr EParamID VirtualMasterSwitchParam = EParamID(6513);
constexpr EParamID SeederModeParam = EParamID(6580);
constexpr EParamID VirtualMasterSwitchSettingParam = EParamID(6586);
constexpr EParamID LegacySecondValueParam = EParamID(9141);
constexpr EParamID LegacyFirstValueParam = EParamID(9147);
constexpr EParamID SectionsOnImplementParam = EParamID(9186);
constexpr EParamID FanStartSpeedParam = EParamID(9631);
constexpr EParamID SectionSettingsLocationParam = EParamID(12124);
constexpr EParamID VirtualSwitchBoxParam = EParamID(12146);
constexpr EParamID PreviousVehicleParam = EParamID(12717);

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
constexpr int SeederImplementType = 4;
constexpr int HarvesterImplementType = 6;

constexpr int ISOBUSController = 1;
constexpr int MakersSeederController = 3;
constexpr int ScraperController = 14;

constexpr int SelfPropelledHitch = 4;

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
    if (ConfigManager && ConfigManager->IsLegacyProfileLoaded()) {
        m_alarmManager->ActivateAlarm(m_obsoleteImplementAlarm);
    } else {
        m_alarmManager->DeactivateAlarm(m_obsoleteImplementAlarm);
        m_alarmManager->DeactivateAlarm(m_implementLoadFailAlarm);
    }
    if (Param(ImplementModeParam).toInt() == 3)
        SetParam(ImplementModeParam, 0);
    const int controller = Param(ControllerTypeParam).toInt();
    // An ISOBUS implement that brings its own master switch is worked by that switch.
    if (controller == ISOBUSController && m_features && m_features->UseISOBUSNoVirtualMaster()) {
        SetParam(VirtualMasterSwitchParam, true);
        SetParam(VirtualMasterSwitchSettingParam, false);
    }
    if (!Param(VirtualMasterSwitchParam).toBool())
        ReleaseMasterSwitch();
    ApplyImplementKindRules(controller);
    SettleLimitMode();
    FillDefaultEcuNames();
    SetHeadlandActive(false);
    MigrateSectionParameters();
}

void TVerdaController::ApplyImplementKindRules(int controller)
{
    switch (Param(ImplementTypeParam).toInt()) {
    case SeederImplementType: {
        const bool partner = m_featureManager && m_featureManager->IsPartnerController();
        SetParam(VirtualSwitchBoxParam,
                 Param(BoomCountParam).toInt() == 1 && Param(SeederModeParam).toInt() == 0 && !partner);
        InitSectionSettingsLocation();
        // The makers' seeder ECUs keep no task data.
        if (controller == MakersSeederController && m_features && m_features->IsEnabled(TaskDataFeature))
            m_features->SetEnabled(TaskDataFeature, false);
        break;
    }
    case HarvesterImplementType:
        EnableASC(true);
        break;
    case SprayerImplementType:
        if (ConfigManager && !ConfigManager->HasParam(CountedChannelsParam)) {
            int counted = 0;
            const int channels = Param(ChannelCountParam).toInt();
            for (int channel = 0; channel < channels; ++channel) {
                if (Param(EParamID(ChannelInUseParam + channel)).toBool()
                    && Param(EParamID(FirstRateChannelTypeParam + channel)).toInt() != UncountedChannelType)
                    ++counted;
            }
            SetParam(CountedChannelsParam, counted);
        }
        break;
    default:
        break;
    }
}

// Profiles of older software kept one value per boom and a channel mask per boom and
// channel; the per-section form is written only where the profile has none yet, so a
// second run changes nothing. Boom 0 is left as it is.
void TVerdaController::MigrateSectionParameters()
{
    if (!ConfigManager)
        return;
    const int booms = Param(BoomCountParam).toInt();
    for (int boom = 1; boom < booms; ++boom) {
        const int sections = Param(EParamID(FirstSectionCountParam + boom)).toInt();
        const EParamID firstValue = EParamID(LegacyFirstValueParam + boom);
        if (!ConfigManager->HasParamIndexed(FirstSectionValueParam, boom, 0) && ConfigManager->HasParam(firstValue)) {
            const double first = Param(firstValue).toDouble();
            const double second = Param(EParamID(LegacySecondValueParam + boom)).toDouble();
            for (int section = 0; section < sections; ++section) {
                ConfigManager->SetParamIndexed(FirstSectionValueParam, boom, section, first, true);
                ConfigManager->SetParamIndexed(SecondSectionValueParam, boom, section, second, true);
            }
        }
        if (!ConfigManager->HasParamIndexed(SectionChannelParam, boom, 0)
            && ConfigManager->HasParamIndexed(LegacySectionMaskParam, boom, 0)) {
            const int channels = Param(EParamID(FirstChannelCountParam + boom)).toInt();
            for (int channel = 0; channel < channels; ++channel) {
                const quint32 mask = ConfigManager->GetParamIndexed2(LegacySectionMaskParam, boom, channel).toUInt();
                for (int section = 0; section < 32; ++section) {
                    if (mask & (quint32(1) << section))
                        ConfigManager->SetParamIndexed(SectionChannelParam, boom, section, channel, true);
                }
            }
        }
    }
}

void TVerdaController::InitSectionSettingsLocation()
{
    if (Param(SectionsOnImplementParam).toInt() == 1 && ConfigManager
        && !ConfigManager->HasParam(SectionSettingsLocationParam))
        SetParam(SectionSettingsLocationParam, 1);
}

bool TVerdaController::CanLoadImplement(const TImplementInfo &implement, QString *message)
{
    QString local;
    if (!message)
        message = &local;
    const int type = TParamPeeker(implement.m_implementProfilePath).GetParam(ControllerTypeParam).toInt();
    if (m_featureManager && !m_featureManager->ValidateImplementCapabilities(implement.m_implementProfilePath, message))
        return false;
    EFeature feature = EFeature(-1);
    QString advice;
    if (type >= FirstPartnerController && type <= LastPartnerController) {
        feature = EFeature(FirstPartnerControllerFeature + type - FirstPartnerController);
        const QString name = m_featureManager ? m_featureManager->GetControllerTypeName(type) : QString();
        advice = tr("To use this implement, please enable the %1 in the Kinlets Feature setup screen.").arg(name);
    } else if (type == ScraperController) {
        feature = WaterConservationFeature;
        advice = tr("To use this implement, please enable Water Conservation in the Implement Feature setup screen.");
    } else if (type == HarvesterController) {
        feature = YieldMonitoringFeature;
        advice = tr("To use this implement, please enable Yield Monitoring in the Implement Feature setup screen.");
    }
    if (feature != EFeature(-1) && !(m_features && m_features->IsEnabled(feature))) {
        *message = advice;
        return false;
    }
    message->clear();
    return true;
}

void TVerdaController::LoadImplement(const TImplementInfo &implement)
{
    if (m_steeringAPI && m_steeringAPI->IsEngaged())
        m_steeringAPI->Disengage();
    ReleaseMasterSwitch();
    if (m_isoManager)
        m_isoManager->StopTask();
    CloseJob();
    const bool restart = NeedsRestartForImplement(implement, nullptr);
    if (restart && m_featureManager)
        m_featureManager->DisconnectImplement();
    if (implement.m_kind == TImplementInfo::SelfPropelledKind) {
        LoadVehicle(QFileInfo(implement.m_vehicleProfilePath).canonicalPath(), true);
        UpdateVehicleImplementState(true, false, true);
    } else if (Param(HitchTypeParam).toInt() == SelfPropelledHitch) {
        // The self-propelled sprayer being left took its vehicle along.
        if (ConfigManager)
            ConfigManager->RefreshProfile(TConfigManager::VehicleProfile);
        TSystemSettingsProxy().SetActiveVehicle(TSystemSettings::DefaultVehicleProfile);
    }
    const QFileInfo profile(implement.m_implementProfilePath);
    const QString folder = profile.completeBaseName() == TSystemSettings::DefaultImplementProfile
                               ? TSystemSettings::DefaultImplementProfile
                               : profile.canonicalPath();
    LoadImplementProfile(folder);
    emit ImplementLoaded();
    if (restart) {
        if (ConfigManager)
            ConfigManager->RefreshProfile(TConfigManager::ImplementProfile);
        DeleteCDSDiskCache();
        RefreshConfiguration(true);
    }
}

void TVerdaController::LoadImplementProfile(const QString &folder)
{
    LogFiltered(16, 0, 1, 8, folder, QStringLiteral("Load implement"));
    CloseJob();
    TSystemSettingsProxy().SetActiveImplement(QDir(folder).dirName());
    SetUpActiveImplement();
    if (Param(ControllerTypeParam).toInt() == ISOBUSController)
        InvalidateControlInterfaces();
    EnableASC(true);
    UpdateSectionConfiguration(false, false);
}

void TVerdaController::InvalidateControlInterfaces()
{
    if (m_featureManager)
        m_featureManager->OnTCRequiresReload();
}

void TVerdaController::LoadVehicle(const QString &folder, bool rememberPrevious)
{
    LogFiltered(16, 0, 1, 8, folder, QStringLiteral("Load vehicle"));
    TSystemSettingsProxy settings;
    if (rememberPrevious)
        SetParam(PreviousVehicleParam, settings.GetActiveVehicle());
    settings.SetActiveVehicle(QDir(folder).dirName());
    AttachVehicleProfile();
    emit VehicleProfileLoaded();
}

int TVerdaController::DeleteCDSDiskCache(QStringList *deleted, QStringList *failed)
{
    QStringList localDeleted;
    QStringList localFailed;
    return TFileSystemHelper::DeleteFiles(TSystemSettings::GetCDSDiskCacheFilePattern(),
                                          TSystemSettings::GetCDSDiskCachePath(), deleted ? *deleted : localDeleted,
                                          failed ? *failed : localFailed);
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

// The per-channel and per-boom readiness of the interfaces is not asked yet: the
// implement's own readiness decides for the controllers the console drives itself.
bool TVerdaController::AreControlInterfacesReady()
{
    const int controller = Param(ControllerTypeParam).toInt();
    const bool ownLogic = controller == 0 || controller == MakersSeederController
                          || (m_featureManager
                              && (m_featureManager->IsPartnerController() || m_featureManager->IsHarvesterController()));
    if (!ownLogic)
        return true;
    const TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    return device && device->IsReady();
}

// The calibration values of the console's own rate channels are not examined yet, so an
// implement that needs them does not count as calibrated.
bool TVerdaController::IsImplementCalibrated()
{
    return m_featureManager && (m_featureManager->IsPartnerController() || m_featureManager->IsHarvesterController());
}

// The fans' speeds are not measured yet: only a seeder that needs no fan speed to start
// passes.
bool TVerdaController::IsFanSpeedSufficient()
{
    return Param(FanStartSpeedParam).toDouble() == 0.0;
}
