#include "GPSTestSupport.h"
#include "TGPSInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float HalfPi = 1.5707964f;
constexpr float Degree = 0.017453293f;

struct Epoch
{
    explicit Epoch(float speed, float heading = 0.0f) : speed(speed), heading(heading) {}

    float speed;
    float heading;
    int fixQuality = 4;
    bool newHeading = true;
    TWorldPoint position;
    bool movingOverride = false;
};

class TGPSInfoTest : public ::testing::Test
{
protected:
    void Feed(const Epoch &epoch)
    {
        TGPSUTMPosition utm = m_Info.GetUTMPosition();
        utm.LocalX = epoch.position.x;
        utm.LocalY = epoch.position.y;
        m_Info.SetUTMPosition(utm);

        TGPSDataEx record;
        record.Speed = epoch.speed;
        record.Heading = epoch.heading;
        record.FixQuality = epoch.fixQuality;
        record.MovingOverride = epoch.movingOverride;
        m_Info.SetGPSDataEx1(record, epoch.newHeading);
    }

    void FeedSpeed(float speed) { Feed(Epoch{speed}); }

    GPSStaticsGuard m_Statics;
    ScopedConfigManager m_Config;
    TGPSInfo m_Info;
};

} // namespace

TEST_F(TGPSInfoTest, StartsLostWithoutReferenceAtOneHertz)
{
    EXPECT_TRUE(m_Info.IsGPSLost());
    EXPECT_FALSE(m_Info.IsReferenceDataReceived());
    EXPECT_EQ(m_Info.GetGPSUpdateRate(), 1.0f);
    EXPECT_EQ(m_Info.GetFixQuality(), 0);
    EXPECT_EQ(m_Info.GetGGAInterval(), 5);
    EXPECT_FALSE(m_Info.IsMovingWithValidHeading());
    EXPECT_FALSE(m_Info.IsHeadingCheckPending());
    EXPECT_FALSE(m_Info.IsHeadingReversed());
}

TEST_F(TGPSInfoTest, UpdateRateRescalesThePerEpochStatics)
{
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
        EXPECT_EQ(TGPSInfo::StartTurnChangeInThetaUTurn, TGPSInfo::EndTurnChangeInTheta);
        EXPECT_NEAR(TGPSInfo::StartTurnChangeInThetaLowSpeed, c.startLowSpeed, 1e-9);
        EXPECT_NEAR(TGPSInfo::EndTurnChangeInThetaLowSpeed, c.endLowSpeed, 1e-12);
        EXPECT_FLOAT_EQ(TGPSInfo::MaxDistanceForPoint, c.maxDistance);
        // The numerators are the single-precision rates, not their decimal spelling.
        EXPECT_DOUBLE_EQ(TGPSInfo::StartTurnChangeInTheta * c.rate, double(0.02617994f));
        EXPECT_DOUBLE_EQ(TGPSInfo::EndTurnChangeInTheta * c.rate, 0.017453293005625408);
        EXPECT_DOUBLE_EQ(TGPSInfo::StartTurnChangeInThetaLowSpeed * c.rate, double(0.05235988f));
    }
}

TEST_F(TGPSInfoTest, ResetClearsTheEpochButNeitherReferenceNorStatics)
{
    TGPSReferenceData reference;
    reference.Latitude = -36.5;
    m_Info.SetReferenceData(reference);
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

    m_Info.Reset();

    EXPECT_TRUE(m_Info.IsGPSLost());
    EXPECT_EQ(m_Info.GetGPSUpdateRate(), 1.0f);
    EXPECT_FLOAT_EQ(TGPSInfo::MaxDistanceForPoint, 3.0f) << "Reset must not rescale the statics";
    EXPECT_EQ(m_Info.GetLastHeading(), 0.0f);
    EXPECT_EQ(m_Info.GetPreviousHeading(), 0.0f);
    EXPECT_FALSE(m_Info.IsAboveReverseDetectionSpeed());

    const TGPSDataEx stored = m_Info.GetGPSDataEx();
    EXPECT_EQ(stored.Latitude, 0.0);
    EXPECT_EQ(stored.Longitude, 0.0);
    EXPECT_EQ(stored.Speed, 0.0f);
    EXPECT_EQ(stored.Accuracy, 0);
    EXPECT_EQ(stored.Heading, 0.0f);
    EXPECT_EQ(stored.FixQuality, 0);
    EXPECT_EQ(stored.Altitude, 120.0);
    EXPECT_EQ(stored.GGATime, 123456.5);

    const TGPSUTMPosition storedUtm = m_Info.GetUTMPosition();
    EXPECT_EQ(storedUtm.LocalX, 0.0f);
    EXPECT_EQ(storedUtm.LocalY, 0.0f);
    EXPECT_EQ(storedUtm.Northing, 6000000.0);

    EXPECT_TRUE(m_Info.IsReferenceDataReceived());
    EXPECT_EQ(m_Info.GetReferenceData().Latitude, -36.5);
}

