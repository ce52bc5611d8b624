#include "TVerdaEventManager.h"

#include "AppNumbers.h"
#include "FeatureManagerParams.h"
#include "TFeatureManagerShared.h"

#include "EFeature.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAlarmWidget.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TEndOfRow.h"
#include "TFeatureManager.h"
#include "TGPSAPI.h"
#include "TGPSInfoProxy.h"
#include "TImplementSoundEventManager.h"
#include "TJobLoadCheck.h"
#include "TParamGetter.h"
#include "TRegionSettingsProxy.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSelectFile.h"
#include "TSetupManager.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"
#include "TWatchdogCoordinator.h"
#include "TWorldPoint.h"

#include <QCoreApplication>

namespace {

constexpr EParamID TarkelFirmwareCheckParam = EParamID(6578);
constexpr EParamID AlarmSoundParam = EParamID(12768);
constexpr EParamID SteeringEngageVisualParam = EParamID(13008);
constexpr EParamID SteeringDisengageVisualParam = EParamID(13004);
constexpr int TarkelFirmwareCheckOn = 2;
constexpr int SteeringEngagedAlarm = 13005;
constexpr int SteeringDisengagedAlarm = 13001;
constexpr int JobChooserScreen = 21;
// The GPS start-up alarms wait this many ticks for the receiver.
constexpr quint32 StartUpPatience = 20;
// An ISOBUS implement describes itself again after a restart (its pool may have to be
// sent anew): the restored job's implement check waits this many ticks for it.
constexpr quint32 ImplementAdoptionPatience = 120;
constexpr float MetresPerSecondToKph = 3.6f;

} // namespace

void TVerdaEventManager::CheckEvents()
{
    // This check runs on the GUI thread once a second: while it does, the console is
    // alive and the watchdog may be fed again.
    TWatchdogCoordinator::ClearFlags(1);
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    if (controller->HasStartupFailure()) {
        ShowFatalError();
        m_CheckTimer.stop();
        m_SoundTimer.stop();
        return;
    }
    if (controller->IsRestartRequired()) {
        RequestRestart();
        return;
    }
    if (!(m_StateFlags & WaitingForLegalNotice)) {
        CheckSteeringEvents();
        if (m_TickCounter % 10 == 0 && IntParam(ControllerTypeParam) == FeatureManagerShared::TarkelController
            && IntParam(TarkelFirmwareCheckParam) == TarkelFirmwareCheckOn)
            CheckTarkelFirmware();
    }
    if (m_StateFlags & SystemReady) {
        if (m_TickCounter % 10 == 0) {
            controller->RequestJobInfoStore();
            CheckDriftCorrection();
            CheckPrescriptionMapDistance();
            controller->CheckBaseStationPosition();
            CheckCorrectionSource();
        }
        if ((m_StateFlags & RestoredJobCheckPending) && m_RestoredJob) {
            ++m_RestoredJobWait;
            if (!IsImplementAwaited() || m_RestoredJobWait >= ImplementAdoptionPatience) {
                const std::shared_ptr<const TStoredJobImplement> job = std::move(m_RestoredJob);
                CheckRestoredJob(*job);
            }
        }
        TGPSInfoProxy gps;
        if (gps.GetFixQuality() == 0)
            controller->UpdateDriveDirection();
        if (controller->m_endOfRow)
            controller->m_endOfRow->Update(gps.GetPosition(), gps.GetHeading(), gps.GetSpeed() * MetresPerSecondToKph,
                                           gps.GetGPSDataEx().Reversing);
        if (m_TickCounter % (m_MemoryCheckSlow ? 60 : 2) == 0)
            CheckStorageAndMemory();
    } else if (!(m_StateFlags & WaitingForLegalNotice)) {
        if (IsCoreAvailable()) {
            CheckGPSDetection();
            if (TGPSInfoProxy().GetFixQuality() == 0)
                controller->UpdateDriveDirection();
            CheckGPSTime();
        }
        CheckLocalTime();
        if (IsCoreAvailable())
            CheckFirmwareLoaderLog();
        const quint32 started = GPSPositionDetected | GPSTimeReceived | LocalTimeSettled;
        if ((m_StateFlags & started) == started)
            EnterSystemReady();
    }
    ++m_TickCounter;
    if (m_StateFlags & WaitingForLegalNotice)
        return;
    if (m_TickCounter % 2 == 0) {
        CheckSerialPorts();
        CheckSectionMaster();
        CheckUSB();
        PromptNextPendingISOECU();
    }
    UpdateAlarmDisplay();
}

