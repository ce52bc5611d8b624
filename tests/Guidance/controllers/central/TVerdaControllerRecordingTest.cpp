/*
 * Runs a TVerdaController through recording a guideline, checking repeatability and switching
 * controlled traffic, with fakes for the steering link, the receiver and the feature manager. A
 * test writes parameters and pattern proxies, calls the controller, then reads back the fake's
 * call list, the emitted signals, the log and the proxies. The proxies are mostly used as
 * temporaries over shared state: what one instance writes, the controller and the next instance
 * see. The fixture therefore resets the pattern and GPS proxies before and after a test. Mode,
 * correction setting and fix quality decide most outcomes, so they are set before the call under
 * test.
 */
#include "ControllerConsole.h"

#include "TABLinePatternProxy.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TBaseECUDeviceLogic.h"
#include "TBoundaryController.h"
#include "TControlledTrafficManager.h"
#include "TCurvePatternProxy.h"
#include "TFeatureManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSOtherAPI.h"
#include "TGuidelineController.h"
#include "TIdleSteeringLink.h"
#include "TPivotPatternProxy.h"

#include <QSignalSpy>

namespace verda_controller_recording_test {

namespace {

// A steering link that records into a point list and fits what the test decides.
class TRecordingSteering : public TIdleSteeringLink
{
public:
    bool IsRecording() const override { return recording; }
    // Does not empty points, so whatever the list held before stays in front of the new recording.
    // Tests that need a fresh list assign a new TRecordingSteering or fill it through Record.
    void StartRecording() override
    {
        recording = true;
        calls.append("start");
    }
    // Points are kept as floats and the third argument is dropped. The limit from GetMaxPathPoints
    // is not enforced here; holding to it is left to the caller.
    void AddRecordingPoint(double x, double y, double) override
    {
        points.emplace_back(float(x), float(y));
        calls.append("point");
    }
    int GetRecordingPointCount() const override { return int(points.size()); }
    int GetMaxPathPoints() const override { return maxPoints; }
    // Keeps the points, because the controller asks for the path and the fitted line or circle of
    // a recording that has ended.
    void FinishRecording() override
    {
        recording = false;
        calls.append("stop");
    }
    bool HasPath() const override { return points.size() > 1; }
    bool GetPathPoints(std::vector<TWorldPoint> &out) const override
    {
        out = points;
        return points.size() > 1;
    }
    // Joins the first and last point, whatever lies between them: (0, 0) to (3, -50) gives exactly
    // that segment. With fits true the list must not be empty, since front() and back() need an
    // element.
    bool GetGuidanceLine(int, TSegment &line) const override
    {
        if (!fits)
            return false;
        line = TSegment(points.front(), points.back());
        return true;
    }
    // The circle does not depend on the points: centre at the origin, radius 250. Only fits
    // decides whether a pivot can be made.
    bool GetGuidanceCircle(int, TWorldPoint &centre, double &radius) const override
    {
        if (!fits)
            return false;
        centre = TWorldPoint(0.0f, 0.0f);
        radius = 250.0;
        return true;
    }
    void SetStraightLine(const TSegment &) override { calls.append("line"); }
    void SetCurvePoints(const std::vector<TWorldPoint> &) override { calls.append("curve"); }
    void SetPivot(const TWorldPoint &, double) override { calls.append("pivot"); }
    // Only logs the call; points and HasPath stay as they were.
    void ClearPath() override { calls.append("clear"); }
    // The three flags are written as digits, so true, false, false reads "curve guidance 100". The
    // controlled traffic test looks for that exact text.
    void SetPatternCurve(bool identical, bool project, bool third) override
    {
        calls.append(QStringLiteral("curve guidance %1%2%3").arg(identical).arg(project).arg(third));
    }
    bool IsEngaged() const override { return engaged; }
    void Disengage() override
    {
        engaged = false;
        calls.append("disengage");
    }

