/*
 * Checks which swath the engine follows and the error it reports, for lines, pivots and curves.
 * Drive gives one full cycle of monitor and tracking, while TrackPosition alone measures against
 * the wayline already active. The monitor handles one cause per cycle and leaves it in event: 2
 * for a new reference, 1 for a nearer swath, 3 for changed settings, 11 and 12 for a new reference
 * and a newly set swath under guide-lock, 0 for nothing. Tests therefore often call Drive twice,
 * first to use up the new reference and then to see the effect.
 */
#include "Sable4TestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace sable4_tracking_test {

// The newer engine's tracking and monitor.
namespace {

using namespace Sable4;
using namespace Sable4Test;

TEST_F(TSable4EngineTest, TheMonitorMovesToTheNearestSwath)
{
    ASSERT_EQ(Reference(1, {{0, 0}, {100, 0}}), 1);
    double heading = 1.0, crossTrack = 0.0;
    // Swath 0 is still active in this cycle, so the full 12 m is reported; the next cycle moves to
    // swath 1 at y = -10 and leaves 2 m.
    EXPECT_EQ(Drive(50.0, -12.0, false, heading, crossTrack), 0);
    EXPECT_EQ(crossTrack, 12.0);
    EXPECT_EQ(s().event, 2) << "the new reference";
    EXPECT_EQ(heading, 0.0);
    Drive(50.0, -12.0, false, heading, crossTrack);
    EXPECT_EQ(s().event, 1);
    EXPECT_EQ(e->GetGeneratedSwath(), 1);
    EXPECT_EQ(crossTrack, 2.0);
    EXPECT_EQ(s().waylineSegments[0].start.y, -10.0);
    Drive(50.0, -12.0, false, heading, crossTrack);
    EXPECT_EQ(s().event, 0);
    EXPECT_EQ(crossTrack, 2.0);
    EXPECT_EQ(e->GetHeading(), 0.0);
    EXPECT_DOUBLE_EQ(e->GetPathLength(), 100.0);

    // Half a width x 1.01 off is not yet another swath.
    for (const auto &c : {std::make_pair(-5.05, 0), std::make_pair(-5.06, 1), std::make_pair(5.06, -1)}) {
        ASSERT_EQ(Reference(1, {{0, 0}, {100, 0}}), 1);
        Drive(50.0, c.first);
        Drive(50.0, c.first);
        EXPECT_EQ(e->GetGeneratedSwath(), c.second) << c.first;
    }
}

TEST_F(TSable4EngineTest, EngagingLocksTheSwath)
{
    ASSERT_EQ(Reference(1, {{0, 0}, {100, 0}}), 1);
    Drive(50.0, -2.0, true);
    EXPECT_EQ(s().fSwath, 1);
    double heading = 0.0, crossTrack = 0.0;
    // Without the lock, 14 m to the right would select swath 1; locked, swath 0 stays and the
    // error grows to 14 m.
    Drive(50.0, -14.0, true, heading, crossTrack);
    Drive(50.0, -14.0, true, heading, crossTrack);
    EXPECT_EQ(e->GetGeneratedSwath(), 0);
    EXPECT_EQ(crossTrack, 14.0);
    EXPECT_NEAR(e->GetDistanceAlong(), 50.0, 1e-9);
    // The lock is still held while this cycle runs, so the swath can change only in the next one.
    Drive(50.0, -14.0, false);
    EXPECT_EQ(s().fSwath, 0) << "released at the end of the run";
    Drive(50.0, -14.0, false);
    EXPECT_EQ(e->GetGeneratedSwath(), 1);
    EXPECT_EQ(e->GetDistanceAlong(), 0.0) << "only while locked";

    Drive(50.0, -14.0, true);
    ASSERT_EQ(s().fSwath, 1);
    e->SetCurrentSwath(-4);
    EXPECT_EQ(s().fSwath, 0) << "setting the swath releases the lock";
    EXPECT_EQ(s().cID, -4);
}

TEST_F(TSable4EngineTest, ChangedSettingsAndGuideLockRegenerate)
{
    ASSERT_EQ(Reference(1, {{0, 0}, {100, 0}}), 1);
    // Uses up the new-reference event, so that the next event can come only from the changed
    // width.
    Drive(50.0, 0.0);
    ASSERT_EQ(e->SetSwathWidth(20.0), 1);
    Drive(50.0, 0.0);
    EXPECT_EQ(s().event, 3);
    EXPECT_EQ(s().settingsChanged, 0);

    e->SetGuideLock(1);
    e->SetCurrentSwath(2);
    // The vehicle is on swath 0, yet swath 2 is generated: under guide-lock the set number counts,
    // not the position.
    Drive(50.0, 0.0);
    EXPECT_EQ(s().event, 12);
    EXPECT_EQ(e->GetGeneratedSwath(), 2);
    ASSERT_EQ(Reference(1, {{0, 0}, {100, 0}}), 1);
    EXPECT_EQ(e->GetGeneratedSwath(), 2) << "kept under guide-lock";
    Drive(50.0, 0.0);
    EXPECT_EQ(s().event, 11);
}

// Three swaths inside the U-turn fold away: the swath fails once and is not tried again
// until something changes; the active wayline stays.
TEST_F(TSable4EngineTest, AFailedSwathIsNotRetried)
{
    e->SetLinkMode(1);
    e->SetAdaptiveResampling(0);
    ASSERT_EQ(Reference(3, UTurn()), 1);
    const int active = s().waylineSegmentCount;
    e->SetGuideLock(1);
    e->SetCurrentSwath(-3);
    // This selector makes the engine report the failed swath on standard output.
    e->SetDiagnosticSelector(3311);
    testing::internal::CaptureStdout();
    // First cycle since the reference was given, so event is 11 rather than 12 although a swath
    // number was set as well.
    Drive(50.0, 30.0, true);
    const std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s().event, 11);
    EXPECT_NE(lines.find("swath -3 cannot be generated (too short)\n"), std::string::npos) << lines;
    // Remembers the number that failed. While the wanted swath equals it, later cycles make no new
    // attempt.
    EXPECT_EQ(s().bSwathID, -3);
    EXPECT_EQ(e->GetGeneratedSwath(), 0);
    EXPECT_EQ(s().waylineSegmentCount, active);
    e->SetDiagnosticSelector(0);
    Drive(50.0, 30.0, true);
    EXPECT_EQ(s().event, 0) << "not retried";
    // A different number from the failed one, so generation is tried again and succeeds.
    e->SetCurrentSwath(-1);
    Drive(50.0, 30.0, true);
    EXPECT_EQ(s().event, 12);
    EXPECT_EQ(e->GetGeneratedSwath(), -1);
}

