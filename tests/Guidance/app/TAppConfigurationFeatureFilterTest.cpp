/*
 * Checks which features the filter forces on or off for a given controller type. Each test stores
 * a type in the global configuration, calls RebuildFilters and compares the resulting sets;
 * without a configuration all forced sets must stay empty.
 */
#include "TAppConfigurationFeatureFilter.h"

#include "TConfigManager.h"

#include <gtest/gtest.h>

namespace {

using TFeatures = TFeatureFilterInterface::TFeatures;

// The configuration store the filter reads, for the test's lifetime.
class ScopedConfigManager
{
public:
    // The member is constructed before this body runs and destroyed after the destructor's body,
    // so the global pointer never refers to a dead manager.
    ScopedConfigManager() { ConfigManager = &m_Manager; }
    ~ScopedConfigManager() { ConfigManager = nullptr; }
    TConfigManager m_Manager;
};

constexpr EParamID ControllerTypeParam = EParamID(6565);
const EFeature AutoSectionControl = EFeature(14);
const EFeature TaskData = EFeature(64);
const EFeature WorkToZero = EFeature(74);

} // namespace

TEST(TAppConfigurationFeatureFilter, ControllerTypeForcesFeatures)
{
    struct SCase
    {
        // Value stored under ControllerTypeParam; the two sets below are what a rebuild must then
        // produce. Type 4, for example, forces nothing on and turns off both TaskData and
        // WorkToZero.
        int controllerType;
        TFeatures forceEnabled;
        TFeatures forceDisabled;
    };
    // No central controller here, so work to zero is never available.
    const SCase cases[] = {
        {17, {AutoSectionControl}, {WorkToZero}},
        {4, {}, {TaskData, WorkToZero}},
        {13, {}, {TaskData, WorkToZero}},
        {3, {}, {WorkToZero}},
        {14, {}, {WorkToZero}},
        {0, {}, {WorkToZero}},
    };
    ScopedConfigManager config;
    for (const SCase &test : cases) {
        SCOPED_TRACE(test.controllerType);
        config.m_Manager.SetParam(ControllerTypeParam, test.controllerType, false);
        // A new filter for each case, so no result can carry over from the previous type.
        TAppConfigurationFeatureFilter filter;
        filter.RebuildFilters();
        EXPECT_EQ(filter.GetForceEnableInclusions(), test.forceEnabled);
        EXPECT_EQ(filter.GetForceDisableInclusions(), test.forceDisabled);
        EXPECT_TRUE(filter.GetInclusions().empty());
    }
}

TEST(TAppConfigurationFeatureFilter, RebuildStartsFromEmptySets)
{
    ScopedConfigManager config;
    // One filter serves both rebuilds here: AutoSectionControl from type 17 must be gone after the
    // change to type 2.
    TAppConfigurationFeatureFilter filter;
    config.m_Manager.SetParam(ControllerTypeParam, 17, false);
    filter.RebuildFilters();
    ASSERT_EQ(filter.GetForceEnableInclusions(), TFeatures {AutoSectionControl});

    config.m_Manager.SetParam(ControllerTypeParam, 2, false);
    filter.RebuildFilters();
    EXPECT_TRUE(filter.GetForceEnableInclusions().empty());
    EXPECT_EQ(filter.GetForceDisableInclusions(), TFeatures {WorkToZero});
}

TEST(TAppConfigurationFeatureFilter, WithoutConfigurationEverySetStaysEmpty)
{
    // Relies on the other tests having reset the pointer.
    ASSERT_EQ(ConfigManager, nullptr);
    TAppConfigurationFeatureFilter filter;
    filter.RebuildFilters();
    EXPECT_TRUE(filter.GetForceEnableInclusions().empty());
    // Even WorkToZero is absent, although every controller type tested above forces it off.
    EXPECT_TRUE(filter.GetForceDisableInclusions().empty());
}