    bool recording = false;
    bool engaged = false;
    bool fits = true;
    // Set to 0 to make a recording full before its first point.
    int maxPoints = 1000;
    std::vector<TWorldPoint> points;
    // Calls in the order they arrived. Tests compare the whole list where the order matters and
    // use contains() where it does not.
    QStringList calls;
};

// A receiver whose repeatability answers and base station the test decides.
class TRepeatabilityReceiver : public TGPSOtherAPI
{
public:
    bool IsCorrectionRepeatable(int) override { return repeatable; }
    bool IsRepeatabilityReady() override { return ready; }
    // Returns 0 and leaves position untouched when the receiver gives no answer; otherwise fills
    // it and returns 1. The callers' handling of an unknown base position rests on this
    // difference.
    int RequestBasePosition(QByteArray &position) override
    {
        if (!answers)
            return 0;
        position = base;
        return 1;
    }

    bool repeatable = true;
    bool ready = true;
    bool answers = true;
    QByteArray base;
};

// A feature manager whose section-control interface the test holds.
class TMasterFeatures : public TFeatureManager
{
public:
    TMasterFeatures(TConfigManager *config, TAlarmManager *alarms, TAppFeatures *features)
        : TFeatureManager(config, alarms, nullptr, features)
    {
    }
    // Hands out the address of a member, so the pointer is valid only as long as this object
    // lives.
    TBaseECUDeviceLogic *GetDeviceLogic() override { return &device; }

    TBaseECUDeviceLogic device;
};

// Replaces the whole GPS record by a default one carrying just this fix quality, so nothing from
// an earlier record carries over.
void SetFixQuality(int quality)
{
    TGPSDataEx record;
    record.FixQuality = quality;
    TGPSInfoProxy().SetGPSDataEx(record, true);
}

} // namespace

// The base class supplies m_Config, m_Drive, the alarm and feature helpers and the log. This
// fixture adds the controller and the fakes it talks to.
class TVerdaControllerRecording : public ControllerConsole
{
protected:
    // The base is set up first because the features and alarms come from its helpers. The defaults
    // at the end make the repeatability checks pass: setting 14 accepts fix quality 4, and the
    // receiver starts out repeatable and ready. A test that wants a refusal changes one of these.
    void SetUp() override
    {
        ControllerConsole::SetUp();
        TGPSInfoProxy().Reset();
        TABLinePatternProxy().Reset(false);
        TCurvePatternProxy().Reset();
        TPivotPatternProxy().Reset();
        m_Light.m_features = Features({18}, {});
        m_Light.m_steeringAPI = &m_Steering;
        m_Light.m_gpsAPI = &m_Receiver;
        m_Light.m_baseStationMismatchAlarm = AddAlarm(m_Light, 13377);
        m_Light.m_maxGuidelineLengthAlarm = AddAlarm(m_Light, 13402);
        SetFixQuality(4);
        m_Config.SetParam(EParamID(12571), 14, false);
    }

    // The pointers to the fakes are cleared first. Members are destroyed in reverse order of
    // declaration, so m_Steering and m_Receiver are gone before m_Light, which would otherwise
    // still point at them.
    void TearDown() override
    {
        m_Light.m_steeringAPI = nullptr;
        m_Light.m_gpsAPI = nullptr;
        TABLinePatternProxy().Reset(false);
        TCurvePatternProxy().Reset();
        TPivotPatternProxy().Reset();
        TGPSInfoProxy().Reset();
        ControllerConsole::TearDown();
    }

    // Writes the mode parameter directly, without going through the controller. In these tests a
    // recording ends up in the AB line for mode 0, in the curve for 1 and 2, and in the pivot for
    // 3; 4 and 5 are the line modes of controlled traffic.
    void SetMode(int mode) { m_Config.SetParam(EParamID(12730), mode, false); }

    static void SetReference()
    {
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        reference.Height = 40.0;
        TGPSInfoProxy().SetReferenceData(reference);
    }

    // Puts the fake straight into the recording state. No "start" or "clear" is logged, so the
    // call list then shows only what completing the recording does.
    void Record(std::initializer_list<TWorldPoint> points)
    {
        m_Steering.recording = true;
        m_Steering.points = points;
    }

