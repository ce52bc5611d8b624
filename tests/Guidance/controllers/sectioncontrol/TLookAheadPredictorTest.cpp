/*
 * Checks how a copy of the vehicle and implement state is moved ahead: straight on, along a
 * guidance path or around a circle. A test places the global vehicle, calls Refresh with a mode
 * and a steering link, and then advances the prediction and reads its state. In these tests mode 1
 * follows a path and mode 3 a circle, while mode 0 is used without a link. Configuration, vehicle
 * state and guidance inputs are global, so TearDown puts them back for the next test.
 */
#include "TLookAheadPredictor.h"

#include "TConfigManager.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace look_ahead_predictor_test {

namespace {

// The y axis points south, so driving south increases y.
const TWorldPoint South(0.0f, 1.0f);
const TWorldPoint East(1.0f, 0.0f);

// A steering link that follows a given path or circle.
class TFollowingSteering : public TIdleSteeringLink
{
public:
    // An empty path is reported as no path at all.
    bool GetGuidancePathPoints(int swath, std::vector<TWorldPoint> &out, bool) const override
    {
        // Mutable because both getters are const; it lets a test see which swath number the
        // predictor asked for.
        askedSwath = swath;
        out = path;
        return !path.empty();
    }
    bool GetGuidanceCircle(int swath, TWorldPoint &centre, double &r) const override
    {
        askedSwath = swath;
        // The circle is centred on the origin, and a radius of 0 means there is none.
        centre = TWorldPoint(0.0f, 0.0f);
        r = radius;
        return radius > 0.0;
    }

    std::vector<TWorldPoint> path;
    double radius = 0.0;
    mutable int askedSwath = 0;
};

// The global vehicle stands where a test puts it, a single tow trails 3 m behind, and a
// steering link is engaged with both conditions met.
class TLookAheadPredictorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Config.SetParam(EParamID(12917), 2, false);
        m_Config.SetParam(EParamID(3), 1, false);
        m_Config.SetParam(EParamID(1), 1.0, false);
        m_Config.SetParam(EParamID(16383), 2.0, false);
        m_Controller.m_steeringAPI = &m_Steering;
        m_Controller.m_steeringLinked = true;
        // The proxy is only a local handle: what is set through it outlives it, which is why
        // TearDown resets the values through a new one.
        TGuidanceInfoProxy guidance;
        guidance.SetSteeringEngageInputs(true, true);
        guidance.SetSwathNumber(4);
    }
    void TearDown() override
    {
        m_Controller.m_steeringAPI = nullptr;
        TGuidanceInfoProxy guidance;
        guidance.SetSteeringEngageInputs(false, false);
        guidance.SetSwathNumber(999);
        *NavigationSettings = TVehImplementState();
        ConfigManager = nullptr;
    }

    // Writes to the global state through a temporary object. Refresh has to be called afterwards
    // for the predictor to start from the new place.
    static void PlaceVehicle(const TWorldPoint &position, const TWorldPoint &heading)
    {
        TGlobalVehImplementState global;
        global.UpdatePosition(position, heading);
        global.UpdateImplementPosition(heading, true, true);
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFollowingSteering m_Steering;
    TLookAheadPredictor m_Predictor;
};

// A straight path southwards along x = 0 from y = 0 to y = 100.
std::vector<TWorldPoint> SouthwardPath()
{
    std::vector<TWorldPoint> points;
    for (int y = 0; y <= 100; y += 10)
        points.emplace_back(0.0f, float(y));
    return points;
}

} // namespace

TEST_F(TLookAheadPredictorTest, NothingMovesForNoOrANegativeDistance)
{
    PlaceVehicle(TWorldPoint(5.0f, 5.0f), South);
    m_Predictor.Refresh(1, &m_Steering);
    for (float distance : {0.0f, -3.0f}) {
        m_Predictor.AdvanceVehicleState(distance);
        EXPECT_EQ(m_Predictor.GetState().GetGPSPosition(), TWorldPoint(5.0f, 5.0f)) << distance;
    }
}

