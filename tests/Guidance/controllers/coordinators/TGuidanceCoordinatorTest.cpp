#include "CoordinatorTestSupport.h"
#include "TABLinePatternProxy.h"
#include "TBaseECUDeviceLogic.h"
#include "TControlledTrafficManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceCoordinator.h"
#include "TGuidanceInfoProxy.h"
#include "TGuidelock.h"
#include "TRecordingSteeringLink.h"
#include "TSystemSettingsProxy.h"
#include "TVehImplementState.h"
#include "TVerdaController.h"
#include "TWorldModel.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int NoSwath = 999;
const TWorldPoint South(0.0f, 1.0f);

// The guidance coordinator beside the central controller with a steering system whose
// engine the test answers for. Epochs are handled in the test's thread, as the
// coordinator's thread would handle them one by one.
class TGuidanceCoordinatorTest : public TCoordinatorEnvironment
{
protected:
    void SetUp() override
    {
        TCoordinatorEnvironment::SetUp();
        CreateNavigationSettings();
        m_Controller.m_steeringAPI = &m_Steering;
        m_Controller.m_steeringLinked = true;
        m_Controller.m_controlledTrafficManager = &m_Lines;
        QObject::connect(&m_Controller, &TVerdaController::RequiredLightbarLEDs,
                         [this](uint mask) { m_Masks.push_back(mask); });
        QObject::connect(&m_Controller, &TVerdaController::ProjectLineTooFar, [this] { m_Log.Note("ProjectLineTooFar"); });
        QObject::connect(&m_Controller, &TVerdaController::MaxRecordablePointsExceeded,
                         [this] { m_Log.Note("MaxRecordablePointsExceeded"); });
        TGuidanceInfoProxy().SetEngageAllowed(true);
        TGPSInfoProxy().SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
    }

    void TearDown() override
    {
        m_Controller.m_featureManager = nullptr;
        m_Controller.m_controlledTrafficManager = nullptr;
        TGuidanceInfoProxy guidance;
        guidance.SetSteeringPatternFlag(false);
        guidance.SetEngageAllowed(false);
        TGPSInfoProxy().SetGPSLost(true);
        TCoordinatorEnvironment::TearDown();
    }

    // The engine's answer for every position: line, cross-track error and whether it
    // has a path for that line.
    void Engine(int line, double crossTrackError = 0.0, bool pathForLine = true)
    {
        m_Steering.hasPath = true;
        m_Steering.line = line;
        m_Steering.crossTrackError = crossTrackError;
        m_Steering.pathSwaths.clear();
        if (pathForLine)
            m_Steering.pathSwaths.insert(line);
    }

    void Epoch() { m_Coordinator.HandlePosition(TGPSUTMPosition()); }

    // The vehicle at position heading the given way, moving, as the GPS chain and the
    // vehicle state hold it.
    void Drive(const TWorldPoint &position, float headingRadians)
    {
        TGPSInfoProxy gps;
        gps.SetFilterOptions(false, false, false);
        gps.MarkVTGReceived();
        TGPSDataEx record;
        record.FixQuality = 4;
        record.Speed = 2.0f;
        record.Heading = headingRadians;
        for (int i = 0; i < 3; ++i)
            gps.SetGPSDataEx(record, true);
        TGlobalVehImplementState().UpdatePosition(position, gps.GetHeadingVector());
    }

    // A feature manager whose simulated implement has a master switch.
    TBaseECUDeviceLogic *SimulatedSectionControl()
    {
        SetParam(6581, true);
        m_Features.reset(new TFeatureManager(&m_Config, nullptr, nullptr, nullptr));
        m_Features->CreateSimulationLogics();
        m_Controller.m_featureManager = m_Features.get();
        return m_Features->GetDeviceLogic();
    }

    static int Swath() { return TGuidanceInfoProxy().GetSwathNumber(); }
    static float CrossTrackError() { return TGuidanceInfoProxy().GetCrossTrackError(); }

    TCallLog m_Log;
    TRecordingSteeringLink m_Steering {m_Log};
    TControlledTrafficManager m_Lines;
    TVerdaController m_Controller;
    std::unique_ptr<TFeatureManager> m_Features;
    TGuidanceCoordinator m_Coordinator;
    std::vector<uint> m_Masks;
};

} // namespace