    TVerdaController m_Light;
    TRecordingSteering m_Steering;
    TRepeatabilityReceiver m_Receiver;
};

TEST_F(TVerdaControllerRecording, TheFixQualityMustMatchTheCorrectionSetting)
{
    // The rows probe both sides of a group's edge: 13 fails with quality 4 while 14, 15 and 16
    // pass with it, and 16 fails with 5 while 17 passes. A group widened by one setting would show
    // up here.
    const struct
    {
        int setting;
        int quality;
        bool expected;
    } cases[] = {
        {0, 1, true},   {0, 2, false},  {1, 0, true},  {2, 7, true},   {3, 2, true},   {7, 2, true},
        {10, 2, true},  {13, 4, false}, {20, 2, true}, {21, 2, true},  {8, 5, true},   {9, 2, false},
        {17, 5, true},  {22, 5, true},  {14, 4, true}, {15, 4, true},  {16, 4, true},  {16, 5, false},
        {23, 0, false}, {23, 4, false}, {30, 5, false},
    };
    for (const auto &c : cases) {
        m_Config.SetParam(EParamID(12571), c.setting, false);
        SetFixQuality(c.quality);
        EXPECT_EQ(m_Light.IsFixQualityExpected(), c.expected) << c.setting << " " << c.quality;
    }
}

// A receiver of another maker is taken at whatever fix it reports, an RTK fix among them,
// through the correction source its confirmation sets ("any"); the receiver's type
// itself changes nothing: set to autonomous, either receiver must deliver an autonomous fix.
TEST_F(TVerdaControllerRecording, AReceiverOfAnotherMakerIsTakenAtTheFixItReportsThroughItsCorrectionSource)
{
    // Each quality is tried with both receiver types. For quality 4, setting 2 must accept and
    // setting 0 must refuse, with type 3 as with type 2.
    for (int quality : {1, 2, 4, 5}) {
        SetFixQuality(quality);
        for (int type : {3, 2}) {
            m_Config.SetParam(EParamID(12570), type, false);
            m_Config.SetParam(EParamID(12571), 2, false);
            EXPECT_TRUE(m_Light.IsFixQualityExpected()) << type << " " << quality;
            m_Config.SetParam(EParamID(12571), 0, false);
            EXPECT_EQ(m_Light.IsFixQualityExpected(), quality == 1) << type << " " << quality;
        }
    }
}

// The order is repeatable correction (warning 4), fix quality (0), receiver ready (1). The first
// row fails all three and must still give only warning 4. Quality 2 fails because SetUp chose
// setting 14.
TEST_F(TVerdaControllerRecording, TheFirstFailingCheckGivesTheOneWarning)
{
    QSignalSpy warnings(&m_Light, &TVerdaController::RepeatabilityWarning);
    const struct
    {
        bool repeatable;
        int quality;
        bool ready;
        int warning; // -1 none
    } cases[] = {
        {false, 2, false, 4},
        {true, 2, false, 0},
        {true, 4, false, 1},
        {true, 4, true, -1},
    };
    for (const auto &c : cases) {
        m_Receiver.repeatable = c.repeatable;
        m_Receiver.ready = c.ready;
        SetFixQuality(c.quality);
        warnings.clear();
        EXPECT_EQ(m_Light.CheckRepeatability(), c.warning < 0);
        // Must be an ASSERT: the next check reads the first entry, which does not exist when the
        // spy is empty.
        ASSERT_EQ(warnings.count(), c.warning < 0 ? 0 : 1);
        if (c.warning >= 0) {
            EXPECT_EQ(warnings.first().first().toInt(), c.warning);
        }
    }
    m_Light.m_gpsAPI = nullptr;
    EXPECT_TRUE(m_Light.CheckRecordingRepeatability()) << "no receiver: its checks pass";
}

// Seconds are compared by their first seven characters: 12.34567 and 12.34569 both give "12.3456"
// and match, while 12.34467 gives "12.3446" and does not. The datum, the hemisphere letter and the
// height must agree as well, and the enclosing braces may be missing.
TEST_F(TVerdaControllerRecording, BasePositionsMatchToSevenCharactersOfSeconds)
{
    const QByteArray base = "{W84,N51D30M12.34567S,E004D20M01.00000S,45.6}";
    const struct
    {
        QByteArray other;
        bool same;
    } cases[] = {
        {base, true},
        {"W84,N51D30M12.34569S,E004D20M01.00001S,45.6", true},
        {"{W84,N51D30M12.34467S,E004D20M01.00000S,45.6}", false},
        {"{W84,N51D30M12.34567S,E004D20M01.00000S,45.7}", false},
        {"{W84,S51D30M12.34567S,E004D20M01.00000S,45.6}", false},
        {"{WGS,N51D30M12.34567S,E004D20M01.00000S,45.6}", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TVerdaController::CompareBasePositions(base, c.other), c.same) << c.other.constData();
    // Two empty positions count as equal although there is nothing to parse, whereas two different
    // texts that do not parse are a mismatch.
    EXPECT_TRUE(TVerdaController::CompareBasePositions(QByteArray(), QByteArray()));
    EXPECT_FALSE(TVerdaController::CompareBasePositions("x", "y")) << "neither parses";
}

TEST_F(TVerdaControllerRecording, ALineRecordedWithoutItsBaseStationRaisesTheMismatch)
{
    SetMode(0);
    m_Receiver.base = "{W84,N51D30M12.34567S,E004D20M01.00000S,45.6}";
    EXPECT_TRUE(m_Light.CheckBaseStationPosition()) << "no line yet";
    TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -100)), 12.0f);
    // The same source as the setting from SetUp, so only the base station can differ: the line has
    // none stored while the receiver names one.
    TABLinePatternProxy().SetCorrectionSource(14);
    EXPECT_FALSE(m_Light.CheckBaseStationPosition());

    QSignalSpy warnings(&m_Light, &TVerdaController::RepeatabilityWarning);
    m_Light.OnNewPatternRestored(0);
    EXPECT_TRUE(m_Light.m_baseStationMismatchAlarm->IsAlarmTriggered());
    EXPECT_EQ(warnings.count(), 0) << "recorded with the current correction";

    // The argument decides here, as the mode parameter is still 0.
    m_Light.OnNewPatternRestored(3);
    EXPECT_FALSE(m_Light.m_baseStationMismatchAlarm->IsAlarmTriggered()) << "another mode only clears it";

    // A receiver that does not answer gives no mismatch; the check passes and the flag records
    // that the position could not be compared.
    m_Receiver.answers = false;
    EXPECT_TRUE(m_Light.CheckBaseStationPosition());
    EXPECT_TRUE(m_Light.m_basePositionUnknown);
    // With setting 3 the check passes and also clears the flag, though the receiver still gives no
    // answer.
    m_Config.SetParam(EParamID(12571), 3, false);
    EXPECT_TRUE(m_Light.CheckBaseStationPosition());
    EXPECT_FALSE(m_Light.m_basePositionUnknown);
}

