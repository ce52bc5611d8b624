/*
 * Pins down the default answers of the steering link interface by asking a link that overrides
 * none of them, so a changed default shows up here.
 */
#include "TIdleSteeringLink.h"

#include <gtest/gtest.h>

#include <limits>

// What the rest of the console sees from a link that implements nothing beyond the
// operations every link must provide.
TEST(TSteeringAPITest, ALinkWithoutOwnAnswersReportsNoControllerAndHarmlessValues)
{
    TIdleSteeringLink link;

    EXPECT_FALSE(link.IsControllerConnected());
    EXPECT_FALSE(link.IsControllerReady());
    EXPECT_FALSE(link.HasPath());
    EXPECT_FALSE(link.IsRecording());
    EXPECT_FALSE(link.IsGuidancePathAvailable(1));
    for (int kind = 0; kind < 4; ++kind) {
        // Starts as true so that a default which wrote false to it would be noticed.
        bool flag = true;
        EXPECT_FALSE(link.GetCalibrationStatus(kind, &flag)) << kind;
        EXPECT_TRUE(flag) << "the out value belongs to the controller; kind " << kind;
    }
    EXPECT_TRUE(link.GetSupportedOptions(0).isEmpty());
    // The largest int means that a link without a limit of its own puts no practical bound on the
    // number of path points.
    EXPECT_EQ(link.GetMaxPathPoints(), std::numeric_limits<int>::max());
    EXPECT_TRUE(link.IsVirtualEngageAllowed());
    EXPECT_TRUE(link.SetControllerModes(1, 2));
    EXPECT_EQ(link.GetControllerInfoTextA(), QStringLiteral("Unknown"));
    EXPECT_TRUE(link.GetControllerInfoTextB().isEmpty());

    // Both start values differ from the expected 10.0 and false, so the call has to write both of
    // them.
    double distance = -1.0;
    bool closed = true;
    link.GetRecordingDistance(&distance, &closed);
    EXPECT_DOUBLE_EQ(distance, 10.0);
    EXPECT_FALSE(closed);

    EXPECT_EQ(link.GetPathEnds(true), TSegment(TWorldPoint(0.0f, 0.0f)));

    std::vector<TWorldPoint> points;
    EXPECT_FALSE(link.GetPathPoints(points));
    TWorldPoint centre;
    double radius = 0.0;
    EXPECT_FALSE(link.GetGuidanceCircle(3, centre, radius));
    bool conditions[12] = {};
    EXPECT_FALSE(link.GetEngageConditions(conditions));
}