TEST_F(TSable4EngineTest, APivotIsTrackedAgainstItsRing)
{
    ASSERT_EQ(Reference(4, {{0, 0}, {0, 50}}), 1);
    double heading = 0.0, crossTrack = 0.0;
    EXPECT_EQ(e->TrackPosition(0.0, 60.0, 1, 0, heading, crossTrack), 0);
    EXPECT_DOUBLE_EQ(crossTrack, 10.0);
    EXPECT_DOUBLE_EQ(heading, Pi);
    // The direction from the centre is undefined here, but the results must stay finite: the error
    // is 0 - 50 = -50 m.
    EXPECT_EQ(e->TrackPosition(0.0, 0.0, 1, 0, heading, crossTrack), 0) << "at the centre";
    EXPECT_NEAR(crossTrack, -50.0, 1e-4);
    EXPECT_TRUE(std::isfinite(heading));

    e->SetOffset(5.0, 0.0);
    EXPECT_EQ(e->TrackPosition(0.0, 60.0, 1, 0, heading, crossTrack), 0);
    // The vehicle counts as 60 - 5 = 55 m from the centre, 5 m outside the 50 m ring. The ring
    // itself is not changed, as its length shows.
    EXPECT_DOUBLE_EQ(crossTrack, 5.0) << "the offset comes off y";
    EXPECT_DOUBLE_EQ(e->GetPathLength(), 2.0 * Pi * 50.0);

    // Look-ahead compensation only while locked and uncommitted.
    e->SetOffset(0.0, 0.0);
    e->SetLookAhead(6.0, 0.0, 0);
    // A full engaged cycle is needed first, because it sets the lock that the compensation depends
    // on.
    Drive(0.0, 60.0, true);
    e->TrackPosition(0.0, 60.0, 0, 1, heading, crossTrack);
    // Looking 6 m ahead on a 50 m ring adds 50 - sqrt(2464) = 0.361 m, so the error reads 10.361
    // m. The committed call below reads a plain 10 m.
    EXPECT_NEAR(crossTrack, 10.0 + 50.0 - std::sqrt(2500.0 - 36.0), 1e-9);
    EXPECT_DOUBLE_EQ(e->GetPreCrossTrack(), crossTrack);
    e->TrackPosition(0.0, 60.0, 1, 1, heading, crossTrack);
    EXPECT_DOUBLE_EQ(crossTrack, 10.0);
    EXPECT_NEAR(e->GetDistanceAlong(), 0.0, 1e-9) << "north of the centre";
}