TEST_F(TGuidanceCoordinatorTest, TheLightBarShowsTheErrorInLEDWidths)
{
    ScopedFixedFeatures features({}, {65});
    SetParam(12736, 9.0); // 0.5 m per LED
    struct TCase
    {
        float widths;
        uint driveAway;
        uint driveTowards;
    };
    const TCase cases[] = {
        {0.0f, 0x200, 0x200},         {0.49f, 0x200, 0x200},      {3.0f, 0x1E00, 0x3C0},
        {-2.0f, 0x380, 0xE00},        {9.99f, 0x7FE00, 0x3FF},    {10.0f, 0x40000, 0x1},
        {-10.0f, 0x1, 0x40000},       {-9.5f, 0x3FF, 0x7FE00},
    };
    for (const TCase &c : cases) {
        for (const bool towards : {false, true}) {
            SetParam(12735, towards);
            m_Masks.clear();
            m_Coordinator.UpdateLightbar(c.widths * 0.5f);
            ASSERT_EQ(m_Masks.size(), 1u);
            EXPECT_EQ(m_Masks[0], towards ? c.driveTowards : c.driveAway) << c.widths << " towards " << towards;
        }
    }
}

// Without a width (0, as a fresh console has, or a negative one) the bar does not divide
// by nothing: it takes LEDs of 0.1 m, so that a vehicle on the line lights the centre
// alone and only an error beyond the whole bar lights an end LED.
TEST_F(TGuidanceCoordinatorTest, TheLightBarStaysDarkWhileItIsSwitchedOffAndTakesTenCentimetreLEDsWithoutAWidth)
{
    {
        ScopedFixedFeatures features({65}, {});
        m_Coordinator.UpdateLightbar(3.0f);
        EXPECT_TRUE(m_Masks.empty());
    }
    ScopedFixedFeatures features({}, {65});
    SetParam(12735, false);
    for (const double width : {0.0, -1.8}) {
        SetParam(12736, width);
        m_Masks.clear();
        for (const float error : {0.0f, 0.05f, -0.05f, 0.25f, 2.0f})
            m_Coordinator.UpdateLightbar(error);
        EXPECT_EQ(m_Masks, (std::vector<uint> {0x200, 0x200, 0x200, 0xE00, 0x40000})) << width;
    }
}

TEST_F(TGuidanceCoordinatorTest, EachModeDecidesWhichSwathTheSteeringFollows)
{
    struct TCase
    {
        const char *what;
        int mode;
        int line;
        int swath;
        bool disengaged;
    };
    const TCase cases[] = {
        {"AB line", 0, 3, 3, false},
        {"adaptive curve beside the recorded pass", 1, -1, -1, false},
        {"adaptive curve two passes away", 1, 2, NoSwath, true},
        {"identical curve", 2, -4, -4, false},
        {"project line", 5, 0, 0, false},
        {"project line too far", 5, 1, NoSwath, true},
        {"optimal curves", 4, 6, 6, false},
        // Only the outputs: the path flag of the mode before stands.
        {"no such mode", 7, 3, NoSwath, false},
    };
    for (const TCase &c : cases) {
        SetParam(12730, c.mode);
        Engine(c.line, 0.25);
        m_Steering.engaged = true;
        m_Log.Clear();
        Epoch();
        EXPECT_EQ(Swath(), c.swath) << c.what;
        EXPECT_FLOAT_EQ(CrossTrackError(), c.swath == NoSwath ? 0.0f : 0.25f) << c.what;
        EXPECT_EQ(m_Log.Count("Disengage"), c.disengaged ? 1 : 0) << c.what;
        EXPECT_EQ(m_Log.Calls().filter("Guidance ").size(), c.mode == 7 ? 0 : 1) << c.what;
    }
}

TEST_F(TGuidanceCoordinatorTest, EveryEpochOfAProjectLineOutOfReachSaysSo)
{
    SetParam(12730, 5);
    Engine(2);
    for (int i = 0; i < 3; ++i)
        Epoch();
    EXPECT_EQ(m_Log.Count("ProjectLineTooFar"), 3);
    Engine(0);
    Epoch();
    EXPECT_EQ(m_Log.Count("ProjectLineTooFar"), 3);
}

