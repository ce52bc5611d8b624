#include "TBaseECULogic.h"

#include "TConfigManager.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TBaseECULogicOperatingStatesTest, TheConsolesOwnLogicReportsItsOnSectionsFlowing)
{
    TConfigManager config;
    ConfigManager = &config;
    config.SetParam(EParamID(48), 4, false);
    TBaseECULogic boom(0);
    TBoomSectionState switches(4, true);
    switches.Set(1, false);
    boom.SetRequestedSectionStates(switches);
    const std::vector<ESectionOperatingState> expected = {SectionOperatingFlowing, SectionOperatingOff,
                                                          SectionOperatingFlowing, SectionOperatingFlowing};
    EXPECT_EQ(boom.GetSectionOperatingStates(), expected);
    ConfigManager = nullptr;
}
