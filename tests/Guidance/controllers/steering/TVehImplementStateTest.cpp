#include "TVehImplementState.h"

#include "TConfigManager.h"
#include "TGlobalVehImplementState.h"
#include "TParamWriteRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace veh_implement_state_test {

namespace {

const TWorldPoint South(0.0f, 1.0f);
const TWorldPoint East(1.0f, 0.0f);

class TVehImplementStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = ConfigManager;
        ConfigManager = &m_Config;
        // A front-steer vehicle with no antenna offsets: reference point = position.
        Set(12917, 2);
    }
    void TearDown() override { ConfigManager = m_Previous; }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    // One tow hitched 1 m behind the axle: the implement's offsets are 2 and 3 m, the
    // trailer's 20 and 30 m, so that using the wrong ones shows.
    void SetTowDimensions(int tows)
    {
        Set(3, tows);
        Set(12923, 1.0);
        Set(1, 2.0);
        Set(16383, 3.0);
        Set(2, 20.0);
        Set(16384, 30.0);
    }

    TConfigManager m_Config;
    TConfigManager *m_Previous = nullptr;
};

} // namespace

TEST_F(TVehImplementStateTest, TheVehicleTypePutsTheReferencePointAheadOfTheMeasuringPoint)
{
    Set(12918, 3.0);
    const struct
    {
        int type;
        float ahead;
    } cases[] = {{0, 1.5f}, {6, 1.5f}, {1, 3.0f}, {3, 3.0f}, {5, 3.0f}, {2, 0.0f}, {4, 0.0f}, {7, 0.0f}};
    for (const auto &c : cases) {
        Set(12917, c.type);
        TVehImplementState state;
        state.UpdatePosition(TWorldPoint(5.0f, 5.0f), South);
        EXPECT_EQ(state.GetVehicleTypeOffset(), TWorldPoint(0.0f, -c.ahead)) << c.type;
        EXPECT_EQ(state.GetVehicleReferencePoint(), TWorldPoint(5.0f, 5.0f + c.ahead)) << c.type;
        EXPECT_EQ(state.GetAxlePoint(), TWorldPoint(5.0f, 5.0f)) << c.type;
    }

    // An unknown type keeps the offset it had.
    TVehImplementState state;
    Set(12917, 1);
    state.UpdatePosition(TWorldPoint(0.0f, 0.0f), South);
    Set(12917, 9);
    state.UpdatePosition(TWorldPoint(0.0f, 0.0f), East);
    EXPECT_EQ(state.GetVehicleTypeOffset(), TWorldPoint(0.0f, -3.0f));
}

TEST_F(TVehImplementStateTest, AnIntegratedReceiverReportsTheReferencePointAndTheAntennaIsFoundBack)
{
    Set(12917, 0);
    Set(12918, 3.0);
    Set(12924, 2.0);
    Set(12916, 0.5);
    Set(42, 1.25);
    const TWorldPoint antenna(10.0f, -100.0f);

    Set(12570, 1);
    TVehImplementState plain;
    plain.UpdatePosition(antenna, South);
    // Back along the heading by the fore-aft offset, to the perpendicular (1, 0) by the
    // lateral one, then ahead by half the wheelbase.
    EXPECT_EQ(plain.GetVehicleReferencePoint(), TWorldPoint(10.5f, -100.5f));
    EXPECT_EQ(plain.GetSteerPoint(), TWorldPoint(9.25f, -100.5f));
    EXPECT_EQ(plain.GetAntennaPoint(), antenna);

    for (int receiver : {2, 5}) {
        Set(12570, receiver);
        TVehImplementState integrated;
        integrated.UpdatePosition(plain.GetVehicleReferencePoint(), South);
        EXPECT_EQ(integrated.GetVehicleReferencePoint(), plain.GetVehicleReferencePoint()) << receiver;
        EXPECT_EQ(integrated.GetAntennaPoint(), antenna) << receiver;
    }
}

