#include "TRemoteDataManager.h"
#include "TRemoteViewCameraManager.h"
#include "TRemoteViewECUManager.h"
#include "TRemoteViewManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(TRemoteViewManagerTest, NoProfileOffersAnyView)
{
    TRemoteViewManager manager(nullptr, nullptr, nullptr);
    for (int index : {-1, 0, 1, 2}) {
        EXPECT_FALSE(manager.HasMiniView(index)) << index;
        EXPECT_FALSE(manager.HasFullView(index)) << index;
        EXPECT_FALSE(manager.HasDashboardView(index)) << index;
    }
    EXPECT_TRUE(manager.IsTouchScreenEnabled());
    EXPECT_FALSE(manager.IsOnRoad());
}

TEST(TRemoteViewManagerTest, StartRunsTheHandshakeAndValidationTimers)
{
    TRemoteViewManager manager(nullptr, nullptr, nullptr);
    QSignalSpy started(&manager, &TRemoteViewManager::RemoteViewStart);
    EXPECT_FALSE(manager.GetStartTimer().isActive());

    manager.Start();

    EXPECT_TRUE(manager.IsStarted());
    EXPECT_EQ(started.count(), 0);
    const struct
    {
        const QTimer &timer;
        int interval;
    } timers[] = {{manager.GetStartTimer(), 2000},
                  {manager.GetValidationTimer(), 2000},
                  {manager.GetDeepValidationTimer(), 300000}};
    for (const auto &t : timers) {
        EXPECT_TRUE(t.timer.isActive());
        EXPECT_FALSE(t.timer.isSingleShot());
        EXPECT_EQ(t.timer.interval(), t.interval);
    }
    EXPECT_FALSE(manager.GetSoundPoll().isActive());
}

TEST(TRemoteViewManagerTest, DeviceStateIsPolledEverySecond)
{
    TRemoteViewManager manager(nullptr, nullptr, nullptr);
    manager.InitialiseDeviceState();
    EXPECT_TRUE(manager.GetSoundPoll().isActive());
    EXPECT_EQ(manager.GetSoundPoll().interval(), 1000);
}

TEST(TRemoteViewManagerTest, DataManagerAnnouncesItselfAndRefreshesEveryHalfSecond)
{
    TRemoteDataManager manager;
    QSignalSpy ready(&manager, &TRemoteDataManager::RemoteDataReady);
    EXPECT_FALSE(manager.IsInitialised());
    manager.Initialise();
    EXPECT_TRUE(manager.IsInitialised());
    EXPECT_EQ(ready.count(), 1);
    EXPECT_TRUE(manager.GetRefreshTimer().isActive());
    EXPECT_EQ(manager.GetRefreshTimer().interval(), 500);
}

TEST(TRemoteViewManagerTest, EcuAndCameraManagersGetReadyOnce)
{
    TRemoteViewECUManager ecu;
    TRemoteViewCameraManager camera;
    QSignalSpy ecuReady(&ecu, &TRemoteViewECUManager::RemoteViewECUReady);
    QSignalSpy cameraReady(&camera, &TRemoteViewCameraManager::RemoteViewCameraReady);
    for (int call = 0; call < 2; ++call) {
        ecu.SetReady();
        camera.SetReady();
    }
    EXPECT_TRUE(ecu.IsReady());
    EXPECT_TRUE(camera.IsReady());
    EXPECT_EQ(ecuReady.count(), 1);
    EXPECT_EQ(cameraReady.count(), 1);
}

TEST(TRemoteViewManagerTest, EcuTypeIsWhatTheClientLastAnnounced)
{
    TRemoteViewECUManager ecu;
    EXPECT_TRUE(ecu.GetECUType().isEmpty());
    ecu.SetECUType(QStringLiteral("Sprayer"));
    ecu.SetECUType(QStringLiteral("Seeder"));
    EXPECT_EQ(ecu.GetECUType(), QStringLiteral("Seeder"));
}
