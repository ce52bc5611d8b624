/*
 * Checks how the static and instance calls of TAppliedRateManager answer from global state: the
 * controller behind VerdaControllerPtr with its feature manager, and the parameters behind
 * ConfigManager. Stub feature managers return fixed channel lists or one rate logic, so each
 * expected value shows which path a call took. The globals and m_featureManager are borrowed
 * pointers, so every test that sets them must clear or restore them before their targets go away.
 */
#include "TAppliedRateManager.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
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
        Record(nullptr, false);
        // Each overload answers differently, 2 here and 3 with a source, so the result alone tells
        // which one was called.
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
    // Keeps the latest call only. A null src stands for the overloads without a source, and the
    // count calls store false for all, overwriting an earlier true.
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
    // An assertion, because the empty answers below prove the case without a controller only if no
    // earlier test left one registered.
    ASSERT_EQ(VerdaControllerPtr, nullptr);
    EXPECT_EQ(TAppliedRateManager::CountRateChannels(&profile), 0);
    EXPECT_TRUE(TAppliedRateManager::GetRateChannelList(&profile, true).isEmpty());

    // Now a controller exists but has no feature manager, the second way to end up without
    // channels.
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

    EXPECT_EQ(TAppliedRateManager::CountRateChannels(&profile), 3);
    EXPECT_EQ(features.askedSource, &profile);

    EXPECT_EQ(TAppliedRateManager::GetRateChannelList(&profile, true), (QList<int> {0, 2, 5}));
    EXPECT_EQ(features.askedSource, &profile);
    EXPECT_TRUE(features.askedAll);

    EXPECT_EQ(TAppliedRateManager::GetAuxiliaryChannelList(&profile, false), (QList<int> {8, 9}));
    EXPECT_FALSE(features.askedAll);
    // Repeated with true because askedAll starts out false: the false check before it gains its
    // meaning from the flag being passed both ways.
    TAppliedRateManager::GetAuxiliaryChannelList(&profile, true);
    EXPECT_TRUE(features.askedAll);

    // Without a profile: the live configuration.
    EXPECT_EQ(TAppliedRateManager::CountRateChannels(nullptr), 2);
    EXPECT_EQ(TAppliedRateManager::GetRateChannelList(nullptr, false), QList<int> {0});
    EXPECT_EQ(TAppliedRateManager::GetAuxiliaryChannelList(nullptr, true), QList<int> {8});
    // The calls with a profile left its address here, so null shows that the overload without a
    // source ran last.
    EXPECT_EQ(features.askedSource, nullptr);
    EXPECT_TRUE(features.askedAll);
    // features is declared after controller and destroyed first, so the pointer is cleared while
    // it is still valid.
    controller.m_featureManager = nullptr;
}

namespace {

// A rate logic whose status carries a distinct number in every rate field.
class TNumberedRateLogic : public TBaseECURateLogic
{
public:
    TNumberedRateLogic() : TBaseECURateLogic(0) {}
    SChannelStatus GetChannelStatus(int) const override
    {
        SChannelStatus status;
        status.AppliedRate = 2.0f;
        status.RequestedRate = 3.0f;
        status.AlternativeRateA = 5.0f;
        status.AlternativeRateB = 8.0f;
        return status;
    }
};

// Channel 1 has a rate logic, every other channel none.
class TOneChannelFeatureManager : public TFeatureManager
{
public:
    TOneChannelFeatureManager() : TFeatureManager(nullptr, nullptr, nullptr, nullptr) {}
    // The logic stays owned by this object; callers get a borrowed pointer, null for channel 0 for
    // example.
    TBaseECURateLogic *GetRateLogic(int channel) override { return channel == 1 ? &logic : nullptr; }

    TNumberedRateLogic logic;
};

class TAppliedRateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Controller.m_featureManager = &m_Features;
    }
    void TearDown() override
    {
        m_Controller.m_featureManager = nullptr;
        ConfigManager = nullptr;
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TOneChannelFeatureManager m_Features;
};

} // namespace

TEST_F(TAppliedRateTest, TheAppliedRateFieldFollowsTheChannelTypeAndTheRateSelection)
{
    const struct
    {
        // Types 1 and 8 give AppliedRate whatever is selected. For type 10, selection 0 gives 8
        // (AlternativeRateB), 2 gives 5 (AlternativeRateA), and 1 or the unlisted 7 give 2. With
        // {10, 0, 1} the selection wins over the default, which would have given 2.
        int type;
        QVariant selection;
        QVariant defaultSelection;
        float rate;
    } cases[] = {
        {1, 0, 0, 2.0f},   {8, 2, 2, 2.0f},   {10, 0, 1, 8.0f}, {10, 1, 0, 2.0f},
        {10, 2, 0, 5.0f},  {10, 7, 0, 2.0f},  {10, {}, 2, 5.0f}, {10, {}, 0, 8.0f},
    };
    for (const auto &c : cases) {
        // A fresh configuration per case, so that a selection set by one case cannot hide the
        // default in the cases that leave it unset.
        TConfigManager config;
        ConfigManager = &config;
        config.SetParam(EParamID(6816 + 1), c.type, false);
        if (c.selection.isValid())
            config.SetParam(EParamID(14351), c.selection, false);
        config.SetParam(EParamID(9597), c.defaultSelection, false);
        EXPECT_FLOAT_EQ(TAppliedRateManager::GetAppliedRate(1), c.rate)
            << "type " << c.type << " selection " << c.selection.toInt() << "/" << c.defaultSelection.toInt();
    }
    // The last case's configuration is already destroyed here, so the global must stop pointing at
    // it.
    ConfigManager = &m_Config;
}

TEST_F(TAppliedRateTest, WithoutARateLogicOrFeatureManagerThereIsNoRate)
{
    EXPECT_FLOAT_EQ(TAppliedRateManager::GetAppliedRate(0), TAppliedRateManager::NoRate);
    EXPECT_FLOAT_EQ(TAppliedRateManager::GetAppliedRate(1), 2.0f);
    // The same channel gave 2 just before, so only the missing feature manager can account for
    // NoRate.
    m_Controller.m_featureManager = nullptr;
    EXPECT_FLOAT_EQ(TAppliedRateManager::GetAppliedRate(1), TAppliedRateManager::NoRate);
}

TEST_F(TAppliedRateTest, TheChannelTypesFollowTheirParametersOnly)
{
    // Set before the manager is constructed, so the type 10 read below was picked up during
    // construction.
    m_Config.SetParam(EParamID(6816 + 4), 10, false);
    TAppliedRateManager manager;
    EXPECT_EQ(AppliedRateManagerPtr, &manager);
    EXPECT_EQ(manager.GetChannelType(4), 10);

    m_Config.SetParam(EParamID(6816 + 8), 3, true);
    EXPECT_EQ(manager.GetChannelType(8), 3);
    m_Config.SetParam(EParamID(6825), 5, true);
    // 6825 is 6816 + 9, one past channel 8, and 6815 is one below channel 0. Neither may be stored
    // as a channel type, so channel 9 reads 0 although its parameter holds 5.
    manager.OnECUChannelTypeChanged(EParamID(6825));
    manager.OnECUChannelTypeChanged(EParamID(6815));
    EXPECT_EQ(manager.GetChannelType(9), 0);
    EXPECT_EQ(manager.GetChannelType(0), 0);

    m_Config.SetParam(EParamID(6816), 7, false);
    // Channel 0 read 0 until now; the update rereads the parameters and brings in the 7.
    manager.OnUpdateConfiguration();
    EXPECT_EQ(manager.GetChannelType(0), 7);
}
