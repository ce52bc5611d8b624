#include "TProductSetup.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(TProductSetup, TheProductTypeGivesTheTitle)
{
    TProductSetup page(nullptr);
    const std::pair<int, const char *> titles[] = {
        {0, "Granular Product Setup"}, {1, "Liquid Product Setup"}, {2, "NH3 Product Setup"}};
    for (const auto &[type, title] : titles) {
        page.SetProductType(type);
        EXPECT_EQ(page.GetProductType(), type);
        EXPECT_EQ(page.windowTitle(), QLatin1String(title));
    }
}

} // namespace
