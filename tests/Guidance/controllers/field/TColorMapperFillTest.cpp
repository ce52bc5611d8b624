#include "TColorManager.h"

#include "ColorScaleTestSupport.h"
#include "TColorInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

} // namespace

TEST(TColorMapperFillTest, FillBuildsEqualStepsAndWidensEqualEndsFromZero)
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

TEST(TColorMapperFillTest, FillColoursEachStepOfTheScaleAndKeepsTheColourAttribute)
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

TEST(TColorMapperFillTest, FillLeavesOutStepsThatComeOutEmpty)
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

TEST(TColorMapperFillTest, StepsWithoutANumberForABoundAreKept)
{
    // No bound equals a NaN, so neither test drops such a step.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TColorMapper mapper(10.0);
    mapper.Fill(2, nan, 10.0, TStepScheme());
    EXPECT_EQ(mapper.GetNumMappings(), 2);
}

TEST(TColorMapperFillTest, TheCoverageSchemeRecoloursAScaleAsSchemeZero)
{
    TColorManager manager;
    const TColorInterpolator *coverage = manager.GetInterpolator(0);
    ASSERT_NE(coverage, nullptr);
    TColorMapper mapper(10.0);
    mapper.SetAllMappings({{0.0, 1.0, Qt::red}, {1.0, 2.0, Qt::red}}, 5);
    mapper.RefreshColors(*coverage);
    EXPECT_EQ(mapper.GetInterpolatorIndex(), 0u);
    EXPECT_EQ(mapper.GetLowColor(), QColor(200, 200, 0));
    EXPECT_EQ(mapper.GetHighColor(), QColor(0, 255, 0));
    // Two ranges are steps 0 and 1 of a scale ending at step 1: the scheme's two ends.
    EXPECT_EQ(mapper.GetMappings()[0].color, QColor(0, 150, 0));
    EXPECT_EQ(mapper.GetMappings()[1].color, QColor(0, 255, 0));
}
