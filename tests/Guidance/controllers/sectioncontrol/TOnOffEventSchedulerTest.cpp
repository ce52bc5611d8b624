#include "TOnOffEventScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <string>

namespace on_off_event_scheduler_test {

// The scheduler a millisecond at a time: each stage holds its length's worth of
// milliseconds, and the last one to leave it is what it puts out (and what its window
// still sees).
class TMillisecondScheduler
{
public:
    TMillisecondScheduler(int onMs, int offMs) { SetTimes(onMs, offMs); }

    // A stage whose length changes starts again from off.
    void SetTimes(int onMs, int offMs)
    {
        m_OnIsLonger = onMs > offMs;
        const std::size_t delay = std::size_t(std::min(onMs, offMs));
        const std::size_t filter = std::size_t(std::max(onMs, offMs) - std::min(onMs, offMs));
        if (delay != m_Delay.samples.size())
            m_Delay = SStage(delay);
        if (filter != m_Filter.samples.size())
            m_Filter = SStage(filter);
    }

    void Update(bool state, int stepMs)
    {
        if (m_Filter.samples.empty()) {
            m_Delay.Feed(state, stepMs);
            return;
        }
        m_Filter.Feed(state, stepMs);
        const auto &seen = m_Filter.samples;
        const bool last = m_Filter.left;
        const bool verdict = m_OnIsLonger ? last && std::all_of(seen.begin(), seen.end(), [](bool on) { return on; })
                                          : last || std::any_of(seen.begin(), seen.end(), [](bool on) { return on; });
        m_Delay.Feed(verdict, stepMs);
    }
    bool State() const { return m_Delay.left; }

private:
    struct SStage
    {
        explicit SStage(std::size_t length) : samples(length, false) {}
        void Feed(bool state, int stepMs)
        {
            for (int k = 0; k < stepMs; ++k) {
                samples.push_back(state);
                left = samples.front();
                samples.pop_front();
            }
        }
        std::deque<bool> samples;
        bool left = false;
    };

    bool m_OnIsLonger = false;
    SStage m_Delay {0};
    SStage m_Filter {0};
};

} // namespace on_off_event_scheduler_test

