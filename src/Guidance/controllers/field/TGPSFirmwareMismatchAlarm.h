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
};

#endif