TEST_F(TGuidanceCoordinatorTest, ThePatternGetsTheSwathAndTheSteeringItsGuidance)
{
    struct TCase
    {
        int mode;
        int optimalLines;
        QString handOver;
    };
    const TCase cases[] = {
        {0, 0, "SetABGuidance"},
        {4, 1, "SetABGuidance"},
        {4, 0, "SetCurveGuidance"},
        {2, 0, "SetCurveGuidance"},
    };
    for (const TCase &c : cases) {
        SetParam(12730, c.mode);
        SetParam(12733, c.optimalLines);
        Engine(2, -0.5);
        m_Log.Clear();
        Epoch();
        EXPECT_EQ(m_Log.Count(c.handOver), 1) << c.mode << " " << c.optimalLines;
    }
    SetParam(12730, 0);
    const TABLinePatternProxy line;
    line.SetBaseSegment(TSegment(TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, -100.0f)), 10.0f);
    m_Steering.travelDirection = -1;
    Epoch();
    EXPECT_EQ(line.GetShiftDirection(), -1);
    EXPECT_FLOAT_EQ(line.GetShiftStep(), -0.5f);

    // Without a steering system of its own the console hands nothing over.
    m_Controller.m_steeringLinked = false;
    m_Log.Clear();
    Epoch();
    EXPECT_EQ(m_Log.Count("SetABGuidance"), 0);
    EXPECT_EQ(Swath(), 2);
    line.Reset(true);
}

TEST_F(TGuidanceCoordinatorTest, WithoutSteeringOrWhileRecordingIsOffThereIsNoGuidance)
{
    SetParam(12730, 0);
    Engine(3, 1.0);
    TSystemSettingsProxy().SetLowFlashRecordingOff(true);
    Epoch();
    EXPECT_EQ(Swath(), NoSwath);
    EXPECT_EQ(m_Log.Calls().filter("Guidance ").size(), 0);
    TSystemSettingsProxy().SetLowFlashRecordingOff(false);

    m_Controller.m_steeringAPI = nullptr;
    Epoch();
    EXPECT_EQ(Swath(), NoSwath);
    EXPECT_EQ(CrossTrackError(), 0.0f);
    EXPECT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), 0);
}

TEST_F(TGuidanceCoordinatorTest, TheSmoothingRadiusIsSentFirstAndThenOnlyOnAChange)
{
    SetParam(12730, 2);
    SetParam(15626, 4.5);
    Engine(1);
    Epoch();
    Epoch();
    SetParam(15626, 6.0);
    Epoch();
    Engine(0);
    Epoch();
    Epoch();
    SetParam(12730, 1);
    Engine(-1);
    Epoch();
    for (const int mode : {5, 6}) {
        SetParam(12730, mode);
        Epoch();
    }
    SetParam(12730, 2);
    SetParam(15626, std::numeric_limits<double>::quiet_NaN());
    Epoch();
    Epoch();
    EXPECT_EQ(m_Log.Calls().filter("SetSmoothingRadius"),
              (QStringList {"SetSmoothingRadius 4.5", "SetSmoothingRadius 6", "SetSmoothingRadius 0",
                            "SetSmoothingRadius 6", "SetSmoothingRadius 0", "SetSmoothingRadius nan",
                            "SetSmoothingRadius nan"}));
}

TEST_F(TGuidanceCoordinatorTest, AFullRecordingIsReportedOncePerChange)
{
    SetParam(12730, 1);
    Engine(1);
    m_Steering.recording = true;
    m_Steering.recordedPoints = 9;
    m_Steering.maxPoints = 10;
    TGlobalVehImplementState().UpdatePosition(TWorldPoint(3.0f, -8.0f), South);
    Epoch();
    const TWorldPoint reference = TGlobalVehImplementState().GetVehicleReferencePoint();
    EXPECT_EQ(m_Log.Calls().filter("AddRecordingPoint"),
              QStringList {QStringLiteral("AddRecordingPoint %1 %2").arg(reference.x).arg(reference.y)});
    m_Steering.recordedPoints = 10;
    Epoch();
    Epoch();
    EXPECT_EQ(m_Log.Calls().filter("AddRecordingPoint").size(), 1);
    EXPECT_EQ(m_Log.Count("MaxRecordablePointsExceeded"), 1);
}

