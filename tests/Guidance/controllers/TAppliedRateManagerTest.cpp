/*
 * Checks that the static channel queries go through the global controller to its feature manager,
 * and answer zero or an empty list when either is absent. A fake feature manager gives each query
 * its own fixed answer and notes the source and flag it received, so a test can tell which
 * overload ran.
 */
#include "TAppliedRateManager.h"
#include "TFeatureManager.h"
#include "TLocalParams.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

namespace {

// A feature manager whose channel answers are fixed, recording what it was asked.
class TChannelListFeatureManager : public TFeatureManager
{
public:
    TChannelListFeatureManager() : TFeatureManager(nullptr, nullptr, nullptr, nullptr) {}

    int GetRateChannelCount() override
    {
        // The counting queries have no flag and record false, so a check of askedAll only means
        // something after a list query.
        Record(nullptr, false);
        return 2;
    }
    int GetRateChannelCount(const TBaseParamGetter &src) override
    {
        Record(&src, false);
        return 3;
    }
    QList<int> GetRateChannels(bool all) override
    {
        Record(nullptr, all);
        return {0};
    }
    QList<int> GetRateChannels(const TBaseParamGetter &src, bool all) override
    {
        Record(&src, all);
        return {0, 2, 5};
    }
    QList<int> GetAuxiliaryChannels(bool all) override
    {
        Record(nullptr, all);
        return {8};
    }
    QList<int> GetAuxiliaryChannels(const TBaseParamGetter &src, bool all) override
    {
        Record(&src, all);
        return {8, 9};
    }

    const TBaseParamGetter *askedSource = nullptr;
    bool askedAll = false;

private:
    void Record(const TBaseParamGetter *src, bool all)
    {
        askedSource = src;
        askedAll = all;
    }
};

} // namespace

TEST(TAppliedRateManagerTest, NoChannelsWithoutControllerOrFeatureManager)
{
    TLocalParams profile;
    // Holds only if no earlier test in the process left a controller published.
    ASSERT_EQ(VerdaControllerPtr, nullptr);
    EXPECT_EQ(TAppliedRateManager::CountRateChannels(&profile), 0);
    EXPECT_TRUE(TAppliedRateManager::GetRateChannelList(&profile, true).isEmpty());

    // A controller now exists but has no feature manager, which exercises the second guard.
    TVerdaController controller;
    EXPECT_EQ(TAppliedRateManager::CountRateChannels(&profile), 0);
    EXPECT_TRUE(TAppliedRateManager::GetRateChannelList(&profile, true).isEmpty());
    EXPECT_TRUE(TAppliedRateManager::GetAuxiliaryChannelList(&profile, true).isEmpty());
}

TEST(TAppliedRateManagerTest, ChannelQuestionsGoToTheFeatureManager)
{
    TVerdaController controller;
    TChannelListFeatureManager features;
    controller.m_featureManager = &features;
    TLocalParams profile;

    // The answer 3 belongs to the overload that takes a source; 2 would mean that the profile was
    // dropped.
    EXPECT_EQ(TAppliedRateManager::CountRateChannels(&profile), 3);
    EXPECT_EQ(features.askedSource, &profile);

    EXPECT_EQ(TAppliedRateManager::GetRateChannelList(&profile, true), (QList<int> {0, 2, 5}));
    EXPECT_EQ(features.askedSource, &profile);
    EXPECT_TRUE(features.askedAll);

    EXPECT_EQ(TAppliedRateManager::GetAuxiliaryChannelList(&profile, false), (QList<int> {8, 9}));
    EXPECT_FALSE(features.askedAll);
    // Only the flag matters here: false before and true now shows that it is passed on and not
    // fixed.
    TAppliedRateManager::GetAuxiliaryChannelList(&profile, true);
    EXPECT_TRUE(features.askedAll);

    // Without a profile: the live configuration.
    EXPECT_EQ(TAppliedRateManager::CountRateChannels(nullptr), 2);
    EXPECT_EQ(TAppliedRateManager::GetRateChannelList(nullptr, false), QList<int> {0});
    EXPECT_EQ(TAppliedRateManager::GetAuxiliaryChannelList(nullptr, true), QList<int> {8});
    EXPECT_EQ(features.askedSource, nullptr);
    EXPECT_TRUE(features.askedAll);
    // The feature manager is declared after the controller and so is destroyed first; the pointer
    // to it must be gone by then.
    controller.m_featureManager = nullptr;
}
