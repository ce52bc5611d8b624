#ifndef TONOFFEVENTSCHEDULER_H
#define TONOFFEVENTSCHEDULER_H

#include <cstdint>
#include <deque>
#include <utility>

// Delays one section's switching by a switch-on and a separate switch-off delay, so the
// implement acts where the section reaches the ground rather than where the decision
// was made. Two stages: a pure delay of the shorter delay, behind a window of the
// difference that swallows short periods in the direction of the longer delay (a brief
// on pulse when switching on takes longer, a brief gap when switching off does).
// A plain value: copying it copies its whole history. Not locked; one owner thread.
class TOnOffEventScheduler
{
public:
    TOnOffEventScheduler() = default;

    // Delays in seconds. A stage whose length changes starts again from "off"; calling
    // it again with the same delays disturbs nothing.
    void SetTimes(float onDelay, float offDelay);
    // Feeds the desired state; dt is the time since the previous update in seconds.
    void Update(bool state, float dt);
    // The delayed state.
    bool State() const;

private:
    // Run-length coded history: newest at the front, oldest (the output) at the back.
    struct SStage
    {
        std::deque<std::pair<bool, std::int32_t>> history;
        std::int32_t length = -1;
        bool fallback = false;

        void SetLength(std::int32_t newLength);
        void Feed(bool state, std::int32_t step);
    };

    SStage m_delay;
    SStage m_filter;
    bool m_onIsLonger = false;
};

#endif