TEST_F(TLookAheadPredictorTest, AStraightAdvanceIsDrivenInStepsOfAtMostTenMetres)
{
    // The vehicle has just turned south while its implement still points east.
    PlaceVehicle(TWorldPoint(0.0f, 0.0f), East);
    // Only the vehicle is updated this time, so the implement keeps its eastward heading and has
    // to swing round during the advance.
    TGlobalVehImplementState().UpdatePosition(TWorldPoint(0.0f, 0.0f), South);
    m_Predictor.Refresh(0, nullptr);

    // 25 m in steps of at most 10 m takes three steps of 25 / 3, about 8.33 m. The implement's
    // swing depends on how the distance is divided, so comparing its point and heading checks the
    // steps and not just the end position.
    TVehImplementState expected = TGlobalVehImplementState().GetVehicleImplementState();
    for (int step = 1; step <= 3; ++step) {
        expected.UpdatePosition(TWorldPoint(0.0f, 25.0f / 3.0f * float(step)), South);
        expected.UpdateImplementPosition(South, false, true);
    }

    m_Predictor.AdvanceVehicleState(25.0f);
    const TVehImplementState state = m_Predictor.GetState();
    EXPECT_EQ(state.GetGPSPosition(), TWorldPoint(0.0f, 25.0f));
    EXPECT_EQ(state.GetHeadingVector(), South);
    EXPECT_EQ(state.GetImplementPoint(), expected.GetImplementPoint());
    EXPECT_EQ(state.GetImplementHeading(), expected.GetImplementHeading());
    // The global state is untouched.
    EXPECT_EQ(TGlobalVehImplementState().GetGPSPosition(), TWorldPoint(0.0f, 0.0f));
}

TEST_F(TLookAheadPredictorTest, OnThePivotCircleTheVehicleTurnsAboutTheCentre)
{
    m_Steering.radius = 50.0;
    // 10 m on a radius of 50 m is a turn of 10 / 50 = 0.2 rad. From (50, 0), driving south
    // increases the angle and ends near (49.0, 9.93); driving north mirrors that in y.
    const struct
    {
        TWorldPoint heading;
        float turn;
    } cases[] = {{South, 0.2f}, {TWorldPoint(0.0f, -1.0f), -0.2f}};
    for (const auto &c : cases) {
        PlaceVehicle(TWorldPoint(50.0f, 0.0f), c.heading);
        // A new predictor for each direction, so nothing carries over from the case before.
        TLookAheadPredictor predictor;
        predictor.Refresh(3, &m_Steering);
        ASSERT_TRUE(predictor.IsCircleMode());
        ASSERT_TRUE(predictor.IsOnCircle());
        EXPECT_EQ(m_Steering.askedSwath, 4);

        predictor.AdvanceVehicleState(10.0f);
        const TWorldPoint position = predictor.GetState().GetGPSPosition();
        EXPECT_NEAR(position.x, 50.0f * std::cos(c.turn), 1e-3f) << c.turn;
        EXPECT_NEAR(position.y, 50.0f * std::sin(c.turn), 1e-3f) << c.turn;
    }
}

TEST_F(TLookAheadPredictorTest, ASmallCircleOrNoneLeavesThePredictionStraight)
{
    // The vehicle stands exactly on the circle of radius 1, so it is the small radius, not the
    // distance, that keeps it from being followed. The advance then simply adds 10 m to y.
    PlaceVehicle(TWorldPoint(1.0f, 0.0f), South);
    m_Steering.radius = 1.0;
    m_Steering.path = SouthwardPath();
    m_Predictor.Refresh(3, &m_Steering);
    EXPECT_FALSE(m_Predictor.IsOnCircle());
    EXPECT_FALSE(m_Predictor.IsOnPath()) << "the pivot mode does not ask for the path";
    m_Predictor.AdvanceVehicleState(10.0f);
    EXPECT_EQ(m_Predictor.GetState().GetGPSPosition(), TWorldPoint(1.0f, 10.0f));

    // The link now reports no circle, which ends the circle mode itself.
    m_Steering.radius = 0.0;
    m_Predictor.Refresh(3, &m_Steering);
    EXPECT_FALSE(m_Predictor.IsCircleMode());
}

