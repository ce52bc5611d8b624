#include "ControllerConsole.h"

#include "TGPSAPI.h"

using TVerdaControllerQueries = ControllerConsole;

TEST_F(TVerdaControllerQueries, AnswersFromTheConfiguration)
{
    TVerdaController &controller = Build({}, {61});
    EXPECT_TRUE(controller.IsTaskDataEnabled());
    EXPECT_FALSE(controller.IsOnRoadMode());
    // Without the implement's section-control interface the switch counts as on.
    EXPECT_TRUE(controller.IsMasterSwitchOn());

    for (const int type : {0, 1, 2, 3, 4, 5, 6}) {
        m_Config.SetParam(EParamID(12570), type, false);
        EXPECT_EQ(controller.IsIntegratedSteeringReceiver(false), type == 2 || type == 5) << type;
        // Without a steering link nothing reports the receiver ready.
        EXPECT_FALSE(controller.IsIntegratedSteeringReceiver(true)) << type;
    }

    m_Config.SetParam(EParamID(9182), 3, false);
    m_Config.SetParam(EParamID(6816), 1, false);
    m_Config.SetParam(EParamID(6817), 2, false);
    m_Config.SetParam(EParamID(6818), 8, false);
    EXPECT_TRUE(controller.HasRateChannelOfType());
    m_Config.SetParam(EParamID(9182), 2, false);
    EXPECT_FALSE(controller.HasRateChannelOfType());

    m_Config.SetParam(EParamID(6564), 0, false);
    m_Config.SetParam(EParamID(6513), true, false);
    EXPECT_FALSE(controller.IsSprayerControlReady(1));
    m_Config.SetParam(EParamID(6513), false, false);
    EXPECT_TRUE(controller.IsSprayerControlReady(1));
}

TEST_F(TVerdaControllerQueries, RestartRequestAndOperationFlagsAreKept)
{
    TVerdaController &controller = Build({});
    EXPECT_FALSE(controller.IsRestartRequired());
    controller.RefreshConfiguration(false);
    EXPECT_FALSE(controller.IsRestartRequired());
    controller.RefreshConfiguration(true);
    EXPECT_TRUE(controller.IsRestartRequired());

    controller.OnJobFieldOrTaskDataOperationStarted();
    EXPECT_TRUE(controller.IsJobFieldOrTaskDataOperationActive());
    controller.OnJobFieldOrTaskDataOperationFinished();
    EXPECT_FALSE(controller.IsJobFieldOrTaskDataOperationActive());

    EXPECT_EQ(controller.TakeDeviceLinkEvent(), 0);
    EXPECT_EQ(controller.TakeSteeringSubsystemEvent(), 0);
}

TEST_F(TVerdaControllerQueries, AStartupErrorIsKeptWithItsFlag)
{
    TVerdaController &controller = Build({});
    controller.SetStartupError(14);
    EXPECT_TRUE(controller.HasStartupFailure());
    EXPECT_EQ(controller.GetStartupErrorCode(), 14);
}

TEST_F(TVerdaControllerQueries, QuillonReceiverIsReadyOnceItsInterfaceKnowsTheFirmware)
{
    struct TReceiver : TGPSAPI
    {
        bool ready = false;
        bool IsReady() override { return ready; }
        void SetupSBAS(const TCorrectionSettings &) override {}
    } receiver;
    TVerdaController &controller = Build({});

    for (const int type : {0, 1, 2, 3, 4, 5, 6}) {
        m_Config.SetParam(EParamID(12570), type, false);
        controller.m_gpsAPI = nullptr;
        EXPECT_EQ(controller.IsQuillonReceiverReady(), type == 4) << type;
        controller.m_gpsAPI = &receiver;
        receiver.ready = false;
        EXPECT_FALSE(controller.IsQuillonReceiverReady()) << type;
        receiver.ready = true;
        EXPECT_EQ(controller.IsQuillonReceiverReady(), type == 4) << type;
    }
    controller.m_gpsAPI = nullptr;
}
