#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBasicSectionLogicHelpers.h"
#include "TBoomSectionState.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TControllerScreens.h"
#include "TFeatureManager.h"
#include "TFieldController.h"
#include "TGPSInfoProxy.h"
#include "THeadlandManager.h"
#include "TISO_Manager.h"
#include "TRemoteViewManager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

using namespace VerdaControllerShared;

namespace {

constexpr EFeature DataServiceFeature = EFeature(13);
constexpr EFeature VirtualMasterFeature = EFeature(79);

constexpr EParamID FirstSwitchCountParam = EParamID(54);
constexpr EParamID FirstSwitchStatesParam = EParamID(91);
constexpr EParamID SectionSwitchParam = EParamID(2833);
constexpr EParamID SectionSwitchTypeParam = EParamID(6506);
constexpr EParamID SeederMasterSourceParam = EParamID(12151);
constexpr EParamID SeederMasterInputParam = EParamID(12153);
constexpr EParamID SeederMasterInputKindParam = EParamID(12154);
constexpr EParamID SwitchesInUseParam = EParamID(12637);
// The setup stays closed while the master switch is on.
constexpr EParamID SetupClosedWhileApplyingParam = EParamID(12673);

constexpr int NoSectionSwitches = 0;
constexpr int VirtualSectionSwitches = 1;
constexpr int ScreenMasterSource = 0;
constexpr int SharedMasterSource = 6;
constexpr int MaxSeederDrives = 8;
constexpr int MasterOffAlarmDelay = 60000;

constexpr EParamID RateChannelCountParam = EParamID(9182);


constexpr int MakersECUController = 0;
constexpr int TargetRateChannelType = 8;

constexpr int LightbarLEDCount = 18;

} // namespace

bool TVerdaController::IsTaskActive()
{
    return m_isoManager && m_isoManager->GetTaskStatus() != 0;
}

