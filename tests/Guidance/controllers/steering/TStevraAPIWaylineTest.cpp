#include "TConfigManager.h"
#include "TStevraAPI.h"
#include "TTroubleCodeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The steering link's waylines as the console sees them: field points (x east, y south),
// GPS headings clockwise from north, swath numbers growing to the left of the line. The
// link is built over the stand-in controller library, which has no controller behind it,
// so the link's own engine plans and guides.
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr float Width = 24.0f;

class TStevraAPIWaylineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");
        m_Link = std::make_unique<TStevraAPI>(5);
        ASSERT_TRUE(m_Link->IsSteeringLinkAvailable());
        m_Link->SetVehicleImplementGeometry(false, false, 0.0f, 0.0f, Width, 0.0f);
    }

    // An AB line 100 m north from the reference point.
    void LoadNorthLine()
    {
        m_Link->SetPatternStraight();
        m_Link->SetStraightLine(TSegment(TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, -100.0f)));
    }

    std::unique_ptr<TStevraAPI> m_Link;
};

TEST(TStevraAPIFrameTest, HeadingsBecomeMathematicalAnglesAndDirectionsCompareWithinAQuarterTurn)
{
    TStevraAPI link(5);
    const struct
    {
        double heading;
        double angle;
    } angles[] = {{0.0, Pi / 2.0}, {Pi / 2.0, 0.0}, {Pi, 3.0 * Pi / 2.0}, {3.0 * Pi / 2.0, Pi}, {2.0 * Pi, Pi / 2.0}};
    for (const auto &c : angles)
        EXPECT_NEAR(link.ToMathAngle(c.heading), c.angle, 1e-6) << c.heading;

    const struct
    {
        double heading;
        double line;
        int sign;
    } signs[] = {{1.0, 1.0, 1}, {0.5, 0.5 + Pi, -1}, {Pi / 2.0, 0.0, 1}, {0.1, 2.0 * Pi - 0.1, 1},
                 {0.0, Pi / 2.0 + 0.01, -1}};
    for (const auto &c : signs)
        EXPECT_EQ(TStevraAPI::DirectionSign(c.heading, c.line), c.sign) << c.heading << " " << c.line;
}

TEST_F(TStevraAPIWaylineTest, NoWaylineGivesNoPathAndNoPlannedSwath)
{
    EXPECT_FALSE(m_Link->HasPath());
    EXPECT_FALSE(m_Link->IsGuidancePathAvailable(0));
    std::vector<TWorldPoint> points;
    EXPECT_FALSE(m_Link->GetPathPoints(points));
    TSegment line;
    EXPECT_FALSE(m_Link->GetGuidanceLine(0, line));
    EXPECT_EQ(m_Link->GetPathEnds(true), TSegment(TWorldPoint(0.0f, 0.0f)));
    EXPECT_EQ(m_Link->GetMaxPathPoints(), 2980);
}

// Swath, error and direction for positions around a line to the north: the error is
// positive with the vehicle left of its swath as it drives. The engine moves to the
// nearest swath once it has measured the vehicle off its own, so each position is
// given twice.
TEST_F(TStevraAPIWaylineTest, TheGuidanceErrorOfAPositionIsAgainstTheNearestSwath)
{
    LoadNorthLine();
    ASSERT_TRUE(m_Link->HasPath());
    EXPECT_EQ(m_Link->GetPathEnds(true), TSegment(TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, -100.0f)));

    const struct
    {
        const char *name;
        double x, y, heading;
        int swath;
        double crossTrack;
        int direction;
    } cases[] = {
        {"on the line, northward", 0.0, -50.0, 0.0, 0, 0.0, 1},
        {"5 m west, northward", -5.0, -50.0, 0.0, 0, 5.0, 1},
        {"5 m west, southward", -5.0, -50.0, Pi, 0, -5.0, -1},
        {"20 m east, southward", 20.0, -50.0, Pi, -1, -4.0, -1},
        {"30 m west, northward", -30.0, -50.0, 0.0, 1, 6.0, 1},
        {"beyond B, slightly east of north", 1.0, -300.0, 0.3, 0, -1.0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int swath = 99;
        double crossTrack = 99.0;
        int direction = 99;
        m_Link->GetGuidanceError(c.x, c.y, c.heading, &swath, &crossTrack, &direction);
        m_Link->GetGuidanceError(c.x, c.y, c.heading, &swath, &crossTrack, &direction);
        EXPECT_EQ(swath, c.swath);
        EXPECT_NEAR(crossTrack, c.crossTrack, 1e-4);
        EXPECT_EQ(direction, c.direction);
    }

    const struct
    {
        int swath;
        float x;
    } lines[] = {{0, 0.0f}, {1, -Width}, {-2, 2.0f * Width}};
    for (const auto &c : lines) {
        TSegment line;
        ASSERT_TRUE(m_Link->GetGuidanceLine(c.swath, line)) << c.swath;
        EXPECT_NEAR(line.Start().x, c.x, 1e-3) << c.swath;
        EXPECT_NEAR(line.End().x, c.x, 1e-3) << c.swath;
        EXPECT_NEAR(line.End().y, -100.0f, 1e-3) << c.swath;
        EXPECT_TRUE(m_Link->IsGuidancePathAvailable(c.swath)) << c.swath;
    }
}

