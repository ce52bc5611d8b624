#include "TVerdaEventManager.h"

#include "EFeature.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TLLAdapter.h"
#include "TMasterSwitchViaConsole.h"
#include "TRegionSettingsProxy.h"
#include "TScreenNavigator.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"

#include <QCoreApplication>

namespace {

constexpr int CheckInterval = 1000;
constexpr int SoundInterval = 500;
constexpr EFeature CoreFeature = EFeature(0);
constexpr EFeature OnlineDataFeature = EFeature(13);
constexpr EParamID GPSTimeAndDateReceivedParam = EParamID(12741);
constexpr EParamID ReceiverTypeParam = EParamID(12570);
constexpr EParamID ControllerTypeParam = EParamID(6565);
constexpr int MakersSeederController = 3;
constexpr int MasterStatusScreen = 63;

// The master status window was opened for a switch-on that could not be honoured, and
// neither a switch-off nor a switch-on that went through has followed. It outlives the
// windows, so that rebuilt screens do not bring the window back for the same switch-on.
bool MasterStatusShown = false;

// Receiver types, by their number in parameter 12570.
constexpr int IntegratedSteeringReceiver = 2;
constexpr int QuillonReceiver = 4;
constexpr int IntegratedSteeringReceiverWithBootloader = 5;

// Exit codes the start-up environment acts on.
constexpr int PowerDownCode = 2;
constexpr int RestartCode = 3;
constexpr int IntegratedReceiverUpgradeCode = 4;
constexpr int IntegratedReceiverRecoveryCode = 5;
constexpr int QuillonUpgradeCode = 7;
constexpr int QuillonRecoveryCode = 8;
constexpr int TouchscreenRecalibrationCode = 9;
constexpr int TouchscreenSensitivityCode = 10;
constexpr int BootloaderUpgradeCode = 12;
constexpr int ReceiverNotReadyCode = 13;
constexpr int ReceiverUpgradeCode = 18;
constexpr int ConsoleSoftwareUpgradeCode = 19;
constexpr int NoUpgradeCode = 0;

int FirmwareUpgradeCode(int receiverType)
{
    const TVerdaController *controller = VerdaControllerPtr;
    switch (receiverType) {
    case IntegratedSteeringReceiver:
        return controller && controller->IsIntegratedSteeringReceiver(true) ? IntegratedReceiverUpgradeCode
                                                                            : IntegratedReceiverRecoveryCode;
    case QuillonReceiver:
        return controller && controller->IsQuillonReceiverReady() ? QuillonUpgradeCode : QuillonRecoveryCode;
    case IntegratedSteeringReceiverWithBootloader:
        if (!controller || !controller->IsIntegratedSteeringReceiver(true))
            return ReceiverNotReadyCode;
        return controller->CheckReceiverBootloaderVersion() ? ReceiverUpgradeCode : BootloaderUpgradeCode;
    default:
        return NoUpgradeCode;
    }
}

} // namespace

TVerdaEventManager::TVerdaEventManager(TAppFeatures *features)
    : m_CheckTimer(this)
    , m_Features(features)
{
}

void TVerdaEventManager::SetUp()
{
    m_SoundTimer.setInterval(SoundInterval);
    connect(&m_SoundTimer, &QTimer::timeout, this, &TVerdaEventManager::CheckSoundEvents);
    connect(&m_CheckTimer, &QTimer::timeout, this, &TVerdaEventManager::CheckEvents);
    m_CheckTimer.start(CheckInterval);
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    if (TMasterSwitchViaConsole *input = controller->m_masterSwitch) {
        connect(input, &TMasterSwitchViaConsole::SwitchStatusChanged, this,
                &TVerdaEventManager::OnExtMasterSwitchStateChanged);
        // A switch left on through a power cut is taken up like a change.
        input->ReportSwitchStatus();
    }
    // The job is marked active from the logging coordinator's thread once it is back.
    connect(controller, &TVerdaController::JobLoadIsComplete, this, &TVerdaEventManager::OnJobLoadIsComplete);
}

// The windows that the event manager listens to are built with the periodic checks.
void TVerdaEventManager::ConnectWindows()
{
}

void TVerdaEventManager::RequestRestart()
{
    ShutDownAndExit(RestartCode);
}