TEST_F(TGPSInfoTest, HeadingTuningTravelsInDegreesAndLeavesTheReservedField)
{
    TGPSHeadingTuning initial;
    initial.Reserved = 42.0;
    m_Info.GetHeadingTuning(initial);
    EXPECT_NEAR(initial.StartTurnChange, 1.5, 1e-5);
    EXPECT_NEAR(initial.EndTurnChange, 1.0, 1e-5);
    EXPECT_EQ(initial.Reserved, 42.0);

    TGPSHeadingTuning written;
    written.LightCoefficient = 0.7;
    written.HeavyCoefficient = 0.3;
    written.StartTurnChange = 2.5;
    written.EndTurnChange = 0.75;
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
    EXPECT_NEAR(read.StartTurnChange, 2.5, 1e-9);
    EXPECT_NEAR(read.EndTurnChange, 0.75, 1e-9);
    EXPECT_EQ(read.Reserved, 7.0);
    EXPECT_EQ(read.SpeedCoefficient, 0.6);
    EXPECT_EQ(read.LowerSpeedBound, 0.2f);
    EXPECT_EQ(read.UpperSpeedBound, 0.4f);
    EXPECT_EQ(read.MaxDistanceForPoint, 8.0f);
}

TEST_F(TGPSInfoTest, MovingFollowsTheSpeedHysteresis)
{
    // Each speed in turn with the moving flag it leaves. The vehicle then counts as
    // moving with a valid heading when the flag is set and the speed is above the
    // lower bound.
    struct Step
    {
        float speed;
        bool flag;
    };
    const std::vector<Step> steps = {
        {0.5f, true},   // a reset object counts as moving
        {0.14f, true},  // exactly the lower bound does not clear the flag
        {0.15f, true},
        {0.13f, false}, // below the lower bound: cleared
        {0.28f, false}, // exactly the upper bound does not set it
        {0.2f, false},
        {0.29f, true},
        {-0.5f, true},  // the flag goes by the size of the speed
        {0.2f, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        FeedSpeed(steps[i].speed);
        EXPECT_EQ(m_Info.IsMovingWithValidHeading(), steps[i].flag && steps[i].speed > 0.14f);
    }
}

TEST_F(TGPSInfoTest, MovingOverrideNeedsAFix)
{
    FeedSpeed(0.0f); // clears the moving flag

    Epoch standing{0.0f};
    standing.movingOverride = true;
    Feed(standing);
    EXPECT_TRUE(m_Info.IsMovingWithValidHeading());

    standing.fixQuality = 0;
    Feed(standing);
    EXPECT_FALSE(m_Info.IsMovingWithValidHeading());
}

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
        FeedSpeed(step.kph / 3.6f);
        EXPECT_EQ(m_Info.IsAboveReverseDetectionSpeed(), step.above);
    }
}

TEST_F(TGPSInfoTest, OnlyAFreshCourseWithAFixMovesTheHeadings)
{
    Feed(Epoch{1.0f, 0.0f});
    EXPECT_EQ(m_Info.GetHeadingVector(), TWorldPoint(0.0f, -1.0f));

    Feed(Epoch{1.0f, HalfPi});
    EXPECT_EQ(m_Info.GetLastHeading(), HalfPi);
    EXPECT_EQ(m_Info.GetPreviousHeading(), 0.0f);
    EXPECT_NEAR(m_Info.GetHeadingVector().x, 1.0f, 1e-6);
    EXPECT_NEAR(m_Info.GetHeadingVector().y, 0.0f, 1e-6);

    Epoch stale{1.0f, 3.0f};
    stale.newHeading = false;
    Feed(stale);
    Epoch noFix{1.0f, 2.0f};
    noFix.fixQuality = 0;
    Feed(noFix);

    EXPECT_EQ(m_Info.GetLastHeading(), HalfPi);
    EXPECT_EQ(m_Info.GetPreviousHeading(), 0.0f);
    EXPECT_NEAR(m_Info.GetHeadingVector().x, 1.0f, 1e-6);
    EXPECT_EQ(m_Info.GetHeading(), 2.0f) << "the record itself is stored as received";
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
    const std::vector<Step> steps = {
        {1.0f, {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}},
        {1.0f, {3.0f, 4.0f}, 5.0f, {3.0f, 4.0f}},
        {1.0f, {3.0f, 10.0f}, 0.0f, {3.0f, 4.0f}},  // exactly the greatest step: dropped
        {1.0f, {3.0f, 13.0f}, 3.0f, {3.0f, 13.0f}}, // measured from the dropped point
        {0.0f, {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}},   // standing: follows without distance
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        Epoch epoch{steps[i].speed};
        epoch.position = steps[i].point;
        Feed(epoch);
        EXPECT_FLOAT_EQ(m_Info.GetDistanceMoved(), steps[i].distance);
        EXPECT_EQ(m_Info.GetPosition(), steps[i].position);
    }
}

