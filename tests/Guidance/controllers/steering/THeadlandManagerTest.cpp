/*
 * Drives the headland manager directly and through the main controller, and reads the results from
 * a recording action, signal counts and the stored width. Entering makes enabled actions Do and
 * leaving makes them Undo, but only while the headland is enabled. UpdateHeadland derives the
 * width from the job, the boom and the offset and sets the enabled state from it, whereas the
 * controller's refresh can enable the headland at zero width. The last test builds its own
 * controllers to see which objects the features bring into being.
 */
#include "THeadlandManager.h"

#include "SectionControlTestSupport.h"
#include "TASCCoordinator.h"
#include "TAction.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <string>

namespace {

// An action that writes down what it was asked to do.
class TRecordingAction : public TAction
{
public:
    void Restore() override { log += "R"; }
    void Store() override { log += "S"; }
    void Do() override { log += "D"; }
    void Undo() override { log += "U"; }
    // Upper case for going onto the road, lower case for leaving it, so the log tells the two
    // apart.
    void OnRoad(bool isOnRoad) override { log += isOnRoad ? "O" : "o"; }

    std::string log;
};

class THeadlandManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        m_Manager = new THeadlandManager(&m_Controller);
        // SetHeadlandActive and ResetHeadland are called on the controller, which reaches this
        // manager through the pointer set here.
        m_Controller.m_headlandManager = m_Manager;
        m_Manager->AddAction(m_Recording);
        // The second add is deliberate: if the duplicate were accepted, there would be four
        // actions and each letter would be logged twice.
        m_Manager->AddAction(m_Recording);
    }
    void TearDown() override
    {
        // The job info is a global that outlives the fixture, so the 2 swaths must not carry over
        // into the next test.
        SetJob(0.0f);
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    static void SetJob(float headlandSwaths)
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetHeadlandWidth(headlandSwaths);
    }

    // A job with a boundary, 2 headland swaths of the 12 m active boom, offset -3 m.
    void SetUpHeadland()
    {
        m_Config.SetParam(EParamID(12700), QStringLiteral("Job 1"), false);
        m_Config.SetParam(EParamID(72), 1, false);
        m_Config.SetParam(EParamID(12 + 1), 12.0, false);
        m_Config.SetParam(EParamID(14114), -3.0, false);
        SetJob(2.0f);
        ASSERT_TRUE(SectionControlTest::LoadSquareField(m_Boundary, m_Folder.path(), 100.0f));
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TVerdaController m_Controller;
    TBoundaryController m_Boundary {nullptr};
    QTemporaryDir m_Folder;
    THeadlandManager *m_Manager = nullptr;
    TRecordingAction *m_Recording = new TRecordingAction;
};

} // namespace

TEST_F(THeadlandManagerTest, TheActionsAreZoomThenAlarmAndADuplicateIsNotAdded)
{
    const QList<TAction *> actions = m_Manager->GetActions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->UntranslatedName(), QStringLiteral("Auto Zoom"));
    EXPECT_EQ(actions[1]->UntranslatedName(), QStringLiteral("Alarm"));
    EXPECT_EQ(actions[2], m_Recording);
}

TEST_F(THeadlandManagerTest, WhileDisabledCrossingsAndTheRoadAreIgnored)
{
    QSignalSpy entered(m_Manager, &THeadlandManager::EnterHeadland);
    // The headland has not been enabled yet, so neither the action nor the signal may respond.
    m_Manager->OnEnterHeadland();
    m_Manager->OnLeaveHeadland();
    m_Manager->OnRoad(true);
    EXPECT_EQ(m_Recording->log, "");
    EXPECT_EQ(entered.count(), 0);
}

TEST_F(THeadlandManagerTest, ADisabledActionIsSkippedOnCrossingsButHearsTheRoad)
{
    m_Manager->SetHeadlandEnabled(true);
    QSignalSpy entered(m_Manager, &THeadlandManager::EnterHeadland);
    QSignalSpy left(m_Manager, &THeadlandManager::LeaveHeadland);
    m_Manager->OnEnterHeadland();
    // Disabled between entering and leaving: the log gets its D on entry but no U on exit,
    // although LeaveHeadland is still emitted. The O that follows comes from the road call, which
    // ignores the action's enabled flag.
    m_Recording->SetEnabled(false);
    m_Manager->OnLeaveHeadland();
    m_Manager->OnRoad(true);
    EXPECT_EQ(m_Recording->log, "DO");
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
}