TEST_F(TLookAheadPredictorTest, TheOnPathFlagSwitchesOnCloseToThePathAndOffFarFromIt)
{
    m_Steering.path = SouthwardPath();
    // The order of the rows matters, because one predictor keeps its flag throughout: an offset of
    // 1.0 gives false at first, true after coming as close as 0.1, and false again once 1.6 has
    // dropped the path.
    const struct
    {
        float offset;
        bool onPath;
    } steps[] = {{1.0f, false}, {0.1f, true}, {1.0f, true}, {1.4f, true}, {1.6f, false}, {1.0f, false}};
    for (const auto &s : steps) {
        PlaceVehicle(TWorldPoint(s.offset, 20.0f), South);
        m_Predictor.Refresh(1, &m_Steering);
        EXPECT_EQ(m_Predictor.IsOnPath(), s.onPath) << s.offset;
    }
    // Crossing the path at a right angle does not count as following it.
    PlaceVehicle(TWorldPoint(0.05f, 20.0f), East);
    // At 5 cm the offset is small enough, so only the heading can keep the flag off.
    m_Predictor.Refresh(1, &m_Steering);
    EXPECT_FALSE(m_Predictor.IsOnPath());
}

TEST_F(TLookAheadPredictorTest, TheEndOfThePathIsFollowedByStraightDriving)
{
    // The path bends east at its end; the vehicle follows it up to the end and then
    // drives on along the heading it has there.
    m_Steering.path = {TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, 10.0f), TWorldPoint(0.0f, 20.0f),
                       TWorldPoint(0.0f, 30.0f), TWorldPoint(10.0f, 40.0f)};
    // From y = 15 it is 15 m to the bend and about 14.1 m more to the end, so of the 40 m driven
    // below roughly 10.9 m lie beyond the path.
    PlaceVehicle(TWorldPoint(0.0f, 15.0f), South);
    m_Predictor.Refresh(1, &m_Steering);
    ASSERT_TRUE(m_Predictor.IsOnPath());

    m_Predictor.AdvanceVehicleState(40.0f);
    const TVehImplementState state = m_Predictor.GetState();
    const TWorldPoint end(10.0f, 40.0f);
    const TWorldPoint heading = state.GetHeadingVector();
    // The rest beyond the end lies on the line from the end along the final heading.
    const TWorldPoint beyond = state.GetGPSPosition() - end;
    // A cross product near zero puts the point on the line through the end, on either side; the
    // positive dot product below settles that it lies ahead.
    EXPECT_NEAR(beyond.Cross(heading), 0.0f, 0.05f);
    EXPECT_GT(beyond.x * heading.x + beyond.y * heading.y, 0.0f);
    EXPECT_GT(heading.x, 0.3f) << "the heading turned with the path";
}

TEST_F(TLookAheadPredictorTest, WithoutBothEngageConditionsNothingIsFollowed)
{
    m_Steering.path = SouthwardPath();
    // The vehicle is right on the path and heading along it, so the missing second condition alone
    // decides the result.
    TGuidanceInfoProxy().SetSteeringEngageInputs(true, false);
    PlaceVehicle(TWorldPoint(0.0f, 20.0f), South);
    m_Predictor.Refresh(1, &m_Steering);
    EXPECT_FALSE(m_Predictor.IsOnPath());
}

TEST_F(TLookAheadPredictorTest, TheRearPointLiesTheBoomDepthBehindTheSectionPoint)
{
    // Parameter 24 + 1 belongs to index 1, the one queried below. With the vehicle heading south,
    // behind means a smaller y, hence the 0.8 taken off.
    m_Config.SetParam(EParamID(24 + 1), 0.8, false);
    PlaceVehicle(TWorldPoint(0.0f, 0.0f), South);
    m_Predictor.Refresh(0, nullptr);
    EXPECT_EQ(m_Predictor.GetSectionRearPoint(1), m_Predictor.GetSectionPoint(1) - TWorldPoint(0.0f, 0.8f));
}

} // namespace look_ahead_predictor_test
