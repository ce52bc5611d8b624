#include "TSteeringManager.h"

#include "ConsoleObjects.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TSteeringAPI.h"
#include "TSteeringSettingsProxy.h"
#include "TVerdaController.h"

#include <QCoreApplication>

namespace {

// "Automatic Steering Status Window": 1 and 2 show the window instead of the alarm.
constexpr EParamID StatusWindowParam = EParamID(12770);
constexpr int HideAlarmMs = 2000;
constexpr int PollMs = 200;

// The engage state codes of the guidance information.
constexpr int SteeringNotAvailable = 0;
constexpr int ReadyNotEngaged = 2;

} // namespace

TSteeringManager *TSteeringManager::Instance()
{
    static TSteeringManager manager;
    return &manager;
}

TSteeringManager::TSteeringManager()
    : m_UnableToEngageAlarm(new TAlarm(13009, QCoreApplication::translate("TAlarm", "Steering Unable To Engage"), 2, 1,
                                       2, EDiagnosticComponent(2), 40002, EDTCSeverity(1), QString(), -999, -1,
                                       QString(), QString(), false, 0))
    , m_PollTimer(new QTimer(this))
{
    // The touch did nothing: the bar says why at once, where the operator looks.
    m_UnableToEngageAlarm->SetAutoExpand(true);
    if (TAlarmManager *alarms = ConsoleAlarms())
        alarms->AddAlarm(m_UnableToEngageAlarm);
    else
        m_OwnsAlarm = true;
    m_HideTimer.setSingleShot(true);
    connect(&m_HideTimer, &QTimer::timeout, this, &TSteeringManager::DisableUnableToEngageAlarm);
    m_PollTimer->setInterval(PollMs);
    connect(m_PollTimer, &QTimer::timeout, this, &TSteeringManager::CheckForSteeringDeviceConnected);
    connect(&m_WatchTimer, &QTimer::timeout, this, &TSteeringManager::OnFailedSteeringEngageRequest);
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::LegalAcknowledged, this, &TSteeringManager::OnLegalAcknowledged);
}

TSteeringManager::~TSteeringManager()
{
    if (m_OwnsAlarm)
        delete m_UnableToEngageAlarm;
}

// A raised alarm stays as it is, its hide timer included. An alarm switched off would
// show nothing: the status window, which lists the conditions, answers instead.
void TSteeringManager::ReportUnableToEngage(const QString &reason)
{
    TAlarmManager *alarms = ConsoleAlarms();
    const int window = ConfigManager ? ConfigManager->GetParam(StatusWindowParam).toInt() : 0;
    if (!alarms || m_OwnsAlarm || window == 1 || window == 2 || !m_UnableToEngageAlarm->GetEnabled()) {
        emit SteeringStatusWindowDisplayRequest();
        return;
    }
    if (m_UnableToEngageAlarm->IsAlarmTriggered())
        return;
    m_UnableToEngageAlarm->SetAlarmLongString(reason.isEmpty() ? RefusalReason() : reason);
    alarms->ActivateAlarm(m_UnableToEngageAlarm);
    m_HideTimer.start(HideAlarmMs);
}

QString TSteeringManager::RefusalReason() const
{
    const TGPSInfoProxy gps;
    if (gps.IsGPSLost())
        return tr("There is no GPS fix.");
    if (gps.GetUnacknowledgedJump() >= 0.0)
        return tr("GPS position jumped: acknowledge the alarm.");
    if (!gps.IsFixSettled())
        return tr("The GPS fix has only just returned. Touch again once it has held.");
    TSteeringAPI *steering = ConsoleSteering();
    if (!steering || !VerdaControllerPtr || !VerdaControllerPtr->m_steeringLinked || !steering->IsControllerConnected())
        return tr("No steering controller is connected.");
    if (!TGuidanceInfoProxy().IsEngageAllowed())
        return tr("Steering cannot be engaged while a setup or calibration screen is open.");
    if (!steering->IsControllerReady())
        return tr("The steering controller is not ready to engage.");
    return tr("The conditions to engage are not met: the steering status window lists them.");
}

