/*
 * Checks how a TColorMapper built with 10.0 turns values into integer levels and into colours.
 * Scaling needs no set-up beyond the constructor; banded colours also depend on the low colour,
 * the high colour and the mappings set beforehand.
 */
#include "TColorMapper.h"

#include "TColorInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(TColorMapperTest, ScalesValuesToWholeColourLevels)
{
    const TColorMapper mapper(10.0);
    // Products round to the nearest level: 2.54 gives 25.4 and so 25, 2.56 gives 25.6 and so 26.
    // NaN gives 0, and a huge value stops at 1000000000 instead of overflowing int.
    const struct
    {
        double value;
        int level;
    } cases[] = {{0.0, 0}, {1.0, 10}, {2.54, 25}, {2.56, 26}, {-3.0, -30},
                 {std::numeric_limits<double>::quiet_NaN(), 0}, {1.0e300, 1000000000}};
    for (const auto &c : cases)
        EXPECT_EQ(mapper.GetValueScaled(c.value), c.level) << c.value;
}

TEST(TColorMapperTest, ScalingUpToAHighestValueStaysWithinZeroAndItsLevel)
{
    const TColorMapper mapper(10.0);
    EXPECT_EQ(mapper.GetValueScaled(5.0, 100.0), 50);
    // The value is capped at the highest one before it counts: 250 becomes 100, which is level
    // 1000.
    EXPECT_EQ(mapper.GetValueScaled(250.0, 100.0), 1000);
    EXPECT_EQ(mapper.GetValueScaled(-2.0, 100.0), 0);
    // A negative highest value leaves no room above zero, so the result is 0.
    EXPECT_EQ(mapper.GetValueScaled(5.0, -1.0), 0);
}

TEST(TColorMapperTest, AValueTakesTheColourOfItsRangeOrOfTheSideItLiesBeyond)
{
    TColorMapper mapper(10.0);
    mapper.SetLowColor(Qt::black);
    mapper.SetHighColor(Qt::white);
    // With no ranges set yet, the low colour is the answer.
    EXPECT_EQ(mapper.GetColorBanded(5.0), QColor(Qt::black));
    mapper.SetAllMappings({{0.0, 10.0, Qt::red}, {10.0, 20.0, Qt::green}}, 0);
    // A shared bound belongs to the upper range, so 10.0 is green, while the last range includes
    // its own end at 20.0.
    const struct
    {
        double value;
        QColor color;
    } cases[] = {{-0.1, Qt::black}, {0.0, Qt::red}, {9.99, Qt::red}, {10.0, Qt::green},
                 {20.0, Qt::green}, {20.01, Qt::white}};
    for (const auto &c : cases)
        EXPECT_EQ(mapper.GetColorBanded(c.value), c.color) << c.value;
}