void TVerdaEventManager::CheckGPSDetection()
{
    if (m_StateFlags & GPSPositionDetected)
        return;
    if (TGPSInfoProxy().IsReferenceDataReceived()) {
        if (m_StateFlags & NoGPSAlarmRaised)
            Deactivate(m_NoGPSAlarm);
        m_StateFlags |= GPSPositionDetected;
        m_TickCounter = 0;
    } else if (m_TickCounter > StartUpPatience && !(m_StateFlags & NoGPSAlarmRaised)) {
        Activate(m_NoGPSAlarm);
        m_StateFlags |= NoGPSAlarmRaised;
    }
}

void TVerdaEventManager::CheckGPSTime()
{
    if (!(m_StateFlags & GPSPositionDetected) || (m_StateFlags & GPSTimeReceived))
        return;
    if (TRegionSettingsProxy::IsGPSTimeRecieved()) {
        m_StateFlags |= GPSTimeReceived;
        if (m_StateFlags & NoGPSTimeAlarmRaised)
            Deactivate(m_NoGPSTimeAlarm);
    } else if (m_TickCounter > StartUpPatience && !(m_StateFlags & NoGPSTimeAlarmRaised)) {
        Activate(m_NoGPSTimeAlarm);
        m_StateFlags |= NoGPSTimeAlarmRaised;
    }
}

void TVerdaEventManager::CheckLocalTime()
{
    if (m_StateFlags & LocalTimeSettled)
        return;
    if (BoolParam(GPSTimeAndDateReceivedParam)) {
        m_StateFlags |= LocalTimeSettled;
    } else if ((m_StateFlags & GPSTimeReceived) && !(m_StateFlags & NewLocalTimeAlarmRaised)) {
        if (TVerdaController *controller = VerdaControllerPtr)
            Activate(controller->m_timeEntryAlarm);
        m_StateFlags |= NewLocalTimeAlarmRaised | LocalTimeSettled;
        // The console's clock now runs on the receiver's time and date: jobs and tasks,
        // named and stamped by it, may be made from now on, and after a restart too, when
        // the new local time is not announced again.
        if (ConfigManager)
            ConfigManager->SetParam(GPSTimeAndDateReceivedParam, true, true);
    }
}

bool TVerdaEventManager::IsImplementAwaited()
{
    TVerdaController *controller = VerdaControllerPtr;
    TFeatureManager *features = controller ? controller->GetFeatureManager() : nullptr;
    return features && !features->IsControllerReady();
}

void TVerdaEventManager::CheckRestoredJob(const TStoredJobImplement &job)
{
    m_StateFlags &= ~RestoredJobCheckPending;
    m_RestoredJob.reset();
    TSystemSettingsProxy settings;
    // A job the operator closed or changed meanwhile is no longer the restored one.
    if (job.GetPath().isEmpty() || settings.GetActiveJobPath() != job.GetPath())
        return;
    auto *chooser = qobject_cast<TSelectFile *>(TScreenNavigator::GetScreen(JobChooserScreen));
    if (!chooser)
        return;
    // The job chooser warns by itself when the active job does not fit the implement.
    TParamGetter active;
    if (chooser->CanLoadJob(CheckJobImplementCompatibility(job, settings.GetActiveImplement(), active)))
        return;
    // Once the job is back the implement may have applied into it already: that stops
    // with the job, so that no task goes on that the master switch no longer ends.
    TVerdaController *controller = VerdaControllerPtr;
    if (controller && (m_StateFlags & SystemReady))
        controller->UnloadJob();
    settings.SetActiveJobFolder(QString());
}

void TVerdaEventManager::EnterSystemReady()
{
    // The restored job is judged as the last run stored it, read now, before it is
    // brought back and stored again. Until an ISOBUS implement has described itself
    // again, the configuration holds nothing of its channels and booms to compare the job
    // with: the job stays meanwhile, and the implement applies nothing before it is ready.
    const QString path = TSystemSettingsProxy().GetActiveJobPath();
    if (!path.isEmpty()) {
        auto job = std::make_shared<const TStoredJobImplement>(path);
        if (IsImplementAwaited()) {
            m_RestoredJob = std::move(job);
            m_StateFlags |= RestoredJobCheckPending;
            m_RestoredJobWait = 0;
        } else {
            CheckRestoredJob(*job);
        }
    }
    if (TVerdaController *controller = VerdaControllerPtr)
        controller->ReloadTaskDataJob();
    m_StateFlags |= SystemReady;
    // Whatever the implement shows at start-up is no change to announce.
    if (m_SoundEvents)
        m_SoundEvents->TakeSnapshot();
    m_SoundTimer.start();
}