// Point A of a line takes the base station the receiver names at that moment; a receiver
// that names none leaves the line's as it was.
TEST_F(TVerdaControllerRecording, PointATakesTheReceiversBaseStation)
{
    SetReference();
    m_Receiver.base = "{W84,N52D00M00.00000S,E005D00M00.00000S,40.0}";
    TABLinePatternProxy lines;
    // Setting the point is enough to fetch the base station; the test makes no call on the
    // controller.
    ASSERT_TRUE(lines.SetNextPoint(52.0, 5.0));
    QByteArray stored;
    EXPECT_TRUE(lines.GetBasePosition(stored));
    EXPECT_EQ(stored, m_Receiver.base);

    lines.Reset(false);
    // A known value is stored first, so the test can tell a position left alone from one that was
    // cleared.
    lines.SetBasePosition("earlier");
    m_Receiver.answers = false;
    ASSERT_TRUE(lines.SetNextPoint(52.0, 5.0));
    EXPECT_TRUE(lines.GetBasePosition(stored));
    EXPECT_EQ(stored, "earlier");
}

// The line carries source 8 while the setting is 3, which gives warning 2 on restoring. Selecting
// a source later compares the argument with the line's source: 8 matches and stays silent, 3
// differs and gives warning 3.
TEST_F(TVerdaControllerRecording, ARestoredPatternOfAnotherCorrectionWarns)
{
    SetMode(0);
    m_Config.SetParam(EParamID(12571), 3, false);
    TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -100)), 12.0f);
    TABLinePatternProxy().SetCorrectionSource(8);
    QSignalSpy warnings(&m_Light, &TVerdaController::RepeatabilityWarning);
    m_Light.OnNewPatternRestored(0);
    ASSERT_EQ(warnings.count(), 1);
    EXPECT_EQ(warnings.first().first().toInt(), 2);
    m_Light.OnNewCorrectionSourceSelected(8);
    EXPECT_EQ(warnings.count(), 1);
    m_Light.OnNewCorrectionSourceSelected(3);
    ASSERT_EQ(warnings.count(), 2);
    EXPECT_EQ(warnings.last().first().toInt(), 3);
}

