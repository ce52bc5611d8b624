/*
 * Builds the alarm with fixed settings and adds it to the alarm manager, so
 * ServiceControllerServices must exist before construction.
 */
#include "TWirelessConnectionLostAlarm.h"

#include "TAlarmManager.h"
#include "TServiceControllerServices.h"

TWirelessConnectionLostAlarm::TWirelessConnectionLostAlarm()
    : TAlarm(13422, TAlarm::tr("Lost Wireless Connection"), 3, 1, -1, EDiagnosticComponent(0), 20023, EDTCSeverity(1),
             TAlarm::tr("Wireless Connection Lost"), -999, -1, QString(""), QString(), false, 0)
{
    ServiceControllerServices->GetAlarmManager()->AddAlarm(this);
}
