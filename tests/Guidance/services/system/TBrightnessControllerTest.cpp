#include "TBrightnessController.h"

#include <gtest/gtest.h>

TEST(TBrightnessControllerTest, NamesEachModeAndNothingElse)
{
    const struct
    {
        int mode;
        const char *name;
    } cases[] = {
        {TBrightnessController::Auto, "Auto"},
        {TBrightnessController::DayMode, "Day Mode"},
        {TBrightnessController::NightMode, "Night Mode"},
        {TBrightnessController::Manual, "Manual"},
        {-1, ""},
        {4, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TBrightnessController::GetModeName(c.mode), QString::fromLatin1(c.name)) << c.mode;
}