namespace {

// Input and expected output, one character per 0.1 s update, '1' for on.
struct SCase
{
    float on;
    float off;
    std::string input;
    std::string output;
};

std::string Feed(TOnOffEventScheduler &scheduler, const std::string &input, bool resetTimes = false,
                float on = 0, float off = 0)
{
    std::string output;
    for (const char c : input) {
        if (resetTimes)
            scheduler.SetTimes(on, off);
        scheduler.Update(c == '1', 0.1f);
        output += scheduler.State() ? '1' : '0';
    }
    return output;
}

TEST(OnOffEventScheduler, DelaysAndSwallowsShortPeriodsTowardsTheLongerDelay)
{
    const SCase cases[] = {
        {0.0f, 0.0f, "1101001", "1101001"},
        {0.3f, 0.3f, "11111100000000", "00011111100000"},
        {0.25f, 0.25f, "11111", "00111"},
        // On takes longer: a short on pulse never reaches the output.
        {0.5f, 0.2f, "11111111100000", "00000111111000"},
        {0.5f, 0.2f, "1100000000", "0000000000"},
        {0.5f, 0.2f, "111011111100000", "000000000111000"},
        // Off takes longer: a short gap never reaches the output.
        {0.2f, 0.5f, "1111000000000", "0011111110000"},
        {0.2f, 0.5f, "1111001000000000", "0011111111110000"},
    };
    for (const SCase &c : cases) {
        TOnOffEventScheduler scheduler;
        scheduler.SetTimes(c.on, c.off);
        EXPECT_EQ(Feed(scheduler, c.input), c.output) << c.on << "/" << c.off << " " << c.input;

        // Setting the same delays at every update disturbs nothing.
        TOnOffEventScheduler reset;
        reset.SetTimes(c.on, c.off);
        EXPECT_EQ(Feed(reset, c.input, true, c.on, c.off), c.output) << c.on << "/" << c.off << " " << c.input;
    }
}

TEST(OnOffEventScheduler, CopiesCarryTheirHistory)
{
    TOnOffEventScheduler scheduler;
    scheduler.SetTimes(0.5f, 0.2f);
    Feed(scheduler, "1111");
    TOnOffEventScheduler copy = scheduler;
    EXPECT_EQ(Feed(copy, "1111100000"), Feed(scheduler, "1111100000"));
}

TEST(OnOffEventScheduler, StepsOfZeroAndStepsBeyondTheDelay)
{
    TOnOffEventScheduler scheduler;
    scheduler.SetTimes(0.3f, 0.3f);
    scheduler.Update(true, 0.0f);
    EXPECT_FALSE(scheduler.State());
    // A step longer than the delay passes the change in the same update.
    scheduler.Update(true, 1.0f);
    EXPECT_TRUE(scheduler.State());
    scheduler.Update(false, 0.0f);
    EXPECT_TRUE(scheduler.State());
}

TEST(OnOffEventScheduler, ChangingOneDelayRestartsOnlyItsStage)
{
    TOnOffEventScheduler scheduler;
    scheduler.SetTimes(0.5f, 0.2f);
    Feed(scheduler, "1111111111");
    ASSERT_TRUE(scheduler.State());
    // The pure delay keeps its length (0.2 s) and its "on" history; only the filter
    // window (now 0.4 s) starts from off, so the output drops once that "off" has gone
    // through the delay and comes back when the window is all on again.
    scheduler.SetTimes(0.6f, 0.2f);
    EXPECT_EQ(Feed(scheduler, "11111111"), "11000011");

    // Changing the shorter delay refills the delay stage with "off" at once.
    TOnOffEventScheduler other;
    other.SetTimes(0.3f, 0.3f);
    Feed(other, "11111");
    ASSERT_TRUE(other.State());
    other.SetTimes(0.4f, 0.4f);
    EXPECT_FALSE(other.State());
}

// A section holds its state for many epochs and then changes, at epochs that come
// unevenly, some at once after the one before, and now and then its delays change:
// however long it was steady, it switches when the millisecond model does.
TEST(OnOffEventScheduler, SwitchesLikeTheMillisecondModelAfterLongSteadyStretches)
{
    const std::pair<int, int> delays[] = {{0, 0}, {300, 300}, {0, 600}, {600, 0}, {500, 200}, {200, 500}, {350, 0}};
    constexpr int DelayCount = int(sizeof(delays) / sizeof(delays[0]));
    const int steps[] = {0, 1, 33, 100, 100, 100, 250, 700};
    std::mt19937 random(186);
    for (int first = 0; first < DelayCount; ++first) {
        auto delay = delays[first];
        TOnOffEventScheduler scheduler;
        scheduler.SetTimes(float(delay.first) / 1000.0f, float(delay.second) / 1000.0f);
        on_off_event_scheduler_test::TMillisecondScheduler model(delay.first, delay.second);
        bool state = false;
        for (int epoch = 0; epoch < 3000; ++epoch) {
            // Runs of a few epochs up to about a hundred.
            if (random() % 40 == 0)
                state = !state;
            if (random() % 500 == 0) {
                delay = delays[random() % DelayCount];
                scheduler.SetTimes(float(delay.first) / 1000.0f, float(delay.second) / 1000.0f);
                model.SetTimes(delay.first, delay.second);
            }
            const int step = steps[random() % (sizeof(steps) / sizeof(steps[0]))];
            scheduler.Update(state, float(step) / 1000.0f);
            model.Update(state, step);
            ASSERT_EQ(scheduler.State(), model.State())
                << "from " << delays[first].first << "/" << delays[first].second << " ms, now " << delay.first << "/"
                << delay.second << " ms, epoch " << epoch;
        }
    }
}

} // namespace