TEST_F(TGPSInfoTest, ReversingIsDecidedHereNotTakenFromTheRecord)
{
    TGPSDataEx record;
    record.FixQuality = 4;
    record.Speed = 2.0f;
    record.Reversing = true;
    m_Info.SetGPSDataEx1(record, true);
    EXPECT_FALSE(m_Info.GetGPSDataEx().Reversing);
}

namespace {

constexpr EParamID ImplementWidth = EParamID(12);
constexpr EParamID ReverseDetection = EParamID(12664);

// Headings fed with a 4 m implement.
class TGPSInfoHeadingTest : public TGPSInfoTest
{
protected:
    void SetUp() override { ConfigManager->SetParam(ImplementWidth, 4.0, false); }

    void FeedAt(float headingDegrees, TWorldPoint position = TWorldPoint())
    {
        Epoch epoch(2.0f, headingDegrees * Degree);
        epoch.position = position;
        Feed(epoch);
    }

    void RunCheckWindow()
    {
        for (int i = 0; i < 20; ++i)
            m_Info.CheckHeadingAfterFix();
    }
};

} // namespace

TEST_F(TGPSInfoHeadingTest, AJumpBetweenWindowsArmsTheCheckTheShortWayRound)
{
    struct Case
    {
        float fromDegrees, toDegrees;
        bool arms;
    };
    const std::vector<Case> cases = {
        {0.0f, 19.0f, false},
        {0.0f, 21.0f, true},
        {350.0f, 5.0f, false}, // 15 degrees across north
        {350.0f, 15.0f, true}, // 25 degrees across north
        {10.0f, 340.0f, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromDegrees << " -> " << c.toDegrees);
        m_Info = TGPSInfo();
        FeedAt(c.fromDegrees);
        RunCheckWindow();
        EXPECT_FALSE(m_Info.IsHeadingCheckPending()) << "the first window only samples";
        FeedAt(c.toDegrees);
        RunCheckWindow();
        EXPECT_EQ(m_Info.IsHeadingCheckPending(), c.arms);
        EXPECT_FALSE(m_Info.IsHeadingReversed());
    }
}

TEST_F(TGPSInfoHeadingTest, TurningRoundNearTheStartMarksTheHeadingReversed)
{
    FeedAt(10.0f);
    RunCheckWindow();
    FeedAt(40.0f);
    RunCheckWindow();
    ASSERT_TRUE(m_Info.IsHeadingCheckPending());

    FeedAt(155.0f, TWorldPoint(0.0f, 5.0f)); // 145 degrees from where the turn began
    RunCheckWindow();
    EXPECT_FALSE(m_Info.IsHeadingReversed());

    FeedAt(165.0f, TWorldPoint(0.0f, 10.0f)); // 155 degrees, 10 m from the start
    for (int i = 0; i < 19; ++i)
        m_Info.CheckHeadingAfterFix();
    EXPECT_FALSE(m_Info.IsHeadingReversed()) << "only every 20th call acts";
    m_Info.CheckHeadingAfterFix();
    EXPECT_TRUE(m_Info.IsHeadingReversed());
    EXPECT_TRUE(m_Info.IsHeadingCheckPending());
}

TEST_F(TGPSInfoHeadingTest, MovingBeyondThreeImplementWidthsDisarmsTheCheck)
{
    struct Case
    {
        float distance;
        bool disarmed;
    };
    for (const Case &c : {Case{12.0f, false}, Case{12.5f, true}}) {
        SCOPED_TRACE(c.distance);
        m_Info = TGPSInfo();
        FeedAt(10.0f);
        RunCheckWindow();
        FeedAt(40.0f);
        RunCheckWindow();
        ASSERT_TRUE(m_Info.IsHeadingCheckPending());

        // In steps short enough to be accepted as positions.
        for (float y = 5.0f; y < c.distance; y += 5.0f)
            FeedAt(45.0f, TWorldPoint(0.0f, y));
        FeedAt(45.0f, TWorldPoint(0.0f, c.distance));
        ASSERT_EQ(m_Info.GetPosition(), TWorldPoint(0.0f, c.distance));
        RunCheckWindow();
        EXPECT_EQ(m_Info.IsHeadingCheckPending(), !c.disarmed);
        EXPECT_FALSE(m_Info.IsHeadingReversed());
    }
}

TEST_F(TGPSInfoHeadingTest, HeadingReliabilityFollowsTheSwitchAndTheCourseStability)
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
        {true, {355.0f, 5.0f}, true},  // across north the short way
        {false, {90.0f, 110.0f}, true}, // without reverse detection any heading serves
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.headingsDegrees));
        ConfigManager->SetParam(ReverseDetection, c.reverseDetection, false);
        m_Info = TGPSInfo();
        for (float heading : c.headingsDegrees)
            FeedAt(heading);
        bool reliable = !c.reliable;
        m_Info.IsMovingWithValidHeading(&reliable);
        EXPECT_EQ(reliable, c.reliable);
    }
}
