/*
 * Checks which managers the controller creates for a given feature set, and how it answers
 * questions about receivers, rate channels, restart and start-up errors. The fixture publishes a
 * configuration and a user log through global pointers before a controller is built and withdraws
 * them after it is gone. Tests steer the controller through its features, through numbered
 * configuration parameters or by setting its public members. Each controller runs a worker thread,
 * which shutting down stops.
 */
#include "TVerdaController.h"

#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TGPSAPI.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TUserLogAccessor.h"
#include "TWorkerThread.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class TVerdaControllerManagersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
    }
    void TearDown() override
    {
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
};

} // namespace

TEST_F(TVerdaControllerManagersTest, CreatesTheManagersItsFeaturesAskFor)
{
    // In these rows, 44 available or 15 enabled goes with a function manager. The guidance
    // functions also need feature 0: the row with 44 alone has the manager but not the functions.
    const struct
    {
        std::set<int> available;
        std::set<int> enabled;
        bool functionManager;
        bool guidanceFunctions;
        bool cameras;
        bool weather;
        bool remoteView;
    } cases[] = {
        {{}, {}, false, false, false, false, false},
        {{44}, {}, true, false, false, false, false},
        {{0, 44}, {}, true, true, false, false, false},
        {{0}, {15}, true, true, false, false, false},
        {{26}, {}, false, false, true, false, false},
        {{100}, {}, false, false, false, true, false},
        {{93}, {}, false, false, false, false, true},
        {{0, 26, 44, 93, 100}, {}, true, true, true, true, true},
    };
    for (const auto &c : cases) {
        TFixedFeatures features(c.available, c.enabled);
        // Each row gets a fresh controller that is destroyed at the end of the pass, so the global
        // pointer must follow the current one and be null after the loop.
        TVerdaController controller(nullptr, &features);
        SCOPED_TRACE(testing::Message() << "available " << c.available.size() << " enabled " << c.enabled.size()
                                        << " functions " << c.functionManager << " cameras " << c.cameras);
        EXPECT_EQ(VerdaControllerPtr, &controller);
        EXPECT_FALSE(controller.HasStartupFailure());
        ASSERT_NE(controller.m_workerThread, nullptr);
        EXPECT_TRUE(controller.m_workerThread->isRunning());
        EXPECT_NE(controller.m_controlledTrafficManager, nullptr);
        EXPECT_NE(controller.m_brightnessController, nullptr);
        EXPECT_EQ(controller.m_mmiFunctionManager != nullptr, c.functionManager);
        EXPECT_EQ(controller.m_mmiGuidanceFunctions != nullptr, c.guidanceFunctions);
        if (controller.m_mmiGuidanceFunctions) {
            // The guidance functions must work on the controller's own function manager, not on a
            // second one.
            EXPECT_EQ(controller.m_mmiGuidanceFunctions->GetFunctionManager(), controller.m_mmiFunctionManager);
        }
        EXPECT_EQ(controller.m_cameraManager != nullptr, c.cameras);
        EXPECT_EQ(controller.m_weatherAPI != nullptr, c.weather);
        // Feature 93 decides over all four remote objects together; none of them is created
        // without the others.
        EXPECT_EQ(controller.m_remoteViewManager != nullptr, c.remoteView);
        EXPECT_EQ(controller.m_remoteDataManager != nullptr, c.remoteView);
        EXPECT_EQ(controller.m_remoteViewECUManager != nullptr, c.remoteView);
        EXPECT_EQ(controller.m_remoteViewCameraManager != nullptr, c.remoteView);
        // No scene coordinator exists after construction, whatever the features.
        EXPECT_EQ(controller.GetSceneCoordinator(0), nullptr);
        EXPECT_EQ(controller.GetSceneCoordinator(1), nullptr);
    }
    EXPECT_EQ(VerdaControllerPtr, nullptr);
}

TEST_F(TVerdaControllerManagersTest, ShutDownStopsTheWorkerThreadOnce)
{
    TFixedFeatures features({}, {});
    TVerdaController controller(nullptr, &features);
    ASSERT_TRUE(controller.m_workerThread->isRunning());

    controller.ShutDown(false);
    EXPECT_FALSE(controller.m_workerThread->isRunning());
    // A second call must do nothing; the count of log entries below would show a repeated save.
    controller.ShutDown(false);

    int saved = 0;
    // The comparison adds 1 for each matching entry. The controller is still alive here, so only
    // the two explicit calls are counted.
    for (const SUserLogEntry &entry : m_Log.GetEntries())
        saved += entry.message == QStringLiteral("Data Saved");
    EXPECT_EQ(saved, 1);
}

