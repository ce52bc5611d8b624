#ifndef TDISENGAGEALARM_H
#define TDISENGAGEALARM_H

#include <atomic>

// Follows the steering engage state of the guidance information and tells the
// operator when steering engages and disengages. Only state 3 (engaged and ready)
// counts as engaged; nothing happens until that changes.
class TDisengageAlarm
{
public:
    static constexpr int EngagedState = 3;

    TDisengageAlarm() = default;
    virtual ~TDisengageAlarm() = default;

    void SetState(int steeringEngageState);
    bool IsEngaged() const;

private:
    // Set from the guidance coordinator and the central controller, read anywhere.
    std::atomic<bool> m_engaged {false};
};

#endif