void TVerdaEventManager::ShutDownAndExit(int code)
{
    if (auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance()))
        application->ShutDownAndExit(code);
}

void TVerdaEventManager::OnLegalAcknowledged()
{
    m_TickCounter = 0;
    m_StateFlags &= ~WaitingForLegalNotice;
    if (m_Features && m_Features->IsAvailable(OnlineDataFeature))
        emit AutoLoginToCropvane();
    emit LegalAcknowledged();
    TLLAdapter::Instance()->SetLegalAcknowledged(true);
    RetryWaitingMasterSwitch();
}

// The start-up part of the tick: once the legal notice is acknowledged it waits for a
// GPS position, the GPS time and the local time, and then brings the active field and
// its job back. The checks of the ready console and the start-up alarms of the
// manager's own come with the rest of the system event checks.
void TVerdaEventManager::CheckEvents()
{
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller || controller->HasStartupFailure())
        return;
    if (!(m_StateFlags & (WaitingForLegalNotice | SystemReady))) {
        const bool core = m_Features && m_Features->IsAvailable(CoreFeature);
        if (core && !(m_StateFlags & GPSPositionDetected) && TGPSInfoProxy().IsReferenceDataReceived()) {
            m_StateFlags |= GPSPositionDetected;
            m_TickCounter = 0;
        }
        if (core && (m_StateFlags & GPSPositionDetected) && !(m_StateFlags & GPSTimeReceived)
            && TRegionSettingsProxy::IsGPSTimeRecieved())
            m_StateFlags |= GPSTimeReceived;
        if (!(m_StateFlags & LocalTimeSettled)) {
            if (ConfigManager && ConfigManager->GetParam(GPSTimeAndDateReceivedParam).toBool()) {
                m_StateFlags |= LocalTimeSettled;
            } else if ((m_StateFlags & GPSTimeReceived) && !(m_StateFlags & NewLocalTimeAlarmRaised)) {
                if (controller->m_alarmManager && controller->m_timeEntryAlarm)
                    controller->m_alarmManager->ActivateAlarm(controller->m_timeEntryAlarm);
                m_StateFlags |= NewLocalTimeAlarmRaised | LocalTimeSettled;
            }
        }
        const quint32 started = GPSPositionDetected | GPSTimeReceived | LocalTimeSettled;
        if ((m_StateFlags & started) == started) {
            controller->RestoreActiveTaskDataTask();
            m_StateFlags |= SystemReady;
        }
    }
    ++m_TickCounter;
}

void TVerdaEventManager::OnExtMasterSwitchStateChanged(bool MasterOn)
{
    // The input reports changes only: a switch-on not put through now would be lost.
    m_ExtMasterSwitch = MasterOn ? EExtMasterSwitch::Waiting : EExtMasterSwitch::Off;
    TVerdaController *controller = VerdaControllerPtr;
    TFeatureManager *features = controller ? controller->GetFeatureManager() : nullptr;
    if (!features)
        return;
    // A yield monitor records by itself; the switch only tells the console to keep the
    // task data.
    if (features->UsesYieldMonitorPanel()) {
        m_ExtMasterSwitch = EExtMasterSwitch::Off;
        controller->ScheduleTaskDataSave();
        return;
    }
    TBaseECUDeviceLogic *device = features->GetDeviceLogic();
    if (!device || (m_StateFlags & WaitingForLegalNotice))
        return;
    if (!MasterOn) {
        device->SetMasterSwitchOn(false);
        MasterStatusShown = false;
        return;
    }
    bool deferred = false;
    if (controller->IsReadyToApply(&deferred) || deferred) {
        device->SetNotReady(false);
        device->SetMasterSwitchOn(true);
        MasterStatusShown = false;
        m_ExtMasterSwitch = EExtMasterSwitch::Applied;
        return;
    }
    device->SetNotReady(true);
    TWindow *status = TScreenNavigator::GetScreen(MasterStatusScreen);
    if (status && !MasterStatusShown) {
        status->ShowWindow(false);
        MasterStatusShown = true;
    }
}

// Between the valid GPS clock and the job being back the console cannot apply; with
// the job active it can decide, and the operator need not switch again.
void TVerdaEventManager::OnJobLoadIsComplete()
{
    RetryWaitingMasterSwitch();
}