TEST_F(TVehImplementStateTest, OneTowUsesTheImplementsOffsetsAndTwoTowsChainTheTrailerFirst)
{
    const struct
    {
        int tows;
        float implementBehind;
    } cases[] = {{1, 1.0f + 2.0f + 3.0f}, {2, 1.0f + 20.0f + 30.0f + 2.0f + 3.0f}};
    for (const auto &c : cases) {
        SetTowDimensions(c.tows);
        TVehImplementState state;
        state.UpdatePosition(TWorldPoint(0.0f, 0.0f), South);
        state.UpdateImplementPosition(South, false, false);
        EXPECT_EQ(state.GetImplementPoint(), TWorldPoint(0.0f, -c.implementBehind)) << c.tows;
        EXPECT_EQ(state.GetImplementHeading(), South) << c.tows;
        EXPECT_TRUE(state.IsInitialised());
    }
    EXPECT_EQ(TVehImplementState().GetImplementOffset(2), 0.0f);
    EXPECT_EQ(TVehImplementState().GetImplementWheelsOffset(-1), 0.0f);
}

TEST_F(TVehImplementStateTest, ATowCountOutsideOneOrTwoIsHeldToThatRange)
{
    SetTowDimensions(1);
    for (int tows : {0, -3, 3, 7}) {
        Set(3, tows);
        TVehImplementState state;
        state.UpdatePosition(TWorldPoint(0.0f, 0.0f), South);
        state.UpdateImplementPosition(South, true, true);
        const float behind = tows < 1 ? 6.0f : 56.0f;
        EXPECT_EQ(state.GetImplementPoint(), TWorldPoint(0.0f, -behind)) << tows;
    }
}

TEST_F(TVehImplementStateTest, ATrailingImplementFollowsTheHitchAndAStillHitchPlacesItStraightBehind)
{
    SetTowDimensions(1);
    TVehImplementState state;
    state.UpdatePosition(TWorldPoint(0.0f, 0.0f), South);
    state.UpdateImplementPosition(South, false, true);
    ASSERT_EQ(state.GetTowPointAt(0), TWorldPoint(0.0f, -3.0f));

    // The vehicle turns east: the tow point stays on the line to where it was.
    state.UpdatePosition(TWorldPoint(4.0f, 2.0f), East);
    state.UpdateImplementPosition(East, false, true);
    const TWorldPoint hitch(3.0f, 2.0f);
    const TWorldPoint towVector = hitch - TWorldPoint(0.0f, -3.0f);
    const TWorldPoint expectedTow = hitch - (2.0f / towVector.Length()) * towVector;
    EXPECT_EQ(state.GetTowPointAt(0), expectedTow);
    TWorldPoint expectedHeading = towVector;
    expectedHeading.Normalize();
    EXPECT_EQ(state.GetImplementHeading(), expectedHeading);
    EXPECT_EQ(state.GetImplementPoint(), expectedTow - 3.0f * expectedHeading);

    // Without a tow offset a hitch that stands on its previous tow point gives no
    // direction: straight behind along the heading, whatever updateHeadings says.
    Set(1, 0.0);
    state.UpdateImplementPosition(East, false, false);
    ASSERT_EQ(state.GetTowPointAt(0), hitch);
    state.UpdateImplementPosition(East, false, false);
    EXPECT_EQ(state.GetImplementHeading(), East);
    EXPECT_EQ(state.GetImplementPoint(), hitch - 3.0f * East);
}

// An implement hitched without a tow offset has its tow point on the hitch: it heads
// where the hitch moves, as a trailed implement does, rather than nowhere.
TEST_F(TVehImplementStateTest, WithoutATowOffsetTheImplementHeadsWhereTheHitchMoves)
{
    SetTowDimensions(1);
    Set(1, 0.0);
    const TWorldPoint North(0.0f, -1.0f);
    TVehImplementState state;
    const auto drive = [&state](const TWorldPoint &position, const TWorldPoint &heading) {
        state.UpdatePosition(position, heading);
        state.UpdateImplementPosition(heading, false, true);
    };
    const auto expectHeading = [&state](const TWorldPoint &expected) {
        const TWorldPoint heading = state.GetImplementHeading();
        EXPECT_NEAR(heading.x, expected.x, 1e-5f);
        EXPECT_NEAR(heading.y, expected.y, 1e-5f);
    };
    drive(TWorldPoint(0.0f, 0.0f), North);
    for (int metre = 1; metre <= 3; ++metre) {
        SCOPED_TRACE(metre);
        drive(TWorldPoint(0.0f, -float(metre)), North);
        expectHeading(North);
    }
    // Turned east and driven on: the implement comes round with the hitch.
    for (int metre = 1; metre <= 3; ++metre)
        drive(TWorldPoint(float(metre), -3.0f), East);
    expectHeading(East);
}

