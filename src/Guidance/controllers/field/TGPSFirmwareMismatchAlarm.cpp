/*
 * Builds and registers the outdated-firmware alarm, so the central controller and its alarm
 * manager must exist first; acknowledging it clears the triggered state and nothing else.
 */
#include "TGPSFirmwareMismatchAlarm.h"

#include "TAlarmManager.h"
#include "TVerdaController.h"

TGPSFirmwareMismatchAlarm::TGPSFirmwareMismatchAlarm()
    : TAlarm(13069, TAlarm::tr("%1 firmware version is outdated. Please upgrade %1 firmware."), 3, 1, -1,
             EDiagnosticComponent(1), 30409, EDTCSeverity(1), TAlarm::tr("GPS Firmware Version is outdated."), -999, -1,
             QString(""), QString(), false, 0)
{
    VerdaControllerPtr->m_alarmManager->AddAlarm(this);
}

void TGPSFirmwareMismatchAlarm::OnAlarmAck()
{
    SetAlarmTriggered(false);
}
