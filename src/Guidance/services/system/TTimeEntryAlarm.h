#ifndef TTIMEENTRYALARM_H
#define TTIMEENTRYALARM_H

#include "TAlarm.h"

// Tells the operator that the console's local time was just taken from GPS. Its
// trouble code is "Time not set". Raised, it shows the clock's date and time; the
// operator's acknowledgement confirms the clock as it stands, to the minute.
class TTimeEntryAlarm : public TAlarm
{
    Q_OBJECT

public:
    TTimeEntryAlarm(int id, const QString &name, int priority, int audioType, int displayTime);

    void SetAlarmTriggered(bool triggered) override;
    void OnAlarmAck() override;

private:
    // The name the date and time are shown under: the alarm is raised again every second
    // while it stands, and each raising shows one date and time below it, not another line.
    QString m_Name;
};

#endif