// The look-ahead point lies ahead along the heading: driving east across a line to the
// north puts it 10 m east of the position, not along the line.
TEST_F(TStevraAPIWaylineTest, TheLookAheadMovesThePointAlongTheHeading)
{
    LoadNorthLine();
    m_Link->SetVehicleImplementGeometry(false, false, 0.0f, 10.0f, Width, 0.0f);
    int swath = 99;
    double crossTrack = 0.0;
    int direction = 0;
    m_Link->GetGuidanceError(0.0, -50.0, Pi / 2.0, &swath, &crossTrack, &direction);
    EXPECT_EQ(swath, 0);
    EXPECT_NEAR(crossTrack, -10.0, 1e-4);
    m_Link->GetGuidanceError(0.0, -50.0, 0.0, &swath, &crossTrack, &direction);
    EXPECT_NEAR(crossTrack, 0.0, 1e-4);
}

TEST_F(TStevraAPIWaylineTest, TheSpacingIsTheWidthLessTheOverlapAndThePathOffsetMovesTheLine)
{
    LoadNorthLine();
    m_Link->SetVehicleImplementGeometry(false, false, 0.0f, 0.0f, Width, 4.0f);
    TSegment line;
    ASSERT_TRUE(m_Link->GetGuidanceLine(-1, line));
    EXPECT_NEAR(line.Start().x, 20.0f, 1e-3);

    const struct
    {
        double distance;
        int side;
        float x;
    } offsets[] = {{2.0, 0, 2.0f}, {2.0, 3, -2.0f}, {0.0, 0, 0.0f}};
    for (const auto &c : offsets) {
        m_Link->SetPathOffset(c.distance, c.side);
        std::vector<TWorldPoint> points;
        ASSERT_TRUE(m_Link->GetPathPoints(points)) << c.side;
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(points[0].x, c.x, 1e-3) << c.side;
        EXPECT_NEAR(m_Link->GetPathEnds(true).End().x, c.x, 1e-3) << c.side;
        ASSERT_TRUE(m_Link->GetGuidanceLine(0, line));
        EXPECT_NEAR(line.Start().x, c.x, 1e-3) << c.side;
    }
}

TEST_F(TStevraAPIWaylineTest, PivotCirclesGrowInwardsWithTheSwathAndEndAt10000Metres)
{
    EXPECT_FALSE(m_Link->HasPivotPath());
    m_Link->SetPatternPivot();
    m_Link->SetPivot(TWorldPoint(10.0f, -20.0f), 100.0);
    ASSERT_TRUE(m_Link->HasPath());
    EXPECT_TRUE(m_Link->HasPivotPath());
    const struct
    {
        int swath;
        double radius;
    } rings[] = {{0, 100.0}, {1, 76.0}, {-1, 124.0}};
    for (const auto &c : rings) {
        TWorldPoint centre;
        double radius = 0.0;
        ASSERT_TRUE(m_Link->GetGuidanceCircle(c.swath, centre, radius)) << c.swath;
        EXPECT_EQ(centre, TWorldPoint(10.0f, -20.0f));
        EXPECT_NEAR(radius, c.radius, 1e-3) << c.swath;
    }
    EXPECT_FALSE(m_Link->IsGuidancePathAvailable(5)) << "no ring inside the centre";

    // 8 m outside the pivot circle, driving round it clockwise (westward at its south).
    int swath = 99;
    double crossTrack = 0.0;
    int direction = 0;
    m_Link->GetGuidanceError(10.0, 88.0, 3.0 * Pi / 2.0, &swath, &crossTrack, &direction);
    EXPECT_EQ(swath, 0);
    EXPECT_NEAR(crossTrack, 8.0, 1e-3);
    EXPECT_EQ(direction, -1);

    for (const auto &c : {std::make_pair(9999.9, true), std::make_pair(10000.0, false)}) {
        m_Link->SetPivot(TWorldPoint(0.0f, 0.0f), c.first);
        TWorldPoint centre;
        double radius = 0.0;
        EXPECT_EQ(m_Link->GetGuidanceCircle(0, centre, radius), c.second) << c.first;
    }
}

