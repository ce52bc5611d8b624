/*
 * Checks how the engine turns points into a reference, either recorded one at a time or handed
 * over as a list. A recording runs from StartRecording through AddRecordedPoint to
 * FinishRecording; the last two return the index of the last point, not a count, with -1 for no
 * recording. Building then filters the points, closes or extends a curve, and resamples it, or
 * derives a circle for a pivot. The tests read the intermediate lists and counters straight from
 * the engine state through s(). Fixture, state access and the Reference helper come from the
 * support header.
 */
#include "Sable4TestSupport.h"

#include <cmath>

namespace sable4_reference_test {

// The newer engine's recording and reference building.
namespace {

using namespace Sable4;
using namespace Sable4Test;

TEST_F(TSable4EngineTest, RecordingStartsOnlyWithAPlausibleVehicle)
{
    e->SetPatternType(3);
    ASSERT_EQ(e->SetTolerance(0.05), 1);
    // The accepted case has to stay last, because the checks after the loop read the state it
    // leaves.
    const struct
    {
        double wheelbase, angle;
        int result;
    } cases[] = {{0.09, 30.0 * Deg, 0}, {3.0, 0.9 * Deg, 0}, {3.0, 90.0 * Deg, 0}, {Nan, 30.0 * Deg, 0},
                 {3.0, Nan, 0},         {Inf, 30.0 * Deg, 0}, {3.0, 30.0 * Deg, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(e->StartRecording(c.wheelbase, c.angle), c.result) << c.wheelbase << " " << c.angle;
    // The chord whose bulge on the tightest turning circle equals the tolerance: the radius is 3 /
    // tan 30° = 5.196 m, and 2 x sqrt(2 x 0.05 x 5.196) = 1.44 m.
    EXPECT_NEAR(s().minimumSpacing, 2.0 * std::sqrt(2.0 * 0.05 * 3.0 / std::tan(30.0 * Deg)), 1e-12);
    EXPECT_NEAR(s().minimumSpacing, 1.44, 0.01);
    EXPECT_EQ(s().lastRecordedIndex, -1);
    EXPECT_EQ(e->AddRecordedPoint(Nan, 0.0, 0.0), -1) << "ignored";
    EXPECT_EQ(e->AddRecordedPoint(0.0, 0.0, Inf), -1) << "ignored";
}

TEST_F(TSable4EngineTest, PointsWithinTheSpacingMakeNoReference)
{
    e->SetPatternType(3);
    ASSERT_EQ(e->StartRecording(3.0, 30.0 * Deg), 1);
    // The 20 points span only 0.19 m, so the first stays the sole recorded point and the index
    // stays 0.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(e->AddRecordedPoint(0.01 * i, 0.0, 0.0), 0);
    // Index 0 means a single point, which is too little for a line; the engine is left without a
    // reference.
    EXPECT_EQ(e->FinishRecording(), 0);
    EXPECT_EQ(s().referenceValid, 0);
    EXPECT_EQ(s().pathReady, 0);
    EXPECT_EQ(e->AddRecordedPoint(50.0, 0.0, 0.0), -1) << "recording ended";
    EXPECT_EQ(e->FinishRecording(), 0);
}

TEST_F(TSable4EngineTest, AnABRecordingKeepsItsFirstPointAndFollowsWithTheSecond)
{
    e->SetPatternType(1);
    ASSERT_EQ(e->StartRecording(3.0, 30.0 * Deg), 1);
    EXPECT_EQ(e->AddRecordedPoint(0.0, 0.0, 0.0), 0);
    EXPECT_EQ(e->AddRecordedPoint(9.0, 0.0, 0.0), 0);
    // The second point of a line appears only at some distance from the first: 9 m is not enough,
    // 10.5 m is. From then on it is overwritten by each new position, so the index stays 1.
    EXPECT_EQ(e->AddRecordedPoint(10.5, 0.0, 0.0), 1);
    EXPECT_EQ(e->AddRecordedPoint(10.7, 0.2, 0.0), 1);
    EXPECT_EQ(s().recorded[1].x, 10.7);
    e->SetRecordingPaused(1);
    EXPECT_EQ(e->AddRecordedPoint(80.0, 0.0, 0.0), 1) << "the line follows the vehicle while paused";
    EXPECT_EQ(s().recorded[1].x, 80.0);
    EXPECT_EQ(e->FinishRecording(), 1);
    EXPECT_EQ(s().referenceSegmentCount, 1);
    EXPECT_EQ(s().referenceSegments[0].end.x, 80.0);
}

TEST_F(TSable4EngineTest, CurveRecordingAcceptsByDistanceAndTurnAndFillsJumps)
{
    e->SetPatternType(3);
    ASSERT_EQ(e->SetTolerance(0.05), 1);
    ASSERT_EQ(e->StartRecording(3.0, 30.0 * Deg), 1);
    EXPECT_EQ(e->AddRecordedPoint(0.0, 0.0, 0.0), 0);
    EXPECT_EQ(e->AddRecordedPoint(1.0, 0.0, 0.0), 0) << "within the spacing";
    EXPECT_EQ(e->AddRecordedPoint(2.0, 0.0, 0.0), 0) << "straight on, not 3 m yet";
    EXPECT_EQ(e->AddRecordedPoint(2.0, 0.0, 0.3), 1) << "2 m x 0.3 rad is more than 8 x tolerance";
    EXPECT_EQ(e->AddRecordedPoint(5.5, 0.0, 0.3), 2) << "more than 3 m";
    e->SetRecordingPaused(1);
    // Unlike the AB line, a paused curve drops the point. The next jump is therefore measured from
    // 5.5, not from 20.
    EXPECT_EQ(e->AddRecordedPoint(20.0, 0.0, 0.3), 2);
    e->SetRecordingPaused(0);

    // A 50 m jump: 9 points 5 m apart, then the point itself.
    EXPECT_EQ(e->AddRecordedPoint(55.5, 0.0, 0.3), 12);
    for (int j = 1; j <= 9; ++j)
        EXPECT_NEAR(s().recorded[2 + j].x, 5.5 + 5.0 * j, 1e-9) << j;
    EXPECT_EQ(s().recorded[12].x, 55.5);

    // The mark is set while index 12 is the last point; point 13 is still recorded but does not
    // become part of the reference.
    EXPECT_EQ(e->SetEndMark(1), 1);
    EXPECT_EQ(e->AddRecordedPoint(60.0, 0.0, 0.3), 13);
    EXPECT_EQ(e->GetEndMark(), 1);
    EXPECT_EQ(e->FinishRecording(), 12) << "up to the end mark";
    EXPECT_EQ(e->GetEndMark(), 0);
    EXPECT_EQ(e->SetEndMark(1), 0) << "not recording";
}

// The list holds 2980 points; a long jump near its end is cut short, never written past it.
TEST_F(TSable4EngineTest, ARecordingStopsAtItsCapacityEvenWithALongJump)
{
    e->SetPatternType(3);
    ASSERT_EQ(e->StartRecording(3.0, 30.0 * Deg), 1);
    int last = 0;
    // 4 m steps are over the 3 m acceptance distance and short enough to need no filling, so each
    // call adds exactly one point.
    for (int i = 0; i <= 2970; ++i)
        last = e->AddRecordedPoint(4.0 * i, 0.0, 0.0);
    ASSERT_EQ(last, 2970);
    // Indices 2971 to 2979 leave nine places. The last is kept for the vehicle's own position, so
    // eight filled points go in before it.
    EXPECT_EQ(e->AddRecordedPoint(4.0 * 2970 + 1000.0, 0.0, 0.0), 2979) << "8 of 199 points fitted";
    EXPECT_NEAR(s().recorded[2978].x, 4.0 * 2970 + 8.0 * 5.0, 1e-6);
    EXPECT_EQ(s().recorded[2979].x, 4.0 * 2970 + 1000.0);
    EXPECT_EQ(s().recorded[2980].x, 0.0) << "untouched";
    EXPECT_EQ(e->AddRecordedPoint(1e5, 0.0, 0.0), 2979) << "full";
    EXPECT_EQ(e->FinishRecording(), 2979);
    EXPECT_EQ(s().referencePointCount, 2980);
    // Ten extension points at each end bring 2980 points to 3000, hence 2999 segments. This is why
    // recording stops at 2980.
    EXPECT_EQ(s().referenceSegmentCount, 2999);
}

TEST_F(TSable4EngineTest, ACurveThatEndsNearItsStartIsClosed)
{
    // A square ring of 40 m, recorded every 4 m, ending 2 m short of its start.
    std::vector<SXY> ring;
    for (int i = 0; i < 10; ++i)
        ring.push_back({4.0 * i, 0.0});
    for (int i = 0; i < 10; ++i)
        ring.push_back({40.0, 4.0 * i});
    for (int i = 0; i < 10; ++i)
        ring.push_back({40.0 - 4.0 * i, 40.0});
    for (int i = 0; i < 10; ++i)
        ring.push_back({0.0, 40.0 - 4.0 * i});
    // The 41st point, 2 m from the start. Closing adds no point and no extension, so 41 points
    // give 40 segments.
    ring.push_back({0.0, 2.0});
    ASSERT_EQ(Reference(3, ring), 1);
    EXPECT_EQ(s().closedLoop, 1);
    EXPECT_EQ(s().extensionCount, 0);
    EXPECT_EQ(s().extendedPointCount, 41);
    EXPECT_EQ(s().referenceSegmentCount, 40);

    // The same with ends extended by hand switched off is closed too, however far apart.
    e->SetExtendEnds(0);
    ASSERT_EQ(Reference(3, Straight(0.0, 100.0, 5.0)), 1);
    EXPECT_EQ(s().closedLoop, 1);
    EXPECT_EQ(s().referenceSegmentCount, 20);
}

TEST_F(TSable4EngineTest, AnOpenCurveIsExtendedAndResampled)
{
    // 100 points plus ten at each end make 120, which gives 119 segments.
    ASSERT_EQ(Reference(3, Straight(0.0, 99.0, 1.0)), 1);
    EXPECT_EQ(s().referencePointCount, 100);
    EXPECT_EQ(s().extendedPointCount, 120);
    EXPECT_EQ(s().referenceSegmentCount, 119);
    EXPECT_EQ(s().waylineSegmentCount, 119);
    EXPECT_EQ(s().pregeneratedCount, 119);
    // Agrees with 3000 / 120, and the total is then 119 x 25 + 1 = 2976 points. The arc test fits
    // the same rule: 3000 / 19 rounds down to 157.
    EXPECT_EQ(s().resamplingStep, 25);
    EXPECT_EQ(s().resampledPointCount, 2976);
    EXPECT_EQ(s().closedLoop, 0);
    EXPECT_EQ(s().extended[0].x, -30.0) << "10 points 3 x 1 m apart";
    EXPECT_EQ(s().extended[119].x, 129.0);
    EXPECT_NEAR(s().resampled[2975].x, 129.0, 1e-9);
    // Every 25th resampled point is a vertex, so index 25 is the second extended point, 3 m after
    // -30.
    EXPECT_NEAR(s().resampled[25].x, -27.0, 1e-9);
    EXPECT_EQ(s().rUpdated, 1);
    // The same value as in a new engine: no swath is noted as failed for this reference.
    EXPECT_EQ(s().bSwathID, -1000);
}

// On a circle every resampled point between the first and the last vertex circle lies on
// the circle; the end segments have a circle at one end only.
TEST_F(TSable4EngineTest, ResamplingFollowsTheVertexCircles)
{
    std::vector<SXY> arc;
    for (int a = 0; a <= 180; a += 10)
        arc.push_back({30.0 * std::cos(a * Deg), 30.0 * std::sin(a * Deg)});
    // Without extension the 19 arc points are the only vertices, so the circle can be checked from
    // vertex 1 to vertex 17.
    e->SetExtendEnds(0);
    ASSERT_EQ(Reference(3, arc), 1);
    ASSERT_EQ(s().extendedPointCount, 19);
    EXPECT_EQ(s().resamplingStep, 157);
    ASSERT_EQ(s().resampledPointCount, 18 * 157 + 1);
    for (int c = 157; c <= 17 * 157; ++c)
        ASSERT_NEAR(std::hypot(s().resampled[c].x, s().resampled[c].y), 30.0, 1e-6) << c;
    // Index 78 is about the middle of the first segment, where the curve cuts inside the circle.
    EXPECT_LT(std::hypot(s().resampled[78].x, s().resampled[78].y), 30.0);
}

TEST_F(TSable4EngineTest, GivenPointsAreFilteredIntoTheReference)
{
    // Link mode 0 puts a midpoint into long gaps of short curves; 3 cm² apart is one point.
    ASSERT_EQ(Reference(4, {{0, 0}, {0.1, 0.1}, {20, 0}, {20, 20}, {0, 20}}), 1);
    EXPECT_EQ(s().referencePointCount, 6) << "7 working points";
    EXPECT_EQ(s().referenceSegmentCount, 5) << "the last working point drops out";
    EXPECT_DOUBLE_EQ(s().referenceSegments[0].end.x, 10.05);

    e->SetLinkMode(1);
    // With link mode 1 there are no midpoints: four points, less the last one, leave three.
    ASSERT_EQ(Reference(5, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}), 1);
    EXPECT_EQ(s().referencePointCount, 3);

    // An AB line keeps its two points whatever the link mode.
    e->SetLinkMode(0);
    ASSERT_EQ(Reference(1, {{0, 0}, {100, 0}}), 1);
    EXPECT_EQ(s().referenceSegmentCount, 1);
    EXPECT_EQ(s().referenceSegments[0].end.x, 100.0);

    // Points all in one place are refused and the line stays.
    EXPECT_EQ(Reference(3, {{5, 5}, {5, 5}, {5.01, 5}, {5, 5}}), 0);
    EXPECT_EQ(s().referenceValid, 1);
    EXPECT_EQ(e->GetPatternType(), 3);
    EXPECT_EQ(s().referenceSegments[0].end.x, 100.0);
    // Longer than the count passed below, so the refusal rests on the count alone.
    const std::vector<SEnginePoint> tooMany(3002);
    EXPECT_EQ(e->SetReference(tooMany.data(), 3001), 0);
}

TEST_F(TSable4EngineTest, PivotReferencesAndFits)
{
    // The offset from centre to ring point is (3, 4), so the radius is 5.
    ASSERT_EQ(Reference(4, {{10, 20}, {13, 24}}), 1);
    EXPECT_EQ(s().pivotCentreX, 10.0);
    EXPECT_EQ(s().pivotCentreY, 20.0);
    EXPECT_EQ(e->GetPivotRadius(), 5.0);
    // 10.0 is the rating for no usable fit and also the value a new engine holds; good fits are
    // below 0.3.
    EXPECT_EQ(e->FitPivot(), 10.0) << "fewer than three segments";
    ASSERT_EQ(Reference(4, {{10, 20}, {10, 20}}), 1) << "one place";
    // A radius derived from points may be 0, although SetPivotRadius accepts nothing below 1.
    EXPECT_EQ(e->GetPivotRadius(), 0.0);

    std::vector<SXY> arc;
    for (int a = 0; a <= 120; a += 10)
        arc.push_back({-5.0 + 80.0 * std::cos(a * Deg), 7.0 + 80.0 * std::sin(a * Deg)});
    ASSERT_EQ(Reference(4, arc), 1);
    EXPECT_LT(e->GetPivotFitError(), 0.3);
    EXPECT_NEAR(s().pivotCentreX, -5.0, 1e-6);
    EXPECT_NEAR(s().pivotCentreY, 7.0, 1e-6);
    EXPECT_NEAR(e->GetPivotRadius(), 80.0, 1e-6);

    // Points on a line have no circle: rated as none, the circle stays.
    ASSERT_EQ(Reference(4, Straight(0.0, 100.0, 10.0)), 1);
    EXPECT_EQ(e->GetPivotFitError(), 10.0);
    EXPECT_NEAR(e->GetPivotRadius(), 80.0, 1e-6);
}

TEST_F(TSable4EngineTest, APivotRecordingRefitsEveryThirdPoint)
{
    // As the steering link records: no midpoints between the recorded points.
    e->SetLinkMode(1);
    e->SetPatternType(4);
    ASSERT_EQ(e->StartRecording(3.0, 30.0 * Deg), 1);
    for (int i = 0; i <= 6; ++i) {
        const double a = 5.0 * i * Deg;
        // Driving anticlockwise, the heading is the angle from the centre plus a quarter turn.
        e->AddRecordedPoint(100.0 * std::cos(a), 100.0 * std::sin(a), a + Pi / 2.0);
        // The rating stays at 10.0 up to index 5 and first drops at index 6.
        if (i < 6) {
            EXPECT_EQ(e->GetPivotFitError(), 10.0) << i;
        }
    }
    EXPECT_LT(e->GetPivotFitError(), 0.3);
    EXPECT_EQ(s().pivotRadius, 10.0) << "recording rates the fit, it keeps no circle";
    ASSERT_EQ(e->FinishRecording(), 6);
    // The circle is stored only by this explicit fit after the recording has ended.
    EXPECT_LT(e->FitPivot(), 0.3);
    EXPECT_NEAR(e->GetPivotRadius(), 100.0, 1e-3);
}

TEST_F(TSable4EngineTest, PointAndHeadingRecordsALineThroughTheOrigin)
{
    e->SetPatternType(2);
    // A return of 0 is no refusal here: no recording starts, but a 1000 m line to the east is
    // built at once and is valid.
    EXPECT_EQ(e->StartRecording(3.0, 30.0 * Deg), 0);
    EXPECT_EQ(s().recording, 0);
    EXPECT_EQ(s().referenceValid, 1);
    EXPECT_EQ(s().referenceSegments[0].end.x, 1000.0);
    EXPECT_EQ(s().referenceSegments[0].end.y, 0.0);
}

} // namespace

} // namespace sable4_reference_test