bool TVerdaController::HasRateChannelOfType() const
{
    const int channels = ConsoleParam(RateChannelCountParam).toInt();
    for (int channel = 0; channel < channels; ++channel) {
        if (ConsoleParam(EParamID(FirstRateChannelTypeParam + channel)).toInt() == TargetRateChannelType)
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
    bool ready = jobHolds || !IsGPSTimeValid();
    ready = ready && IsImplementProfileActive() && IsVehicleProfileActive() && IsSectionControlPermitted(0)
            && !IsOnRoadMode();

    TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    const int controller = ConsoleParam(ControllerTypeParam).toInt();
    if (controller == ISOBUSController) {
        ready = ready && m_featureManager && m_featureManager->IsControllerReady();
    } else if (controller == MakersECUController || controller == MakersSeederController
               || (m_featureManager
                   && (m_featureManager->IsPartnerController() || m_featureManager->IsHarvesterController()))) {
        ready = PassesECUChecks(ready);
    }

    if (device && ready && device->IsRequestPending()) {
        if (requestPending)
            *requestPending = true;
        return false;
    }
    return ready;
}

// Every check is asked even when the answer is already no, as the status screens rely on
// the interfaces having been asked.
bool TVerdaController::PassesECUChecks(bool ready)
{
    const bool interfaces = AreControlInterfacesReady();
    const bool calibrated = IsImplementCalibrated();
    ready = ready && interfaces && calibrated;
    if (ConsoleParam(ImplementTypeParam).toInt() != SeederImplementType)
        return ready;
    TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    // Once the seeder applies, its fans and the NH3 notice have been dealt with.
    if (!device || device->IsMasterSwitchOn())
        return ready;
    if (ready && !IsFanSpeedSufficient())
        ready = false;
    if (ready && HasRateChannelOfType() && !IsPending())
        ready = false;
    return ready;
}

bool TVerdaController::IsReadyToStartTask()
{
    const bool job = IsJobActive();
    const bool clock = IsGPSTimeValid();
    const bool implement = IsImplementProfileActive();
    const bool vehicle = IsVehicleProfileActive();
    const bool permitted = IsSectionControlPermitted(0);
    const bool onRoad = IsOnRoadMode();
    bool controllerReady = true;
    if (ConsoleParam(ControllerTypeParam).toInt() == ISOBUSController)
        controllerReady = m_featureManager && m_featureManager->IsControllerReady();
    return job && clock && implement && vehicle && permitted && !onRoad && controllerReady;
}

bool TVerdaController::IsVirtualMasterSwitchEnabled() const
{
    if (!m_features || !m_features->IsAvailable(VirtualMasterFeature))
        return false;
    if (ConsoleParam(ControllerTypeParam).toInt() == ISOBUSController && m_features->UseISOBUSNoVirtualMaster())
        return false;
    return ConsoleParam(VirtualMasterSwitchSettingParam).toBool();
}

bool TVerdaController::IsImplementProfileActive() const
{
    const QString implement = TSystemSettingsProxy().GetActiveImplement();
    return !implement.isEmpty() && implement != TSystemSettings::DefaultImplementProfile;
}

bool TVerdaController::IsVehicleProfileActive() const
{
    const QString vehicle = TSystemSettingsProxy().GetActiveVehicle();
    return !vehicle.isEmpty() && vehicle != TSystemSettings::DefaultVehicleProfile;
}

// The operator held sections back by hand while the machine moves and could apply: after
// a minute the master-off alarm reminds them. A new report while waiting does not restart
// the minute.
void TVerdaController::OnManualSectionStateLimited(bool isLimited)
{
    if (isLimited && TGPSInfoProxy().IsMovingWithValidHeading(true) && IsVirtualMasterSwitchEnabled()
        && IsReadyToApply(nullptr)) {
        if (!m_masterOffAlarmTimer) {
            m_masterOffAlarmTimer = new QTimer(this);
            m_masterOffAlarmTimer->setInterval(MasterOffAlarmDelay);
            connect(m_masterOffAlarmTimer, &QTimer::timeout, this,
                    &TVerdaController::OnDelayedMasterOffAlarmTimerTimeout);
        }
        if (m_masterOffAlarmTimer->isActive())
            return;
        if (!m_masterOffAlarm || !m_masterOffAlarm->IsAlarmTriggered())
            m_masterOffAlarmTimer->start();
        return;
    }
    if (m_masterOffAlarmTimer && m_masterOffAlarmTimer->isActive())
        m_masterOffAlarmTimer->stop();
    if (m_masterOffAlarm && m_masterOffAlarm->IsAlarmTriggered())
        m_alarmManager->DeactivateAlarm(m_masterOffAlarm);
}

void TVerdaController::OnDelayedMasterOffAlarmTimerTimeout()
{
    if (!m_masterOffAlarm)
        return;
    static const QString masterOff = tr("Master Switch is OFF");
    static const QString switchesOff = tr("Master Switch or Section Switches are OFF");
    m_masterOffAlarm->SetAlarmDisplayString(ConsoleParam(SectionSwitchTypeParam).toInt() == NoSectionSwitches ? masterOff
                                                                                                       : switchesOff);
    m_alarmManager->ActivateAlarm(m_masterOffAlarm);
}

bool TVerdaController::IsOnRoadMode() const
{
    return m_remoteViewManager && m_remoteViewManager->IsOnRoad() && m_features
           && m_features->IsAvailable(OnRoadFeature);
}

void TVerdaController::UpdateSectionConfiguration(bool resetMapping, bool resetSwitchStates)
{
    if (!m_featureManager || !ConfigManager
        || TSystemSettingsProxy().GetActiveImplement() == TSystemSettings::DefaultImplementProfile)
        return;
    const int switchType = ConsoleParam(SectionSwitchTypeParam).toInt();
    for (int boom = 0; boom < TFeatureManager::BoomCount; ++boom) {
        TBaseECULogic *logic = m_featureManager->GetECULogic(boom);
        if (!logic)
            continue;
        const int sections = std::max(0, ConsoleParam(EParamID(FirstSectionCountParam + boom)).toInt());
        const int switches = std::max(0, ConsoleParam(EParamID(FirstSwitchCountParam + boom)).toInt());
        const std::vector<int> mapping = TBasicSectionLogicHelpers::LinearSectionSwitchMapping(sections, switches);
        const auto writeMapping = [&]() {
            for (std::size_t section = 0; section < mapping.size(); ++section)
                ConfigManager->SetParamIndexed(SectionSwitchParam, boom, int(section), mapping[section], true);
        };
        const auto allSections = [sections](bool on) { return TBoomSectionState(unsigned(sections), on); };
        const EParamID statesParam = EParamID(FirstSwitchStatesParam + boom);
        if (switchType == NoSectionSwitches) {
            writeMapping();
            logic->SetSectionState(allSections(true));
            ConsoleSetParam(SwitchesInUseParam, false);
        } else if (switchType == VirtualSectionSwitches) {
            if (resetMapping && sections > 0)
                writeMapping();
            if (resetSwitchStates) {
                logic->SetSectionState(allSections(true));
                TBoomSectionState states = logic->GetSectionState();
                states.Resize(unsigned(switches), false);
                // A shrink keeps the sections' bits beyond the switches; they are no switch.
                ConsoleSetParam(statesParam, MakeBoomSectionState(states.GetLegacyMask(), unsigned(switches)).GetLegacyMask());
            } else {
                // Exactly the switches there are: a stored bit beyond them stays off.
                logic->SetSectionState(MakeBoomSectionState(ConsoleParam(statesParam).toUInt(), unsigned(switches)));
            }
            ConsoleSetParam(SwitchesInUseParam, true);
        } else {
            logic->SetSectionState(allSections(false));
            ConsoleSetParam(SwitchesInUseParam, true);
            if (resetMapping && sections > 0)
                writeMapping();
        }
    }
}

void TVerdaController::EnableASC(bool enable)
{
    LogFiltered(16, 3, 1, 8, enable ? QStringLiteral("enable") : QStringLiteral("disable"), QStringLiteral("EnableASC"));
    if (m_featureManager) {
        const int booms = ConsoleParam(BoomCountParam).toInt();
        for (int boom = 0; boom < booms; ++boom) {
            if (TBaseECULogic *logic = m_featureManager->GetECULogic(boom))
                logic->SetAutoSectionControl(enable);
        }
    }
    UpdateVehicleImplementState(false, true, false);
    UpdateSectionConfiguration(false, false);
    UpdateSwaths();
    NotifyGuidanceSettingsChanged();
}

bool TVerdaController::AreExportsDone() const
{
    if (m_features && m_features->IsAvailable(DataServiceFeature))
        return m_jobExportDone && m_cropvaneExportDone;
    return m_jobExportDone;
}

bool TVerdaController::IsSectionControlAllowed() const
{
    if (!AreExportsDone() || m_jobLoadInProgress || IsJobSwitchPending())
        return false;
    return !(m_features && m_features->IsEnabled(ControlledTrafficFeature)) || !m_controlledTrafficLinesChanging;
}

bool TVerdaController::IsSectionControlPermitted(int)
{
    bool permitted = IsSectionControlAllowed();
    QString reason;
    if (IsJobActive())
        permitted = permitted && (!FieldControllerPtr || FieldControllerPtr->IsActiveFieldAcceptable(reason));
    if (!ControllerScreens::SetupManager())
        return false;
    if (ConsoleParam(SetupClosedWhileApplyingParam).toBool() && ControllerScreens::IsSetupShown())
        return false;
    return permitted;
}

void TVerdaController::SetFieldLoaded(bool loaded)
{
    m_fieldLoaded = loaded;
    if (loaded)
        emit FieldLoaded();
}

bool TVerdaController::HasAllBoomInterfaces() const
{
    if (!m_featureManager)
        return false;
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        if (!m_featureManager->GetECULogic(boom))
            return false;
    }
    return true;
}