TEST_F(TGuidanceCoordinatorTest, APivotFollowsTheEnginesCircleAndFinishesItsRecording)
{
    SetParam(12730, 3);
    TWorldModel &world = WorldModel;
    world.m_PivotPattern.SetPattern(TWorldPoint(0.0f, 0.0f), 100.0f, 10.0f);
    Engine(2, 0.75);
    m_Steering.pivotRadius = 121.0;
    m_Steering.travelDirection = 1;
    m_Steering.recording = true;
    m_Steering.recordingDistance = 0.4;
    Epoch();
    EXPECT_EQ(world.m_PivotPattern.GetCurrentPass(), 2);
    EXPECT_EQ(world.m_PivotPattern.GetDirection(), -1);
    EXPECT_FLOAT_EQ(world.m_PivotPattern.GetOffset(), 0.75f);
    EXPECT_DOUBLE_EQ(TGuidanceInfoProxy().GetSteeringDistanceValue(), 0.4);
    EXPECT_EQ(m_Log.Count("SetPivotGuidance 120"), 1);
    EXPECT_EQ(m_Log.Calls().filter("AddRecordingPoint").size(), 1);

    m_Steering.recordingClosed = true;
    Epoch();
    EXPECT_EQ(m_Log.Count("FinishRecording"), 1);
    EXPECT_EQ(m_Log.Calls().filter("AddRecordingPoint").size(), 2) << "the end point closes the recording";
    world.m_PivotPattern.Reset();
}

TEST_F(TGuidanceCoordinatorTest, GuideLockPublishesItsOwnPassAndHandsOverANewLine)
{
    ScopedFixedFeatures features({86});
    m_Features.reset(new TFeatureManager(&m_Config, nullptr, nullptr, &features.features));
    ASSERT_TRUE(m_Features->EnsureGuidelock());
    m_Controller.m_featureManager = m_Features.get();
    TGuidelock *guidelock = m_Features->GetGuidelock();
    SetParam(12689, 10.0);
    SetParam(12918, 0.0);
    guidelock->SetSwathWidth(10.0f);
    for (float y = 0.0f; y <= 200.0f; y += 1.0f)
        guidelock->AddPoint({0.0f, y}, true, true);
    guidelock->FinishPieceLocked();
    SetParam(12730, 6);
    Engine(5);
    m_Steering.pathSwaths = {1};

    Drive(TWorldPoint(10.5f, 50.0f), float(M_PI));
    ASSERT_NEAR(TGPSInfoProxy().GetHeadingVector().y, 1.0f, 1e-5f);
    Epoch();
    EXPECT_EQ(Swath(), 1);
    EXPECT_EQ(m_Log.Calls().filter(QRegExp("Disengage|ClearPath|SetSwathShift|SetCurvePoints")),
              (QStringList {"Disengage", "ClearPath", "SetSwathShift -1", "SetCurvePoints 125"}));

    // Along the same pass nothing is dropped.
    m_Log.Clear();
    Drive(TWorldPoint(10.5f, 51.0f), float(M_PI));
    Epoch();
    EXPECT_EQ(Swath(), 1);
    EXPECT_TRUE(m_Log.Calls().filter(QRegExp("Disengage|ClearPath|SetCurvePoints")).isEmpty());

    // Away from every pass the lock is lost once.
    m_Steering.pathSwaths.clear();
    Drive(TWorldPoint(60.0f, 51.0f), float(M_PI));
    Epoch();
    Epoch();
    EXPECT_EQ(m_Log.Calls().filter(QRegExp("Disengage|ClearPath")), (QStringList {"Disengage", "ClearPath"}));
}