TEST_F(TStevraAPIWaylineTest, ACurveLongerThanTheEngineTakesIsIgnoredWhole)
{
    m_Link->SetPatternCurve(false, false, false);
    const std::vector<TWorldPoint> curve = {{0.0f, 0.0f},    {0.0f, -10.0f},  {0.0f, -20.0f}, {0.0f, -30.0f},
                                            {10.0f, -40.0f}, {20.0f, -50.0f}, {30.0f, -60.0f}};
    m_Link->SetCurvePoints(curve);
    std::vector<TWorldPoint> points;
    ASSERT_TRUE(m_Link->GetPathPoints(points));
    EXPECT_EQ(points, curve);
    EXPECT_EQ(m_Link->GetPathEnds(true), TSegment(curve.front(), curve.back()));

    std::vector<TWorldPoint> tooLong;
    for (int i = 0; i <= m_Link->GetMaxPathPoints(); ++i)
        tooLong.emplace_back(float(i), 0.0f);
    m_Link->SetCurvePoints(tooLong);
    ASSERT_TRUE(m_Link->GetPathPoints(points));
    EXPECT_EQ(points, curve);

    // A position 3 m east of the first leg, driving north.
    int swath = 99;
    double crossTrack = 0.0;
    int direction = 0;
    m_Link->GetGuidanceError(3.0, -20.0, 0.0, &swath, &crossTrack, &direction);
    EXPECT_EQ(swath, 0);
    EXPECT_NEAR(crossTrack, -3.0, 1e-3);
    EXPECT_EQ(direction, 1);
}

// A changed wayline is asked about afresh; the satellites' trouble code makes every
// planned swath unavailable while it is active.
TEST_F(TStevraAPIWaylineTest, SwathAvailabilityFollowsTheWaylineAndTheTroubleCode)
{
    m_Link->SetPatternPivot();
    m_Link->SetPivot(TWorldPoint(0.0f, 0.0f), 30.0);
    EXPECT_FALSE(m_Link->IsGuidancePathAvailable(2));
    EXPECT_FALSE(m_Link->IsGuidancePathAvailable(2));
    m_Link->SetPivot(TWorldPoint(0.0f, 0.0f), 60.0);
    EXPECT_TRUE(m_Link->IsGuidancePathAvailable(2));

    TTroubleCodeManager codes;
    TroubleCodeManager = &codes;
    codes.RegisterTroubleCode(EDiagnosticComponent(2), 8506, EDTCSeverity(1), QString(), QString(), 0, 0);
    codes.ActivateTroubleCode(EDiagnosticComponent(2), 8506);
    EXPECT_FALSE(m_Link->IsGuidancePathAvailable(2));
    codes.DeactivateTroubleCode(EDiagnosticComponent(2), 8506);
    EXPECT_TRUE(m_Link->IsGuidancePathAvailable(2));
    TroubleCodeManager = nullptr;

    m_Link->ClearPath();
    EXPECT_FALSE(m_Link->HasPath());
    EXPECT_FALSE(m_Link->HasPivotPath());
    EXPECT_FALSE(m_Link->IsGuidancePathAvailable(2));
    TWorldPoint centre;
    double radius = 0.0;
    EXPECT_TRUE(m_Link->GetGuidanceCircle(2, centre, radius)) << "the engine still plans";
}

