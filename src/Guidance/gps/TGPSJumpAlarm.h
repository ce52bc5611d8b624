#ifndef TGPSJUMPALARM_H
#define TGPSJUMPALARM_H

#include "TAlarm.h"

// "GPS position jumped 220 m": the receiver's position moved further than the vehicle can
// have driven and held at its new place, which the console now takes as the vehicle's.
// Nothing steers on that place until the operator has acknowledged the alarm on the bar
// (its hide button), which also clears it.
class TGPSJumpAlarm : public TAlarm
{
    Q_OBJECT

public:
    TGPSJumpAlarm();

    // The display text with the distance, in whole metres. Any thread.
    void SetDistance(double metres);
    void OnAlarmAck() override;
};

#endif
