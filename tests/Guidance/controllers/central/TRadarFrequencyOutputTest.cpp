#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TRadarFrequencyOutput.h"

#include <gtest/gtest.h>

namespace {

constexpr EFeature RadarOutputFeature = EFeature(22);

class TRadarFrequencyOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = ConfigManager;
        ConfigManager = &m_Config;
        m_Config.SetParam(EParamID(12625), 1.5, false);
        m_Features.SetEnabled(RadarOutputFeature, true);
    }
    void TearDown() override { ConfigManager = m_Previous; }

    TConfigManager m_Config;
    TConfigManager *m_Previous = nullptr;
    TAppFeatures m_Features;
    TRadarFrequencyOutput m_Output {&m_Features};
};

} // namespace

TEST_F(TRadarFrequencyOutputTest, NothingBeforeTheFirstRecord)
{
    EXPECT_EQ(m_Output.GetLastFrequency(), -1);
}

TEST_F(TRadarFrequencyOutputTest, SpeedTimesCalibrationRoundedToWholePulses)
{
    struct TCase
    {
        float speed;
        bool valid;
        int frequency;
    };
    const TCase cases[] = {
        {2.5f, true, 4},   // 3.75
        {2.9f, true, 4},   // 4.35
        {3.1f, true, 5},   // 4.65
        {3.1f, false, 0},  // not moving with a valid heading
        {0.0f, true, 0},
    };
    for (const TCase &c : cases) {
        m_Output.OnGPSSpeed(c.speed, c.valid);
        EXPECT_EQ(m_Output.GetLastFrequency(), c.frequency) << c.speed << " " << c.valid;
    }
}

TEST_F(TRadarFrequencyOutputTest, ZeroWithoutTheRadarFeature)
{
    m_Output.OnGPSSpeed(10.0f, true);
    EXPECT_EQ(m_Output.GetLastFrequency(), 15);
    m_Features.SetEnabled(RadarOutputFeature, false);
    m_Output.OnGPSSpeed(10.0f, true);
    EXPECT_EQ(m_Output.GetLastFrequency(), 0);

    TRadarFrequencyOutput withoutFeatures(nullptr);
    withoutFeatures.OnGPSSpeed(10.0f, true);
    EXPECT_EQ(withoutFeatures.GetLastFrequency(), 0);
}