TEST_F(TVehImplementStateTest, ReusedTowVectorsKeepAJumpOfTheHitchFromTurningTheImplement)
{
    SetTowDimensions(1);
    TVehImplementState state;
    state.UpdatePosition(TWorldPoint(0.0f, 0.0f), South);
    state.UpdateImplementPosition(South, false, true);
    state.UpdatePosition(TWorldPoint(0.0f, 1.0f), South);
    state.UpdateImplementPosition(South, false, true);

    // The configured position jumps sideways; the hitch movement of the last update is
    // used instead of the jump.
    state.SetReuseTowVectors(true);
    state.UpdatePosition(TWorldPoint(5.0f, 1.0f), South);
    state.UpdateImplementPosition(South, false, true);
    EXPECT_EQ(state.GetImplementHeading(), South);
    EXPECT_EQ(state.GetImplementPoint(), TWorldPoint(5.0f, -5.0f));
    EXPECT_FALSE(state.IsReusingTowVectors());
}

TEST_F(TVehImplementStateTest, AFrontImplementIsPlacedAheadAndOnlyItsFirstEntryMoves)
{
    SetTowDimensions(2);
    Set(5, true);
    Set(12918, 3.0);
    Set(12920, 1.5);
    TVehImplementState state;
    state.UpdatePosition(TWorldPoint(0.0f, 0.0f), South);
    state.UpdateImplementPosition(South, false, false);

    EXPECT_EQ(state.GetImplementPointAt(0), TWorldPoint(0.0f, 3.0f + 1.5f + 2.0f));
    EXPECT_EQ(state.GetImplementHeadingAt(0), South);
    EXPECT_EQ(state.GetImplementPointAt(1), TWorldPoint(0.0f, 0.0f));
    EXPECT_EQ(state.GetTowPointAt(0), TWorldPoint(0.0f, 0.0f));
    EXPECT_TRUE(state.IsInitialised());
}

TEST_F(TVehImplementStateTest, TheSectionPointIsTheBoomsPlaceOnTheImplement)
{
    SetTowDimensions(1);
    Set(36 + 2, 1.0);
    Set(42 + 2, 0.5);
    TVehImplementState state;
    state.UpdatePosition(TWorldPoint(0.0f, 0.0f), South);
    state.UpdateImplementPosition(South, true, true);
    // Behind the implement point by the boom's distance, to (-D.y, D.x) by its offset.
    EXPECT_EQ(state.GetSectionPoint(2), TWorldPoint(-0.5f, -7.0f));

    Set(5, true);
    EXPECT_EQ(state.GetLateralPoint(2), TWorldPoint(-1.0f, 0.5f));
}

TEST_F(TVehImplementStateTest, SettersWriteThroughTheConfigurationAndAreHeard)
{
    TParamWriteRecorder recorder;
    for (int id : {1, 2, 3, 16383, 16384, 24 + 4, 30 + 4, 36 + 1, 42 + 1})
        recorder.Listen(m_Config, EParamID(id));
    TGlobalVehImplementState state;

    state.SetBoomDepth(4, -0.8f);
    state.SetNumberOfTows(2);
    state.SetImplementOffset(0, 4.0f);
    state.SetImplementOffset(2, 9.0f);
    state.SetImplementWheelsOffset(1, 1.5f);
    state.SetImplementWheelsOffset(-1, 9.0f);
    Set(5, true);
    state.SetLateralPoint(1, TWorldPoint(2.0f, -0.25f));

    const QVector<QPair<int, QVariant>> expected = {
        {24 + 4, 0.8f}, {30 + 4, -0.8f}, {3, 2}, {2, 4.0}, {16383, 1.5}, {36 + 1, -2.0}, {42 + 1, -0.25}};
    ASSERT_EQ(recorder.writes.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.writes[i].first, expected[i].first) << i;
        EXPECT_FLOAT_EQ(recorder.writes[i].second.toFloat(), expected[i].second.toFloat()) << i;
    }
    EXPECT_EQ(m_Config.GetParam(EParamID(3)).type(), QVariant::Int);
    EXPECT_EQ(m_Config.GetParam(EParamID(2)).type(), QVariant::Double);
    EXPECT_FLOAT_EQ(state.GetImplementDimensionC(4), 0.8f);
}

