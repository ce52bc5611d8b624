/*
 * Checks the engine's starting values, the accepted range of each setting, the values read before
 * there is a reference, and the text written to standard output. Setters return 1 when they take a
 * value and 0 when they refuse it, and a refused value leaves the old one standing. An accepted
 * change raises settingsChanged only if it is large enough, and tracking later uses that flag to
 * regenerate the wayline.
 */
#include "Sable4TestSupport.h"

#include <cmath>

// The newer engine's state, settings and diagnostic lines.
namespace {

using namespace Sable4;
using namespace Sable4Test;

TEST_F(TSable4EngineTest, ANewEngineHoldsTheDefaults)
{
    EXPECT_EQ(e->GetPatternType(), 1);
    EXPECT_EQ(e->GetSwathWidth(), 10.0);
    EXPECT_EQ(e->GetSmoothingRadius(), 10.0);
    EXPECT_EQ(e->GetTolerance(), 0.01);
    EXPECT_EQ(e->GetPivotRadius(), 10.0);
    EXPECT_EQ(e->GetPivotFitError(), 10.0);
    EXPECT_EQ(e->GetTrimStart(), -1);
    EXPECT_EQ(e->GetTrimEnd(), -1);
    EXPECT_EQ(s().bSwathID, -1000);
    EXPECT_EQ(s().pregeneratedCount, 2);
    EXPECT_EQ(s().minimumSpacing, 0.3);
    EXPECT_EQ(s().searchAhead, 1);
    EXPECT_EQ(s().lookAheadCompensation, 1);
    EXPECT_EQ(s().adaptiveResampling, 1);
    EXPECT_EQ(s().extendEnds, 1);
    EXPECT_EQ(s().lastGeneratedType, 1);
    EXPECT_EQ(s().resamplingStep, 1);
    EXPECT_EQ(s().referenceValid, 0);
    // The last of 3000 segments; it shows that the array is zeroed to its end.
    EXPECT_EQ(s().waylineSegments[2999].start.x, 0.0);
    EXPECT_EQ(s().waylineSegments[2999].flag, 0);
    // Brackets the size of the whole state, so a lost or enlarged array is noticed here.
    EXPECT_GT(sizeof(SSable4State), 1200000u);
    EXPECT_LT(sizeof(SSable4State), 1400000u);
}

TEST_F(TSable4EngineTest, SettingsKeepTheirRangesAndSmallChangesDoNotRegenerate)
{
    // One row per setter, called through a member pointer. Both low and high are accepted values,
    // while below and above lie just outside them.
    struct SCase
    {
        const char *name;
        int (TSable4Engine::*set)(double);
        double low, high, below, above;
    };
    const SCase cases[] = {
        {"width", &TSable4Engine::SetSwathWidth, 0.1, 10000.0, 0.0999, 10000.01},
        {"smoothing radius", &TSable4Engine::SetSmoothingRadius, 0.0, 50.0, -0.001, 50.01},
        {"pivot radius", &TSable4Engine::SetPivotRadius, 1.0, 10000.0, 0.99, 10000.5},
        {"tolerance", &TSable4Engine::SetTolerance, 0.01, 0.3, 0.0099, 0.31},
        {"shift", &TSable4Engine::SetShift, -100.0, 100.0, -100.1, 100.1},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((e.get()->*c.set)(c.below), 0);
        EXPECT_EQ((e.get()->*c.set)(c.above), 0);
        EXPECT_EQ((e.get()->*c.set)(Nan), 0);
        EXPECT_EQ((e.get()->*c.set)(Inf), 0);
        EXPECT_EQ((e.get()->*c.set)(c.low), 1);
        EXPECT_EQ((e.get()->*c.set)(c.high), 1);
    }
    EXPECT_EQ(e->SetPatternType(0), 0);
    EXPECT_EQ(e->SetPatternType(6), 0);
    EXPECT_EQ(e->GetPatternType(), 1);
    EXPECT_EQ(e->SetOffset(100.0, -100.0), 1);
    EXPECT_EQ(e->SetOffset(100.1, 0.0), 0);
    EXPECT_EQ(e->SetOffset(0.0, Nan), 0);
    EXPECT_EQ(s().offsetA, 100.0);
    // This setter returns nothing, so a refused centre shows only in the getter still giving (0,
    // 0).
    e->SetPivotCentre(Nan, 1.0);
    e->SetPivotCentre(1e8, 1.0);
    double x = 1.0, y = 1.0;
    e->GetPivotCentre(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);

    // A new engine is needed because the loop above has already raised settingsChanged. Replacing
    // e also makes s() read the new one.
    TSable4Engine &fresh = *(e = std::make_unique<TSable4Engine>());
    ASSERT_EQ(fresh.SetSwathWidth(10.005), 1);
    EXPECT_EQ(fresh.GetSwathWidth(), 10.005);
    EXPECT_EQ(s().settingsChanged, 0) << "within 0.01";
    ASSERT_EQ(fresh.SetSmoothingRadius(10.01), 1);
    EXPECT_EQ(s().settingsChanged, 0);
    // More than 0.01 away from both the default 10 and the 10.005 stored before, so the wayline
    // has to be made again. The value 10.005 itself was stored without raising the flag.
    ASSERT_EQ(fresh.SetSwathWidth(10.02), 1);
    EXPECT_EQ(s().settingsChanged, 1);
}

TEST_F(TSable4EngineTest, TrackingValuesReadZeroWithoutAReference)
{
    double heading = 5.0, crossTrack = 5.0;
    EXPECT_EQ(e->TrackPosition(1.0, 2.0, 1, 0, heading, crossTrack), -1);
    EXPECT_EQ(heading, 0.0);
    EXPECT_EQ(crossTrack, 0.0);
    EXPECT_EQ(e->GetGeneratedSwath(), 0);
    EXPECT_EQ(e->GetHeading(), 0.0);
    EXPECT_EQ(e->GetPreHeading(), 0.0);
    EXPECT_EQ(e->GetPreCrossTrack(), 0.0);
    EXPECT_EQ(e->GetCurrentTrack(), 0.0);
    EXPECT_EQ(e->GetWayline(0, -1.0, 0, out), 0);
}

TEST_F(TSable4EngineTest, DiagnosticLinesAreWrittenOnlyForTheirSelector)
{
    e->SetPatternType(1);
    ASSERT_EQ(e->StartRecording(3.0, 30.0 * Deg), 1);
    // Each capture ends when its text is fetched, so every stretch to be checked starts a new one.
    testing::internal::CaptureStdout();
    e->AddRecordedPoint(0.0, 0.0, 0.0);
    e->AddRecordedPoint(10.5, 0.0, 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "off by default";

    e->SetDiagnosticSelector(999);
    testing::internal::CaptureStdout();
    // Moves the line's second point from 10.5 to 12.0, which is the 1.500 in the output. The index
    // stays 1, and finishing reports two points.
    e->AddRecordedPoint(12.0, 0.0, 0.0);
    e->FinishRecording();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tCount = 1 r = 1.500\npathVolume = 2\n");

    // The selector is now one that stays silent for a pivot even though a position is tracked.
    e->SetDiagnosticSelector(3388);
    e->SetPatternType(4);
    e->SetPivotCentre(0.0, 0.0);
    testing::internal::CaptureStdout();
    double heading = 0.0, crossTrack = 0.0;
    e->TrackPosition(0.0, 60.0, 1, 0, heading, crossTrack);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "not a curve";
}

} // namespace