// Only the steering controllers with an integrated receiver can tell whether the
// configured correction source suits their configuration.
void TVerdaEventManager::CheckCorrectionSource()
{
    TVerdaController *controller = VerdaControllerPtr;
    const int type = IntParam(ReceiverTypeParam);
    if (!controller || (type != 2 && type != 5) || controller->IsOnRoadMode())
        return;
    TGPSAPI *receiver = controller->m_gpsAPI;
    if (receiver && receiver->IsCorrectionCheckAvailable()
        && !receiver->IsCorrectionSupported(IntParam(CorrectionSourceParam)))
        m_CorrectionSourceDialog.ShowWindow(false);
}

void TVerdaEventManager::CheckUSB()
{
    const bool present = TSystemSettingsProxy().IsExternalDrivePresent();
    if (present && (!m_USBPresent || m_FirstUSBAnnouncementPending)) {
        emit USBPresent(true);
        m_USBPresent = true;
        m_FirstUSBAnnouncementPending = false;
    } else if (!present && (m_USBPresent || m_FirstUSBAnnouncementPending)) {
        m_USBPresent = false;
        emit USBPresent(false);
        m_FirstUSBAnnouncementPending = false;
    }
}

void TVerdaEventManager::UpdateAlarmDisplay()
{
    TVerdaController *controller = VerdaControllerPtr;
    TAlarmManager *alarms = controller ? controller->m_alarmManager : nullptr;
    TAlarmWidget *widget = MainScreen ? MainScreen->GetAlarmWidget() : nullptr;
    if (m_DisplayedAlarm && alarms && widget
        && alarms->GetHighestActivePriority() < m_DisplayedAlarm->GetPriority())
        widget->Collapse();
    if (!alarms)
        return;
    // An alarm cleared while its bar is opened out leaves the bar to the next one.
    if (m_DisplayedAlarm && widget && !m_DisplayedAlarm->IsAlarmTriggered())
        widget->Collapse();
    if (widget && widget->isVisible() && !widget->IsCollapsed())
        return;
    TAlarm *alarm = alarms->GetNextAlarm();
    if (!alarm) {
        if (widget)
            widget->SetVisible(false, false);
        m_DisplayedAlarm = nullptr;
    } else {
        const int id = alarm->GetParamID();
        const bool suppressed = (id == SteeringEngagedAlarm && !BoolParam(SteeringEngageVisualParam))
                                || (id == SteeringDisengagedAlarm && !BoolParam(SteeringDisengageVisualParam));
        if (!suppressed && widget) {
            if (id == SteeringEngagedAlarm || id == SteeringDisengagedAlarm)
                alarm->m_Muted = true;
            widget->EnableMuteBtn(BoolParam(AlarmSoundParam) && !alarm->m_Muted);
            auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
            TSetupManager *setup = application ? application->GetSetupManager() : nullptr;
            widget->enableSetupButton(!MainScreen->IsSetupShortcutsSuppressed() && alarm->HasSetupButton() && setup
                                      && setup->IsSetupAvailable());
            widget->SetAlarmDisplayPriority(alarm->GetPriority());
            widget->SetText(alarm->GetAlarmDisplayString());
            widget->SetInfoText(alarm->GetAlarmLongString());
            widget->SetInfoWidget(alarm->GetAlarmWidget());
            widget->SetSetupScreenId(alarm->GetGoToScreenId());
            widget->SetTaskWindowId(alarm->GetTaskWindowScreenId());
            widget->SetSpannerToolTip(alarm->GetSpannerToolTip());
            widget->SetAlarmId(id);
            if (!widget->isVisible() || alarm != m_DisplayedAlarm) {
                widget->SetVisible(true, false);
                // Expanded before it is placed, so that the bar is as tall as its text.
                if (alarm->GetAutoExpand())
                    widget->Expand();
                MainScreen->PlaceAlarmWidget(widget);
                m_DisplayedAlarm = alarm;
            }
        }
    }
    alarms->PlayAlarmSound(MainScreen ? MainScreen->GetSoundOutput() : nullptr);
}
