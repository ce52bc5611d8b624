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

    // The receiver configuration at start reports the link ready once.
    EXPECT_EQ(controller.TakeDeviceLinkEvent(), 9);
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

TEST_F(TVerdaControllerQueries, TheMapLayerCodesAndMasks)
{
    const int exclusive[] = {4, 5, 6, 8, 9, 15, 15};
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(TVerdaController::MapLayerCodeForType(kind == 6 ? -1 : kind), exclusive[kind]) << kind;
    const int independent[] = {0, 1, 2, 3, 10, 11, 12, 13, 14, 15};
    for (int entry = 0; entry < 10; ++entry)
        EXPECT_EQ(TVerdaController::MapLayerCodeForIndex(entry), independent[entry]) << entry;
    EXPECT_EQ(TVerdaController::LayerBitForCode(7), 0u);
    EXPECT_EQ(TVerdaController::LayerBitForCode(15), 0u);
    EXPECT_EQ(TVerdaController::LayerBitForCode(-1), 0u);
    EXPECT_EQ(TVerdaController::LayerBitForCode(4), 0x10u);
    EXPECT_EQ(TVerdaController::LayerBitForCode(14), 0x4000u);
    EXPECT_EQ(TVerdaController::GetDefaultLayerMask(), 880u);
    EXPECT_EQ(TVerdaController::GetAllLayersMask(), 31759u);
}

TEST_F(TVerdaControllerQueries, ForwardersAnswerTheirDefaultsWithoutTheirObjects)
{
    TVerdaController controller;
    EXPECT_TRUE(controller.IsMasterSwitchOn());
    EXPECT_TRUE(controller.CheckMasterSwitchOn());
    EXPECT_FALSE(controller.IsMasterSwitchAttention());
    EXPECT_FALSE(controller.IsMasterSwitchCountdownActive());
    EXPECT_EQ(controller.GetMasterSwitchCountdown(), 0);
    controller.ResetSectionControlInterface();
    EXPECT_FALSE(controller.IsIsoControlInterfaceMissing(1));
    EXPECT_FALSE(controller.IsoManagerQuery(3));
    EXPECT_TRUE(controller.IsRepeatabilityReady());
    EXPECT_TRUE(controller.IsCorrectionRepeatable(14));
    QByteArray base("kept");
    EXPECT_FALSE(controller.GetReceiverBasePosition(base));
    EXPECT_EQ(base, "kept");
    EXPECT_FALSE(controller.IsCountdownTimerActive());
    EXPECT_FALSE(controller.IsColorRefreshAllowed());
    EXPECT_FALSE(controller.IsPending());
    controller.SetPending();
    EXPECT_TRUE(controller.IsPending());
}

TEST_F(TVerdaControllerQueries, TheDeviceLinkEventIsHandedOutOnce)
{
    TVerdaController controller;
    controller.m_pendingStatusEvent = 4;
    EXPECT_EQ(controller.TakeDeviceLinkEvent(), 4);
    EXPECT_EQ(controller.TakeDeviceLinkEvent(), 0);
}

TEST_F(TVerdaControllerQueries, OnlyTwoImplementsWithoutAControllerNeedNoRestart)
{
    TVerdaController controller;
    const struct
    {
        int next, current;
        bool restart;
    } cases[] = {{2, 2, false}, {1, 2, true}, {2, 0, true}, {1, 1, true}};
    for (const auto &c : cases) {
        ActivateImplement(QStringLiteral("Next"), {{6565, c.next}});
        TImplementInfo info;
        info.m_implementProfilePath = TSystemSettingsProxy().GetActiveImplementPath();
        m_Config.SetParam(EParamID(6565), c.current, false);
        QString reason = QStringLiteral("stale");
        EXPECT_EQ(controller.NeedsRestartForImplement(info, &reason), c.restart) << c.next << " " << c.current;
        EXPECT_EQ(reason, c.restart ? QStringLiteral("This change requires the system to be restarted.") : QString());
        EXPECT_EQ(controller.NeedsRestartForImplement(info, nullptr), c.restart);
    }
    TSystemSettingsProxy().SetActiveImplement(QString());
}
