#ifndef TWIRELESSCONNECTIONLOSTALARM_H
#define TWIRELESSCONNECTIONLOSTALARM_H

#include "TAlarm.h"

// "Lost Wireless Connection": the console's wireless adaptor lost its network. It hands
// itself to the central controller's alarm manager.
class TWirelessConnectionLostAlarm : public TAlarm
{
    Q_OBJECT

public:
    TWirelessConnectionLostAlarm();
};

#endif