TEST_F(TVerdaControllerRecording, ARecordingStartsAtTheVehicleOrPointA)
{
    SetMode(4);
    m_Light.StartGuidelineRecording(false);
    EXPECT_EQ(m_Steering.calls, (QStringList {"clear", "start", "point"}));
    m_Light.StartGuidelineRecording(false);
    EXPECT_EQ(m_Steering.calls.size(), 3) << "already recording";

    // Assigning a new value empties the fake in place. Its address stays the same, so the
    // controller's pointer remains valid.
    m_Steering = TRecordingSteering();
    SetMode(0);
    TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(5, 7), TWorldPoint(5, -100)), 12.0f);
    m_Light.StartGuidelineRecording(true);
    ASSERT_EQ(m_Steering.points.size(), 1u);
    // With the argument true, the recording begins at the start of the base segment, not at the
    // vehicle.
    EXPECT_EQ(m_Steering.points[0], TWorldPoint(5, 7));

    m_Steering = TRecordingSteering();
    // The refusal must come before anything touches the steering: not even "clear" may be logged,
    // or an existing path would be lost to a recording that never starts.
    m_Receiver.ready = false;
    m_Light.StartGuidelineRecording(false);
    EXPECT_TRUE(m_Steering.calls.isEmpty()) << "refused by the repeatability check";
}

TEST_F(TVerdaControllerRecording, TheCompletedRecordingBecomesTheModesPattern)
{
    SetMode(0);
    m_Config.SetParam(EParamID(12), 6.0, false);
    Record({TWorldPoint(0, 0), TWorldPoint(0, -50)});
    m_Light.CompleteRecordedPattern();
    // Completing adds one last point before it stops, so the path reaches the place where
    // recording ended. The line is handed over only after the stop.
    EXPECT_EQ(m_Steering.calls, (QStringList {"point", "stop", "line"}));
    EXPECT_EQ(TABLinePatternProxy().GetState(), 2);
    EXPECT_FLOAT_EQ(TABLinePatternProxy().GetSwathWidth(), 6.0f);

    // Both modes store the points in the curve proxy, but only mode 2 also passes them to the
    // steering as a curve.
    for (int mode : {1, 2}) {
        TCurvePatternProxy().Reset();
        m_Steering = TRecordingSteering();
        SetMode(mode);
        Record({TWorldPoint(0, 0), TWorldPoint(3, -50)});
        m_Light.CompleteRecordedPattern();
        EXPECT_EQ(m_Steering.calls.contains("curve"), mode == 2) << mode;
        EXPECT_FALSE(TCurvePatternProxy().GetPoints().empty()) << mode;
    }

    SetMode(3);
    QSignalSpy completed(&m_Light, &TVerdaController::PivotPatternAutoCompleted);
    m_Steering = TRecordingSteering();
    m_Steering.fits = false;
    Record({TWorldPoint(0, 0), TWorldPoint(3, -50)});
    m_Light.CompleteRecordedPattern();
    EXPECT_EQ(completed.count(), 0);
    EXPECT_EQ(TPivotPatternProxy().GetState(), 0) << "without a fit the pivot stays reset";
    // A failed fit must still end the recording.
    EXPECT_FALSE(m_Steering.recording);

    m_Steering.fits = true;
    Record({TWorldPoint(0, 0), TWorldPoint(3, -50)});
    m_Light.CompleteRecordedPattern();
    EXPECT_EQ(completed.count(), 1);
    EXPECT_TRUE(m_Steering.calls.contains("pivot"));
    EXPECT_NE(TPivotPatternProxy().GetState(), 0);

    // Without a steering link the call has to return quietly; getting past it is the whole check.
    m_Light.m_steeringAPI = nullptr;
    m_Light.CompleteRecordedPattern();
}

