#ifndef TGPSLOSTALARM_H
#define TGPSLOSTALARM_H

class TAlarm;

// Holds the "GPS Lost" alarm, which it hands to the central controller's alarm manager,
// and raises or clears it as the GPS comes and goes.
class TGPSLostAlarm
{
public:
    TGPSLostAlarm();
    virtual ~TGPSLostAlarm() = default;

    // A fresh activation always starts from a cleared alarm; repeating the same state
    // does nothing.
    void SetActive(bool active);

private:
    bool m_active = false;
    TAlarm *m_alarm;
};

#endif