TEST_F(TGuidanceCoordinatorTest, SteeringMayEngageOnlyWhenEveryConditionHolds)
{
    SetParam(12730, 0);
    struct TCase
    {
        const char *what;
        std::function<void(TRecordingSteeringLink &)> change;
        int mode;
        bool permitted;
        int state;
    };
    const TCase cases[] = {
        {"every condition", [](TRecordingSteeringLink &) {}, 0, true, 2},
        {"engaged", [](TRecordingSteeringLink &s) { s.engaged = true; }, 0, true, 3},
        {"controller not ready", [](TRecordingSteeringLink &s) { s.controllerReady = false; }, 0, false, 0},
        {"not calibrated", [](TRecordingSteeringLink &s) { s.mountingBiasCalibrated = false; }, 0, false, 0},
        {"no usable path", [](TRecordingSteeringLink &s) { s.pathSwaths.clear(); }, 0, false, 0},
        {"link cannot engage", [](TRecordingSteeringLink &s) { s.canEngage = false; }, 0, true, 0},
        {"project line off the line", [](TRecordingSteeringLink &s) { s.onLine = false; }, 5, false, 0},
        {"off the line elsewhere", [](TRecordingSteeringLink &s) { s.onLine = false; }, 0, true, 2},
        {"receiver lost", [](TRecordingSteeringLink &) { TGPSInfoProxy().SetGPSLost(true); }, 0, false, 0},
    };
    for (const TCase &c : cases) {
        TGPSInfoProxy().SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
        TRecordingSteeringLink steering(m_Log);
        m_Controller.m_steeringAPI = &steering;
        steering.hasPath = true;
        steering.pathSwaths = {0};
        c.change(steering);
        SetParam(12730, c.mode);
        m_Log.Clear();
        Epoch();
        EXPECT_EQ(m_Log.Calls().filter("SetEngagePermitted"),
                  QStringList {QStringLiteral("SetEngagePermitted %1").arg(c.permitted)})
            << c.what;
        EXPECT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), c.state) << c.what;
    }
    m_Controller.m_steeringAPI = &m_Steering;
    TGuidanceInfoProxy().SetEngageAllowed(false);
    Engine(0);
    m_Log.Clear();
    Epoch();
    EXPECT_EQ(m_Log.Calls().filter("SetEngagePermitted"), QStringList {"SetEngagePermitted 0"});

    m_Controller.m_steeringLinked = false;
    m_Log.Clear();
    Epoch();
    EXPECT_TRUE(m_Log.Calls().filter("SetEngagePermitted").isEmpty());
    EXPECT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), 0);
}

// The loss of the receiver is published as one epoch without a fix, and none follows
// while it is silent: that epoch lets the steering go and offers no engage; the fix
// that returns offers it again and engages nothing by itself.
TEST_F(TGuidanceCoordinatorTest, TheLossOfTheReceiverLetsTheSteeringGoUntilAFixReturns)
{
    SetParam(12730, 0);
    m_Steering.hasPath = true;
    m_Steering.pathSwaths = {0};
    m_Steering.engaged = true;
    Epoch();
    EXPECT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), 3);
    EXPECT_EQ(m_Log.Count("Disengage"), 0);

    TGPSInfoProxy().SetGPSLost(true);
    m_Log.Clear();
    Epoch();
    EXPECT_EQ(m_Log.Count("Disengage"), 1);
    EXPECT_EQ(m_Log.Calls().filter("SetEngagePermitted"), QStringList {"SetEngagePermitted 0"});

    // Let go, nothing is offered while the receiver stays lost.
    m_Steering.engaged = false;
    m_Log.Clear();
    Epoch();
    EXPECT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), 0);
    EXPECT_EQ(m_Log.Count("Disengage"), 0);

    // A fix found again only now offers nothing: a receiver lost and found again and
    // again never has one to steer on; once it has held, the engage is offered.
    TGPSInfoProxy().SetGPSLost(false);
    m_Log.Clear();
    Epoch();
    EXPECT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), 0);
    EXPECT_EQ(m_Log.Calls().filter("SetEngagePermitted"), QStringList {"SetEngagePermitted 0"});
    TGPSInfoProxy().SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
    m_Log.Clear();
    Epoch();
    EXPECT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), 2);
    EXPECT_EQ(m_Log.Calls().filter("SetEngagePermitted"), QStringList {"SetEngagePermitted 1"});
}

TEST_F(TGuidanceCoordinatorTest, TheMasterSwitchLocksTheSelectedProjectLineWhenItGoesOn)
{
    TBaseECUDeviceLogic *sectionControl = SimulatedSectionControl();
    ASSERT_NE(sectionControl, nullptr);
    SetParam(12627, true);

    // Already on when project lines are chosen: nothing is locked.
    SetParam(12730, 0);
    sectionControl->SetMasterSwitchOn(true);
    Epoch();
    SetParam(12730, 5);
    m_Lines.SelectLine(3);
    Epoch();
    EXPECT_EQ(m_Lines.GetLockedLineIndex(), -1);

    sectionControl->SetMasterSwitchOn(false);
    Epoch();
    sectionControl->SetMasterSwitchOn(true);
    Epoch();
    EXPECT_EQ(m_Lines.GetLockedLineIndex(), 3);
    EXPECT_TRUE(m_Controller.IsGuidanceSelectionAuto());

    // Staying on locks nothing new; off and on again does.
    m_Lines.SelectLine(4);
    Epoch();
    EXPECT_EQ(m_Lines.GetLockedLineIndex(), 3);
    sectionControl->SetMasterSwitchOn(false);
    Epoch();
    sectionControl->SetMasterSwitchOn(true);
    Epoch();
    EXPECT_EQ(m_Lines.GetLockedLineIndex(), 4);

    // Without "Use Master To Lock" the switch locks nothing.
    SetParam(12627, false);
    m_Lines.SelectLine(5);
    sectionControl->SetMasterSwitchOn(false);
    Epoch();
    sectionControl->SetMasterSwitchOn(true);
    Epoch();
    EXPECT_EQ(m_Lines.GetLockedLineIndex(), 4);
    m_Features->DeleteSimulationLogics();
}

