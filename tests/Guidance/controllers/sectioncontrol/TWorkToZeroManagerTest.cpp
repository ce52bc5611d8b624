/*
 * Registering the block sticks only while MainScreen points at a screen that has a dashboard. The
 * three stages build on one another, because the singleton manager keeps its state from call to
 * call.
 */
#include "TWorkToZeroManager.h"

#include "TDashboard.h"
#include "TScreen.h"

#include <gtest/gtest.h>

TEST(TWorkToZeroManagerTest, TheBlockIsTakenOnlyWithADashboardToPutItOn)
{
    TWorkToZeroManager *manager = TWorkToZeroManager::Instance();
    ASSERT_EQ(MainScreen, nullptr);
    manager->SetBlockRegistered(true);
    EXPECT_FALSE(manager->IsBlockRegistered());

    TScreen screen;
    MainScreen = &screen;
    manager->SetBlockRegistered(true);
    EXPECT_FALSE(manager->IsBlockRegistered());

    screen.SetDashboard(new TDashboard);
    manager->SetBlockRegistered(true);
    EXPECT_TRUE(manager->IsBlockRegistered());
    manager->SetBlockRegistered(false);
    EXPECT_FALSE(manager->IsBlockRegistered());
    MainScreen = nullptr;
}
