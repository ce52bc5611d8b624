/*
 * Feeds hand-made epochs to a GPS information object and checks the position, heading, speed,
 * direction and turn state that come out. An epoch goes in as a position record followed by a
 * motion record; the getters then show what the filters, hysteresis flags and reverse logic made
 * of both. Much of the state carries over from one epoch to the next, so the order of the feeds is
 * part of each expectation, and a case that must start clean assigns a fresh object first. The
 * tuning values are static and outlive such an assignment. U-turn detection runs on its own call,
 * which samples the heading that the last epoch stored.
 */
#include "GPSTestSupport.h"
#include "TGPSInfo.h"
#include "TGPSInfoProxy.h"
#include "TGPSOtherAPI.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gps_info_test {

namespace {

// Single precision like the headings fed in: the jump test takes HalfPi itself as accepted and the
// very next float as refused, so a constant of another precision would move that boundary.
constexpr float Pi = 3.1415927f;
constexpr float HalfPi = 1.5707964f;
constexpr float TwoPi = 6.2831855f;
constexpr float Degree = 0.017453293f;

// Tests write these entries through ConfigManager before feeding the epochs whose outcome depends
// on them.
constexpr EParamID ImplementWidth = EParamID(12);
constexpr EParamID ReceiverType = EParamID(12570);
constexpr EParamID ReverseDetection = EParamID(12664);

// The defaults describe an ordinary epoch, with a fix, fresh VTG data and forward travel, so a
// test sets just the field it is about.
struct Epoch
{
    // With a constructor the struct is no aggregate: Epoch{2.0f, 0.5f} calls this, and the fields
    // after position keep their defaults until assigned.
    explicit Epoch(float speed, float heading = 0.0f, TWorldPoint position = TWorldPoint())
        : speed(speed), heading(heading), position(position)
    {
    }

    // In m/s; a negative value is allowed and tests that the sign is handled.
    float speed;
    // In radians, clockwise from north, before any offset or reversal.
    float heading;
    // Local metres with y pointing south.
    TWorldPoint position;
    // 0 stands for an epoch without a fix.
    int fixQuality = 4;
    bool vtgFresh = true;
    bool movingOverride = false;
    bool reversing = false;
    // In radians; added to the heading when the epoch has a fix.
    float headingOffset = 0.0f;
};

// A GPS information object of the test's own, fed the way the GPS coordinator feeds the
// one inside the information object: the UTM record first, then the epoch's record.
class TGPSInfoTest : public ::testing::Test
{
protected:
    // Both records must be written in this order. The second call takes the epoch's position from
    // the UTM record, so swapping them would pair each epoch with the position of the one before.
    void Feed(const Epoch &epoch)
    {
        // Starts from the stored record so that northing, easting and the other fields survive;
        // just the local coordinates are replaced.
        TGPSUTMPosition utm = m_Info.GetUTMPosition();
        utm.LocalX = epoch.position.x;
        utm.LocalY = epoch.position.y;
        m_Info.SetUTMPosition(utm);

        TGPSDataEx record;
        record.Speed = epoch.speed;
        record.Heading = epoch.heading;
        record.FixQuality = epoch.fixQuality;
        record.MovingOverride = epoch.movingOverride;
        record.Reversing = epoch.reversing;
        record.HeadingOffset = epoch.headingOffset;
        m_Info.SetGPSDataEx1(record, epoch.vtgFresh);
    }

    // Heading 0 at the origin, so that nothing but the speed differs between epochs.
    void FeedSpeed(float speed) { Feed(Epoch{speed}); }

    // The moving hysteresis applies from the first epoch after a VTG.
    void SeedSpeed(float speed = 1.0f)
    {
        // The mark has to come before the feed. The seeding epoch itself still counts as moving,
        // even at speed 0, so a test that needs a standing vehicle must feed a second slow epoch.
        m_Info.MarkVTGReceived();
        FeedSpeed(speed);
    }

    // A fresh object whose heading filters pass every sample straight through, so the
    // output heading shows what the jump filter let through.
    void UseUnsmoothedHeadingFilter()
    {
        // A coefficient is the weight of the new sample: at 1.0 the result is 1.0 * sample + 0.0 *
        // previous, so no history shows in the output.
        TGPSInfo::LightCoefficient = 1.0;
        TGPSInfo::HeavyCoefficient = 1.0;
        // Drops the held heading, the jump count and the filter history. The two coefficients just
        // set are static and stay.
        m_Info = TGPSInfo();
        // The switches are position, heading and speed, in that order. The heading switch also
        // turns on the jump filter.
        m_Info.SetFilterOptions(false, true, false);
    }

    // Inverts the heading vector (sin h, -cos h): for h = pi/2 the vector is (1, 0) and atan2(1,
    // 0) gives pi/2 back. The result lies between -pi and pi, so a heading near pi can come out
    // with either sign and is compared by its size.
    float OutputHeading() const
    {
        const TWorldPoint vector = m_Info.GetHeadingVector();
        return std::atan2(vector.x, -vector.y);
    }

    // Members are built in this order and destroyed in reverse, so the statics guard, the
    // configuration and the log exist before m_Info is constructed and outlive it.
    GPSStaticsGuard m_Statics;
    ScopedConfigManager m_Config;
    ScopedUserLog m_Log;
    TGPSInfo m_Info;
};

} // namespace

TEST_F(TGPSInfoTest, StartsLostWithoutReferenceAtOneHertz)
{
    EXPECT_TRUE(m_Info.IsGPSLost());
    EXPECT_FALSE(m_Info.IsReferenceDataReceived());
    EXPECT_EQ(m_Info.GetGPSUpdateRate(), 1.0f);
    EXPECT_EQ(m_Info.GetFixQuality(), 0);
    EXPECT_EQ(m_Info.GetFixInterval(), 5);
    // A vehicle counts as moving before the first VTG, yet the answer here is false because the
    // stored speed of 0 gives no valid heading.
    EXPECT_FALSE(m_Info.IsMovingWithValidHeading());
    EXPECT_FALSE(m_Info.IsTurning());
    EXPECT_FALSE(m_Info.IsUTurnInProgress());
    EXPECT_FALSE(m_Info.IsUTurnCompleted());
}

