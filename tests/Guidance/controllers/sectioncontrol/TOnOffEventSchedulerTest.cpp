#include "TOnOffEventScheduler.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