// A shifted line lies the shift to the right (left for a negative one): the error is
// measured from the shifted line, right of it positive and left of it negative, on a
// straight line, around a pivot and along a curve alike.
TEST_F(TSable4EngineTest, TheShiftMovesTheLineTheErrorIsMeasuredFrom)
{
    const struct
    {
        const char *name;
        int type;
        std::vector<SXY> reference;
        double x, y;
        // The error without a shift.
        double unshifted;
    } cases[] = {
        {"line, right", 1, {{0, 0}, {100, 0}}, 50.0, -3.0, 3.0},
        {"line, just right", 1, {{0, 0}, {100, 0}}, 50.0, -1.0, 1.0},
        {"line, left", 1, {{0, 0}, {100, 0}}, 50.0, 4.0, -4.0},
        {"pivot, outside", 4, {{0, 0}, {0, 50}}, 0.0, 53.0, 3.0},
        {"pivot, inside", 4, {{0, 0}, {0, 50}}, 0.0, 46.0, -4.0},
        {"curve's first straight, right", 3, OpenCurve(), 50.0, -3.0, 3.0},
        {"curve's first straight, left", 3, OpenCurve(), 50.0, 4.0, -4.0},
        {"curve's last straight, right", 3, OpenCurve(), 153.0, 100.0, 3.0},
        {"curve's last straight, left", 3, OpenCurve(), 146.0, 100.0, -4.0},
    };
    // Each shift is tried on a fresh reference with a single TrackPosition call, so no monitor
    // cycle can change the swath. With an unshifted error of 3 m, shift 2 gives 1 m and shift -2
    // gives 5 m; with 1 m, shift 2 turns the sign to -1 m.
    for (const auto &c : cases) {
        for (const double shift : {0.0, 2.0, -2.0}) {
            SCOPED_TRACE(std::string(c.name) + ", shift " + std::to_string(shift));
            e->SetLinkMode(c.type == 3 ? 1 : 0);
            ASSERT_EQ(Reference(c.type, c.reference), 1);
            e->SetShift(shift);
            double heading = 0.0, crossTrack = 0.0;
            EXPECT_GE(e->TrackPosition(c.x, c.y, 1, 0, heading, crossTrack), 0);
            EXPECT_NEAR(crossTrack, c.unshifted - shift, 1e-6);
        }
    }
}

TEST_F(TSable4EngineTest, ACurveIsTrackedAlongItsArcs)
{
    e->SetLinkMode(1);
    ASSERT_EQ(Reference(3, OpenCurve()), 1);
    const struct
    {
        const char *name;
        double x, y, crossTrack, heading;
    } cases[] = {
        {"first straight, right", 50.0, -3.0, 3.0, 0.0},
        {"on the arc, left", 100.0 + 45.0 * std::sin(Pi / 4.0), 50.0 - 45.0 * std::cos(Pi / 4.0), -5.0, Pi / 4.0},
        {"last straight, right", 152.0, 100.0, 2.0, Pi / 2.0},
        {"before the extended start", -80.0, 1.0, -1.0, 0.0},
        {"beyond the extended end", 150.0, 300.0, 0.0, Pi / 2.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        double heading = 0.0, crossTrack = 0.0;
        EXPECT_GE(e->TrackPosition(c.x, c.y, 1, 0, heading, crossTrack), 0);
        EXPECT_NEAR(crossTrack, c.crossTrack, 0.05);
        EXPECT_NEAR(heading, c.heading, 0.02);
    }
    double heading = 0.0, crossTrack = 0.0;
    EXPECT_EQ(e->TrackPosition(Nan, 0.0, 1, 0, heading, crossTrack), -1);
    EXPECT_EQ(e->TrackPosition(0.0, 1e300, 1, 0, heading, crossTrack), -1);
}

TEST_F(TSable4EngineTest, ACurveOfThreeSegmentsCannotBeTracked)
{
    // Extension would add points at both ends; without it the four points give just three
    // segments.
    e->SetExtendEnds(0);
    e->SetLinkMode(1);
    ASSERT_EQ(Reference(3, {{0, 0}, {10, 0}, {20, 5}, {30, 0}}), 1);
    ASSERT_EQ(s().waylineSegmentCount, 3);
    double heading = 1.0, crossTrack = 1.0;
    EXPECT_EQ(e->TrackPosition(10.0, 1.0, 1, 0, heading, crossTrack), -1);
    // The return value -1 is matched by the state, and both outputs are cleared rather than left
    // at 1.0.
    EXPECT_EQ(s().nearestSegment, -1);
    EXPECT_EQ(heading, 0.0);
    EXPECT_EQ(crossTrack, 0.0);
}

// Driving two swaths to the left of a curve: the monitor creates that swath, takes it
// as soon as the vehicle is nearer to it, and the cross-track settles.
TEST_F(TSable4EngineTest, ACurveSwathIsCreatedAndTakenWhenTheVehicleIsNearer)
{
    e->SetLinkMode(1);
    ASSERT_EQ(Reference(3, OpenCurve()), 1);
    double heading = 0.0, crossTrack = 0.0;
    // 19 m to the left is nearest to swath -2 at y = 20. This first cycle only takes in the new
    // reference; the second creates the swath and moves to it.
    Drive(40.0, 19.0, false, heading, crossTrack);
    EXPECT_EQ(s().event, 2);
    Drive(40.0, 19.0, false, heading, crossTrack);
    EXPECT_EQ(s().event, 1);
    EXPECT_EQ(e->GetGeneratedSwath(), -2);
    EXPECT_EQ(s().pregeneratedID, -2);
    EXPECT_NEAR(crossTrack, 1.0, 0.05) << "1 m right of it";
    // Stays on the first straight, which ends at x = 100, so y = 20 is exactly swath -2 all the
    // way.
    for (double x = 45.0; x < 100.0; x += 5.0)
        Drive(x, 20.0, false, heading, crossTrack);
    EXPECT_EQ(e->GetGeneratedSwath(), -2);
    EXPECT_NEAR(crossTrack, 0.0, 0.05);
    EXPECT_GT(e->GetPathLength(), 200.0);
}

} // namespace

} // namespace sable4_tracking_test
