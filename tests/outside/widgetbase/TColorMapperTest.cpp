#include "TColorMapper.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TColorMapperTest, ScalesValuesToWholeColourLevels)
{
    const TColorMapper mapper(10.0);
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
    EXPECT_EQ(mapper.GetValueScaled(250.0, 100.0), 1000);
    EXPECT_EQ(mapper.GetValueScaled(-2.0, 100.0), 0);
    EXPECT_EQ(mapper.GetValueScaled(5.0, -1.0), 0);
}
