/*
 * Checks the area and value figures computed from coverage quads, both from hand-built buffers and
 * from a path fed with boom positions. The hand-built cases fix the rules for focus limits and
 * value ranges. The path case then shows which of its buffers the figures draw on, and that the
 * separate query for focus limits agrees with the full statistics.
 */
#include "PathTestSupport.h"
#include "TQuadBuffer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace PathTest;

namespace {

// Squares of 100 m side (1 ha each) in a row, each with its value in column 1.
std::unique_ptr<TQuadBuffer> Hectares(const std::vector<float> &values)
{
    auto buffer = std::make_unique<TQuadBuffer>(2);
    float x = 0.0f;
    for (float value : values) {
        const float quadValues[2] = {10.0f, value};
        buffer->AddQuad({{x, 0.0f}, {x + 100.0f, 0.0f}, {x + 100.0f, 100.0f}, {x, 100.0f}}, quadValues);
        // Each square begins where the last one ended, so they touch without overlapping and the
        // areas simply add up.
        x += 100.0f;
    }
    return buffer;
}

TEST(TPathStatisticsTest, FocusRangeTrimsTheAreaAtBothEnds)
{
    struct Case
    {
        const char *what;
        std::vector<float> values;
        float focus;
        TValueStatistics expected;
    };
    // The range includes zero, so ten squares at 100 span 0 to 100. The top bin is 0.2 wide,
    // giving limits 99.8 and 100. At 100.5 the limits would be 100.299 and 100.5, both with whole
    // number 100, so they become 100.299 × 0.9 = 90.2691 and 100.5 × 1.1 = 110.55. Only values
    // above zero count as applied area, yet the mean covers the total area: 0 and 200 give 100.
    const Case cases[] = {
        {"no coverage", {}, 90.0f, {}},
        {"10 ha at 100: everything in the top bin", std::vector<float>(10, 100.0f), 90.0f,
         {100000.0, 100000.0, 0.0, 100.0, 99.8, 100.0, 100.0}},
        {"limits within one whole number are widened", std::vector<float>(10, 100.5f), 90.0f,
         {100000.0, 100000.0, 0.0, 100.5, 90.2691, 110.55, 100.5}},
        {"nothing trimmed: the full range", {0.0f, 200.0f}, 100.0f, {20000.0, 10000.0, 0.0, 200.0, 0.0, 200.0, 100.0}},
        {"negative values", {-50.0f, 50.0f}, 100.0f, {20000.0, 10000.0, -50.0, 50.0, -50.0, 50.0, 0.0}},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<TQuadBuffer> buffer = Hectares(c.values);
        const TValueStatistics s = TPath::ComputeValueStatistics({buffer.get()}, 1, c.focus);
        EXPECT_NEAR(s.totalArea, c.expected.totalArea, 1e-6) << c.what;
        EXPECT_NEAR(s.appliedArea, c.expected.appliedArea, 1e-6) << c.what;
        EXPECT_NEAR(s.minimum, c.expected.minimum, 1e-6) << c.what;
        EXPECT_NEAR(s.maximum, c.expected.maximum, 1e-6) << c.what;
        EXPECT_NEAR(s.lowerFocusLimit, c.expected.lowerFocusLimit, 1e-4) << c.what;
        EXPECT_NEAR(s.upperFocusLimit, c.expected.upperFocusLimit, 1e-4) << c.what;
        EXPECT_NEAR(s.mean, c.expected.mean, 1e-6) << c.what;
    }
}

TEST(TPathStatisticsTest, ValueRangeSpansEveryBufferAndKeepsWhatWasGiven)
{
    const std::unique_ptr<TQuadBuffer> low = Hectares({3.0f, 7.0f});
    const std::unique_ptr<TQuadBuffer> high = Hectares({12.0f});
    // Both arguments are read as well as written: the range passed in can only grow. Starting at 5
    // and 5 it becomes 3 to 12, while 0 to 20 already holds every value and stays.
    double minimum = 5.0, maximum = 5.0;
    TPath::GetValueRange({low.get(), high.get()}, 1, minimum, maximum);
    EXPECT_EQ(minimum, 3.0);
    EXPECT_EQ(maximum, 12.0);
    minimum = 0.0;
    maximum = 20.0;
    TPath::GetValueRange({low.get(), high.get()}, 1, minimum, maximum);
    EXPECT_EQ(minimum, 0.0);
    EXPECT_EQ(maximum, 20.0);
}

TEST(TPathStatisticsTest, PathFiguresComeFromTheSharedAndTheFinestBuffers)
{
    TPathEnvironment env;
    TPath path(0);
    EXPECT_EQ(path.GetCoveredArea(), 0.0);
    EXPECT_TRUE(path.GetCoverageQuadBuffers().isEmpty());
    EXPECT_EQ(path.GetValueStatistics(0, 90.0f).totalArea, 0.0);

    // Big steps commit every level at once (shared buffer), the last half metre only level 0.
    path.SetSectionWidths(std::vector<float>(60, 0.2f));
    for (float x : {0.0f, 5.0f, 10.0f, 15.0f, 15.5f, 16.0f})
        path.AddSegment(BoomLine(TWorldPoint(x, 0.0f), 12.0f, East, {0.0f, 12.0f}));

    const QVector<TQuadBuffer *> buffers = path.GetCoverageQuadBuffers();
    ASSERT_EQ(buffers.size(), 2);
    EXPECT_EQ(buffers[0], path.GetQuadBufferRoot()->GetCell(path.GetQuadBufferRoot()->m_Cells.front()));
    EXPECT_EQ(buffers[1], path.GetSectionQuadBuffer(0)->GetCell(path.GetSectionQuadBuffer(0)->m_Cells.front()));
    // 186 is 12 m × 15.5 m, half a metre short of the last position at x = 16.
    EXPECT_NEAR(path.GetCoveredArea(), 186.0, 1e-3);

    // A channel the path does not draw reads the live flag column.
    const TValueStatistics statistics = path.GetValueStatistics(4, 90.0f);
    EXPECT_NEAR(statistics.totalArea, 186.0, 1e-3);
    EXPECT_EQ(statistics.maximum, 10.0);
    EXPECT_NEAR(statistics.mean, 10.0, 1e-6);
    double lower = -1.0, upper = -1.0;
    path.GetFocusedRangeLimits(4, 90.0f, lower, upper);
    EXPECT_EQ(lower, statistics.lowerFocusLimit);
    EXPECT_EQ(upper, statistics.upperFocusLimit);
}

} // namespace