TEST_F(TVerdaControllerRecording, TheLengthAlarmRisesOnceOnTheChangeToFull)
{
    TGuidelineController guidelines(nullptr);
    SetMode(0);
    // Point A alone is set: the AB line is being defined, so its recording can fill up.
    ASSERT_TRUE(TABLinePatternProxy().SetNextPoint(52.0, 5.0));
    QSignalSpy full(&m_Light, &TVerdaController::MaxRecordablePointsExceeded);
    m_Light.SetMaxRecordablePointsExceeded(true);
    m_Light.SetMaxRecordablePointsExceeded(true);
    EXPECT_EQ(full.count(), 1);
    EXPECT_TRUE(m_Light.m_maxGuidelineLengthAlarm->IsAlarmTriggered());
    // Returning to false rearms the signal. Without it the full recording below would be no
    // change, and the count would stay at 1.
    m_Light.SetMaxRecordablePointsExceeded(false);
    m_Light.m_alarmManager->DeactivateAlarm(m_Light.m_maxGuidelineLengthAlarm);

    // With a limit of 0 the empty list is already full, so the start reports it and adds no point.
    m_Steering.maxPoints = 0;
    m_Light.StartGuidelineRecording(false);
    EXPECT_EQ(full.count(), 2) << "a recording that cannot take its first point";
    EXPECT_TRUE(m_Steering.points.empty());
}

// The expected list shows the order on stopping: disengage, then the last point, then stop. Unlike
// the start in mode 4, a start in mode 1 logs no "clear".
TEST_F(TVerdaControllerRecording, StoppingDisengagesALinkedEngagedSteeringFirst)
{
    SetMode(1);
    m_Light.m_steeringLinked = true;
    m_Light.SetGuidelineRecording(true, false);
    EXPECT_TRUE(m_Steering.recording);
    m_Steering.engaged = true;
    m_Light.SetGuidelineRecording(false, false);
    EXPECT_EQ(m_Steering.calls, (QStringList {"start", "point", "disengage", "point", "stop"}));

    m_Steering = TRecordingSteering();
    m_Config.SetParam(EParamID(12728), 1, false);
    // The second argument marks the request as automatic, and such a request is ignored while
    // parameter 12728 is 1. The toggle below is a manual request and works regardless.
    m_Light.SetGuidelineRecording(true, true);
    EXPECT_FALSE(m_Steering.recording) << "the AC mode keeps automatic recording off";
    m_Light.ToggleGuidelineRecording();
    EXPECT_TRUE(m_Steering.recording);
    m_Light.ToggleGuidelineRecording();
    EXPECT_FALSE(m_Steering.recording);
}

TEST_F(TVerdaControllerRecording, RecordingFollowsTheMasterSwitchOfACurve)
{
    TMasterFeatures features(&m_Config, m_Light.m_alarmManager, m_Light.m_features);
    // The manager is a local of this test, so the pointer is set back to null at the end, before
    // the object goes out of scope.
    m_Light.m_featureManager = &features;
    m_Config.SetParam(EParamID(6572), 1, false); // one boom, without its interface
    SetMode(1);
    // Shared settings that this fixture does not reset itself; the path is emptied again on the
    // last line of the test.
    TSystemSettingsProxy().SetActiveCurvePath(m_Drive.filePath(QStringLiteral("curve.crv")));

    m_Light.FollowMasterSwitchForRecording();
    EXPECT_FALSE(m_Steering.recording);
    features.device.SetMasterSwitchOn(true);
    m_Light.FollowMasterSwitchForRecording();
    EXPECT_TRUE(m_Steering.recording);
    // A repeated call with the switch still on. The recording is then stopped by the switch going
    // off.
    m_Light.FollowMasterSwitchForRecording();
    features.device.SetMasterSwitchOn(false);
    m_Light.FollowMasterSwitchForRecording();
    EXPECT_FALSE(m_Steering.recording);

    m_Config.SetParam(EParamID(12728), 1, false);
    features.device.SetMasterSwitchOn(true);
    m_Light.FollowMasterSwitchForRecording();
    EXPECT_FALSE(m_Steering.recording) << "not with the AC mode set";

    m_Config.SetParam(EParamID(12728), 0, false);
    QSignalSpy off(&m_Light, &TVerdaController::AllBoomsNowOff);
    // The implement starts and stops the recording by itself here, without a call to
    // FollowMasterSwitchForRecording. Going off also announces AllBoomsNowOff once.
    m_Light.OnImplementWorkingChanged(true);
    EXPECT_TRUE(m_Steering.recording);
    m_Light.OnImplementWorkingChanged(false);
    EXPECT_FALSE(m_Steering.recording);
    EXPECT_EQ(off.count(), 1);

    // With an interface for every boom, section control records; the switch alone does not.
    m_Config.SetParam(EParamID(6572), 0, false);
    features.device.SetMasterSwitchOn(true);
    m_Light.FollowMasterSwitchForRecording();
    EXPECT_FALSE(m_Steering.recording);
    m_Light.m_featureManager = nullptr;
    TSystemSettingsProxy().SetActiveCurvePath(QString());
}

