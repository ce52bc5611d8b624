#ifndef TTIMEENTRYALARM_H
#define TTIMEENTRYALARM_H

#include "TAlarm.h"

// Tells the operator that the console's local time was just taken from GPS. Its
// trouble code is "Time not set".
class TTimeEntryAlarm : public TAlarm
{
    Q_OBJECT

public:
    TTimeEntryAlarm(int id, const QString &name, int priority, int audioType, int displayTime);
};

#endif
