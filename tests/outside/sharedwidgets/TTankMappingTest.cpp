/*
 * Checks the mapping from tank index to tank ID, which the shared TTankMapping instance rebuilds
 * from a configured count when UpdateMapping is called. A changed count has no effect before that
 * call.
 */
#include "TTankMapping.h"

#include "TConfigManager.h"

#include <gtest/gtest.h>

namespace {

TEST(TTankMappingTest, MapsTheImplementsTanksInIndexOrderWhenTold)
{
    TConfigManager config;
    ConfigManager = &config;
    config.SetParam(EParamID(6571), 3, false);
    TTankMapping *mapping = TTankMapping::GetInstance();
    mapping->UpdateMapping();
    EXPECT_EQ(mapping->GetMappedTankCount(), 3);
    // IDs are the index plus one, so 0 can stand for an index that is not mapped.
    EXPECT_EQ(mapping->GetTankIDFromTankIndex(0), 1);
    EXPECT_EQ(mapping->GetTankIDFromTankIndex(2), 3);
    EXPECT_EQ(mapping->GetTankLocation(2), 2);
    EXPECT_EQ(mapping->GetTankIDFromTankIndex(3), 0);
    EXPECT_EQ(mapping->GetTankLocation(-1), -1);

    // A damaged count maps the nine tanks the configuration keeps at most.
    config.SetParam(EParamID(6571), 40, false);
    EXPECT_EQ(mapping->GetMappedTankCount(), 3) << "until told";
    mapping->UpdateMapping();
    EXPECT_EQ(mapping->GetMappedTankCount(), 9);
    config.SetParam(EParamID(6571), -2, false);
    mapping->UpdateMapping();
    EXPECT_EQ(mapping->GetMappedTankCount(), 0);
    // The configuration is a local object, so the global pointer must be cleared before it goes;
    // the mapping then empties.
    ConfigManager = nullptr;
    mapping->UpdateMapping();
    EXPECT_EQ(mapping->GetMappedTankCount(), 0);
}

} // namespace