// The thresholds are kept per epoch, so each is a per-second rate divided by the update rate:
// 0.02617994 rad/s at 10 Hz gives 0.002617994 rad, and 6 m at 2 Hz gives 3 m. A rate change that
// left them alone would make turn detection and the step limit too loose or too strict.
TEST_F(TGPSInfoTest, UpdateRateRescalesThePerEpochStatics)
{
    // Angles are in radians per epoch, the distance in metres per epoch.
    struct Case
    {
        float rate;
        double start, end, startLowSpeed, endLowSpeed;
        float maxDistance;
    };
    const std::vector<Case> cases = {
        {10.0f, 0.002617994, 0.0017453293, 0.005235988, 0.0008726646502812704, 0.6f},
        {2.0f, 0.01308997, 0.0087266465, 0.02617994, 0.004363323251406352, 3.0f},
        {1.0f, 0.02617994, 0.017453293, 0.05235988, 0.008726646502812704, 6.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        m_Info.SetGPSUpdateRate(c.rate);
        EXPECT_EQ(m_Info.GetGPSUpdateRate(), c.rate);
        EXPECT_NEAR(TGPSInfo::StartTurnChangeInTheta, c.start, 1e-9);
        EXPECT_NEAR(TGPSInfo::EndTurnChangeInTheta, c.end, 1e-9);
        // The U-turn start threshold has no rate of its own; it equals the ordinary end threshold
        // exactly, at each rate.
        EXPECT_EQ(TGPSInfo::StartTurnChangeInThetaUTurn, TGPSInfo::EndTurnChangeInTheta);
        EXPECT_NEAR(TGPSInfo::StartTurnChangeInThetaLowSpeed, c.startLowSpeed, 1e-9);
        EXPECT_NEAR(TGPSInfo::EndTurnChangeInThetaLowSpeed, c.endLowSpeed, 1e-12);
        EXPECT_FLOAT_EQ(TGPSInfo::MaxDistanceForPoint, c.maxDistance);
        // The numerators are the single-precision rates, not their decimal spelling.
        EXPECT_DOUBLE_EQ(TGPSInfo::StartTurnChangeInTheta * c.rate, double(0.02617994f));
        // One degree computed in double from single-precision pi, 3.1415927410125732 / 180.
        // Multiplying back by the rate can lose a last digit, which EXPECT_DOUBLE_EQ tolerates.
        EXPECT_DOUBLE_EQ(TGPSInfo::EndTurnChangeInTheta * c.rate, 0.017453293005625408);
        EXPECT_DOUBLE_EQ(TGPSInfo::StartTurnChangeInThetaLowSpeed * c.rate, double(0.05235988f));
    }
}

// A reset clears the records field by field rather than replacing them, so the test fills fields
// of both kinds, those that are cleared and those that survive.
TEST_F(TGPSInfoTest, ResetClearsTheEpochButNeitherReferenceNorStatics)
{
    TGPSReferenceData reference;
    reference.Latitude = -36.5;
    m_Info.SetReferenceData(reference);
    // At 2 Hz the step limit becomes 6 / 2 = 3 m, a value that later shows whether Reset touched
    // the statics.
    m_Info.SetGPSUpdateRate(2.0f);
    m_Info.SetGPSLost(false);
    TGPSUTMPosition utm;
    utm.LocalX = 4.0f;
    utm.LocalY = 5.0f;
    utm.Northing = 6000000.0;
    m_Info.SetUTMPosition(utm);
    TGPSDataEx record;
    record.Latitude = -36.5;
    record.Longitude = 145.2;
    record.Altitude = 120.0;
    record.Speed = 3.0f;
    record.Accuracy = 90;
    record.Heading = 1.0f;
    record.FixQuality = 4;
    record.GGATime = 123456.5;
    m_Info.SetGPSDataEx1(record, true);
    // Taken before the reset because the output position and heading vector must come through it
    // unchanged, although the records they were made from are cleared.
    const TWorldPoint position = m_Info.GetPosition();
    const TWorldPoint headingVector = m_Info.GetHeadingVector();

    m_Info.Reset();

    EXPECT_TRUE(m_Info.IsGPSLost());
    // The object is back at 1 Hz while the static limits still belong to 2 Hz. The two agree again
    // once SetGPSUpdateRate is called.
    EXPECT_EQ(m_Info.GetGPSUpdateRate(), 1.0f);
    EXPECT_FLOAT_EQ(TGPSInfo::MaxDistanceForPoint, 3.0f) << "Reset must not rescale the statics";
    EXPECT_EQ(m_Info.GetCurrentReverseDetectionHeading(), 0.0f);
    EXPECT_EQ(m_Info.GetPreviousReverseDetectionHeading(), 0.0f);
    EXPECT_FALSE(m_Info.IsAboveReverseDetectionSpeed());
    EXPECT_EQ(m_Info.GetPosition(), position);
    EXPECT_EQ(m_Info.GetHeadingVector(), headingVector);

    const TGPSDataEx stored = m_Info.GetGPSDataEx();
    EXPECT_EQ(stored.Latitude, 0.0);
    EXPECT_EQ(stored.Longitude, 0.0);
    EXPECT_EQ(stored.Speed, 0.0f);
    EXPECT_EQ(stored.Accuracy, 0);
    EXPECT_EQ(stored.Heading, 0.0f);
    EXPECT_EQ(stored.FixQuality, 0);
    // Altitude and GGA time outlive the reset, unlike latitude, longitude and speed above.
    EXPECT_EQ(stored.Altitude, 120.0);
    EXPECT_EQ(stored.GGATime, 123456.5);

    const TGPSUTMPosition storedUtm = m_Info.GetUTMPosition();
    EXPECT_EQ(storedUtm.LocalX, 0.0f);
    EXPECT_EQ(storedUtm.LocalY, 0.0f);
    // Just the local coordinates are zeroed; the northing stays.
    EXPECT_EQ(storedUtm.Northing, 6000000.0);

    EXPECT_TRUE(m_Info.IsReferenceDataReceived());
    EXPECT_EQ(m_Info.GetReferenceData().Latitude, -36.5);
}

TEST_F(TGPSInfoTest, FilterSettingsTravelInDegreesAndLeaveTheReservedField)
{
    TGPSHeadingTuning initial;
    // A marker value: GetHeadingTuning must leave this field as the caller had it, so 42 has to
    // come back.
    initial.Reserved = 42.0;
    m_Info.GetHeadingTuning(initial);
    // The statics hold radians: 0.02617994 rad is 1.5 degrees and 0.017453293 rad is 1 degree.
    EXPECT_NEAR(initial.StartTurnChange, 1.5, 1e-5);
    EXPECT_NEAR(initial.EndTurnChange, 1.0, 1e-5);
    EXPECT_EQ(initial.Reserved, 42.0);

    TGPSHeadingTuning written;
    written.LightCoefficient = 0.7;
    written.HeavyCoefficient = 0.3;
    written.StartTurnChange = 2.5;
    written.EndTurnChange = 0.75;
    // Must be ignored on writing; the read below, which starts from 7, would otherwise return -1.
    written.Reserved = -1.0;
    written.SpeedCoefficient = 0.6;
    written.LowerSpeedBound = 0.2f;
    written.UpperSpeedBound = 0.4f;
    written.MaxDistanceForPoint = 8.0f;
    m_Info.SetHeadingTuning(written);
    EXPECT_DOUBLE_EQ(TGPSInfo::StartTurnChangeInTheta, 2.5 * double(3.1415927f) / 180.0);

    TGPSHeadingTuning read;
    read.Reserved = 7.0;
    m_Info.GetHeadingTuning(read);
    EXPECT_EQ(read.LightCoefficient, 0.7);
    EXPECT_EQ(read.HeavyCoefficient, 0.3);
    // The two turn thresholds pass through radians and back, so they are compared with a
    // tolerance. The other values are stored as given and must match exactly.
    EXPECT_NEAR(read.StartTurnChange, 2.5, 1e-9);
    EXPECT_NEAR(read.EndTurnChange, 0.75, 1e-9);
    EXPECT_EQ(read.Reserved, 7.0);
    EXPECT_EQ(read.SpeedCoefficient, 0.6);
    EXPECT_EQ(read.LowerSpeedBound, 0.2f);
    EXPECT_EQ(read.UpperSpeedBound, 0.4f);
    EXPECT_EQ(read.MaxDistanceForPoint, 8.0f);
}

TEST_F(TGPSInfoTest, ARecordWithoutFixChangesNothingButTheStoredRecord)
{
    // Two ordinary epochs first, so that the position and the headings no longer have their
    // starting values and an unwanted reset would show.
    Feed(Epoch{2.0f, 1.0f, TWorldPoint(1.0f, 1.0f)});
    Feed(Epoch{2.0f, 1.1f, TWorldPoint(2.0f, 1.0f)});
    const TWorldPoint position = m_Info.GetPosition();
    const TWorldPoint headingVector = m_Info.GetHeadingVector();
    const float current = m_Info.GetCurrentReverseDetectionHeading();
    const float previous = m_Info.GetPreviousReverseDetectionHeading();

    // Speed, heading, position and offset all differ from the last good epoch, so that any of them
    // leaking into the outputs is noticed.
    Epoch noFix{9.0f, 2.0f, TWorldPoint(3.0f, 1.0f)};
    noFix.fixQuality = 0;
    noFix.headingOffset = 0.5f;
    Feed(noFix);

    EXPECT_EQ(m_Info.GetSpeed(), 9.0f);
    EXPECT_EQ(m_Info.GetHeading(), 2.0f) << "no offset added, no correction";
    // The record is replaced whole. The compass heading is filled in just for an epoch with a fix,
    // so the 1.1 of the epoch before is gone as well.
    EXPECT_EQ(m_Info.GetCompassHeading(), 0.0f);
    EXPECT_EQ(m_Info.GetPosition(), position);
    EXPECT_EQ(m_Info.GetHeadingVector(), headingVector);
    EXPECT_EQ(m_Info.GetCurrentReverseDetectionHeading(), current);
    EXPECT_EQ(m_Info.GetPreviousReverseDetectionHeading(), previous);
    EXPECT_TRUE(m_Info.IsAboveReverseDetectionSpeed());
    EXPECT_EQ(m_Info.GetUTMPosition().LocalX, 3.0f) << "the UTM record stays as the coordinator wrote it";

    // The next step is measured from the last raw position with a fix.
    Feed(Epoch{2.0f, 1.1f, TWorldPoint(3.0f, 1.0f)});
    // From (2, 1) to (3, 1) is 1 m. Had the epoch without a fix moved the raw position, the
    // distance would be 0.
    EXPECT_FLOAT_EQ(m_Info.GetDistanceMoved(), 1.0f);
}

// 0.2 m/s lies between the bounds of the moving hysteresis, 0.14 and 0.28, so its result depends
// on the flag alone and shows whether the hysteresis is in force yet.
TEST_F(TGPSInfoTest, BeforeTheFirstVTGTheVehicleCountsAsMoving)
{
    struct Step
    {
        float speed;
        bool vtgBefore;
        bool movingWithValidHeading;
        float storedSpeed;
    };
    const std::vector<Step> steps = {
        {0.0f, false, false, 0.0f}, // moving, but a speed of 0 is no valid heading
        {0.2f, false, true, 0.2f},  // the hysteresis would have kept it standing
        {-0.5f, false, true, 0.5f}, // stored as its size
        {0.2f, true, true, 0.2f},   // the epoch after the VTG still counts as moving
        {0.0f, true, false, 0.0f},  // now the hysteresis holds
        {0.2f, true, false, 0.0f},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // Marked before each of the last three epochs; repeating it does not start the initial
        // phase again, or the final 0.2 would count as moving.
        if (steps[i].vtgBefore)
            m_Info.MarkVTGReceived();
        FeedSpeed(steps[i].speed);
        EXPECT_EQ(m_Info.IsMovingWithValidHeading(), steps[i].movingWithValidHeading);
        EXPECT_FLOAT_EQ(m_Info.GetSpeed(), steps[i].storedSpeed);
    }
}

TEST_F(TGPSInfoTest, MovingFollowsTheSpeedHysteresis)
{
    // Each speed in turn with the moving flag it leaves. A vehicle that does not move
    // stores a speed of 0.
    struct Step
    {
        float speed;
        bool moving;
    };
    const std::vector<Step> steps = {
        {0.14f, true},  // exactly the lower bound does not clear the flag
        {0.15f, true},
        {0.13f, false}, // below the lower bound: cleared
        {0.28f, false}, // exactly the upper bound does not set it
        {0.2f, false},
        {0.29f, true},
        {-0.5f, true},  // the flag goes by the size of the speed
        {0.2f, true},
    };
    // Sets the flag first, so that the opening step at exactly 0.14 tests keeping it.
    SeedSpeed(0.5f);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        FeedSpeed(steps[i].speed);
        // Two conditions meet here. At exactly 0.14 the flag survives and the speed is stored, but
        // a valid heading needs a speed strictly above 0.14, so the answer is still false.
        EXPECT_EQ(m_Info.IsMovingWithValidHeading(), steps[i].moving && std::fabs(steps[i].speed) > 0.14f);
        EXPECT_FLOAT_EQ(m_Info.GetSpeed(), steps[i].moving ? std::fabs(steps[i].speed) : 0.0f);
    }
}