// With parameter 12839 set, boundary recording pauses and resumes with the implement.
TEST_F(TVerdaControllerRecording, BoundaryRecordingFollowsTheImplementWhenSetTo)
{
    // The controller is not handed this object, yet its implement handler changes the object's
    // state.
    TBoundaryController boundaries(m_Light.m_features);
    boundaries.SetRecordingState(TBoundaryController::RecordingPaused);
    // Created after the state was set to paused, so that change is not in the count. The three
    // signals expected below are the implement going on, off and on again, the last one sent
    // although the state stayed paused.
    QSignalSpy changed(&boundaries, &TBoundaryController::BoundaryRecordingStateChanged);
    m_Config.SetParam(EParamID(12839), true, false);
    m_Light.OnImplementWorkingChanged(true);
    EXPECT_EQ(boundaries.GetRecordingState(), TBoundaryController::Recording);
    m_Light.OnImplementWorkingChanged(false);
    EXPECT_EQ(boundaries.GetRecordingState(), TBoundaryController::RecordingPaused);

    m_Config.SetParam(EParamID(12839), false, false);
    m_Light.OnImplementWorkingChanged(true);
    EXPECT_EQ(boundaries.GetRecordingState(), TBoundaryController::RecordingPaused);
    EXPECT_EQ(changed.count(), 3) << "announced on every change of the implement";

    // Without a recording under way the implement starts none.
    m_Config.SetParam(EParamID(12839), true, false);
    boundaries.SetRecordingState(TBoundaryController::NotRecording);
    m_Light.OnImplementWorkingChanged(true);
    EXPECT_EQ(boundaries.GetRecordingState(), TBoundaryController::NotRecording);
}

TEST_F(TVerdaControllerRecording, ControlledTrafficStartsAndStopsItsManager)
{
    // A local object, so controlled traffic is switched off and the pointer cleared before the
    // test ends.
    TControlledTrafficManager manager;
    m_Light.m_controlledTrafficManager = &manager;
    QSignalSpy enabled(&m_Light, &TVerdaController::ControlledTrafficEnabled);
    QSignalSpy markers(&m_Light, &TVerdaController::ResetCurveLayerMarkers);
    SetMode(5);

    m_Light.SetControlledTrafficEnabled(true);
    EXPECT_TRUE(manager.isRunning());
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_TRUE(enabled.first().first().toBool());
    EXPECT_EQ(markers.count(), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(12730)).toInt(), 5) << "a line mode stays";

    m_Light.SetControlledTrafficEnabled(true);
    EXPECT_EQ(enabled.count(), 1) << "on twice: only the markers";
    EXPECT_EQ(markers.count(), 2);

    // Off in a line mode: the lines' curve is closed and the AB line takes over.
    SetReference();
    TSystemSettingsProxy().SetActiveCurve(QStringLiteral("Lines"));
    m_Light.SetControlledTrafficEnabled(false);
    EXPECT_FALSE(manager.isRunning());
    EXPECT_FALSE(enabled.last().first().toBool());
    EXPECT_TRUE(m_Steering.calls.contains("curve guidance 100"));
    EXPECT_EQ(LogMessages(QStringLiteral("Store curve")).size(), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(12730)).toInt(), 0);
    EXPECT_TRUE(TSystemSettingsProxy().GetActiveCurvePath().isEmpty());
    // The whole list is compared, so exactly one change was logged. Writing the mode through
    // SetMode and switching on in mode 5 added none.
    EXPECT_EQ(LogMessages(QStringLiteral("GuidancePattern changed")), QStringList {QStringLiteral("AB_LINE_PATTERN")});

    SetMode(2);
    // Drops the "curve guidance 100" of the first switch-off, so that an empty list proves this
    // one leaves the steering alone.
    m_Steering.calls.clear();
    const int markersBefore = markers.count();
    m_Light.SetControlledTrafficEnabled(false);
    // Switching off while already off is announced again, unlike switching on twice: the count
    // goes from 2 to 3.
    EXPECT_EQ(enabled.count(), 3);
    EXPECT_EQ(markers.count(), markersBefore + 1);
    EXPECT_TRUE(m_Steering.calls.isEmpty()) << "outside the line modes the mode stays";
    EXPECT_EQ(m_Config.GetParam(EParamID(12730)).toInt(), 2);

    // On outside the line modes: the optimal lines become the mode.
    SetMode(0);
    m_Light.SetControlledTrafficEnabled(true);
    EXPECT_EQ(m_Config.GetParam(EParamID(12730)).toInt(), 4);
    EXPECT_TRUE(enabled.last().first().toBool());
    m_Light.SetControlledTrafficEnabled(false);
    m_Light.m_controlledTrafficManager = nullptr;
}

