/*
 * Checks that a TLinearColorInterpolator turns a step out of lastStep into a position from 0 to 1
 * and blends the two placed colours around it. The constructor's last argument decides whether the
 * low and high colours take part as the ends of the scale.
 */
#include "TLinearColorInterpolator.h"

#include <gtest/gtest.h>

namespace {

struct SStepCase
{
    unsigned lastStep;
    unsigned step;
    QColor color;
};

// The failure text names the step, since a mismatch is reported from this shared loop and not from
// the calling test.
void ExpectSteps(const TColorInterpolator &scheme, std::initializer_list<SStepCase> cases)
{
    for (const SStepCase &c : cases)
        EXPECT_EQ(scheme.GetColor(c.lastStep, c.step), c.color) << c.step << " of " << c.lastStep;
}

} // namespace

TEST(TLinearColorInterpolatorTest, BlendsBetweenThePlacedColoursAndHoldsTheOutermostBeyondThem)
{
    TLinearColorInterpolator scheme(QColor(1, 1, 1), QColor(2, 2, 2), 3, false);
    // Added out of order: the scheme orders them by position.
    scheme.AddColor(1.0, QColor(0, 0, 200));
    scheme.AddColor(0.25, QColor(200, 0, 0));
    scheme.AddColor(0.5, QColor(200, 200, 0));
    // Step 3 of 8 is 0.375, halfway from 0.25 to 0.5, so green is 100. Step 3 of 4 is 0.75,
    // halfway from 0.5 to 1.0, giving (100, 100, 100).
    ExpectSteps(scheme, {{4, 0, QColor(200, 0, 0)},
                         {4, 1, QColor(200, 0, 0)},
                         {8, 3, QColor(200, 100, 0)},
                         {4, 2, QColor(200, 200, 0)},
                         {4, 3, QColor(100, 100, 100)},
                         {4, 4, QColor(0, 0, 200)},
                         // A scale of one step shows its start.
                         {0, 0, QColor(200, 0, 0)}});
    // With the flag false, the low and high colours are still kept and handed out, though the
    // blend above ignores them.
    EXPECT_EQ(scheme.GetLowColor(), QColor(1, 1, 1));
    EXPECT_EQ(scheme.GetHighColor(), QColor(2, 2, 2));
    EXPECT_EQ(scheme.GetListIndex(), 3u);
}

TEST(TLinearColorInterpolatorTest, TheLowAndHighColoursEndTheScaleWhenAskedOrWhenThereAreNoOthers)
{
    TLinearColorInterpolator ends(QColor(100, 0, 0), QColor(220, 220, 220), 0, true);
    ends.AddColor(0.5, QColor(250, 250, 0));
    // Low sits at 0 and high at 1. Step 1 of 4 is halfway from 0 to the colour at 0.5, so red is
    // (100 + 250) / 2 = 175.
    ExpectSteps(ends, {{4, 0, QColor(100, 0, 0)}, {4, 1, QColor(175, 125, 0)}, {4, 2, QColor(250, 250, 0)},
                       {4, 4, QColor(220, 220, 220)}});

    const TLinearColorInterpolator plain(QColor(0, 0, 0), QColor(200, 100, 0), 1, false);
    // The flag is false here too, but with no placed colours the scale falls back on low and high.
    ExpectSteps(plain, {{2, 0, QColor(0, 0, 0)}, {2, 1, QColor(100, 50, 0)}, {2, 2, QColor(200, 100, 0)}});
}