TEST_F(TGuidanceCoordinatorTest, ASettingsChangeGivesEveryPatternTheWorkingWidth)
{
    SetParam(72, 1);
    SetParam(13, 12.5);
    SetParam(19, 0.5);
    m_Controller.m_controlledTrafficManager = nullptr;
    m_Coordinator.HandleSettingsChanged();
    EXPECT_FLOAT_EQ(TABLinePatternProxy().GetSwathWidth(), 12.0f);
    EXPECT_FLOAT_EQ(WorldModel.m_PivotPattern.GetSwathWidth(), 12.0f);
}

TEST_F(TGuidanceCoordinatorTest, AUTurnPausesTheAdaptiveCurveAndACompletedOneStartsTheNext)
{
    SetParam(12, 4.0);
    SetParam(12730, 1);
    SetParam(12728, 2);
    // A correction setting whose fix quality the epochs have: the next recording may start.
    SetParam(12571, 14);
    m_Steering.recording = true;
    // The GPS information samples the heading at every 20th check.
    const auto window = [this](float degrees) {
        Drive(TWorldPoint(0.0f, 0.0f), float(degrees * M_PI / 180.0));
        for (int i = 0; i < 20; ++i)
            TGPSInfoProxy().CheckHeadingAfterFix();
    };
    const auto turn = [&](float degrees) {
        window(degrees);
        m_Log.Clear();
        Epoch();
        return m_Log.Calls().filter(QRegExp("RecordingPaused|FinishRecording|StartRecording"));
    };
    // Steady driving first: whatever turn the GPS information followed before is over.
    for (int i = 0; i < 4; ++i)
        window(10.0f);
    ASSERT_FALSE(TGPSInfoProxy().IsHeadingCheckPending());

    EXPECT_TRUE(turn(10.0f).isEmpty());
    EXPECT_EQ(turn(40.0f), QStringList {"SetRecordingPaused 1"});
    // Three quiet windows give the turn up.
    EXPECT_TRUE(turn(45.0f).isEmpty());
    EXPECT_TRUE(turn(50.0f).isEmpty());
    EXPECT_EQ(turn(55.0f), QStringList {"SetRecordingPaused 0"});

    EXPECT_EQ(turn(80.0f), QStringList {"SetRecordingPaused 1"});
    EXPECT_EQ(turn(215.0f), (QStringList {"FinishRecording", "StartRecording"}));
    // Nothing more until the turn is over and a new one begins.
    EXPECT_TRUE(turn(215.0f).isEmpty());
    EXPECT_TRUE(turn(215.0f).isEmpty());
    EXPECT_EQ(turn(250.0f), QStringList {"SetRecordingPaused 1"});
}

TEST_F(TGuidanceCoordinatorTest, WithAutomaticSelectionEveryEpochOffersItsPointAndHeading)
{
    std::vector<std::pair<TWorldPoint, TWorldPoint>> offered;
    QObject::connect(&m_Controller, &TVerdaController::NewGuidanceSelectionPoint,
                     [&](TWorldPoint point, TWorldPoint heading) { offered.emplace_back(point, heading); });
    SetParam(12730, 5);
    Drive(TWorldPoint(4.0f, -20.0f), float(M_PI));
    Epoch();
    EXPECT_TRUE(offered.empty());

    m_Controller.SetGuidanceSelectionAuto(true);
    Epoch();
    Epoch();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].first, TGlobalVehImplementState().GetVehicleReferencePoint());
    EXPECT_EQ(offered[0].second, TGPSInfoProxy().GetHeadingVector());
}
