#include "TColorManager.h"

#include <gtest/gtest.h>

namespace {

TColorMapper MapperWithOneRange(double high)
{
    TColorMapper mapper(10.0);
    mapper.SetAllMappings({{0.0, high, QColor(1, 2, 3)}}, 4);
    return mapper;
}

TEST(TColorManagerTest, KeysMatchByDisplayTypeAndForRatesAndCoverageByChannel)
{
    std::vector<SColorMapperEntry> entries;
    entries.emplace_back(0, 3, AppliedRateDisplay);
    entries.back().mapper = MapperWithOneRange(30.0);
    entries.emplace_back(0, 0, GPSQualityDisplay);
    entries.back().mapper = MapperWithOneRange(10.0);
    entries.emplace_back(0, 2, CoverageDisplay);
    entries.back().mapper = MapperWithOneRange(100.0);

    struct Case
    {
        int configID;
        int channel;
        ECoverageDisplayType type;
        double highest;
    };
    const Case found[] = {
        // The configuration id never tells entries apart.
        {7, 3, AppliedRateDisplay, 30.0},
        {5, 3, AppliedRateDisplay, 30.0},
        // One GPS-quality scale whatever the channel.
        {0, 4, GPSQualityDisplay, 10.0},
        {0, 2, CoverageDisplay, 100.0},
    };
    for (const Case &c : found) {
        SCOPED_TRACE(testing::Message() << c.configID << "/" << c.channel << "/" << int(c.type));
        EXPECT_EQ(TColorManager::FindOrAddColorMapper(entries, c.configID, c.channel, c.type).GetHighestValue(),
                  c.highest);
    }
    EXPECT_EQ(entries.size(), 3u);

    // The same channel of another display type is another key.
    const TColorMapper added = TColorManager::FindOrAddColorMapper(entries, 0, 3, CoverageDisplay);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.back().channel, 3);
    EXPECT_EQ(entries.back().displayType, CoverageDisplay);
    EXPECT_FALSE(entries.back().customised);
    EXPECT_TRUE(added == entries.back().mapper);
}

TEST(TColorManagerTest, AKeyAskedTwiceReachesTheScaleKeptTheFirstTime)
{
    TColorManager manager;
    const TColorMapper first = manager.GetColorMapping(5, 3, AppliedRateDisplay);
    EXPECT_TRUE(first == manager.GetColorMapping(7, 3, AppliedRateDisplay));
    EXPECT_TRUE(first == TColorMapper(10.0));
}

} // namespace
