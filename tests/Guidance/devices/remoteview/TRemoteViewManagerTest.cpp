#include "TRemoteDataManager.h"
#include "TRemoteViewCameraManager.h"
#include "TConfigManager.h"
#include "TRemoteViewECUManager.h"
#include "TRemoteViewFixture.h"
#include "TRemoteViewManager.h"
#include "TFixedFeatures.h"
#include "TScreen.h"
#include "TSoundOutput.h"
#include "TVerdaController.h"
#include "FeatureNumbers.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace remote_view_manager_test {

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
    EXPECT_EQ(ecu.GetECUType(), QStringLiteral("N/A"));
    EXPECT_FALSE(ecu.HasECUInfo());
    ecu.SetECUType(QStringLiteral("Sprayer"));
    EXPECT_TRUE(ecu.HasECUInfo());
    ecu.SetECUType(QStringLiteral("Seeder"));
    EXPECT_EQ(ecu.GetECUType(), QStringLiteral("Seeder"));
}

// A trigger is announced once; its enabled state is a setting the ECU hears change.
TEST(TRemoteViewManagerTest, EcuTriggersAreKeptOnceEachUpToTheirLimit)
{
    TConfigManager config;
    ConfigManager = &config;
    config.SetParam(EParamID(8248), true, false);
    {
        TRemoteViewECUManager ecu;
        QSignalSpy changed(&ecu, &TRemoteViewECUManager::ECUTriggerChanged);
        QSignalSpy added(&ecu, &TRemoteViewECUManager::TriggerAdded);
        EXPECT_TRUE(ecu.AddECUTrigger(QStringLiteral("Boom")));
        EXPECT_TRUE(ecu.AddECUTrigger(QStringLiteral("Seed")));
        EXPECT_FALSE(ecu.AddECUTrigger(QStringLiteral("Boom")));
        ASSERT_EQ(ecu.GetTriggers().size(), 2);
        EXPECT_FALSE(ecu.GetTriggers()[0].enabled);
        EXPECT_TRUE(ecu.GetTriggers()[1].enabled) << "trigger 2 follows parameter 8248";
        EXPECT_EQ(added.count(), 2);
        ASSERT_EQ(changed.count(), 2);
        config.SetParam(EParamID(8247), true, true);
        ASSERT_EQ(changed.count(), 3);
        EXPECT_EQ(changed.last().value(0).toString(), QStringLiteral("Boom"));
        EXPECT_TRUE(changed.last().value(1).toBool());
        for (int trigger = 2; trigger < TRemoteViewECUManager::MaxTriggers; ++trigger)
            EXPECT_TRUE(ecu.AddECUTrigger(QStringLiteral("T%1").arg(trigger)));
        EXPECT_FALSE(ecu.AddECUTrigger(QStringLiteral("One too many")));
        EXPECT_EQ(ecu.GetTriggers().size(), TRemoteViewECUManager::MaxTriggers);
    }
    ConfigManager = nullptr;
}

namespace {

constexpr int EnforcedValidation = 94;

class TRecordingSoundOutput : public TSoundOutput
{
public:
    void Play(bool on, int, ESoundType type) override
    {
        if (!on)
            played.append(int(type));
    }
    QList<int> played;
};

class RemoteViewManagerTest : public RemoteViewFixture
{
protected:
    TRemoteViewManager &Manager(std::set<int> features = {})
    {
        m_Features = std::make_unique<TBrandedFeatures>(std::move(features));
        m_Manager = std::make_unique<TRemoteViewManager>(nullptr, nullptr, m_Features.get());
        return *m_Manager;
    }
    void TearDown() override
    {
        m_Manager.reset();
        RemoteViewFixture::TearDown();
    }
    std::unique_ptr<TBrandedFeatures> m_Features;
    std::unique_ptr<TRemoteViewManager> m_Manager;
};

QList<QPair<int, int>> Pairs(const QSignalSpy &spy)
{
    QList<QPair<int, int>> pairs;
    for (const QList<QVariant> &signal : spy)
        pairs.append({signal.at(0).toInt(), signal.at(1).toInt()});
    return pairs;
}

} // namespace

