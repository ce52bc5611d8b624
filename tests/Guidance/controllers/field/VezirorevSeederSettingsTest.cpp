#include "DrillControlSettings.h"
#include "TConfigManager.h"

#include <gtest/gtest.h>

// The Vezirorev seeder's fan and switch-box settings: only for that maker, the fans' only
// when the seeder has any.
TEST(VezirorevSeederSettingsTest, OnlyAVezirorevSeederGetsItsFanAndSwitchBoxSettings)
{
    const struct
    {
        int fans;
        int maker;
        bool fanSetting;
        bool switchBoxes;
    } cases[] = {{1, 1, true, true}, {0, 1, false, true}, {2, 0, false, false}, {2, 3, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fans << " fans, maker " << c.maker);
        TConfigManager config;
        ConfigManager = &config;
        config.SetParam(EParamID(9183), c.fans, false);
        config.SetParam(EParamID(9186), c.maker, false);
        config.SetParam(EParamID(6582), 3, false);
        ApplyVezirorevFanSetting();
        ApplyVezirorevSwitchBoxSetting();
        EXPECT_EQ(config.HasParam(EParamID(9474)), c.fanSetting);
        if (c.fanSetting) {
            EXPECT_TRUE(config.GetParam(EParamID(9474)).toBool());
        }
        EXPECT_EQ(config.GetParam(EParamID(6582)).toInt(), c.switchBoxes ? 0 : 3);
        EXPECT_EQ(config.HasParam(EParamID(6583)), c.switchBoxes);
        ConfigManager = nullptr;
    }
    // Without a configuration store there is nothing to write to.
    ApplyVezirorevFanSetting();
    ApplyVezirorevSwitchBoxSetting();
}
