/*
 * Builds the alarm with fixed settings and registers it, so the central controller and its alarm
 * manager must exist before it is constructed.
 */
#include "TTarkelFirmwareMismatchAlarm.h"

#include "TAlarmManager.h"
#include "TVerdaController.h"

TTarkelFirmwareMismatchAlarm::TTarkelFirmwareMismatchAlarm()
    : TAlarm(13072, QString(""), 3, 1, -1, EDiagnosticComponent(3), 50000, EDTCSeverity(1),
             TAlarm::tr("Tarkel Firmware Mismatch"), -999, -1, QString(""), QString(), false, 0)
{
    VerdaControllerPtr->m_alarmManager->AddAlarm(this);
}
