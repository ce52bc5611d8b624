#include "TSwathInfo.h"

#include "TConfigManager.h"
#include "TGlobalVehImplementState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Ring = std::vector<TWorldPoint>;

Ring Square(float x0, float y0, float x1, float y1)
{
    // Counter-clockwise with y read upwards.
    return {TWorldPoint(x0, y0), TWorldPoint(x1, y0), TWorldPoint(x1, y1), TWorldPoint(x0, y1)};
}

// The working width is the active boom's width less its overlap (parameters 12 and 18).
class TSwathInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        SetWidth(10.0);
    }
    void TearDown() override
    {
        *NavigationSettings = TVehImplementState();
        ConfigManager = nullptr;
    }
    void SetWidth(double width) { m_Config.SetParam(EParamID(12), width, false); }

    TConfigManager m_Config;
};

// The east edge of a 100 m square, pointing north (-y): the right normal (dy, -dx)
// points west, into the square.
const TSegment EastEdgeNorthward(TWorldPoint(100.0f, 100.0f), TWorldPoint(100.0f, 0.0f));

TEST_F(TSwathInfoTest, TheSquaresInnerLinesEachGiveOneFullSegment)
{
    const QVector<TSwathInfo> swaths = ComputeRegionSwaths({Square(0.0f, 0.0f, 100.0f, 100.0f)}, EastEdgeNorthward);
    ASSERT_FALSE(swaths.isEmpty());
    // Lines 0 and 10 lie on the edges: whether they give a piece is the clipper's rule.
    for (int i = 1; i < swaths.size(); ++i)
        EXPECT_LT(swaths.at(i - 1).swathId, swaths.at(i).swathId);
    EXPECT_GE(swaths.first().swathId, 0);
    EXPECT_LE(swaths.last().swathId, 10);
    int inner = 0;
    for (const TSwathInfo &swath : swaths) {
        if (swath.swathId < 1 || swath.swathId > 9)
            continue;
        ++inner;
        ASSERT_EQ(swath.segments.size(), 1) << swath.swathId;
        const TSegment &segment = swath.segments.first();
        EXPECT_NEAR(segment.Length(), 100.0f, 0.01f) << swath.swathId;
        EXPECT_NEAR(segment.Start().x, 100.0f - 10.0f * swath.swathId, 0.01f);
        EXPECT_NEAR(segment.End().x, 100.0f - 10.0f * swath.swathId, 0.01f);
    }
    EXPECT_EQ(inner, 9);
}

TEST_F(TSwathInfoTest, SwathsOnTheRightNormalsSideArePositive)
{
    const Ring square = Square(0.0f, 0.0f, 100.0f, 100.0f);
    // The same edge pointing south: the normal points east, away from the square.
    const QVector<TSwathInfo> swaths =
        ComputeRegionSwaths({square}, TSegment(EastEdgeNorthward.End(), EastEdgeNorthward.Start()));
    ASSERT_FALSE(swaths.isEmpty());
    EXPECT_LE(swaths.last().swathId, 0);
    EXPECT_GE(swaths.first().swathId, -10);
    // A reference line through the middle splits the numbers around 0.
    const QVector<TSwathInfo> middle =
        ComputeRegionSwaths({square}, TSegment(TWorldPoint(50.0f, 100.0f), TWorldPoint(50.0f, 0.0f)));
    ASSERT_FALSE(middle.isEmpty());
    EXPECT_LE(middle.first().swathId, -4);
    EXPECT_GE(middle.last().swathId, 4);
}

TEST_F(TSwathInfoTest, AHoleSplitsTheLinesItCrossesInOrderAlongTheReference)
{
    Ring hole = Square(40.0f, 40.0f, 60.0f, 60.0f);
    std::reverse(hole.begin(), hole.end());
    const QVector<TSwathInfo> swaths =
        ComputeRegionSwaths({Square(0.0f, 0.0f, 100.0f, 100.0f), hole}, EastEdgeNorthward);
    for (const TSwathInfo &swath : swaths) {
        // Lines 4 and 6 run along the hole's edges.
        if (swath.swathId < 1 || swath.swathId > 9 || swath.swathId == 4 || swath.swathId == 6)
            continue;
        const bool crossesHole = swath.swathId == 5;
        if (!crossesHole) {
            EXPECT_EQ(swath.segments.size(), 1) << swath.swathId;
            continue;
        }
        ASSERT_EQ(swath.segments.size(), 2) << swath.swathId;
        // Along the reference (northwards, -y) the southern piece comes first.
        EXPECT_GT(swath.segments.at(0).Start().y, swath.segments.at(1).Start().y);
        EXPECT_NEAR(swath.segments.at(0).Length() + swath.segments.at(1).Length(), 80.0f, 0.01f);
    }
}

TEST_F(TSwathInfoTest, DegenerateInputGivesNoSwaths)
{
    const Ring square = Square(0.0f, 0.0f, 100.0f, 100.0f);
    EXPECT_TRUE(ComputeRegionSwaths({square}, TSegment(TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, 0.005f))).isEmpty());
    EXPECT_TRUE(ComputeRegionSwaths({}, EastEdgeNorthward).isEmpty());
    EXPECT_TRUE(ComputeRegionSwaths({Ring()}, EastEdgeNorthward).isEmpty());
    SetWidth(0.005);
    EXPECT_TRUE(ComputeRegionSwaths({square}, EastEdgeNorthward).isEmpty());
}

} // namespace