TEST_F(TGPSInfoTest, TheSpeedFilterSmoothsBeforeTheHysteresis)
{
    m_Info.SetFilterOptions(false, false, true);
    SeedSpeed(1.0f);
    EXPECT_FLOAT_EQ(m_Info.GetSpeed(), 1.0f) << "the first sample is taken as it is";
    FeedSpeed(2.0f);
    // The new sample weighs 0.8 and the previous result 0.2: 0.8 * 2.0 + 0.2 * 1.0 = 1.8.
    EXPECT_FLOAT_EQ(m_Info.GetSpeed(), 1.8f);
    FeedSpeed(-2.0f);
    EXPECT_FLOAT_EQ(m_Info.GetSpeed(), 1.24f) << "filtered with its sign, stored as its size";
    // 0.8 * 0.1 + 0.2 * -1.24 = -0.168: its size is above the lower bound.
    FeedSpeed(0.1f);
    // Settles two points. A history kept as a size would give 0.08 + 0.248 = 0.328, and a
    // hysteresis working on the raw 0.1 would have stopped the vehicle and stored 0.
    EXPECT_FLOAT_EQ(m_Info.GetSpeed(), 0.168f);
}

TEST_F(TGPSInfoTest, MovingOverrideNeedsAFix)
{
    SeedSpeed(0.0f);
    // The seeding epoch still counted as moving; this second one is what brings the vehicle to a
    // stand.
    FeedSpeed(0.0f); // clears the moving flag

    Epoch standing{0.0f};
    standing.movingOverride = true;
    Feed(standing);
    // The override stands in for the speed condition as well: the speed is 0 and the heading still
    // counts as valid.
    EXPECT_TRUE(m_Info.IsMovingWithValidHeading());

    standing.fixQuality = 0;
    Feed(standing);
    EXPECT_FALSE(m_Info.IsMovingWithValidHeading());
}