// Under guide-lock the guidance keeps to the shifted swath; shifts beyond 998 are ignored.
// The guide-lock pattern is a curve, here a straight one to the north.
TEST_F(TStevraAPIWaylineTest, GuideLockFollowsTheSwathShift)
{
    TConfigManager config;
    TConfigManager *previous = ConfigManager;
    ConfigManager = &config;
    config.SetParam(EParamID(12730), 6, false);
    m_Link->SetPatternGuideLock();
    std::vector<TWorldPoint> line;
    for (int i = 0; i <= 20; ++i)
        line.emplace_back(0.0f, -5.0f * float(i));
    m_Link->SetCurvePoints(line);
    const struct
    {
        int shift;
        int swath;
    } shifts[] = {{2, -2}, {999, -2}, {-998, 998}, {-999, 998}};
    for (const auto &c : shifts) {
        m_Link->SetSwathShift(c.shift);
        int swath = 0;
        double crossTrack = 0.0;
        int direction = 0;
        m_Link->GetGuidanceError(0.0, -50.0, 0.0, &swath, &crossTrack, &direction);
        EXPECT_EQ(swath, c.swath) << c.shift;
        EXPECT_NEAR(crossTrack, -c.swath * double(Width), 1e-2) << c.shift;
    }
    ConfigManager = previous;
}

TEST_F(TStevraAPIWaylineTest, ARecordingBecomesTheWayline)
{
    m_Link->SetPatternCurve(false, false, false);
    m_Link->StartRecording();
    ASSERT_TRUE(m_Link->IsRecording());
    // Northward, a metre an epoch; driving straight on, the engine keeps a point once it
    // lies more than 3 m from the last.
    for (int i = 0; i <= 30; ++i)
        m_Link->AddRecordingPoint(0.0, -double(i), 0.0);
    EXPECT_EQ(m_Link->GetRecordingPointCount(), 8);
    m_Link->SetRecordingPaused(true);
    EXPECT_TRUE(m_Link->IsRecordingPaused());
    m_Link->AddRecordingPoint(0.0, -40.0, 0.0);
    EXPECT_EQ(m_Link->GetRecordingPointCount(), 8);
    m_Link->SetRecordingPaused(false);
    m_Link->AddRecordingPoint(0.0, -40.0, 0.0);
    EXPECT_EQ(m_Link->GetRecordingPointCount(), 9);
    std::vector<TWorldPoint> recorded;
    m_Link->GetRecordedCurve(recorded);
    EXPECT_EQ(recorded.size(), 32u);
    EXPECT_EQ(m_Link->GetPathEnds(true), TSegment(TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, -40.0f)));
    EXPECT_FALSE(m_Link->HasPath());

    m_Link->FinishRecording();
    EXPECT_FALSE(m_Link->IsRecording());
    ASSERT_TRUE(m_Link->HasPath());
    std::vector<TWorldPoint> points;
    ASSERT_TRUE(m_Link->GetPathPoints(points));
    EXPECT_EQ(points, (std::vector<TWorldPoint> {{0.0f, 0.0f}, {0.0f, -4.0f}, {0.0f, -8.0f}, {0.0f, -12.0f},
                                                 {0.0f, -16.0f}, {0.0f, -20.0f}, {0.0f, -24.0f}, {0.0f, -28.0f},
                                                 {0.0f, -40.0f}}));

    // A recording of one point leaves no path; a straight line closes an open recording.
    m_Link->StartRecording();
    m_Link->AddRecordingPoint(5.0, 5.0, 0.0);
    m_Link->FinishRecording();
    EXPECT_FALSE(m_Link->HasPath());
    m_Link->StartRecording();
    LoadNorthLine();
    EXPECT_FALSE(m_Link->IsRecording());
    EXPECT_TRUE(m_Link->HasPath());
    m_Link->StartRecording();
    m_Link->ClearPath();
    EXPECT_FALSE(m_Link->IsRecording());
    EXPECT_FALSE(m_Link->HasPath());
}

