/*
 * Checks how the working width is derived from the active boom's parameters, and that position,
 * heading and tow flags are shared between objects: what one state object stores, a fresh
 * temporary reads back. Because that state outlives a test, TearDown resets NavigationSettings as
 * well as the config pointer.
 */
#include "TConfigManager.h"
#include "TGlobalVehImplementState.h"
#include "TVehImplementState.h"

#include <gtest/gtest.h>

namespace {

class TGlobalVehImplementStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = ConfigManager;
        ConfigManager = &m_Config;
    }
    void TearDown() override
    {
        ConfigManager = m_Previous;
        *NavigationSettings = TVehImplementState();
    }

    TConfigManager m_Config;
    TConfigManager *m_Previous = nullptr;
};

} // namespace

TEST_F(TGlobalVehImplementStateTest, WorkingWidthOfTheActiveBoom)
{
    struct TCase
    {
        int boom;
        double width;
        double overlap;
        float working;
    };
    const TCase cases[] = {
        {0, 12.0, 0.5, 11.5f},
        {3, 24.0, 0.0, 24.0f},
        {5, 6.0, 1.25, 4.75f},
    };
    for (const TCase &c : cases) {
        m_Config.SetParam(EParamID(72), c.boom, false);
        // Boom n has its width at id 12 + n and its overlap at 18 + n, so boom 5 uses 17 and 23
        // and gives 6 - 1.25 = 4.75. The neighbour's index wraps at 6; without that, boom 5 would
        // write 99 to id 18, the overlap of boom 0.
        m_Config.SetParam(EParamID(12 + c.boom), c.width, false);
        m_Config.SetParam(EParamID(18 + c.boom), c.overlap, false);
        // Another boom's values must not count.
        m_Config.SetParam(EParamID(12 + (c.boom + 1) % 6), 99.0, false);
        EXPECT_FLOAT_EQ(TGlobalVehImplementState().GetWorkingWidth(), c.working) << c.boom;
    }
}

TEST_F(TGlobalVehImplementStateTest, KeepsPositionHeadingAndTheOneShotFlag)
{
    TGlobalVehImplementState state;
    state.UpdatePosition(TWorldPoint(10.0f, -100.0f), TWorldPoint(0.0f, -1.0f));
    EXPECT_EQ(TGlobalVehImplementState().GetGPSPosition(), TWorldPoint(10.0f, -100.0f));
    EXPECT_EQ(TGlobalVehImplementState().GetHeadingVector(), TWorldPoint(0.0f, -1.0f));

    state.SetReuseTowVectors(true);
    EXPECT_TRUE(NavigationSettings->IsReusingTowVectors());
    EXPECT_TRUE(NavigationSettings->IsResetPending());
    // One implement update clears both flags that SetReuseTowVectors raised, so the reuse request
    // lasts for a single update.
    state.UpdateImplementPosition(TWorldPoint(0.0f, -1.0f), true, false);
    EXPECT_FALSE(NavigationSettings->IsReusingTowVectors());
    EXPECT_FALSE(NavigationSettings->IsResetPending());
}