// A completed recording replaces the mode's pattern: the old one is reset first and the
// new one stored; a pivot that does not fit leaves no pivot.
TEST_F(TVerdaControllerRecording, ACompletedRecordingReplacesAndStoresThePattern)
{
    SetReference();
    TSystemSettingsProxy settings;
    settings.SetActiveABLine(QStringLiteral("Line"));
    settings.SetActiveCurve(QStringLiteral("Curve"));
    settings.SetActivePivot(QStringLiteral("Pivot"));
    // For a line that fits, the old line's reset stores once and the new line once, giving 2;
    // without a fit only the reset stores. A curve's reset does not store, hence 1. A pivot that
    // fits overwrites the old one without a reset, and only a failed fit resets it, which gives
    // the single store and state 0.
    const struct
    {
        int mode;
        bool fits;
        const char *reset;
        int resets;
        const char *store;
        int stores; // a reset of a line or pivot stores as well
        int state;  // of the line or pivot after; -1 not asked
    } cases[] = {
        {0, true, "Reset AB line", 1, "Store AB line", 2, 2},
        {0, false, "Reset AB line", 1, "Store AB line", 1, 0},
        {1, true, "Reset curve", 1, "Store curve", 1, -1},
        {3, true, "Reset pivot", 0, "Store pivot", 1, 2},
        {3, false, "Reset pivot", 1, "Store pivot", 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.fits ? " fits" : " does not fit"));
        // The old patterns all lie at x = 900, far from the recorded points at x = 0 and 3, so
        // anything left over can be told apart by its x.
        TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(900, 0), TWorldPoint(900, -100)), 12.0f);
        TPivotPatternProxy().SetPattern(TWorldPoint(900.0f, 0.0f), 20.0f, 6.0f);
        TCurvePatternProxy().AddPoints({TWorldPoint(900, 0), TWorldPoint(900, -50), TWorldPoint(900, -100)});
        // The log runs on through all rows and the preparation above may add to it, so the counts
        // are taken just before the recording and only the difference is compared.
        const int resets = LogMessages(QLatin1String(c.reset)).size();
        const int stores = LogMessages(QLatin1String(c.store)).size();
        m_Steering = TRecordingSteering();
        m_Steering.fits = c.fits;
        SetMode(c.mode);
        Record({TWorldPoint(0, 0), TWorldPoint(3, -50)});
        m_Light.CompleteRecordedPattern();
        EXPECT_EQ(LogMessages(QLatin1String(c.reset)).size() - resets, c.resets);
        EXPECT_EQ(LogMessages(QLatin1String(c.store)).size() - stores, c.stores);
        if (c.mode == 0) {
            EXPECT_EQ(TABLinePatternProxy().GetState(), c.state);
        }
        if (c.mode == 3) {
            EXPECT_EQ(TPivotPatternProxy().GetState(), c.state);
        }
        if (c.mode == 1) {
            for (const TWorldPoint &point : TCurvePatternProxy().GetPoints())
                EXPECT_LT(point.x, 900.0f) << "a point of the curve before";
        }
    }
}

} // namespace verda_controller_recording_test