// With steering through the controller switched on, every wayline step also goes to the
// link; a link whose controller gives no guidance of its own leaves the guidance to the
// engine.
TEST_F(TStevraAPIWaylineTest, WithSteeringOnAndNoControllerGuidanceTheEngineGuides)
{
    m_Link->SetSteeringEnabled(true);
    m_Link->SetVehicleImplementGeometry(false, false, 0.0f, 0.0f, Width, 0.0f);
    m_Link->SetPatternCurve(false, false, false);
    m_Link->StartRecording();
    for (int i = 0; i <= 30; ++i)
        m_Link->AddRecordingPoint(0.0, -double(i), 0.0);
    m_Link->SetRecordingPaused(true);
    m_Link->SetRecordingPaused(false);
    m_Link->SetRecordingOption(true);
    m_Link->FinishRecording();
    ASSERT_TRUE(m_Link->HasPath());
    m_Link->SetSmoothingRadius(5.0f);
    m_Link->SetPathOffset(1.0, 0);
    m_Link->SetSwathShift(1);

    // The first position makes the engine measure the vehicle off the shifted swath, the
    // next one finds it on its nearest.
    int swath = 99;
    double crossTrack = 0.0;
    int direction = 0;
    m_Link->GetGuidanceError(-20.0, -15.0, 0.0, &swath, &crossTrack, &direction);
    m_Link->GetGuidanceError(-20.0, -15.0, 0.0, &swath, &crossTrack, &direction);
    EXPECT_EQ(swath, 1);
    EXPECT_NEAR(crossTrack, -3.0, 1e-3) << "20 m west of the line moved 1 m east";
    EXPECT_EQ(direction, 1);

    m_Link->SetPatternPivot();
    m_Link->SetPivot(TWorldPoint(0.0f, 0.0f), 50.0);
    m_Link->SetPatternStraight();
    m_Link->SetStraightLine(TSegment(TWorldPoint(0.0f, 0.0f), TWorldPoint(100.0f, 0.0f)));
    m_Link->ClearPath();
    EXPECT_FALSE(m_Link->HasPath());
}

// A pivot recording reports how near its points come to closing the circle.
TEST_F(TStevraAPIWaylineTest, PivotRecordingProgressRisesAsTheCircleFits)
{
    EXPECT_EQ(m_Link->GetRecordingPercent(), 0) << "not recording";
    m_Link->SetPatternCurve(false, false, false);
    m_Link->StartRecording();
    EXPECT_FALSE(m_Link->IsPivotDistanceActive()) << "a curve closes no circle";
    m_Link->FinishRecording();
    m_Link->SetPatternPivot();
    EXPECT_FALSE(m_Link->IsPivotDistanceActive()) << "not recording";
    const auto onCircle = [this](double degrees, double radius) {
        const double a = degrees * Pi / 180.0;
        m_Link->AddRecordingPoint(radius * std::cos(a), -radius * std::sin(a), 0.0);
    };

    // The engine fits a circle from the seventh point on, to every third point; points
    // 2 degrees apart on a circle of 200 m fit it exactly.
    m_Link->StartRecording();
    EXPECT_TRUE(m_Link->IsPivotDistanceActive());
    for (int degrees = 0; degrees <= 10; degrees += 2)
        onCircle(degrees, 200.0);
    double distance = 0.0;
    bool closed = true;
    m_Link->GetRecordingDistance(&distance, &closed);
    EXPECT_DOUBLE_EQ(distance, 10.0);
    EXPECT_FALSE(closed);
    EXPECT_EQ(m_Link->GetRecordingPercent(), 0) << "no circle yet";
    onCircle(12.0, 200.0);
    m_Link->GetRecordingDistance(&distance, &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(m_Link->GetRecordingPercent(), 100);

    // Points off the circle, then more and more on it.
    m_Link->StartRecording();
    const double radii[] = {200.0, 230.0, 170.0, 200.0, 230.0, 170.0, 200.0};
    for (int i = 0; i < 7; ++i)
        onCircle(2.0 * i, radii[i]);
    m_Link->GetRecordingDistance(&distance, &closed);
    ASSERT_GT(distance, 0.3);
    EXPECT_EQ(m_Link->GetRecordingPercent(), 1) << "at its largest distance";
    // While the arc is short the fit can still grow worse; from a quarter circle on the
    // progress only rises.
    int last = 1;
    for (int degrees = 14; degrees < 1000; degrees += 2) {
        onCircle(degrees, 200.0);
        const int percent = m_Link->GetRecordingPercent();
        EXPECT_GE(percent, degrees < 90 ? 1 : last) << degrees;
        last = percent;
    }
    EXPECT_GT(last, 50);
    EXPECT_LT(last, 100);
    m_Link->FinishRecording();
    EXPECT_EQ(m_Link->GetRecordingPercent(), 0) << "closed";
    EXPECT_FALSE(m_Link->IsPivotDistanceActive());
    EXPECT_TRUE(m_Link->HasPivotPath()) << "the recorded circle";
}

} // namespace