int TVerdaController::GetAvailableDriveCount(int modules) const
{
    return std::min(4 * modules - ConsoleParam(FanCountParam).toInt() - 2, MaxSeederDrives);
}

bool TVerdaController::IsScreenMasterSwitch(bool strict) const
{
    if (ConsoleParam(ImplementTypeParam).toInt() != SeederImplementType)
        return !ConsoleParam(VirtualMasterSwitchParam).toBool();
    const int source = ConsoleParam(SeederMasterSourceParam).toInt();
    if (source != ScreenMasterSource && (strict || source != SharedMasterSource))
        return false;
    if (ConsoleParam(SeederMasterInputParam).toInt() == 0)
        return true;
    return ConsoleParam(SeederMasterInputKindParam).toInt() != 1;
}

bool TVerdaController::IsMasterSwitchOn() const
{
    const TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    return !device || device->IsMasterSwitchOn();
}

float TVerdaController::GetLightbarLEDWidth() const
{
    return float(ConsoleParam(LightbarWidthParam).toDouble() / LightbarLEDCount);
}

void TVerdaController::SetHeadlandActive(bool store)
{
    if (!m_headlandManager)
        return;
    m_headlandManager->UpdateHeadland(store);
    m_headlandManager->SetHeadlandEnabled(ConsoleParam(HeadlandSwathsParam).toDouble() > 0.0);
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
