/*
 * Turns the loss and return of GPS into one alarm; the central controller and its alarm manager
 * must exist at construction. The loss cause is read on each activation and set before the alarm
 * goes up, so the text fits the present loss.
 */
#include "TGPSLostAlarm.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TGPSInfoProxy.h"
#include "TVerdaController.h"

TGPSLostAlarm::TGPSLostAlarm()
    : m_alarm(new TAlarm(13021, TAlarm::tr("GPS Lost"), 1, 1, -1, EDiagnosticComponent(1), 30407, EDTCSeverity(2),
                         QString(), -999, -1, QString(""), QString(), false, 0))
{
    VerdaControllerPtr->m_alarmManager->AddAlarm(m_alarm);
}

void TGPSLostAlarm::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
    if (!alarms)
        return;
    alarms->DeactivateAlarm(m_alarm);
    if (!active)
        return;
    // The bar's explanation says why the GPS went.
    m_alarm->SetAlarmLongString(TGPSInfoProxy().GetLossCause());
    alarms->ActivateAlarm(m_alarm);
}
