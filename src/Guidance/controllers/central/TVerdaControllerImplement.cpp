/*
 * Switches the console to another implement or vehicle and brings the chosen profile's parameters
 * into the form the rest of the controller reads. LoadImplement stops steering, master switch,
 * task and job, loads a vehicle too if the implement needs one, and hands the folder to
 * LoadImplementProfile. That stores the active implement and calls SetUpActiveImplement, which
 * binds the profile and runs the per-kind rules, the limit mode, the ECU names and the section
 * migration. CanLoadImplement is a separate check that reads a profile without activating it. The
 * steps share the active profile through ConfigManager and the console parameters, so their order
 * matters: whatever concerns the old implement must run before the switch.
 */
#include "TVerdaController.h"

#include "ControllersNumbers.h"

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
#include "TStevraAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace VerdaControllerShared;

namespace {

// Many of these ids are the first of a run, and the boom or channel number is added to them: the
// channel count of boom 2 is read from 54 + 2 = 56. The ids used with the indexed calls take the
// boom and a second index as arguments instead.
constexpr EParamID FirstChannelCountParam = EParamID(54);
constexpr EParamID LegacySectionMaskParam = EParamID(97);
constexpr EParamID SectionChannelParam = EParamID(2833);
constexpr EParamID FirstSectionValueParam = EParamID(4033);
constexpr EParamID SecondSectionValueParam = EParamID(5233);
constexpr EParamID SeederModeParam = EParamID(6580);
constexpr EParamID LegacySecondValueParam = EParamID(9141);
constexpr EParamID LegacyFirstValueParam = EParamID(9147);
constexpr EParamID SectionsOnImplementParam = EParamID(9186);
constexpr EParamID SectionSettingsLocationParam = EParamID(12124);
constexpr EParamID VirtualSwitchBoxParam = EParamID(12146);

constexpr EParamID ImplementModeParam = EParamID(6506);
constexpr EParamID CountedChannelsParam = EParamID(6563);
constexpr EParamID EcuNameParam = EParamID(6825);
constexpr EParamID ChannelInUseParam = EParamID(6870);
constexpr EParamID LimitToBoundaryParam = EParamID(9132);
constexpr EParamID LimitToSafetyZoneParam = EParamID(9133);
constexpr EParamID LimitToHeadlandParam = EParamID(9134);


constexpr int SprayerImplementType = 0;
constexpr int HarvesterImplementType = 6;


constexpr int SelfPropelledHitch = 4;

// A channel of this type is not counted among a sprayer's channels.
constexpr int UncountedChannelType = 2;

} // namespace

void TVerdaController::SetUpActiveImplement()
{
    // The default profile is not bound, so none of the parameter rules run for it. The signal is
    // sent in both cases.
    if (TSystemSettingsProxy().GetActiveImplement() != TSystemSettings::DefaultImplementProfile)
        BindActiveImplementProfile();
    emit ImplementRestored();
}