TEST_F(RemoteViewManagerTest, ProfilesPlaceTheApplicationsSideBySide)
{
    const struct
    {
        const char *what;
        SProfile first;
        SProfile second;
        int firstWidth;
        int secondPosition;
        int secondWidth;
    } cases[] = {
        {"full and mini", {false, false, true}, {false, true, false}, 680, 680, 248},
        {"mini over dashboard", {true, true, false}, {true, false, false}, 248, 248, 108},
        {"no view", {false, false, false}, {true, false, true}, 0, 0, 680},
    };
    for (const auto &c : cases) {
        QDir(ProfileFolder()).removeRecursively();
        WriteProfile("1.ini", c.first);
        WriteProfile("2.ini", c.second);
        TRemoteViewManager &manager = Manager();
        ASSERT_EQ(manager.GetApplicationCount(), 2) << c.what;
        EXPECT_EQ(manager.GetUid(0), 1) << c.what;
        EXPECT_EQ(manager.GetUid(1), 2) << c.what;
        EXPECT_EQ(manager.GetViewPosition(0), 0) << c.what;
        EXPECT_EQ(manager.GetViewWidth(0), c.firstWidth) << c.what;
        EXPECT_EQ(manager.GetViewPosition(1), c.secondPosition) << c.what;
        EXPECT_EQ(manager.GetViewWidth(1), c.secondWidth) << c.what;
        EXPECT_EQ(manager.HasDashboardView(0), c.first.dashboard) << c.what;
        EXPECT_EQ(manager.HasMiniView(1), c.second.miniView) << c.what;
        EXPECT_EQ(manager.HasFullView(1), c.second.fullView) << c.what;
        EXPECT_EQ(manager.IndexOfUid(2), 1) << c.what;
        EXPECT_EQ(manager.IndexOfUid(3), TRemoteViewManager::NoApplication) << c.what;
    }
}

TEST_F(RemoteViewManagerTest, OnlyTheFirstTwoProfilesOfTheConsolesBrandAreRead)
{
    const SProfile full {false, false, true};
    SProfile otherBrand = full;
    otherBrand.brands = QString::number(TBrandSpecifics::BrandPartner);
    const struct
    {
        const char *what;
        QList<QPair<QString, SProfile>> files;
        QList<int> uids;
    } cases[] = {
        {"third file", {{"1.ini", full}, {"2.ini", full}, {"3.ini", full}}, {1, 2}},
        {"names", {{"0.ini", full}, {"5.ini", full}, {"abc.ini", full}}, {5}},
        {"name that is no number", {{"4.ini", full}, {"7x.ini", full}, {"9.ini", full}}, {4}},
        {"other brand", {{"1.ini", otherBrand}, {"2.ini", full}}, {2}},
    };
    for (const auto &c : cases) {
        QDir(ProfileFolder()).removeRecursively();
        for (const auto &file : c.files)
            WriteProfile(file.first, file.second);
        TRemoteViewManager &manager = Manager();
        QList<int> uids;
        for (int index = 0; index < manager.GetApplicationCount(); ++index)
            uids.append(manager.GetUid(index));
        EXPECT_EQ(uids, c.uids) << c.what;
        // An application left out takes no room.
        EXPECT_EQ(manager.GetViewPosition(0), 0) << c.what;
    }
}