void TSteeringManager::Engage(TSteeringAPI *steering)
{
    DisableUnableToEngageAlarm();
    steering->Engage();
    // The steering interface engages nothing on a fix lost since it was looked at.
    if (!TGPSInfoProxy().IsFixSettled())
        ReportUnableToEngage();
}

void TSteeringManager::OnSteeringEngageUnavailableRequested()
{
    ReportUnableToEngage(tr("Engaging was not possible when the button was touched. Touch it again."));
}

void TSteeringManager::DisableUnableToEngageAlarm()
{
    TAlarmManager *alarms = ConsoleAlarms();
    if (alarms && !m_OwnsAlarm && m_UnableToEngageAlarm->IsAlarmTriggered())
        alarms->DeactivateAlarm(m_UnableToEngageAlarm);
}

void TSteeringManager::OnSteeringEngageToggleRequested(EVantaSteeringEngageSourceType)
{
    const TGuidanceInfoProxy guidance;
    TSteeringAPI *steering = ConsoleSteering();
    switch (guidance.GetSteeringEngageState()) {
    case ReadyNotEngaged:
        if (steering && !steering->IsVirtualEngageAllowed()) {
            emit VirtualSteeringDisallowedDisplayRequest();
            return;
        }
        // The engage state is the last epoch's; the fix may have been lost since, or be
        // one that came back only now.
        if (steering && guidance.IsEngageAllowed() && TGPSInfoProxy().IsFixSettled()) {
            Engage(steering);
            return;
        }
        ReportUnableToEngage();
        return;
    case 1:
    case 3:
    case 4:
        if (steering) {
            steering->Disengage();
            return;
        }
        ReportUnableToEngage();
        return;
    default:
        // Not available, or a state no engage may come from.
        ReportUnableToEngage();
        return;
    }
}

void TSteeringManager::OnSteeringEngageDoubleClickToggleRequested()
{
    TSteeringAPI *steering = ConsoleSteering();
    if (!steering || !VerdaControllerPtr || !VerdaControllerPtr->m_steeringLinked) {
        ReportUnableToEngage();
        return;
    }
    if (steering->IsEngaged()) {
        steering->Disengage();
        return;
    }
    // Without a receiver, or on a fix that has not yet held, nothing may engage, whatever
    // the controller says of itself.
    if (steering->IsControllerReady() && TSteeringSettingsProxy().GetSteeringStatus(nullptr)
        && TGPSInfoProxy().IsFixSettled()) {
        Engage(steering);
        m_EngageRequested = true;
        return;
    }
    ReportUnableToEngage();
}

void TSteeringManager::OnLegalAcknowledged()
{
    m_LegalAcknowledged = true;
    CheckForSteeringDeviceConnected();
}

void TSteeringManager::CheckForSteeringDeviceConnected()
{
    if (!m_LegalAcknowledged)
        return;
    TSteeringAPI *steering = ConsoleSteering();
    if (steering && steering->IsControllerConnected()) {
        m_PollTimer->stop();
        m_LastReasonCode = steering->GetReasonCodeA();
        m_WatchTimer.start(PollMs);
        return;
    }
    if (!m_PollTimer->isActive())
        m_PollTimer->start();
}

// A new reason code after an engage is the controller's verdict on it.
void TSteeringManager::OnFailedSteeringEngageRequest()
{
    TSteeringAPI *steering = ConsoleSteering();
    if (!steering || !steering->IsControllerConnected()) {
        m_WatchTimer.stop();
        CheckForSteeringDeviceConnected();
        return;
    }
    const int reason = steering->GetReasonCodeA();
    if (reason == m_LastReasonCode)
        return;
    m_LastReasonCode = reason;
    if (m_EngageRequested) {
        m_EngageRequested = false;
        if (TGuidanceInfoProxy().GetSteeringEngageState() == SteeringNotAvailable)
            ReportUnableToEngage();
    } else if (!steering->GetControllerFlag()) {
        ReportUnableToEngage();
    }
}