// This flag is separate from the moving flag. It sets somewhere between 0.9 and 1.1 kph and clears
// between 0.6 and 0.4, by the size of the speed. The value 0.9 occurs on the way up and again
// after clearing, and must not set the flag either time.
TEST_F(TGPSInfoTest, ReverseDetectionSpeedHasItsOwnHysteresisInKph)
{
    struct Step
    {
        float kph;
        bool above;
    };
    const std::vector<Step> steps = {
        {0.9f, false}, {1.1f, true}, {0.6f, true}, {-0.7f, true}, {0.4f, false}, {0.9f, false}, {-1.2f, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.kph);
        // Epochs carry m/s, so 1.1 kph goes in as about 0.306. No VTG is marked in this test,
        // which keeps the moving hysteresis out of it.
        FeedSpeed(step.kph / 3.6f);
        EXPECT_EQ(m_Info.IsAboveReverseDetectionSpeed(), step.above);
    }
}

TEST_F(TGPSInfoTest, HeadingVectorPointsAlongTheHeadingWithYSouth)
{
    struct Case
    {
        float heading;
        TWorldPoint vector;
    };
    // The quarter turns follow (sin h, -cos h): north is y = -1, east x = 1. With the heading
    // filter off by default, each heading reaches the vector in its own epoch.
    const std::vector<Case> cases = {
        {0.0f, {0.0f, -1.0f}}, {HalfPi, {1.0f, 0.0f}}, {Pi, {0.0f, 1.0f}}, {3.0f * HalfPi, {-1.0f, 0.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heading);
        Feed(Epoch{2.0f, c.heading});
        EXPECT_NEAR(m_Info.GetHeadingVector().x, c.vector.x, 1e-6);
        EXPECT_NEAR(m_Info.GetHeadingVector().y, c.vector.y, 1e-6);
    }
}

TEST_F(TGPSInfoTest, HeadingOffsetIsAddedOnceAfterTheCompassHeadingIsTaken)
{
    struct Case
    {
        float heading, offset;
        float expected;
    };
    // The sum is brought back into one turn: 6.0 + 0.5 = 6.5 becomes about 0.217, and 0.1 - 0.5 =
    // -0.4 becomes about 5.883.
    const std::vector<Case> cases = {
        {1.0f, 0.25f, 1.25f},
        {6.0f, 0.5f, float(6.5 - 2.0 * M_PI)},
        {0.1f, -0.5f, float(2.0 * M_PI - 0.4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heading);
        Epoch epoch{2.0f, c.heading};
        epoch.headingOffset = c.offset;
        Feed(epoch);
        EXPECT_FLOAT_EQ(m_Info.GetHeading(), c.expected);
        EXPECT_EQ(m_Info.GetCompassHeading(), c.heading);
    }
}

// The limit includes a quarter turn itself. Each case starts from a fresh object, since the held
// heading and the number of jumps in a row would otherwise carry over.
TEST_F(TGPSInfoTest, AQuarterTurnAgainstTheHeldHeadingIsAcceptedALargerJumpIsHeld)
{
    struct Case
    {
        float jump;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {HalfPi, true},
        {std::nextafter(HalfPi, 2.0f), false},
        {-0.5f, true},
        {3.0f, false},
        {Pi, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jump);
        UseUnsmoothedHeadingFilter();
        // The first heading has nothing to be compared with and becomes the held one.
        Feed(Epoch{2.0f, 0.0f});
        Feed(Epoch{2.0f, c.jump});
        // A refused jump leaves the output on the held heading of 0.
        EXPECT_NEAR(OutputHeading(), c.accepted ? c.jump : 0.0f, 1e-5);
    }
}

// Without this limit a lasting change of more than a quarter turn would never reach the output.
// Four epochs are treated as outliers, and the fifth makes the new heading the one that is held.
TEST_F(TGPSInfoTest, TheFifthJumpInARowIsAcceptedAndHeldFromThenOn)
{
    UseUnsmoothedHeadingFilter();
    Feed(Epoch{2.0f, 0.0f});
    for (int jump = 1; jump <= 4; ++jump) {
        Feed(Epoch{2.0f, Pi});
        EXPECT_NEAR(OutputHeading(), 0.0f, 1e-6) << "jump " << jump;
    }
    Feed(Epoch{2.0f, Pi});
    EXPECT_NEAR(std::fabs(OutputHeading()), Pi, 1e-5);
    Feed(Epoch{2.0f, Pi});
    EXPECT_NEAR(std::fabs(OutputHeading()), Pi, 1e-5);
    // Half a turn away from the heading now held, so the count of jumps starts anew and this one
    // is refused.
    Feed(Epoch{2.0f, 0.0f});
    EXPECT_NEAR(std::fabs(OutputHeading()), Pi, 1e-5) << "the old heading is now a jump";
}

TEST_F(TGPSInfoTest, WithoutTheHeadingFilterJumpsPass)
{
    Feed(Epoch{2.0f, 0.0f});
    // A step of 3.0 is one the jump filter would refuse; with the default options it shows at
    // once.
    Feed(Epoch{2.0f, 3.0f});
    EXPECT_NEAR(OutputHeading(), 3.0f, 1e-6);
}

// Below some speed between 2 and 3 m/s the start threshold doubles and the end threshold halves,
// so a slow vehicle needs a sharper change to begin a turn and a straighter course to end it. The
// values are those of 1 Hz, the rate of a fresh object.
TEST_F(TGPSInfoTest, ATurnStartsAndEndsStrictlyBeyondTheThresholds)
{
    // Widened from float, so that float(Start) below gives exactly the threshold and the next
    // float is the first value beyond it.
    constexpr double Start = 0.02617994f;
    constexpr double End = 0.017453293005625408;
    constexpr double StartLowSpeed = 0.05235988f;
    constexpr double EndLowSpeed = 0.008726646502812704;
    struct Case
    {
        const char *what;
        float speed;
        float step;
        bool turning;
    };
    // The first step from a straight course; the turn measure is the whole step with
    // both filters passing every sample.
    const std::vector<Case> starts = {
        {"exactly the start threshold", 3.0f, float(Start), false},
        {"just above it", 3.0f, std::nextafter(float(Start), 1.0f), true},
        {"between the two start thresholds at speed", 3.0f, 0.04f, true},
        {"between the two start thresholds at low speed", 2.0f, 0.04f, false},
        {"exactly the low-speed threshold", 2.0f, float(StartLowSpeed), false},
        {"just above it", 2.0f, std::nextafter(float(StartLowSpeed), 1.0f), true},
    };
    for (const Case &c : starts) {
        SCOPED_TRACE(c.what);
        UseUnsmoothedHeadingFilter();
        Feed(Epoch{c.speed, 0.0f});
        // The first heading is a reference and must not count as a step.
        ASSERT_FALSE(m_Info.IsTurning());
        Feed(Epoch{c.speed, c.step});
        EXPECT_EQ(m_Info.IsTurning(), c.turning);
    }

    // The step after a turn began.
    const std::vector<Case> ends = {
        {"just above the end threshold", 3.0f, float(End * 1.001), true},
        {"just below it", 3.0f, float(End * 0.999), false},
        {"between the two end thresholds at speed", 3.0f, 0.012f, false},
        {"between the two end thresholds at low speed", 2.0f, 0.012f, true},
        {"just above the low-speed end threshold", 2.0f, float(EndLowSpeed * 1.001), true},
        {"just below it", 2.0f, float(EndLowSpeed * 0.999), false},
    };
    for (const Case &c : ends) {
        SCOPED_TRACE(c.what);
        UseUnsmoothedHeadingFilter();
        Feed(Epoch{c.speed, 0.0f});
        // 0.1 rad lies above both start thresholds, 0.026 and 0.052, so the turn begins at either
        // speed.
        Feed(Epoch{c.speed, 0.1f});
        ASSERT_TRUE(m_Info.IsTurning());
        // Adding to 0.1f rounds the step, which is why the end cases keep a margin of a tenth of a
        // percent instead of hitting the threshold exactly.
        Feed(Epoch{c.speed, 0.1f + c.step});
        EXPECT_EQ(m_Info.IsTurning(), c.turning);
    }
}

TEST_F(TGPSInfoTest, TheOutputFollowsTheLightFilterInATurnWithoutJumpingAtEitherEnd)
{
    m_Info.SetFilterOptions(false, true, false);
    Feed(Epoch{3.0f, 0.0f});
    // Light 0.8 * 0.2 = 0.16, heavy 0.25 * 0.2 = 0.05: the heavy change starts a turn,
    // and the light filter takes over from the heavy value.
    Feed(Epoch{3.0f, 0.2f});
    ASSERT_TRUE(m_Info.IsTurning());
    EXPECT_NEAR(OutputHeading(), 0.05f, 1e-6);
    Feed(Epoch{3.0f, 0.2f});
    EXPECT_NEAR(OutputHeading(), 0.8f * 0.2f + 0.2f * 0.05f, 1e-6) << "the light filter leads in a turn";

    // The heavy filter alone would go 0.05, 0.0875, 0.1156, 0.1367, 0.1525; the last change,
    // 0.0158, is the first below the end threshold of 0.01745. The count keeps a turn that never
    // ends from hanging the test: the assertion after the loop fails instead.
    int epochs = 0;
    while (m_Info.IsTurning() && epochs++ < 20)
        Feed(Epoch{3.0f, 0.2f});
    ASSERT_FALSE(m_Info.IsTurning());
    // The heavy filter, still near 0.15 on its own, takes over from the light value.
    EXPECT_NEAR(OutputHeading(), 0.2f, 1e-3);
}

TEST_F(TGPSInfoTest, DistanceMovedCountsOnlyAcceptedStepsWhileMoving)
{
    struct Step
    {
        float speed;
        TWorldPoint point;
        float distance;
        TWorldPoint position;
    };
    // The limit at 1 Hz is 6 m. A dropped point holds the position but still becomes the raw point
    // from which the next step is measured, so one outlier costs two steps at the most and not the
    // rest of the run. The last row lies more than 13 m away and is taken because a standing
    // vehicle skips the limit.
    const std::vector<Step> steps = {
        {1.0f, {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}},
        {1.0f, {3.0f, 4.0f}, 5.0f, {3.0f, 4.0f}},
        {1.0f, {3.0f, 10.0f}, 0.0f, {3.0f, 4.0f}},  // exactly the greatest step: dropped
        {1.0f, {3.0f, 13.0f}, 3.0f, {3.0f, 13.0f}}, // measured from the dropped point
        {0.0f, {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}},   // standing: follows without distance
    };
    // Without a VTG the vehicle would count as moving at speed 0, and the last step would be
    // dropped as too long.
    m_Info.MarkVTGReceived();
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        Feed(Epoch{steps[i].speed, 0.0f, steps[i].point});
        EXPECT_FLOAT_EQ(m_Info.GetDistanceMoved(), steps[i].distance);
        EXPECT_EQ(m_Info.GetPosition(), steps[i].position);
    }
}

TEST_F(TGPSInfoTest, TheGreatestStepShrinksWithTheUpdateRate)
{
    struct Case
    {
        float rate;
        float step;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {1.0f, 5.9f, true}, {1.0f, 6.0f, false}, {2.0f, 2.9f, true}, {2.0f, 3.0f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.step << " m");
        m_Info = TGPSInfo();
        // Set after the fresh object is assigned, because that object starts at 1 Hz. The limit
        // becomes 6 / rate, so 3 m at 2 Hz.
        m_Info.SetGPSUpdateRate(c.rate);
        // 10 m from the origin is dropped, then the vehicle stands there.
        Feed(Epoch{1.0f, 0.0f, TWorldPoint(10.0f, 0.0f)});
        // A step of 0 from the dropped point is accepted and puts the position at 10. Without this
        // epoch a refused step would leave it at 0.
        Feed(Epoch{1.0f, 0.0f, TWorldPoint(10.0f, 0.0f)});
        Feed(Epoch{1.0f, 0.0f, TWorldPoint(10.0f + c.step, 0.0f)});
        EXPECT_EQ(m_Info.GetPosition().x, c.accepted ? 10.0f + c.step : 10.0f);
    }
}

TEST_F(TGPSInfoTest, ThePositionFilterRestartsAfterAStandstill)
{
    struct Step
    {
        float speed;
        float x;
        float position;
        float distance;
    };
    // The distance comes from raw points and the position from the filter: going from 2 to 4
    // counts 2 m while the output moves 0.5. The dropped 10.5 does not enter the filter, so the
    // last row is 0.25 * 11 + 0.75 * 2.5 = 4.625.
    const std::vector<Step> steps = {
        {0.0f, 0.0f, 0.0f, 1.0f},   // seeds the speed, still counts as moving
        {0.0f, 1.0f, 1.0f, 0.0f},   // standing: the raw position
        {1.0f, 2.0f, 2.0f, 1.0f},   // moving off: the filters restart here
        {1.0f, 4.0f, 2.5f, 2.0f},   // heavy filter: 0.25 * 4 + 0.75 * 2
        {1.0f, 10.5f, 2.5f, 0.0f},  // a step of 6.5 m is dropped
        {1.0f, 11.0f, 4.625f, 0.5f}, // measured from the dropped point, filtered from 2.5
    };
    m_Info.SetFilterOptions(true, false, false);
    m_Info.MarkVTGReceived();
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // The constant y of -1 lies 1 m from the starting point at the origin, which is the
        // distance in the first row. It also shows that filtering x leaves y alone.
        Feed(Epoch{steps[i].speed, 0.0f, TWorldPoint(steps[i].x, -1.0f)});
        EXPECT_FLOAT_EQ(m_Info.GetPosition().x, steps[i].position);
        EXPECT_FLOAT_EQ(m_Info.GetPosition().y, -1.0f);
        EXPECT_FLOAT_EQ(m_Info.GetDistanceMoved(), steps[i].distance);
        // The coordinator reads the filtered position back from the UTM record.
        EXPECT_EQ(m_Info.GetUTMPosition().LocalX, m_Info.GetPosition().x);
        EXPECT_EQ(m_Info.GetUTMPosition().LocalY, m_Info.GetPosition().y);
    }
}

