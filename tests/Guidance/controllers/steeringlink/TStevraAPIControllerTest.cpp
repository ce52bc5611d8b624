#include "SteeringLinkFixture.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TStevraAPITestAccess.h"

#include <cmath>

// The steering link's controller operations over the scripted library: connection and
// engagement, engage conditions, calibration status, configuration and the plain
// controller operations with their mappings.
namespace {

using Access = TStevraAPITestAccess;

class TStevraAPIControllerTest : public LinkedSteeringLinkFixture
{
protected:
    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
};

TEST_F(TStevraAPIControllerTest, TheConnectionStateAnswersTheConnectionQueries)
{
    Access::SetMatches(*m_Link, true, true);
    const struct
    {
        int state;
        bool connected, ready, profileChange, resultA, resultB;
    } states[] = {
        {0, false, false, true, false, false}, {1, true, false, true, false, false},
        {2, true, false, true, false, false},  {3, true, false, true, false, true},
        {4, true, false, true, true, false},   {5, true, false, false, true, true},
        {6, true, true, true, true, true},
    };
    for (const auto &c : states) {
        Access::State(*m_Link) = c.state;
        EXPECT_EQ(m_Link->IsControllerConnected(), c.connected) << c.state;
        EXPECT_EQ(m_Link->IsControllerReady(), c.ready) << c.state;
        EXPECT_EQ(m_Link->IsProfileChangeAllowed(), c.profileChange) << c.state;
        EXPECT_EQ(m_Link->GetConfigurationResultA(), c.resultA) << c.state;
        EXPECT_EQ(m_Link->GetConfigurationResultB(), c.resultB) << c.state;
    }
    // The answers are the controller's: a mismatch stays false in every state.
    Access::SetMatches(*m_Link, false, false);
    EXPECT_FALSE(m_Link->GetConfigurationResultA());
    EXPECT_FALSE(m_Link->GetConfigurationResultB());
}

TEST_F(TStevraAPIControllerTest, EngagingNeedsSteeringOnAndTheEngagedStateIsTheLinks)
{
    m_Fake->connected = true;
    m_Link->Engage();
    EXPECT_FALSE(m_Fake->calls.contains("Engage()"));
    EXPECT_FALSE(m_Link->IsEngaged());

    m_Link->SetSteeringEnabled(true);
    m_Link->Engage();
    EXPECT_TRUE(m_Link->IsEngaged());
    m_Fake->engaged = false;
    EXPECT_FALSE(m_Link->IsEngaged());
    m_Fake->engaged = true;
    m_Link->Disengage();
    EXPECT_FALSE(m_Link->IsEngaged());

    // Steering switched off forgets the engaged state, whatever the link says.
    m_Fake->engaged = true;
    m_Link->SetSteeringEnabled(false);
    EXPECT_FALSE(m_Link->IsEngaged());
}

// A controller told to engage while the receiver is silent holds the request and acts
// on it once it hears the receiver again: nothing reaches it then, and a disengage does.
TEST_F(TStevraAPIControllerTest, WithoutAReceiverNothingIsEngaged)
{
    m_Fake->connected = true;
    m_Link->SetSteeringEnabled(true);
    TGPSInfoProxy().SetGPSLost(true);
    m_Fake->calls.clear();
    m_Link->Engage();
    EXPECT_FALSE(m_Fake->calls.contains("Engage()"));
    EXPECT_FALSE(m_Link->IsEngaged());
    m_Fake->engaged = true;
    m_Link->Disengage();
    EXPECT_TRUE(m_Fake->calls.contains("Disengage()"));
    EXPECT_FALSE(m_Link->IsEngaged());

    // A fix found again only now engages nothing either; one that has held does.
    TGPSInfoProxy().SetGPSLost(false);
    m_Fake->engaged = false;
    m_Fake->calls.clear();
    m_Link->Engage();
    EXPECT_FALSE(m_Fake->calls.contains("Engage()"));
    TGPSInfoProxy().SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
    m_Link->Engage();
    EXPECT_TRUE(m_Link->IsEngaged());
}

TEST_F(TStevraAPIControllerTest, InGuideLockModeEngagingShiftsToTheCurrentSwath)
{
    SetParam(12730, 6);
    m_Fake->connected = true;
    m_Link->SetSteeringEnabled(true);
    TGuidanceInfoProxy().SetSwathNumber(4);
    m_Fake->calls.clear();
    m_Link->Engage();
    EXPECT_EQ(m_Fake->calls, QStringList({"Engage()", "SetSwathShift(-4)"}));

    SetParam(12730, 0);
    m_Fake->calls.clear();
    m_Link->Engage();
    EXPECT_EQ(m_Fake->calls, QStringList({"Engage()"}));
    TGuidanceInfoProxy().SetSwathNumber(999);
}

TEST_F(TStevraAPIControllerTest, ReasonCodesAndTheirTexts)
{
    m_Fake->ReasonCodeA = 17;
    m_Fake->ReasonCodeB = 204;
    EXPECT_EQ(m_Link->GetReasonCodeA(), 17);
    EXPECT_EQ(m_Link->GetReasonCodeB(), 204);
    const struct
    {
        int code;
        const char *text;
    } texts[] = {{0, "No attempt made to engage"},       {179, "User Intervention"},
                 {11, "User Intervention"},               {114, "Steering subsystem bad config"},
                 {203, "No description available"},       {-1, "No description available"},
                 {500, "Communications with receiver lost"}};
    for (const auto &c : texts)
        EXPECT_EQ(m_Link->GetEngageStatusText(c.code), c.text) << c.code;
}

TEST_F(TStevraAPIControllerTest, TheConditionCodesFollowTheControllersOrder)
{
    std::memcpy(m_Fake->status, "0123456789AB", 12);
    char codes[12];
    EXPECT_TRUE(m_Link->GetEngageConditionCodes(codes));
    EXPECT_EQ(QByteArray(codes, 12), QByteArray("0129345b69AB"));
    m_Fake->answers["IsReady"] = true;
    m_Link->GetEngageConditionCodes(codes);
    EXPECT_EQ(QByteArray(codes, 12), QByteArray("0129345g69AB"));
}

TEST_F(TStevraAPIControllerTest, TheConditionsReadGoodDegradedBadAndUnknown)
{
    const struct
    {
        const char *status;
        bool conditions[12];
    } cases[] = {
        {"gggggggggggg", {true, true, true, true, true, true, true, false, true, true, true, true}},
        {"dddddddddddd", {true, true, false, true, true, true, true, false, true, true, true, true}},
        {"bbbbbbbbbbbb", {false, false, false, true, false, false, false, false, false, false, false, false}},
        {"cccccccccccc", {false, false, false, false, false, false, false, false, false, true, false, true}},
    };
    for (const auto &c : cases) {
        std::memcpy(m_Fake->status, c.status, 12);
        bool conditions[12];
        EXPECT_TRUE(m_Link->GetEngageConditions(conditions));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(conditions[i], c.conditions[i]) << c.status << " condition " << i;
    }
    m_Fake->answers["IsReady"] = true;
    bool conditions[12];
    m_Link->GetEngageConditions(conditions);
    EXPECT_TRUE(conditions[7]);
}

// The guidance offers an engage only while the controller says one would take; a link
// that does not steer offers none, whatever the controller says.
TEST_F(TStevraAPIControllerTest, AnEngageIsPossibleWhenTheSteeringControllerIsReadyForOne)
{
    const struct
    {
        bool steering;
        bool ready;
        bool possible;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto &c : cases) {
        m_Link->SetSteeringEnabled(c.steering);
        m_Fake->answers["IsReady"] = c.ready;
        EXPECT_EQ(m_Link->CanEngage(), c.possible) << "steering " << c.steering << ", ready " << c.ready;
    }
}

// With project lines every line is its own swath: one and a half spacings off it is too far.
TEST_F(TStevraAPIControllerTest, InProjectLinesModeAFarCrossTrackFailsTheFifthCondition)
{
    m_Link->SetSteeringEnabled(true);
    m_Link->SetPatternCurve(true, true, false);
    m_Link->SetVehicleImplementGeometry(false, false, 0.0f, 0.0f, 10.0f, 0.0f);
    m_Fake->guidance = true;
    m_Fake->guidanceLineHeading = M_PI / 2.0;
    for (const double crossTrack : {15.0, 15.1}) {
        m_Fake->guidanceCrossTrack = crossTrack;
        double error = 0.0;
        m_Link->GetGuidanceError(0.0, 0.0, 0.0, nullptr, &error, nullptr);
        EXPECT_NEAR(std::abs(error), crossTrack, 1e-9);
        bool conditions[12];
        m_Link->GetEngageConditions(conditions);
        EXPECT_EQ(conditions[4], crossTrack <= 15.0) << crossTrack;
    }
    // Outside project-lines mode the link alone decides.
    m_Link->SetPatternStraight();
    bool conditions[12];
    m_Link->GetEngageConditions(conditions);
    EXPECT_TRUE(conditions[4]);
}

TEST_F(TStevraAPIControllerTest, CalibrationStatusGoesByTheSteeringTroubleCodes)
{
    const struct
    {
        const char *name;
        QVector<int> active;
        bool calibrationMode;
        bool kinds[4];
    } cases[] = {
        {"no codes", {}, false, {true, true, true, false}},
        {"mounting bias required", {1062}, false, {false, true, true, false}},
        {"mounting bias required in calibration mode", {1062}, true, {true, true, true, false}},
        {"compass required", {1066}, false, {true, false, true, false}},
        {"compass required for a new vehicle", {1067}, false, {true, false, true, false}},
        {"wheel angle sensor required", {1065}, false, {true, true, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int code : {1062, 1065, 1066, 1067})
            m_Codes.DeactivateTroubleCode(EDiagnosticComponent(2), code);
        for (int code : c.active)
            m_Codes.ActivateTroubleCode(EDiagnosticComponent(2), code);
        m_Link->SetCalibrationModeFlag(c.calibrationMode);
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(m_Link->GetCalibrationStatus(kind, nullptr), c.kinds[kind]) << kind;
        EXPECT_FALSE(m_Link->GetCalibrationStatus(4, nullptr));
    }
    // The hydraulic minimums are calibrated by the configuration's word; out is the link's flag.
    SetParam(12938, true);
    m_Fake->answers["IsCalibrated3"] = true;
    bool linkFlag = false;
    EXPECT_TRUE(m_Link->GetCalibrationStatus(3, &linkFlag));
    EXPECT_TRUE(linkFlag);
    m_Link->GetCalibrationStatus(7, &linkFlag);
    EXPECT_FALSE(linkFlag);
}

TEST_F(TStevraAPIControllerTest, ControllerCodesModesOptionsAndReadingsAreMapped)
{
    const struct
    {
        int link;
        int a;
        int b;
    } codes[] = {{0, 0, 0}, {1, 1, 1}, {9, 9, 9}, {10, 10, 0}, {16, 16, 0}, {17, 0, 0}, {-3, 0, 0}};
    for (const auto &c : codes) {
        m_Fake->answers["GetControllerStateCodeA"] = c.link;
        m_Fake->answers["GetControllerStateCodeB"] = c.link;
        EXPECT_EQ(m_Link->GetControllerStateCodeA(), c.a) << c.link;
        EXPECT_EQ(m_Link->GetControllerStateCodeB(), c.b) << c.link;
    }

    m_Fake->calls.clear();
    m_Link->SetControllerModes(1, 5);
    m_Link->SetControllerModes(3, 2);
    m_Link->SetControllerModes(0, 1);
    m_Link->GetControllerReading(9);
    m_Link->GetControllerReading(12);
    m_Link->GetControllerReading(-1);
    m_Link->SetControllerOffsets(1.5f, -2.0f);
    m_Fake->answers["GetSupportedOptions"] = QVariantList({3, 2, -1, 0, 1});
    EXPECT_EQ(m_Link->GetSupportedOptions(1), QList<int>({2, 0, 1}));
    m_Link->GetSupportedOptions(4);
    EXPECT_EQ(m_Fake->calls, QStringList({"SetControllerModes(1,0)", "SetControllerModes(0,2)",
                                          "SetControllerModes(0,1)", "GetControllerReading(9)",
                                          "GetControllerReading(10)", "GetControllerReading(10)",
                                          "SetControllerOffsets(-1.5,2)", "GetSupportedOptions(1)",
                                          "GetSupportedOptions(0)"}));
}

TEST_F(TStevraAPIControllerTest, ControllerActionsLeaveTheirResultsForTheTick)
{
    m_Link->RequestControllerActionA();
    EXPECT_TRUE(Access::HydraulicPending(*m_Link));
    EXPECT_TRUE(Access::CalibrationResultsPending(*m_Link) == false);
    m_Link->RequestControllerActionB();
    EXPECT_TRUE(Access::CalibrationResultsPending(*m_Link));
    m_Link->SetReceiverSetting(true);
    EXPECT_TRUE(Access::LinkFlag(*m_Link));
    EXPECT_EQ(m_Fake->calls, QStringList({"RequestControllerActionA()", "RequestControllerActionB()"}));
}

TEST_F(TStevraAPIControllerTest, AResetIsRequiredForAnotherControllerTypeOrVehicleModel)
{
    SetParam(12913, 2);
    SetParam(12914, 7);
    EXPECT_FALSE(m_Link->IsResetRequired(3, 7)) << "not connected";
    Access::State(*m_Link) = 6;
    EXPECT_FALSE(m_Link->IsResetRequired(2, 7));
    EXPECT_TRUE(m_Link->IsResetRequired(3, 7));
    EXPECT_TRUE(m_Link->IsResetRequired(2, 8));
    m_Fake->answers["IsBusy"] = true;
    EXPECT_FALSE(m_Link->IsResetRequired(3, 8));
}

TEST_F(TStevraAPIControllerTest, ReloadingTheConfigurationRestartsTheCheckWhenAsked)
{
    Access::State(*m_Link) = 6;
    m_Link->ReloadControllerConfiguration(false, true);
    EXPECT_EQ(Access::State(*m_Link), 6);
    m_Link->ReloadControllerConfiguration(true, false);
    EXPECT_EQ(Access::State(*m_Link), 2);
    EXPECT_EQ(m_Fake->calls, QStringList({"ReadVehicleGeometry(true)", "ReadVehicleGeometry(false)"}));
}

TEST_F(TStevraAPIControllerTest, ApplyingTheConfigurationSetsUpGuidanceCorrectionAntennaAndOutput)
{
    const struct
    {
        int mode;
        int receiver;
        bool keepAlive;
        int period;
        QStringList calls;
    } cases[] = {
        {0, 5, true, 1250,
         {"SetGuidanceSetup(5,0,0.05)", "SetAntennaSettings(1,0.5,1,1.5)", "SetKeepAliveTime(180)",
          "SetGpsOutput(false,false,1.3)"}},
        {4, 5, false, 1249,
         {"SetGuidanceSetup(0,0,0.05)", "SetAntennaSettings(1,0.5,1,1.5)", "SetKeepAliveTime(-1)",
          "SetGpsOutput(false,false,1.2)"}},
        {5, 2, true, 200,
         {"SetGuidanceSetup(0,0,0.05)", "SetAntennaSettings(1,0.5,1,1.5)", "SetGpsOutput(false,false,0.2)"}},
    };
    SetParam(15626, 5.0);
    Build(5);
    m_Fake = Fake();
    SetParam(13777, true);
    SetParam(13778, 0.5);
    SetParam(13779, 1.0);
    SetParam(13780, 1.5);
    SetParam(12577, 3);
    SetParam(12571, 8);
    SetParam(12597, 1545);
    SetParam(12598, 1200);
    SetParam(12572, 3);
    for (const auto &c : cases) {
        SetParam(12730, c.mode);
        SetParam(12570, c.receiver);
        SetParam(12576, c.keepAlive);
        SetParam(12610, c.period);
        m_Fake->calls.clear();
        m_Fake->appliedCorrectionSources.clear();
        m_Link->ApplyConfiguration();
        EXPECT_EQ(m_Fake->calls, c.calls) << c.mode;
        EXPECT_EQ(m_Fake->appliedCorrectionSources, QVector<int>({8})) << c.mode;
    }
}

TEST_F(SteeringLinkFixture, WithoutALinkTheControllerOperationsGiveTheirNeutralValues)
{
    Build(3);
    EXPECT_EQ(m_Link->StartCalibration(0, 1), 0);
    EXPECT_EQ(m_Link->ControlCalibration(0, 1), 0);
    EXPECT_EQ(m_Link->SetCalibrationValue(0, 1), 0);
    EXPECT_EQ(m_Link->SetCalibrationOption(0, true, true), 0);
    EXPECT_EQ(m_Link->GetCalibrationValue(0, 1), -1.0);
    EXPECT_EQ(m_Link->GetControllerReading(2), -1.0);
    EXPECT_EQ(m_Link->GetControllerStatusValue(), 0);
    EXPECT_EQ(m_Link->GetReasonCodeA(), 0);
    EXPECT_FALSE(m_Link->IsEngaged());
    EXPECT_FALSE(m_Link->GetControllerFlag());
    EXPECT_FALSE(m_Link->ReportsOwnEngageState());
    EXPECT_FALSE(m_Link->IsResetRequired(1, 1));
    bool out = true;
    m_Link->GetCalibrationStatus(0, &out);
    EXPECT_FALSE(out);
    char codes[12];
    EXPECT_TRUE(m_Link->GetEngageConditionCodes(codes));
    EXPECT_EQ(QByteArray(codes, 12), QByteArray("cccccccccccc"));
    m_Link->RequestControllerActionA();
    EXPECT_FALSE(TStevraAPITestAccess::HydraulicPending(*m_Link));
    m_Link->Engage();
    m_Link->Disengage();
    m_Link->SetControllerValue(1, 2.0f, true);
    EXPECT_EQ(m_Link->GetVehicleGeometryMismatchText(), QString());
    EXPECT_EQ(m_Link->GetValveType(), QString());
    EXPECT_EQ(m_Link->GetRoll(), 0.0);
    EXPECT_EQ(m_Link->GetPitch(), 0.0);
}

} // namespace

// The drift the console corrects by at start-up and the steering system setting reach the
// controller through the steering interface, as the central controller calls them.
TEST_F(TStevraAPIControllerTest, DriftOffsetsAndTheSteeringSystemReachTheController)
{
    TSteeringAPI &steering = *m_Link;
    steering.SetDriftOffsets(0.25f, -1.5f);
    steering.SetDriftOffsets(2.0f, 0.5f);
    steering.SetSteeringSystemType(1, true);
    steering.SetSteeringSystemType(3, false);
    EXPECT_EQ(m_Fake->calls, QStringList({"SetControllerOffsets(-0.25,1.5)", "SetControllerOffsets(-2,-0.5)",
                                          "SetSteeringSystemType(1,true)", "SetSteeringSystemType(3,false)"}));
}

// What the controller says of a vehicle that differs from the console's, the valve it
// drives and the vehicle's roll and pitch are the link's answers, each to its own question.
TEST_F(TStevraAPIControllerTest, MismatchTextsValveAndAnglesAreTheControllers)
{
    m_Fake->answers["GetMismatchText0"] = "Profile: wheelbase 3.10 m in the controller";
    m_Fake->answers["GetMismatchText1"] = "Geometry: antenna height 3.20 m in the controller";
    m_Fake->answers["GetMismatchText2"] = "Geometry changed since start-up";
    m_Fake->answers["GetMismatchText3"] = "Profile changed since start-up";
    m_Fake->answers["GetValveType"] = "PVED";
    m_Fake->answers["GetRollAngle"] = -2.5;
    m_Fake->answers["GetPitchAngle"] = 1.25;
    const TSteeringAPI &steering = *m_Link;
    EXPECT_EQ(steering.GetVehicleProfileMismatchText(), "Profile: wheelbase 3.10 m in the controller");
    EXPECT_EQ(steering.GetVehicleGeometryMismatchText(), "Geometry: antenna height 3.20 m in the controller");
    EXPECT_EQ(steering.GetRecheckGeometryMismatchText(), "Geometry changed since start-up");
    EXPECT_EQ(steering.GetRecheckProfileMismatchText(), "Profile changed since start-up");
    EXPECT_EQ(steering.GetValveType(), "PVED");
    EXPECT_EQ(steering.GetRoll(), -2.5);
    EXPECT_EQ(steering.GetPitch(), 1.25);
}
