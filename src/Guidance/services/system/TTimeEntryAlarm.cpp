/*
 * Puts the clock's date and time under the alarm's name when the alarm goes from not triggered to
 * triggered, and writes the clock's hour and minute back as user time on acknowledgement.
 */
#include "TTimeEntryAlarm.h"

#include "TRegionSettingsProxy.h"
#include "TServiceControllerServices.h"

#include <QTime>

TTimeEntryAlarm::TTimeEntryAlarm(int id, const QString &name, int priority, int audioType, int displayTime)
    : TAlarm(id, name, priority, audioType, displayTime, EDiagnosticComponent(0), 20007, EDTCSeverity(2),
             TAlarm::tr("Time not set"), -999, -1, QString(""), QString(), false, 0)
    , m_Name(GetAlarmDisplayString())
{
}

void TTimeEntryAlarm::SetAlarmTriggered(bool triggered)
{
    // Read before the base call, which may change the state; a repeated true leaves the text as it
    // is.
    const bool raised = triggered && !IsAlarmTriggered();
    TAlarm::SetAlarmTriggered(triggered);
    if (!raised)
        return;
    TRegionSettingsProxy region;
    SetAlarmDisplayString(m_Name + QStringLiteral("\n %1 - %2").arg(region.GetDateString(), region.GetTimeString()));
}

void TTimeEntryAlarm::OnAlarmAck()
{
    TRegionSettingsProxy region;
    const QTime now = region.GetTime();
    if (ServiceControllerServices)
        ServiceControllerServices->SetUserTime(now.hour(), now.minute());
    TTimeEntryAlarm::SetAlarmTriggered(false);
    TAlarm::OnAlarmAck();
}