TEST_F(TGPSInfoTest, NewReferenceDataRestartsTheFiltersAtTheNextFix)
{
    // Runs the same drive with and without new reference data, so that the second run proves the
    // lag which the first one must not have.
    const auto drive = [this](bool newReference) {
        m_Info = TGPSInfo();
        m_Info.SetFilterOptions(true, true, true);
        m_Info.MarkVTGReceived();
        for (int i = 0; i < 4; ++i)
            Feed(Epoch{1.0f + i * 0.2f, i * 0.005f, TWorldPoint(i * 1.0f, 0.0f)});
        if (newReference) {
            // The values are defaults; setting them is what requests the restart.
            m_Info.SetReferenceData(TGPSReferenceData());
            Epoch noFix{9.0f, 2.0f, TWorldPoint(20.0f, 0.0f)};
            // The request has to outlast an epoch without a fix. If that epoch used it up, the
            // next fix would be smoothed against the old history.
            noFix.fixQuality = 0;
            Feed(noFix); // waits for a fix
        }
        Feed(Epoch{3.0f, 0.3f, TWorldPoint(4.5f, 0.0f)});
    };

    drive(true);
    // A restarted filter takes its first sample as it is, so position, heading and speed equal the
    // last epoch exactly.
    EXPECT_EQ(m_Info.GetPosition(), TWorldPoint(4.5f, 0.0f));
    EXPECT_NEAR(OutputHeading(), 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(m_Info.GetSpeed(), 3.0f);

    drive(false);
    EXPECT_LT(m_Info.GetPosition().x, 4.4f) << "without a new reference the filters lag";
    EXPECT_LT(OutputHeading(), 0.2f);
    // The four speeds from 1.0 to 1.6 leave the filter at about 1.55, so it gives 0.8 * 3.0 + 0.2
    // * 1.55, about 2.71.
    EXPECT_LT(m_Info.GetSpeed(), 2.9f);
}

TEST_F(TGPSInfoTest, TheRecordsReverseFlagTurnsTheHeadingRoundWithoutAController)
{
    struct Case
    {
        const char *what;
        float speed;
        bool vtgFresh;
        bool reversing;
        bool flipped;
        bool storedReversing;
    };
    const std::vector<Case> cases = {
        {"below the reverse-detection speed the received flag holds", 0.2f, true, true, true, true},
        {"above it the controller decides; none means forward", 5.0f, true, true, false, false},
        {"an epoch without VTG follows the received flag", 5.0f, false, true, true, true},
        {"and so does a forward one", 5.0f, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_Info = TGPSInfo();
        // A fresh course has to come first, because until then no reverse flag turns the heading.
        // It also settles the reverse-detection speed flag for the case.
        Feed(Epoch{c.speed, 0.5f});
        Epoch epoch{c.speed, 1.0f};
        epoch.vtgFresh = c.vtgFresh;
        epoch.reversing = c.reversing;
        Feed(epoch);
        // A reversed heading gains half a turn: 1.0 becomes about 4.14.
        EXPECT_FLOAT_EQ(m_Info.GetHeading(), c.flipped ? 1.0f + Pi : 1.0f);
        // The compass heading is taken after the reversal, and before an offset would be added.
        EXPECT_EQ(m_Info.GetCompassHeading(), m_Info.GetHeading());
        EXPECT_EQ(m_Info.GetGPSDataEx().Reversing, c.storedReversing);
    }
}

TEST_F(TGPSInfoTest, BeforeTheFirstCourseNoReverseFlagTurnsTheHeading)
{
    // Until the first fresh course the receiver counts as deciding the direction itself.
    Epoch epoch{5.0f, 1.0f};
    // A stale epoch with the flag set would turn the heading once a fresh course has been seen, as
    // in the test above, so the missing first course alone makes the difference.
    epoch.vtgFresh = false;
    epoch.reversing = true;
    Feed(epoch);
    EXPECT_EQ(m_Info.GetHeading(), 1.0f);
}

TEST_F(TGPSInfoTest, AnIntegratedSteeringReceiverReportsTheDirectionButNeverTurnsTheHeading)
{
    struct Case
    {
        int receiverType;
        bool vtgFresh;
        bool reversing;
        bool flipped;
    };
    const std::vector<Case> cases = {
        {4, true, false, true},   // the console decides reverse and turns the heading
        {4, false, true, true},   // and so does the flag carried back by the coordinator
        {2, true, false, false},  // the steering receiver's course already points backwards
        {2, false, true, false},
        {5, true, false, false},
    };
    // m_Info is never handed this controller; constructing it is enough for the epoch update to
    // find it.
    TVerdaController controller;
    TGPSOtherAPI receiver;
    controller.m_gpsAPI = &receiver;
    ConfigManager->SetParam(ReverseDetection, true, false);
    // Called for its effect: it leaves the controller reporting reverse, which the next line
    // confirms.
    controller.IsSoftwareReverseTogglePreempted(true, false);
    ASSERT_TRUE(controller.IsReverseDetected());

    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.receiverType << " " << c.vtgFresh);
        // Set before the fresh object gets its first course, so that both epochs of a case see the
        // same receiver type.
        ConfigManager->SetParam(ReceiverType, c.receiverType, false);
        m_Info = TGPSInfo();
        Feed(Epoch{5.0f, 0.5f});
        Epoch epoch{5.0f, 0.5f};
        epoch.vtgFresh = c.vtgFresh;
        epoch.reversing = c.reversing;
        Feed(epoch);
        // Direction and heading are separate results. The record says reversing in each case,
        // whether that came from the controller or from the flag received, while the heading turns
        // for type 4 alone.
        EXPECT_TRUE(m_Info.GetGPSDataEx().Reversing);
        EXPECT_FLOAT_EQ(m_Info.GetHeading(), c.flipped ? 0.5f + Pi : 0.5f);
    }
    // The receiver was declared after the controller and is destroyed first, so the pointer is
    // cleared before it would dangle.
    controller.m_gpsAPI = nullptr;
}

