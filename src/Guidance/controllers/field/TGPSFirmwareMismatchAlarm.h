#ifndef TGPSFIRMWAREMISMATCHALARM_H
#define TGPSFIRMWAREMISMATCHALARM_H

#include "TAlarm.h"

// The receiver runs older firmware than the console's firmware package holds. The
// display text's "%1" stands for the receiver's name until the alarm is raised. It hands
// itself to the central controller's alarm manager.
class TGPSFirmwareMismatchAlarm : public TAlarm
{
    Q_OBJECT

public:
    TGPSFirmwareMismatchAlarm();

    // Acknowledging only takes the alarm down, so that the event manager can raise it
    // again when the receiver next reports its version.
    void OnAlarmAck() override;
};

#endif
