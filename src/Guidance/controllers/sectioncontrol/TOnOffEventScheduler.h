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
    // The delayed state. Inline: every section's states are read each epoch.
    bool State() const { return m_output; }

private:
    // Run-length coded history: newest at the front, oldest (the output) at the back.
    struct SStage
    {
        std::deque<std::pair<bool, std::int32_t>> history;
        std::int32_t length = -1;
        bool fallback = false;
        // What the stage puts out: its oldest state, or the fallback without history.
        // Kept apart from the history, which every section's state reads each epoch.
        bool output = false;
        // The history is one run: a steady stage fed its own state keeps it as it is.
        bool single = false;

        void SetLength(std::int32_t newLength);
        void Feed(bool state, std::int32_t step);
        void Settle();
    };

    void Settle();

    // The state whose feeding changes nothing while both stages hold one run of it (-1
    // while they do not), and the delayed state: the only parts a steady section's update
    // reads, kept ahead of the histories.
    std::int8_t m_settled = -1;
    bool m_output = false;
    bool m_onIsLonger = false;
    SStage m_delay;
    SStage m_filter;
};

#endif