TEST_F(TGPSInfoTest, TheControllerIsAskedForTheDirectionOnEveryFreshCourse)
{
    // The receiver's reverse test logs each time it is asked.
    TVerdaController controller;
    TGPSOtherAPI receiver;
    controller.m_gpsAPI = &receiver;
    ConfigManager->SetParam(ReverseDetection, true, false);
    ConfigManager->SetParam(ReceiverType, 4, false);

    Feed(Epoch{0.1f, 0.5f}); // below the reverse-detection speed the answer is not used
    Feed(Epoch{0.1f, 0.5f});
    Epoch stale{0.1f, 0.5f};
    stale.vtgFresh = false;
    Feed(stale);
    Epoch noFix{0.1f, 0.5f};
    noFix.fixQuality = 0;
    Feed(noFix);

    // Two fresh courses with a fix give two entries. The stale epoch and the one without a fix add
    // none, though the latter is marked fresh.
    EXPECT_EQ(m_Log.Messages().filter(QStringLiteral("TGPSAPI::")).size(), 2);
    controller.m_gpsAPI = nullptr;
}

// Each course is compared with the one before it, even when that one was itself unreliable: 110
// after 90 fails, and 115 after 110 passes again. The limit lies between 10 and 20 degrees.
TEST_F(TGPSInfoTest, HeadingReliabilityFollowsTheSwitchAndTheCourseStability)
{
    struct Case
    {
        bool reverseDetection;
        std::vector<float> headingsDegrees;
        bool reliable;
    };
    const std::vector<Case> cases = {
        {true, {}, true},              // nothing received: the reset state trusts it
        {true, {90.0f}, true},         // a first course is its own reference
        {true, {90.0f, 100.0f}, true}, // 10 degrees between two courses
        {true, {90.0f, 110.0f}, false},
        {true, {90.0f, 110.0f, 115.0f}, true}, // measured from the previous course
        {true, {355.0f, 5.0f}, true},  // across north the short way
        {false, {90.0f, 110.0f}, true}, // without reverse detection any heading serves
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.headingsDegrees));
        ConfigManager->SetParam(ReverseDetection, c.reverseDetection, false);
        m_Info = TGPSInfo();
        for (float heading : c.headingsDegrees)
            Feed(Epoch{2.0f, heading * Degree});
        // Starts as the opposite of the expected answer, so a call that does not write it fails.
        bool reliable = !c.reliable;
        m_Info.IsMovingWithValidHeading(&reliable);
        EXPECT_EQ(reliable, c.reliable);
    }
}

