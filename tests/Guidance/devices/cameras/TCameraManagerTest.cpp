#include "TCameraManager.h"

#include <gtest/gtest.h>

TEST(TCameraManagerTest, NamesCamerasFromOneAndGroupsThemFromZero)
{
    TCameraManager manager(nullptr, nullptr);
    EXPECT_EQ(manager.GetCameraName(0), QStringLiteral("Camera 1"));
    EXPECT_EQ(manager.GetCameraName(15), QStringLiteral("Camera 16"));
    EXPECT_EQ(TCameraManager::GetSettingsGroup(0), QStringLiteral("Camera\x07" "CAMERA_0"));
    EXPECT_EQ(TCameraManager::GetSettingsGroup(15), QStringLiteral("Camera\x07" "CAMERA_15"));
    EXPECT_FALSE(manager.IsCameraConnected(0));
}
