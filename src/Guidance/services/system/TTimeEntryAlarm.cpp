#include "TTimeEntryAlarm.h"

TTimeEntryAlarm::TTimeEntryAlarm(int id, const QString &name, int priority, int audioType, int displayTime)
    : TAlarm(id, name, priority, audioType, displayTime, EDiagnosticComponent(0), 20007, EDTCSeverity(2),
             TAlarm::tr("Time not set"), -999, -1, QString(""), QString(), false, 0)
{
}