// The profile's parameters are brought to the form this console works with; only what
// the profile lacks is written, so binding the same profile again changes nothing.
void TVerdaController::BindActiveImplementProfile()
{
    TGlobalVehImplementState().ResetPositionState();
    // Must come before the parameter work below, which is meant for the newly active profile.
    if (ConfigManager)
        ConfigManager->SetProfilePath(TConfigManager::ImplementProfile, TSystemSettingsProxy().GetActiveImplementPath());
    if (m_features)
        m_features->RefreshAppConfigFeatures();
    // A legacy profile raises only its own alarm and leaves the load-fail alarm as it is. Any
    // other profile clears both.
    if (ConfigManager && ConfigManager->IsLegacyProfileLoaded()) {
        m_alarmManager->ActivateAlarm(m_obsoleteImplementAlarm);
    } else {
        m_alarmManager->DeactivateAlarm(m_obsoleteImplementAlarm);
        m_alarmManager->DeactivateAlarm(m_implementLoadFailAlarm);
    }
    // Mode 3 is not carried over from a profile: it is put back to 0 at each binding.
    if (ConsoleParam(ImplementModeParam).toInt() == 3)
        ConsoleSetParam(ImplementModeParam, 0);
    const int controller = ConsoleParam(ControllerTypeParam).toInt();
    // An ISOBUS implement that brings its own master switch is worked by that switch.
    if (controller == ISOBUSController && m_features && m_features->UseISOBUSNoVirtualMaster()) {
        ConsoleSetParam(VirtualMasterSwitchParam, true);
        ConsoleSetParam(VirtualMasterSwitchSettingParam, false);
    }
    // Tested after the ISOBUS rule, which may just have set the parameter. In the other order the
    // switch would be released for an implement that keeps it.
    if (!ConsoleParam(VirtualMasterSwitchParam).toBool())
        ReleaseMasterSwitch();
    // The controller type is read once above and handed on, so the ISOBUS rule and the kind rules
    // work from the same value.
    ApplyImplementKindRules(controller);
    SettleLimitMode();
    FillDefaultEcuNames();
    SetHeadlandActive(false);
    MigrateSectionParameters();
}

