#include "TBasicSectionLogicHelpers.h"

#include <gtest/gtest.h>

TEST(TBasicSectionLogicHelpersTest, SpreadsTheSwitchesEvenlyOverTheSections)
{
    const struct
    {
        int sections;
        int switches;
        std::vector<int> mapping;
    } cases[] = {
        {4, 4, {0, 1, 2, 3}},
        {6, 3, {0, 0, 1, 1, 2, 2}},
        {5, 2, {0, 0, 0, 1, 1}},
        {3, 0, {0, 0, 0}},
        {2, 5, {0, 2}},
        {0, 3, {}},
        {-1, 3, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sections << " sections, " << c.switches << " switches");
        EXPECT_EQ(TBasicSectionLogicHelpers::LinearSectionSwitchMapping(c.sections, c.switches), c.mapping);
    }
}