TEST_F(TVerdaControllerManagersTest, AnswersFromTheConfiguration)
{
    // Enabling feature 61 is what makes task data count as enabled below.
    TFixedFeatures features({}, {61});
    TVerdaController controller(nullptr, &features);
    EXPECT_TRUE(controller.IsTaskDataEnabled());
    EXPECT_FALSE(controller.IsOnRoadMode());
    // Without a section-control interface the switch counts as on.
    EXPECT_TRUE(controller.IsMasterSwitchOn());

    for (const int type : {0, 1, 2, 3, 4, 5, 6}) {
        m_Config.SetParam(EParamID(12570), type, false);
        // Only receiver types 2 and 5 are integrated with the steering.
        EXPECT_EQ(controller.IsIntegratedSteeringReceiver(false), type == 2 || type == 5) << type;
        // Without a steering link nothing reports the receiver ready.
        EXPECT_FALSE(controller.IsIntegratedSteeringReceiver(true)) << type;
    }

    // Parameter 9182 limits how many of the channel types that follow are looked at. With 3 the
    // value 8 in the third, 6818, is found; with 2 the same stored value no longer counts.
    m_Config.SetParam(EParamID(9182), 3, false);
    m_Config.SetParam(EParamID(6816), 1, false);
    m_Config.SetParam(EParamID(6817), 2, false);
    m_Config.SetParam(EParamID(6818), 8, false);
    EXPECT_TRUE(controller.HasRateChannelOfType());
    m_Config.SetParam(EParamID(9182), 2, false);
    EXPECT_FALSE(controller.HasRateChannelOfType());

    // With 6564 at 0, parameter 6513 alone decides: set, it holds the sprayer control back;
    // cleared, it is ready.
    m_Config.SetParam(EParamID(6564), 0, false);
    m_Config.SetParam(EParamID(6513), true, false);
    EXPECT_FALSE(controller.IsSprayerControlReady(1));
    m_Config.SetParam(EParamID(6513), false, false);
    EXPECT_TRUE(controller.IsSprayerControlReady(1));
}

TEST_F(TVerdaControllerManagersTest, RestartRequestAndOperationFlagsAreKept)
{
    TFixedFeatures features({}, {});
    TVerdaController controller(nullptr, &features);
    EXPECT_FALSE(controller.IsRestartRequired());
    // Refreshing with false does not ask for a restart; only the call with true raises the
    // request.
    controller.RefreshConfiguration(false);
    EXPECT_FALSE(controller.IsRestartRequired());
    controller.RefreshConfiguration(true);
    EXPECT_TRUE(controller.IsRestartRequired());

    controller.OnJobFieldOrTaskDataOperationStarted();
    EXPECT_TRUE(controller.IsJobFieldOrTaskDataOperationActive());
    controller.OnJobFieldOrTaskDataOperationFinished();
    EXPECT_FALSE(controller.IsJobFieldOrTaskDataOperationActive());

    // Zero is the answer when no steering event is pending.
    EXPECT_EQ(controller.TakePendingSteeringEvent(), 0);
    EXPECT_EQ(controller.TakePendingSteeringRestartEvent(), 0);
}

TEST_F(TVerdaControllerManagersTest, AStartupErrorIsKeptWithItsFlag)
{
    TFixedFeatures features({}, {});
    TVerdaController controller(nullptr, &features);
    // Setting a code also raises the failure flag, which a newly built controller does not have.
    controller.SetStartupError(14);
    EXPECT_TRUE(controller.HasStartupFailure());
    EXPECT_EQ(controller.GetStartupErrorCode(), 14);
}

TEST_F(TVerdaControllerManagersTest, QuillonReceiverIsReadyOnceItsInterfaceKnowsTheFirmware)
{
    // A receiver interface whose readiness the test switches by hand; it is declared before the
    // controller and so outlives it.
    struct TReceiver : TGPSAPI
    {
        bool ready = false;
        bool IsReady() override { return ready; }
        void SetupSBAS(const TCorrectionSettings &) override {}
    } receiver;
    TFixedFeatures features({}, {});
    TVerdaController controller(nullptr, &features);

    for (const int type : {0, 1, 2, 3, 4, 5, 6}) {
        m_Config.SetParam(EParamID(12570), type, false);
        controller.m_gpsAPI = nullptr;
        // Without an interface the configured type alone decides, and type 4 counts as ready.
        EXPECT_EQ(controller.IsQuillonReceiverReady(), type == 4) << type;
        controller.m_gpsAPI = &receiver;
        receiver.ready = false;
        // Once an interface is attached, its own answer is needed as well: type 4 is not ready
        // until it says so, and the other types stay not ready even then.
        EXPECT_FALSE(controller.IsQuillonReceiverReady()) << type;
        receiver.ready = true;
        EXPECT_EQ(controller.IsQuillonReceiverReady(), type == 4) << type;
    }
    // Detaches the receiver, which lives on this test's stack, before the controller is destroyed.
    controller.m_gpsAPI = nullptr;
}