TEST_F(RemoteViewManagerTest, HandshakeIsRepeatedUntilTheApplicationHasAnsweredAllFour)
{
    WriteProfile("1.ini", {false, false, true});
    WriteProfile("2.ini", {false, true, false});
    TRemoteViewManager &manager = Manager();
    QSignalSpy starts(&manager, &TRemoteViewManager::RemoteViewStart);
    QSignalSpy resizes(&manager, &TRemoteViewManager::RemoteViewResize);

    manager.SetViewSize(1, 1);
    manager.RemoteViewReady(2);
    EXPECT_EQ(starts.count(), 0);
    EXPECT_EQ(resizes.count(), 0);

    manager.Start();
    EXPECT_EQ(Pairs(starts), (QList<QPair<int, int>> {{1, 0}, {2, 680}}));
    EXPECT_EQ(Pairs(resizes), (QList<QPair<int, int>> {{2, 1}}));
    starts.clear();
    resizes.clear();
    manager.RemoteViewReady(2);
    EXPECT_EQ(Pairs(starts), (QList<QPair<int, int>> {{2, 680}}));
    EXPECT_EQ(Pairs(resizes), (QList<QPair<int, int>> {{2, 1}}));

    manager.SetRemoteViewTitle(1, "one");
    manager.SetRemoteViewIcon(1, QImage(4, 4, QImage::Format_RGB32));
    manager.SetRemoteViewTooltip(1, "tip");
    manager.RemoteViewResizeComplete(1, 2);
    manager.SetRemoteViewTitle(2, "two");
    manager.SetRemoteViewIcon(2, QImage(4, 4, QImage::Format_RGB32));
    starts.clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "OnStartTimeout"));
    // The second has sent no tooltip yet.
    EXPECT_EQ(Pairs(starts), (QList<QPair<int, int>> {{2, 680}}));
    manager.SetRemoteViewTooltip(2, "tip");
    starts.clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "OnStartTimeout"));
    EXPECT_EQ(starts.count(), 0);
}

TEST_F(RemoteViewManagerTest, CallsForUnknownApplicationsDoNothingButTheFullView)
{
    WriteProfile("1.ini", {true, false, true});
    TRemoteViewManager &manager = Manager();
    QSignalSpy maximize(&manager, &TRemoteViewManager::MaximizeFullView);
    QSignalSpy titles(&manager, &TRemoteViewManager::RemoteViewTitleChange);
    QSignalSpy added(&manager, &TRemoteViewManager::DashBoardDataAdded);
    manager.SetFullView(9);
    manager.SetFullView(1);
    manager.SetRemoteViewTitle(9, "x");
    manager.AddDashBoardData(9, "x");
    manager.SetViewSize(5, 2);
    ASSERT_EQ(maximize.count(), 2);
    EXPECT_EQ(maximize.at(0).at(0).toInt(), 16777215);
    EXPECT_EQ(maximize.at(1).at(0).toInt(), 0);
    EXPECT_EQ(titles.count(), 0);
    EXPECT_EQ(added.count(), 0);
    EXPECT_FALSE(manager.IsDashDataSelected(0, 15));
    EXPECT_FALSE(manager.IsDashDataSelected(3, 0));
}

TEST_F(RemoteViewManagerTest, DashboardDataIsKeptOncePerTextUpToFifteen)
{
    SProfile profile {true, false, false};
    profile.selected = {false, true};
    WriteProfile("1.ini", profile);
    TRemoteViewManager &manager = Manager();
    QSignalSpy added(&manager, &TRemoteViewManager::DashBoardDataAdded);
    QSignalSpy selections(&manager, &TRemoteViewManager::DashDataSelectionChanged);
    manager.AddDashBoardData(1, "speed");
    manager.AddDashBoardData(1, "speed");
    manager.AddDashBoardData(1, "rate");
    ASSERT_EQ(added.count(), 2);
    ASSERT_EQ(selections.count(), 2);
    EXPECT_EQ(selections.at(0), (QList<QVariant> {1, QString("speed"), false}));
    EXPECT_EQ(selections.at(1), (QList<QVariant> {1, QString("rate"), true}));
    for (int n = 2; n < 16; ++n)
        manager.AddDashBoardData(1, QStringLiteral("item %1").arg(n));
    EXPECT_EQ(added.count(), 15);
    EXPECT_EQ(added.last().at(1).toString(), QStringLiteral("item 14"));
}