// An epoch is judged by the speed flag that the epoch before it left, so slowing down and speeding
// up both take effect one epoch late. The first course is the exception and sets both headings.
// When a heading is taken, the old current one becomes the previous one: after the gap, 2.1 is
// paired with 0.7 and not with the 2.0 that was passed over.
TEST_F(TGPSInfoTest, ReverseDetectionHeadingsAreTakenAboveTheSpeedWithAReliableHeading)
{
    ConfigManager->SetParam(ReverseDetection, true, false);
    struct Step
    {
        float speed;
        float heading;
        float current, previous;
    };
    const std::vector<Step> steps = {
        {5.0f, 0.5f, 0.5f, 0.5f}, // the first course sets both
        {5.0f, 0.6f, 0.6f, 0.5f},
        {0.1f, 0.7f, 0.7f, 0.6f}, // still above: the speed counts from the next epoch on
        {0.1f, 0.8f, 0.7f, 0.6f}, // below it
        {5.0f, 0.9f, 0.7f, 0.6f},
        {5.0f, 2.0f, 0.7f, 0.6f}, // unstable heading
        {5.0f, 2.1f, 2.1f, 0.7f},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        Feed(Epoch{steps[i].speed, steps[i].heading});
        EXPECT_EQ(m_Info.GetCurrentReverseDetectionHeading(), steps[i].current);
        EXPECT_EQ(m_Info.GetPreviousReverseDetectionHeading(), steps[i].previous);
    }
}

TEST_F(TGPSInfoTest, LogEntriesAreBuiltOnlyWhenTheFilterAdmitsThem)
{
    // The epochs cross the speed threshold upwards and then downwards, change the heading at high
    // and at low speed, and end without a fix, so that each kind of entry occurs.
    const auto drive = [this] {
        Feed(Epoch{5.0f, HalfPi});
        Feed(Epoch{5.0f, Pi});
        Feed(Epoch{0.1f, Pi});
        Feed(Epoch{0.1f, 3.0f * HalfPi});
        Epoch noFix{0.1f, Pi};
        noFix.fixQuality = 0;
        noFix.reversing = true;
        Feed(noFix);
    };
    drive();
    // The order is part of the contract. The two speed entries appear only when the flag changes:
    // 5 m/s * 3.6 = 18 kph in the first epoch and 0.36 in the third. The epoch without a fix logs
    // its heading and nothing more.
    const QStringList expected = {
        "TGPSInfo::SetGPSDataEx1: GPSDataEx.Heading=90 reve=0",
        "TGPSInfo::SpeedTooLow",
        "ReverseDetectionSpeedKph: 18",
        "SpeedAboveReverseDetectionThreshold: true",
        "TGPSInfo::SetGPSDataEx1: GPSDataEx.Heading=180 reve=0",
        "CurrentReverseDetectionHeadingDegrees: 180",
        "TGPSInfo::SetGPSDataEx1: GPSDataEx.Heading=180 reve=0",
        "ReverseDetectionSpeedKph: 0.36",
        "SpeedAboveReverseDetectionThreshold: false",
        "TGPSInfo::SetGPSDataEx1: GPSDataEx.Heading=270 reve=0",
        "TGPSInfo::SpeedTooLow",
        "TGPSInfo::UnstableHeading: 90",
        "TGPSInfo::SetGPSDataEx1: GPSDataEx.Heading=180 reve=1",
    };
    EXPECT_EQ(m_Log.Messages(), expected);
    // Runs parallel to the expected messages, one level for each entry.
    const std::vector<int> levels = {9, 9, 8, 8, 9, 7, 9, 8, 8, 9, 9, 9, 9};
    const QVector<SUserLogEntry> entries = m_Log.Entries();
    // An assertion and not an expectation, since the loop below indexes levels by the number of
    // entries.
    ASSERT_EQ(entries.size(), int(levels.size()));
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(entries[i].source.isEmpty());
        EXPECT_EQ(std::make_tuple(entries[i].category, entries[i].kind, entries[i].flag, entries[i].level),
                  std::make_tuple(255, 1, 0, levels[i]))
            << entries[i].message.toStdString();
    }

    // Level 9 switched off: only the level 7 and 8 entries remain.
    ScopedUserLog quieter;
    ConfigManager->SetUserLogEntryEnabled(1, 0, 9, false);
    // The same entries come about only from the same starting state; flags and headings left by
    // the first run would change which of them are logged.
    m_Info = TGPSInfo();
    drive();
    for (const SUserLogEntry &entry : quieter.Entries())
        EXPECT_NE(entry.level, 9) << entry.message.toStdString();
    // Four entries of level 8 and one of level 7 remain from the thirteen.
    EXPECT_EQ(quieter.Entries().size(), 5);

    ScopedUserLog silent;
    ConfigManager->SetUserLogCategories(0);
    m_Info = TGPSInfo();
    drive();
    EXPECT_TRUE(silent.Entries().isEmpty());
}

namespace {

// Headings fed with a 4 m implement.
class TGPSInfoUTurnTest : public TGPSInfoTest
{
protected:
    // The fixture's members are built before SetUp runs, so the width is written after m_Config is
    // in place. With 4 m, a U-turn may stray 12 m from its start.
    void SetUp() override { ConfigManager->SetParam(ImplementWidth, 4.0, false); }

    void FeedAt(float headingDegrees, TWorldPoint position = TWorldPoint())
    {
        Feed(Epoch{2.0f, headingDegrees * Degree, position});
    }