TEST_F(THeadlandManagerTest, TheWidthFollowsTheJobTheBoomAndTheOffset)
{
    SetUpHeadland();
    QSignalSpy changed(m_Manager, &THeadlandManager::HeadlandChanged);
    m_Manager->UpdateHeadland(true);
    // 2 swaths x 12 m = 24 m, and adding the offset of -3 m gives 21 m.
    EXPECT_FLOAT_EQ(m_Manager->GetHeadlandWidth(), 21.0f);
    EXPECT_TRUE(m_Manager->IsHeadlandEnabled());
    // The first update stores and then restores; there is no D, because nothing has crossed into
    // the headland.
    EXPECT_EQ(m_Recording->log, "SR");
    EXPECT_EQ(changed.count(), 2) << "the width and the enabled state";

    // The same width again announces nothing.
    m_Manager->UpdateHeadland(false);
    EXPECT_EQ(changed.count(), 2);

    // A boom of no width: no headland, silently.
    m_Config.SetParam(EParamID(12 + 1), 0.0, false);
    m_Manager->UpdateHeadland(false);
    EXPECT_FLOAT_EQ(m_Manager->GetHeadlandWidth(), 0.0f);
    EXPECT_FALSE(m_Manager->IsHeadlandEnabled());
    // The total goes from 2 to 3: width and enabled state both fell, yet only one signal was
    // added, against two when both rose.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(THeadlandManagerTest, TheControllersRefreshEnablesByTheSwathSettingAndResetUndoes)
{
    SetUpHeadland();
    QSignalSpy boundaryChanged(&m_Boundary, &TBoundaryController::HeadlandChanged);
    // With no boom width the headland width stays 0, so the enabled state seen below cannot come
    // from the width. UpdateHeadland would have left the headland disabled here.
    m_Config.SetParam(EParamID(12 + 1), 0.0, false);
    m_Config.SetParam(EParamID(14113), 1.0, false);
    m_Controller.SetHeadlandActive(false);
    EXPECT_FLOAT_EQ(m_Manager->GetHeadlandWidth(), 0.0f);
    EXPECT_TRUE(m_Manager->IsHeadlandEnabled());
    EXPECT_EQ(boundaryChanged.count(), 1);

    QSignalSpy left(m_Manager, &THeadlandManager::LeaveHeadland);
    m_Controller.ResetHeadland();
    // A log of U alone also shows that the refresh above neither stored nor restored.
    EXPECT_EQ(m_Recording->log, "U") << "undone though the vehicle never entered";
    EXPECT_EQ(left.count(), 1);
    EXPECT_FALSE(m_Manager->IsHeadlandEnabled());
    EXPECT_EQ(boundaryChanged.count(), 2);
}

TEST_F(THeadlandManagerTest, HeadlandNeedsAJob)
{
    // Starts with text so that success has to overwrite it; the check further down is for a null
    // string, not merely an empty one.
    QString message = QStringLiteral("old");
    EXPECT_FALSE(m_Manager->CanEnableHeadland(&message));
    EXPECT_EQ(message, QStringLiteral("Please create or load a job before enabling headland."));
    m_Config.SetParam(EParamID(12700), QStringLiteral("Job 1"), false);
    EXPECT_TRUE(m_Manager->CanEnableHeadland(&message));
    EXPECT_TRUE(message.isNull());
    // The message pointer is optional, and the answer is the same without it.
    EXPECT_TRUE(m_Manager->CanEnableHeadland(nullptr));
}

TEST(THeadlandManagerCreationTest, TheControllerMakesTheSectionControlObjectsItsFeaturesAskFor)
{
    TConfigManager config;
    // Both globals are set before the first controller is built, since each case constructs a
    // controller of its own and no fixture prepares them.
    ConfigManager = &config;
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    const struct
    {
        std::set<int> available;
        bool coordinator;
        bool headland;
    } cases[] = {{{}, false, false}, {{0}, true, false}, {{69}, false, true}, {{0, 69}, true, true}};
    for (const auto &c : cases) {
        // Declared before the controller, which keeps being used with a pointer to it, so that it
        // is destroyed after the controller.
        TFixedFeatures features(c.available);
        TVerdaController controller(nullptr, &features);
        EXPECT_EQ(controller.m_ascCoordinator != nullptr, c.coordinator) << c.available.size();
        ASSERT_EQ(controller.m_headlandManager != nullptr, c.headland) << c.available.size();
        if (controller.m_headlandManager) {
            EXPECT_EQ(controller.m_headlandManager->parent(), &controller);
        }
    }
    UserLogAccessorPtr = nullptr;
    ConfigManager = nullptr;
}
