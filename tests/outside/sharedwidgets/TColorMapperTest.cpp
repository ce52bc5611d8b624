#include "TColorMapper.h"

#include "TColorInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

namespace {

// Step i of n has the colour (i, n, 0): a fill shows which step each range took.
class TStepScheme : public TColorInterpolator
{
public:
    TStepScheme()
        : TColorInterpolator(QColor(1, 1, 1), QColor(2, 2, 2), 7)
    {
    }
    QColor GetColor(unsigned lastStep, unsigned step) const override { return QColor(int(step), int(lastStep), 0); }
};

std::vector<double> Bounds(const TColorMapper &mapper)
{
    std::vector<double> bounds;
    for (const TColorMapping &mapping : mapper.GetMappings()) {
        bounds.push_back(mapping.lowerBound);
        bounds.push_back(mapping.upperBound);
    }
    return bounds;
}

} // namespace

TEST(TColorMapperTest, FillBuildsEqualStepsAndWidensEqualEndsFromZero)
{
    const struct
    {
        unsigned count;
        double low;
        double high;
        std::vector<double> bounds;
    } cases[] = {
        {4, 0.0, 100.0, {0, 25, 25, 50, 50, 75, 75, 100}},
        {2, -10.0, 10.0, {-10, 0, 0, 10}},
        {1, 0.0, 0.0, {0, 100}},
        {1, -5.0, -5.0, {-5, 0}},
        {1, 7.0, 7.0, {0, 7}},
        {0, 0.0, 100.0, {}},
    };
    const TStepScheme scheme;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " from " << c.low << " to " << c.high);
        TColorMapper mapper(10.0);
        mapper.SetAllMappings({{1.0, 2.0, Qt::red}, {2.0, 3.0, Qt::red}, {3.0, 4.0, Qt::red}}, 3);
        mapper.Fill(c.count, c.low, c.high, scheme);
        EXPECT_EQ(Bounds(mapper), c.bounds);
        // Even without ranges the scale takes the scheme's outer colours and index.
        EXPECT_EQ(mapper.GetLowColor(), QColor(1, 1, 1));
        EXPECT_EQ(mapper.GetHighColor(), QColor(2, 2, 2));
        EXPECT_EQ(mapper.GetInterpolatorIndex(), 7u);
    }
}

TEST(TColorMapperTest, FillColoursEachStepOfTheScaleAndKeepsTheColourAttribute)
{
    const TStepScheme scheme;
    TColorMapper mapper(10.0);
    mapper.SetColorAttribute(42.0);
    mapper.Fill(3, 0.0, 30.0, scheme);
    const std::vector<TColorMapping> mappings = mapper.GetMappings();
    ASSERT_EQ(mappings.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mappings[size_t(i)].color, QColor(i, 2, 0)) << i;
    EXPECT_EQ(mapper.GetColorAttribute(), 42.0);

    // A single range is step 0 of a scale that ends at step 1.
    mapper.Fill(1, 0.0, 30.0, scheme);
    ASSERT_EQ(mapper.GetNumMappings(), 1);
    EXPECT_EQ(mapper.GetMappings()[0].color, QColor(0, 1, 0));
}

TEST(TColorMapperTest, FillLeavesOutStepsThatComeOutEmpty)
{
    // Four steps across the smallest gap between two doubles: only one of them has a
    // width at all.
    const double low = 1.0;
    const double high = std::nextafter(1.0, 2.0);
    TColorMapper mapper(10.0);
    mapper.Fill(4, low, high, TStepScheme());
    const std::vector<TColorMapping> mappings = mapper.GetMappings();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(mappings[0].lowerBound, low);
    EXPECT_EQ(mappings[0].upperBound, high);
}

TEST(TColorMapperTest, AValueTakesTheColourOfItsRangeOrOfTheSideItLiesBeyond)
{
    TColorMapper mapper(10.0);
    mapper.SetLowColor(Qt::black);
    mapper.SetHighColor(Qt::white);
    EXPECT_EQ(mapper.GetColorBanded(5.0), QColor(Qt::black));
    mapper.SetAllMappings({{0.0, 10.0, Qt::red}, {10.0, 20.0, Qt::green}}, 0);
    const struct
    {
        double value;
        QColor color;
    } cases[] = {{-0.1, Qt::black}, {0.0, Qt::red}, {9.99, Qt::red}, {10.0, Qt::green},
                 {20.0, Qt::green}, {20.01, Qt::white}};
    for (const auto &c : cases)
        EXPECT_EQ(mapper.GetColorBanded(c.value), c.color) << c.value;
}