    // Only every 20th call does anything, so a test must make its calls in whole windows; one call
    // more or less would shift each later check.
    void RunCheckWindow()
    {
        for (int i = 0; i < 20; ++i)
            m_Info.CheckHeadingAfterFix();
    }

    // Samples 10 degrees, then 40: a change of more than 20 degrees in one window.
    void StartUTurn()
    {
        // The first window samples 10 degrees, and that heading together with the position at the
        // origin is what the rest of the turn is measured against.
        FeedAt(10.0f);
        RunCheckWindow();
        FeedAt(40.0f);
        RunCheckWindow();
        // A failed assertion leaves just this helper, so the calling test would go on without a
        // U-turn.
        ASSERT_TRUE(m_Info.IsUTurnInProgress());
    }
};

} // namespace

TEST_F(TGPSInfoUTurnTest, AChangeBetweenWindowsStartsAUTurnTheShortWayRound)
{
    struct Case
    {
        float fromDegrees, toDegrees;
        bool starts;
    };
    // The limit lies between 19 and 21 degrees and applies in both directions: 10 to 340 is 30
    // degrees to the left, not 330 to the right.
    const std::vector<Case> cases = {
        {0.0f, 19.0f, false},
        {0.0f, 21.0f, true},
        {350.0f, 5.0f, false}, // 15 degrees across north
        {350.0f, 15.0f, true}, // 25 degrees across north
        {10.0f, 340.0f, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromDegrees << " -> " << c.toDegrees);
        // Also clears the call count and the last sample, without which the first window of a case
        // would be compared with the previous case.
        m_Info = TGPSInfo();
        FeedAt(c.fromDegrees);
        RunCheckWindow();
        EXPECT_FALSE(m_Info.IsUTurnInProgress()) << "the first window only samples";
        FeedAt(c.toDegrees);
        RunCheckWindow();
        EXPECT_EQ(m_Info.IsUTurnInProgress(), c.starts);
        EXPECT_FALSE(m_Info.IsUTurnCompleted());
    }
}

TEST_F(TGPSInfoUTurnTest, TurningRoundNearTheStartCompletesTheUTurn)
{
    StartUTurn();
    // Positions advance by 5 m at a time, below the 6 m limit, since a dropped step would leave
    // the distance from the start unchanged.
    FeedAt(155.0f, TWorldPoint(0.0f, 5.0f)); // 145 degrees from where the turn began
    RunCheckWindow();
    EXPECT_FALSE(m_Info.IsUTurnCompleted());

    // Completion needs both conditions: more than about 150 degrees of turn, where 145 was too
    // little, and a position still within 12 m of the start.
    FeedAt(165.0f, TWorldPoint(0.0f, 10.0f)); // 155 degrees, 10 m from the start
    for (int i = 0; i < 19; ++i)
        m_Info.CheckHeadingAfterFix();
    EXPECT_FALSE(m_Info.IsUTurnCompleted()) << "only every 20th call acts";
    m_Info.CheckHeadingAfterFix();
    EXPECT_TRUE(m_Info.IsUTurnCompleted());
    // Completed does not replace in progress; both stay set until the check that clears them
    // together.
    EXPECT_TRUE(m_Info.IsUTurnInProgress());

    // Not turning at the next check: both flags clear.
    RunCheckWindow();
    EXPECT_FALSE(m_Info.IsUTurnCompleted());
    EXPECT_FALSE(m_Info.IsUTurnInProgress());
}

TEST_F(TGPSInfoUTurnTest, MovingBeyondThreeImplementWidthsAbandonsTheUTurn)
{
    struct Case
    {
        float distance;
        bool abandoned;
    };
    // Three widths of 4 m are 12 m. Exactly that distance still counts as near; 12.5 m does not.
    for (const Case &c : {Case{12.0f, false}, Case{12.5f, true}}) {
        SCOPED_TRACE(c.distance);
        m_Info = TGPSInfo();
        StartUTurn();

        // In steps short enough to be accepted as positions.
        for (float y = 5.0f; y < c.distance; y += 5.0f)
            FeedAt(65.0f, TWorldPoint(0.0f, y));
        // 65 degrees is 25 from the last sample, so the window is not a quiet one, and 55 from the
        // start, so the turn is not complete. That leaves the distance as the one thing that can
        // end it.
        FeedAt(65.0f, TWorldPoint(0.0f, c.distance));
        // Makes sure the last step was accepted; otherwise the check would measure to an older
        // position.
        ASSERT_EQ(m_Info.GetPosition(), TWorldPoint(0.0f, c.distance));
        RunCheckWindow();
        EXPECT_EQ(m_Info.IsUTurnInProgress(), !c.abandoned);
        EXPECT_FALSE(m_Info.IsUTurnCompleted());
    }
}

// A quiet window is one whose heading changed too little to start a turn. In the third case 50 to
// 80 is such a change again and sets the count back, so 85 and 90 are the first and second quiet
// windows and 95 the third. No heading gets far enough from 10 degrees to complete the turn.
TEST_F(TGPSInfoUTurnTest, ThreeQuietWindowsInARowAbandonTheUTurn)
{
    struct Case
    {
        const char *what;
        std::vector<float> windowHeadings;
        bool inProgress;
    };
    const std::vector<Case> cases = {
        {"two quiet windows", {45.0f, 50.0f}, true},
        {"three quiet windows", {45.0f, 50.0f, 55.0f}, false},
        {"a turning window restarts the count", {45.0f, 50.0f, 80.0f, 85.0f, 90.0f}, true},
        {"and three more end it", {45.0f, 50.0f, 80.0f, 85.0f, 90.0f, 95.0f}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_Info = TGPSInfo();
        StartUTurn();
        for (float heading : c.windowHeadings) {
            FeedAt(heading);
            RunCheckWindow();
        }
        EXPECT_EQ(m_Info.IsUTurnInProgress(), c.inProgress);
        EXPECT_FALSE(m_Info.IsUTurnCompleted());
    }
}

TEST_F(TGPSInfoUTurnTest, ACompletedUTurnClearsWhenTheTurnEnds)
{
    // Must come before StartUTurn, because it replaces the object and would wipe a turn already
    // begun.
    UseUnsmoothedHeadingFilter();
    StartUTurn();
    // Steps below a quarter turn, so the jump filter lets each one through.
    FeedAt(120.0f);
    FeedAt(200.0f); // 190 degrees from the start heading, the short way 170
    RunCheckWindow();
    ASSERT_TRUE(m_Info.IsUTurnCompleted());

    // 80 degrees on from 200, within the quarter turn that the jump filter allows, and enough to
    // keep the turning flag set during the check.
    FeedAt(280.0f);
    ASSERT_TRUE(m_Info.IsTurning());
    RunCheckWindow();
    EXPECT_TRUE(m_Info.IsUTurnCompleted()) << "still turning";

    // The same heading again makes the change 0, which ends the turn; the next check can then
    // clear both flags.
    FeedAt(280.0f);
    ASSERT_FALSE(m_Info.IsTurning());
    RunCheckWindow();
    EXPECT_FALSE(m_Info.IsUTurnCompleted());
    EXPECT_FALSE(m_Info.IsUTurnInProgress());
}

} // namespace gps_info_test
