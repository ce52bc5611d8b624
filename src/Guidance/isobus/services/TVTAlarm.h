#ifndef TVTALARM_H
#define TVTALARM_H

#include "TAlarm.h"

// A console alarm raised for an alarm mask that a working set shows on the virtual
// terminal.
class TVTAlarm : public TAlarm
{
    Q_OBJECT

public:
    TVTAlarm(int alarmId, const QString &text, int priority, int audioType, int displayTime,
             EDiagnosticComponent component, int troubleCode, EDTCSeverity severity, int goToScreenId);
};

#endif
