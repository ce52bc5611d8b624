#include "TVerdaEventManager.h"

#include <gtest/gtest.h>

TEST(TVerdaEventManagerNotices, FarMapsAreListedOnceEachInQuotes)
{
    TVerdaEventManager::SFarMaps two;
    two.Add(QStringLiteral("North"));
    two.Add(QStringLiteral("South"));
    EXPECT_EQ(two.count, 2);
    EXPECT_EQ(two.LongText(), QStringLiteral(" \"North\"  \"South\"  Prescription maps are very far from the current "
                                             "GPS position."));

    // Two channels on one map: one name, the singular text.
    TVerdaEventManager::SFarMaps shared;
    shared.Add(QStringLiteral("Rates"));
    shared.Add(QStringLiteral("Rates"));
    EXPECT_EQ(shared.count, 1);
    EXPECT_EQ(shared.LongText(),
              QStringLiteral(" \"Rates\"  Prescription map is very far from the current GPS position."));

    // A name inside an earlier one is a map of its own.
    TVerdaEventManager::SFarMaps nested;
    nested.Add(QStringLiteral("North field"));
    nested.Add(QStringLiteral("North"));
    EXPECT_EQ(nested.count, 2);
}
