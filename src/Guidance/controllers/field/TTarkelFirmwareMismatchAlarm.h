#ifndef TTARKELFIRMWAREMISMATCHALARM_H
#define TTARKELFIRMWAREMISMATCHALARM_H

#include "TAlarm.h"

// Tarkel section/rate ECUs run another firmware than the console expects; whoever
// raises it fills in the display text. It hands itself to the central controller's
// alarm manager.
class TTarkelFirmwareMismatchAlarm : public TAlarm
{
    Q_OBJECT

public:
    TTarkelFirmwareMismatchAlarm();
};

#endif