void TVerdaController::ApplyImplementKindRules(int controller)
{
    switch (ConsoleParam(ImplementTypeParam).toInt()) {
    case SeederImplementType: {
        const bool partner = m_featureManager && m_featureManager->IsPartnerController();
        // Written at every binding, not only when absent. One boom with seeder mode 0 and no
        // partner controller gives true, while two booms give false.
        ConsoleSetParam(VirtualSwitchBoxParam,
                 ConsoleParam(BoomCountParam).toInt() == 1 && ConsoleParam(SeederModeParam).toInt() == 0 && !partner);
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
        // Counted once per profile: a stored count, even one of 0, is kept and not worked out
        // again when the channels change later.
        if (ConfigManager && !ConfigManager->HasParam(CountedChannelsParam)) {
            int counted = 0;
            const int channels = ConsoleParam(ChannelCountParam).toInt();
            for (int channel = 0; channel < channels; ++channel) {
                // With three channels in use of types 0, 2 and 1, the count is 2, because the type
                // 2 channel is passed over. A channel not in use is passed over whatever its type.
                if (ConsoleParam(EParamID(ChannelInUseParam + channel)).toBool()
                    && ConsoleParam(EParamID(FirstRateChannelTypeParam + channel)).toInt() != UncountedChannelType)
                    ++counted;
            }
            ConsoleSetParam(CountedChannelsParam, counted);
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
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 1; boom < booms; ++boom) {
        const int sections = ConsoleParam(EParamID(FirstSectionCountParam + boom)).toInt();
        const EParamID firstValue = EParamID(LegacyFirstValueParam + boom);
        // The entry for section 0 stands for the whole boom: if it exists, the boom counts as
        // converted and none of its sections are touched.
        if (!ConfigManager->HasParamIndexed(FirstSectionValueParam, boom, 0) && ConfigManager->HasParam(firstValue)) {
            const double first = ConsoleParam(firstValue).toDouble();
            const double second = ConsoleParam(EParamID(LegacySecondValueParam + boom)).toDouble();
            for (int section = 0; section < sections; ++section) {
                // The boom's one value is copied to each section: with 3 sections and an old value
                // of 2.5, sections 0, 1 and 2 all get 2.5. A boom with no sections gets nothing.
                ConfigManager->SetParamIndexed(FirstSectionValueParam, boom, section, first, true);
                ConfigManager->SetParamIndexed(SecondSectionValueParam, boom, section, second, true);
            }
        }
        // Checked apart from the values above, so a profile that has only one of the two new forms
        // still gets the other.
        if (!ConfigManager->HasParamIndexed(SectionChannelParam, boom, 0)
            && ConfigManager->HasParamIndexed(LegacySectionMaskParam, boom, 0)) {
            const int channels = ConsoleParam(EParamID(FirstChannelCountParam + boom)).toInt();
            for (int channel = 0; channel < channels; ++channel) {
                const quint32 mask = ConfigManager->GetParamIndexed2(LegacySectionMaskParam, boom, channel).toUInt();
                for (int section = 0; section < 32; ++section) {
                    // Bit n of a channel's mask stands for section n. If channel 1 has mask 5,
                    // binary 101, sections 0 and 2 are given channel 1. The unsigned one keeps the
                    // shift to bit 31 well defined.
                    if (mask & (quint32(1) << section))
                        ConfigManager->SetParamIndexed(SectionChannelParam, boom, section, channel, true);
                }
            }
        }
    }
}

void TVerdaController::InitSectionSettingsLocation()
{
    // Gives a starting value only: a location already in the profile is kept, and without
    // ConfigManager nothing is written.
    if (ConsoleParam(SectionsOnImplementParam).toInt() == 1 && ConfigManager
        && !ConfigManager->HasParam(SectionSettingsLocationParam))
        ConsoleSetParam(SectionSettingsLocationParam, 1);
}

bool TVerdaController::CanLoadImplement(const TImplementInfo &implement, QString *message)
{
    QString local;
    // Lets the code below write the message without testing for null. A caller that only wants the
    // answer can pass nullptr.
    if (!message)
        message = &local;
    // Read straight from the candidate's profile. ConsoleParam would answer for the implement that
    // is active now.
    const int type = TParamPeeker(implement.m_implementProfilePath).GetParam(ControllerTypeParam).toInt();
    if (m_featureManager && !m_featureManager->ValidateImplementCapabilities(implement.m_implementProfilePath, message))
        return false;
    // The value -1 means that no feature is needed, and it stays so for controller types outside
    // the branches below.
    EFeature feature = EFeature(-1);
    QString advice;
    if (type >= FirstPartnerController && type <= LastPartnerController) {
        // Partner controllers and their features run in parallel: the controller two after the
        // first maps to the feature two after the first. Both ranges must therefore keep the same
        // order, without gaps.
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
    // Without m_features a needed feature counts as not enabled, so the implement is refused with
    // the advice.
    if (feature != EFeature(-1) && !(m_features && m_features->IsEnabled(feature))) {
        *message = advice;
        return false;
    }
    // Success leaves an empty message, also when the capability check has written something into
    // it.
    message->clear();
    return true;
}

void TVerdaController::LoadImplement(const TImplementInfo &implement)
{
    // Steering, master switch, task and job are brought to rest first, while the old implement's
    // settings still apply. Moving the profile switch up would stop them under the new settings.
    if (m_steeringAPI && m_steeringAPI->IsEngaged())
        m_steeringAPI->Disengage();
    ReleaseMasterSwitch();
    if (m_isoManager)
        m_isoManager->StopTask();
    CloseJob();
    // Asked before the new profile is active and kept for the end, because the answer is used both
    // to disconnect now and to refresh after loading.
    const bool restart = NeedsRestartForImplement(implement, nullptr);
    if (restart && m_featureManager)
        m_featureManager->DisconnectImplement();
    if (implement.m_kind == TImplementInfo::SelfPropelledKind) {
        LoadVehicle(QFileInfo(implement.m_vehicleProfilePath).canonicalPath(), true);
        // The hitch parameter still belongs to the implement being left here, as the new profile
        // is only bound further down.
        UpdateVehicleImplementState(true, false, true);
    } else if (ConsoleParam(HitchTypeParam).toInt() == SelfPropelledHitch) {
        // The self-propelled sprayer being left took its vehicle along.
        if (ConfigManager)
            ConfigManager->RefreshProfile(TConfigManager::VehicleProfile);
        TSystemSettingsProxy().SetActiveVehicle(TSystemSettings::DefaultVehicleProfile);
    }
    const QFileInfo profile(implement.m_implementProfilePath);
    // The default profile is passed on by its bare name, any other by its folder.
    // LoadImplementProfile takes the last path part, which works for both. canonicalPath is empty
    // for a file that doesn't exist, so the profile must be there.
    const QString folder = profile.completeBaseName() == TSystemSettings::DefaultImplementProfile
                               ? TSystemSettings::DefaultImplementProfile
                               : profile.canonicalPath();
    LoadImplementProfile(folder);
    emit ImplementLoaded();
    // Comes after the new profile is loaded and announced, so that the refresh builds on the new
    // implement.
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
    // Only the folder's last part is stored: "/a/b/Planter" becomes "Planter". It has to be stored
    // before SetUpActiveImplement, which reads the active implement back.
    TSystemSettingsProxy().SetActiveImplement(QDir(folder).dirName());
    SetUpActiveImplement();
    // This is the new profile's controller type, since the binding above has already run.
    if (ConsoleParam(ControllerTypeParam).toInt() == ISOBUSController)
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
    if (m_stevraAPI)
        m_stevraAPI->NotifyVehicleLoaded();
    TSystemSettingsProxy settings;
    // Must run before the active vehicle is replaced, or the new vehicle would be remembered as
    // the previous one.
    if (rememberPrevious)
        ConsoleSetParam(PreviousVehicleParam, settings.GetActiveVehicle());
    settings.SetActiveVehicle(QDir(folder).dirName());
    AttachVehicleProfile();
    StoreJobVehicleName(true);
    emit VehicleProfileLoaded();
}

int TVerdaController::DeleteCDSDiskCache(QStringList *deleted, QStringList *failed)
{
    QStringList localDeleted;
    QStringList localFailed;
    // A list the caller leaves out is replaced by a local one that is thrown away, as DeleteFiles
    // is given a list for both results either way.
    return TFileSystemHelper::DeleteFiles(TSystemSettings::GetCDSDiskCacheFilePattern(),
                                          TSystemSettings::GetCDSDiskCachePath(), deleted ? *deleted : localDeleted,
                                          failed ? *failed : localFailed);
}

// A profile from before the limit mode takes it from the older limit switches.
void TVerdaController::SettleLimitMode()
{
    // Any mode other than -1 is already settled and stays, so the old switches are read at most
    // once for a profile that keeps the result.
    if (ConsoleParam(LimitModeParam).toInt() != -1)
        return;
    int mode = 0;
    // The order decides when several switches are on: safety zone before headland before boundary.
    // With headland and boundary both on, the mode is 3. With none on, it stays 0.
    if (ConsoleParam(LimitToSafetyZoneParam).toBool())
        mode = 2;
    else if (ConsoleParam(LimitToHeadlandParam).toBool())
        mode = 3;
    else if (ConsoleParam(LimitToBoundaryParam).toBool())
        mode = 1;
    // The check gets the address of mode, so what is stored below is the value it leaves there.
    TASCCoordinator::ValidateLimitMode(mode, &mode, nullptr);
    ConsoleSetParam(LimitModeParam, mode);
}

void TVerdaController::FillDefaultEcuNames()
{
    const int channels = ConsoleParam(ChannelCountParam).toInt();
    for (int channel = 0; channel < channels; ++channel) {
        const EParamID name = EParamID(EcuNameParam + channel);
        // Only empty names are filled, so a name the user gave is kept. Channel 0 becomes "ECU 1",
        // in the language in use at that moment.
        if (ConsoleParam(name).toString().isEmpty())
            ConsoleSetParam(name, tr("ECU %1").arg(channel + 1));
    }
}

void TVerdaController::NotifyGuidanceSettingsChanged()
{
    PostMessage(PostToJob, 3, 1);
    PostMessage(PostToGuidance, 3, 1);
    BroadcastToSceneCoordinators("OnGuidanceSettingsChanged");
}