TEST_F(RemoteViewManagerTest, SelectionIsSavedAtOnceAndSentOnceTheApplicationIsValid)
{
    ScopedFixedFeatures validation({});
    WriteProfile("1.ini", {true, false, false});
    WriteProfile("2.ini", {true, false, false});
    TRemoteViewManager &manager = Manager();
    QSignalSpy selections(&manager, &TRemoteViewManager::DashDataSelectionChanged);
    QSignalSpy warnings(&manager, &TRemoteViewManager::RemoteViewValidationWarning);
    manager.AddDashBoardData(1, "speed");
    manager.AddDashBoardData(1, "rate");
    selections.clear();

    manager.SetDashDataSelected(0, "rate", true);
    manager.SetDashDataSelected(0, "unknown", true);
    EXPECT_TRUE(manager.IsDashDataSelected(0, 1));
    EXPECT_TRUE(StoredSelection(1, 1));
    EXPECT_FALSE(StoredSelection(1, 0));
    // The other application's profile is written as well.
    EXPECT_FALSE(StoredSelection(2, 1));
    EXPECT_TRUE(QFile::exists(ProfileFolder() + "/2.ini"));
    EXPECT_EQ(selections.count(), 0);

    // Neither program runs: the first check warns, and the held-back choice goes out.
    manager.Start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return selections.count() >= 2; }));
    EXPECT_TRUE(selections.contains({1, QString("speed"), false}));
    EXPECT_TRUE(selections.contains({1, QString("rate"), true}));

    RunProgram(100);
    manager.RemoteViewReady(1);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return manager.IsRemoteViewValid(0); }));
    selections.clear();
    manager.SetDashDataSelected(0, "speed", true);
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(selections.at(0), (QList<QVariant> {1, QString("speed"), true}));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return warnings.contains({0, false}); }));
}

TEST_F(RemoteViewManagerTest, OnRoadModeChangesOnlyWhereTheConsoleOffersIt)
{
    for (bool offered : {true, false}) {
        TRemoteViewManager &manager = offered ? Manager({OnRoadFeature}) : Manager();
        QSignalSpy changes(&manager, &TRemoteViewManager::OnRoadChanged);
        manager.SetOnRoad(true);
        manager.SetOnRoad(true);
        EXPECT_EQ(manager.IsOnRoad(), offered);
        EXPECT_EQ(changes.count(), offered ? 1 : 0);
        manager.SetOnRoad(false);
        EXPECT_FALSE(manager.IsOnRoad());
        EXPECT_EQ(changes.count(), offered ? 2 : 0);
    }
}

TEST_F(RemoteViewManagerTest, ButtonClickSoundsOnlyWhileNothingUnknownIsOnTheDisplay)
{
    TScreen screen;
    TRecordingSoundOutput sound;
    screen.SetSoundOutput(&sound);
    MainScreen = &screen;
    ScopedFixedFeatures validation({});
    TRemoteViewManager &manager = Manager();
    manager.RemoteViewButtonClick();
    EXPECT_EQ(sound.played, QList<int>({2}));

    QSignalSpy cautions(&manager, &TRemoteViewManager::RemoteViewValidationCaution);
    ASSERT_TRUE(s_Display->OpenWindow("xterm", "XTerm"));
    manager.Start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return cautions.contains({true}); }));
    manager.RemoteViewButtonClick();
    EXPECT_EQ(sound.played, QList<int>({2}));
    s_Display->CloseWindows();
    m_Manager.reset();
    MainScreen = nullptr;
}

TEST_F(RemoteViewManagerTest, WrongProgramFileBecomesStartupErrorFifteenOnce)
{
    TVerdaController controller;
    VerdaControllerPtr = &controller;
    ScopedFixedFeatures validation({EnforcedValidation});
    ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath("usr/bin/agapp"), "not the expected program"));
    ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath("media/internal/RemoteViewSalt"), "salt"));
    TRemoteValidation::ForgetSalt();
    WriteProfile("1.ini", {false, false, true});
    RunProgram(100);
    TRemoteViewManager &manager = Manager({EnforcedValidation});
    manager.Start();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return controller.GetStartupErrorCode() == 15; }));

    controller.SetStartupError(11);
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "OnValidationError"));
    EXPECT_EQ(controller.GetStartupErrorCode(), 11);
    m_Manager.reset();
    VerdaControllerPtr = nullptr;
    TRemoteValidation::ForgetSalt();
}

} // namespace remote_view_manager_test
