/*
 * Checks the headland manager alone, where boundary crossings are forwarded as signals only while
 * the headland is enabled, and then as part of the controller, which creates it and the
 * section-control coordinator according to the available features.
 */
#include "THeadlandManager.h"

#include "TASCCoordinator.h"
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(THeadlandManagerTest, CrossingsPassOnlyWhileTheHeadlandIsEnabled)
{
    THeadlandManager manager(nullptr);
    QSignalSpy entered(&manager, &THeadlandManager::EnterHeadland);
    QSignalSpy left(&manager, &THeadlandManager::LeaveHeadland);
    QSignalSpy changed(&manager, &THeadlandManager::HeadlandChanged);

    manager.OnEnterHeadland();
    manager.OnLeaveHeadland();
    EXPECT_EQ(entered.count() + left.count(), 0);

    manager.SetHeadlandEnabled(true);
    // Setting the same value again must stay silent, hence one change signal for two calls.
    manager.SetHeadlandEnabled(true);
    EXPECT_EQ(changed.count(), 1);
    manager.OnEnterHeadland();
    manager.OnLeaveHeadland();
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
}

TEST(THeadlandManagerTest, TheControllerMakesTheSectionControlObjectsItsFeaturesAskFor)
{
    TConfigManager config;
    ConfigManager = &config;
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    const struct
    {
        std::set<int> available;
        bool coordinator;
        // Feature 0 brings the coordinator and 69 the headland manager, independently of each
        // other.
        bool headland;
    } cases[] = {{{}, false, false}, {{0}, true, false}, {{69}, false, true}, {{0, 69}, true, true}};
    for (const auto &c : cases) {
        // Declared before the controller so that it outlives it in each pass.
        TFixedFeatures features(c.available);
        TVerdaController controller(nullptr, &features);
        EXPECT_EQ(controller.m_ascCoordinator != nullptr, c.coordinator) << c.available.size();
        ASSERT_EQ(controller.m_headlandManager != nullptr, c.headland) << c.available.size();
        if (controller.m_headlandManager) {
            EXPECT_EQ(controller.m_headlandManager->parent(), &controller);
        }
    }
    // The controllers are gone by now, so the globals can be cleared before the objects they point
    // to are destroyed.
    UserLogAccessorPtr = nullptr;
    ConfigManager = nullptr;
}