TEST_F(TVehImplementStateTest, ResetMakesTheNextUpdateRigidAndCopiesKeepTheFlags)
{
    SetTowDimensions(1);
    TGlobalVehImplementState global;
    global.UpdatePosition(TWorldPoint(0.0f, 0.0f), South);
    global.UpdateImplementPosition(South, false, true);
    global.ResetPositionState();

    const TVehImplementState copy = global.GetVehicleImplementState();
    EXPECT_TRUE(copy.IsResetPending());
    EXPECT_FALSE(copy.IsInitialised());

    // A trailing update after the reset is rigid: the implement turns with the vehicle
    // at once.
    global.UpdatePosition(TWorldPoint(0.0f, 0.0f), East);
    global.UpdateImplementPosition(East, false, false);
    EXPECT_EQ(global.GetImplementHeading(), East);
    EXPECT_EQ(global.GetImplementPoint(), TWorldPoint(-6.0f, 0.0f));
    *NavigationSettings = TVehImplementState();
}

// One writer drives epochs through the proxy while readers take copies: every copy
// holds the reference and steer point of one epoch, and an implement point of that
// epoch or of the one before (the two updates are separate calls).
TEST_F(TVehImplementStateTest, CopiesTakenWhileAnotherThreadUpdatesAreNeverTorn)
{
    SetTowDimensions(1);
    Set(42, 1.0);
    constexpr int Epochs = 3000;
    std::atomic<bool> finished {false};
    std::atomic<int> torn {0};
    std::atomic<int> copies {0};

    const auto runEpoch = [](int epoch) {
        TGlobalVehImplementState global;
        global.UpdatePosition(TWorldPoint(float(epoch), float(2 * epoch)), South);
        global.UpdateImplementPosition(South, true, true);
    };
    // Epoch 0 comes first, so that every copy shows a placed vehicle.
    runEpoch(0);
    std::atomic<int> readersStarted {0};
    std::thread writer([&] {
        // On a loaded machine the writer could otherwise finish before any reader runs.
        while (readersStarted < 3)
            std::this_thread::yield();
        for (int epoch = 1; epoch <= Epochs; ++epoch)
            runEpoch(epoch);
        finished = true;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            ++readersStarted;
            while (!finished) {
                const TVehImplementState copy = TGlobalVehImplementState().GetVehicleImplementState();
                const TWorldPoint reference = copy.GetVehicleReferencePoint();
                const int epoch = int(reference.x);
                const bool referenceWhole = reference.y == float(2 * epoch);
                const bool steerOfEpoch = copy.GetSteerPoint() == reference - TWorldPoint(1.0f, 0.0f);
                const int implementEpoch = int(copy.GetImplementPoint().x);
                const bool implementWhole =
                    copy.GetImplementPoint() == TWorldPoint(float(implementEpoch), float(2 * implementEpoch) - 6.0f);
                const bool implementRecent = implementEpoch == epoch || implementEpoch == epoch - 1;
                if (!referenceWhole || !steerOfEpoch || !implementWhole || !implementRecent)
                    ++torn;
                ++copies;
            }
        });
    }
    writer.join();
    for (std::thread &reader : readers)
        reader.join();

    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(copies.load(), 0);
    *NavigationSettings = TVehImplementState();
}

} // namespace veh_implement_state_test
