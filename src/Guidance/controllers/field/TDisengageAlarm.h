#ifndef TDISENGAGEALARM_H
#define TDISENGAGEALARM_H

#include <atomic>

class TAlarm;

// Follows the steering engage state of the guidance information and tells the
// operator when steering engages and disengages. Only state 3 (engaged and ready)
// counts as engaged; nothing happens until that changes. Its two notices are handed
// to the central controller's alarm manager, which owns them.
class TDisengageAlarm
{
public:
    static constexpr int EngagedState = 3;

    TDisengageAlarm();
    virtual ~TDisengageAlarm() = default;

    void SetState(int steeringEngageState);
    bool IsEngaged() const;

    TAlarm *GetDisengagedAlarm() const { return m_disengagedAlarm; }
    TAlarm *GetEngagedAlarm() const { return m_engagedAlarm; }

private:
    TAlarm *m_disengagedAlarm;
    TAlarm *m_engagedAlarm;
    // Set from the guidance coordinator and the central controller, read anywhere.
    std::atomic<bool> m_engaged {false};
};

#endif