void TVerdaEventManager::RetryWaitingMasterSwitch()
{
    if (m_ExtMasterSwitch == EExtMasterSwitch::Waiting)
        OnExtMasterSwitchStateChanged(true);
}

void TVerdaEventManager::CheckSectionMaster()
{
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    TFeatureManager *features = controller->GetFeatureManager();
    TBaseECUDeviceLogic *device = features ? features->GetDeviceLogic() : nullptr;
    bool deferred = false;
    if (controller->IsReadyToApply(&deferred))
        return;
    if (deferred) {
        if (device)
            device->SetNotReady(false);
        return;
    }
    if (!device)
        return;
    if (device->IsMasterSwitchOn() || (ConfigManager && ConfigManager->GetParam(ControllerTypeParam).toInt() == MakersSeederController)) {
        device->SetMasterSwitchOn(false);
        // The console's switch stays on: it goes through again once the console can decide.
        if (m_ExtMasterSwitch == EExtMasterSwitch::Applied)
            m_ExtMasterSwitch = EExtMasterSwitch::Waiting;
        if (!controller->IsSprayerControlReady(1) && !device->IsReady())
            device->SetNotReady(true);
    }
    if (device->TakeMasterStatusRequest()) {
        TWindow *status = TScreenNavigator::GetScreen(MasterStatusScreen);
        if (status && !status->isVisible())
            status->ShowWindow(false);
    }
}

void TVerdaEventManager::OnFatalErrorConfirmed()
{
    ShutDownAndExit(PowerDownCode);
}

void TVerdaEventManager::OnRestartConfirmed()
{
    ShutDownAndExit(RestartCode);
}

void TVerdaEventManager::OnFirmwareUpgradeConfirmed()
{
    const int receiverType = ConfigManager ? ConfigManager->GetParam(ReceiverTypeParam).toInt() : 0;
    ShutDownAndExit(FirmwareUpgradeCode(receiverType));
}

void TVerdaEventManager::OnRecalibrateTouchscreen()
{
    ShutDownAndExit(TouchscreenRecalibrationCode);
}

void TVerdaEventManager::OnTouchscreenSensitivity()
{
    ShutDownAndExit(TouchscreenSensitivityCode);
}

void TVerdaEventManager::OnConsoleSoftwareUpgrade()
{
    ShutDownAndExit(ConsoleSoftwareUpgradeCode);
}

// The periodic checks, the dialogs and the ISOBUS prompts come with the system event
// checks; until then these slots take their signals and do nothing.
void TVerdaEventManager::onBrightnessChanged(TBrightnessController::Mode, double) {}
void TVerdaEventManager::OnCrashReportsExported() {}
void TVerdaEventManager::OnIncorrectPowerDownAcknowledged() {}
void TVerdaEventManager::OnNH3Acknowledge() {}
void TVerdaEventManager::CheckSoundEvents() {}
void TVerdaEventManager::OnLostGPS() {}
void TVerdaEventManager::UpgradeFirmware() {}
void TVerdaEventManager::FirmwareUpgradeWarning() {}
void TVerdaEventManager::showBrightnessMessage() {}
void TVerdaEventManager::OnTarkelFirmwareUpgrade(QString) {}
void TVerdaEventManager::OnABLinePointBTooClose(bool) {}
void TVerdaEventManager::OnTCSaving(bool) {}
void TVerdaEventManager::OnGPSReceiverFirmwareVersionChanged(QString) {}
void TVerdaEventManager::OnWirelessConnectionLost(bool) {}
void TVerdaEventManager::OnTCPoolActivated(Implement_control::ECU *) {}
void TVerdaEventManager::OnAddPendingISOECU(Implement_control::ECU *) {}
void TVerdaEventManager::CreateNewISOImplement() {}
void TVerdaEventManager::BlacklistPendingISOECU() {}
void TVerdaEventManager::ReleasePendingISOECU() {}
void TVerdaEventManager::OnImplementsDetected(QList<TImplementInfo>) {}
void TVerdaEventManager::OnRequestLoadImplement(TImplementInfo) {}
void TVerdaEventManager::OnLoadImplementConfirmed(TImplementInfo) {}
