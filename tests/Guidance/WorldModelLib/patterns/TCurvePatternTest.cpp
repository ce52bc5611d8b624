/*
 * Feeds a TCurvePattern made-up positions and headings and checks which recorded piece it follows
 * and what line it offers. Where pieces are needed they are laid down first, through AddPoint or
 * by driving with recording on. Update then picks a piece for a position and heading, and the
 * line, offset and distance are read from that choice. The pattern keeps its choice between calls,
 * so the order of steps and table rows matters.
 */
#include "PatternTestSupport.h"
#include "TCurvePattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace curve_pattern_test {

namespace {

using Points = std::vector<TWorldPoint>;

const TWorldPoint South(0.0f, 1.0f);

// A pattern whose closed pieces are the given polylines, recorded raw.
void Record(TCurvePattern &pattern, const std::vector<Points> &pieces)
{
    // Switching recording off closes each polyline, so in a fresh pattern the first becomes piece
    // 0 and the next piece 1, with an empty open piece behind them.
    for (const Points &piece : pieces) {
        pattern.SetRecording(true);
        for (const TWorldPoint &p : piece)
            pattern.AddPoint(p, true, false);
        pattern.SetRecording(false);
    }
}

Points Straight(float x, float fromY, float toY, float step)
{
    Points points;
    // The sign of step picks the end test, so y may run either way. The end is included when a
    // step lands on it: 0 to 200 by 10 gives 21 points.
    for (float y = fromY; step > 0 ? y <= toY : y >= toY; y += step)
        points.emplace_back(x, y);
    return points;
}

class TCurvePatternTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Env.SetParam(12689, 10.0);
        m_Env.SetParam(12918, 0.0);
        m_Env.SetParam(12690, 5.0);
    }

    TPatternEnvironment m_Env;
};

TEST_F(TCurvePatternTest, FreshPatternHoldsOnlyTheRecordingPiece)
{
    TCurvePattern pattern;
    EXPECT_EQ(pattern.GetPieceCount(), 1);
    EXPECT_FALSE(pattern.HasCurrentPiece());
    EXPECT_EQ(pattern.GetPiece(0).GetPointCount(), 0);
    EXPECT_TRUE(pattern.BuildGuidanceLine().empty());
    EXPECT_EQ(pattern.FindNearestPiece({0, 0}, -1.0f), -1);
}

TEST_F(TCurvePatternTest, RecordingOpensANewPieceOnABackTurnAndWhenSwitchedOff)
{
    TCurvePattern pattern;
    pattern.SetRecording(true);
    for (const TWorldPoint &p : Straight(0, 0, 40, 5))
        pattern.Update(p, p, South);
    EXPECT_EQ(pattern.GetPieceCount(), 1);
    // Driving back north against the piece.
    pattern.Update({0.5f, 30}, {}, -South);
    EXPECT_EQ(pattern.GetPieceCount(), 2);
    EXPECT_EQ(pattern.GetLastPiecePoints().size(), 1u);

    pattern.SetRecording(false);
    // The second call finds recording already off and must not close another piece: the count goes
    // from 2 to 3, not 4.
    pattern.SetRecording(false);
    EXPECT_EQ(pattern.GetPieceCount(), 3);
    EXPECT_TRUE(pattern.IsUnsaved());
    // The piece being recorded is never a candidate.
    pattern.SetRecording(true);
    pattern.AddPoint({100, 100}, true, false);
    // Index 2 is the open piece behind the closed 0 and 1. It holds the very point searched for
    // and still must not be returned.
    EXPECT_NE(pattern.FindNearestPiece({100, 100}, -1.0f), 2);
}

TEST_F(TCurvePatternTest, GuidanceTakesThePieceOneSwathAwayAndMovesItsLine)
{
    TCurvePattern pattern;
    Record(pattern, {Straight(0, 0, 200, 10)});
    struct Case
    {
        TWorldPoint position;
        bool selected;
        float lineX;
        float signedDistance;
    };
    // Driving south, east is on the left and passes there count positive.
    const std::vector<Case> cases = {
        {{12, 50}, true, 10.0f, 2.0f},
        {{-9, 50}, true, -10.0f, 1.0f},
        {{3, 50}, false, 0.0f, 0.0f},  // on the recorded pass itself
        {{40, 50}, false, 0.0f, 0.0f}, // beyond the search radius
    };
    // One pattern serves all rows, so the row at 3 m also checks that Update lets go of the piece
    // picked at -9 m and sets the offset back to 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x);
        pattern.Update(c.position, {}, South);
        ASSERT_EQ(pattern.HasCurrentPiece(), c.selected);
        const Points line = pattern.BuildGuidanceLine();
        if (!c.selected) {
            EXPECT_TRUE(line.empty());
            EXPECT_EQ(pattern.GetLineOffset(), 0.0f);
            continue;
        }
        ASSERT_GE(line.size(), 2u);
        for (const TWorldPoint &p : line)
            EXPECT_NEAR(p.x, c.lineX, 1e-3);
        EXPECT_NEAR(std::fabs(pattern.GetSignedDistance()), std::fabs(c.signedDistance), 1e-3);
    }
}

TEST_F(TCurvePatternTest, NeighboursAreJoinedOnlyWithinTenMetres)
{
    struct Case
    {
        const char *name;
        // This is the y part alone; with 3 m sideways the ends are sqrt(9 + 64) = 8.5 m or sqrt(9
        // + 144) = 12.4 m apart.
        float gap;
        size_t points;
    };
    for (const Case &c : std::vector<Case>{{"8.5 m gap", 8.0f, 3u}, {"12.4 m gap", 12.0f, 2u}}) {
        SCOPED_TRACE(c.name);
        TCurvePattern pattern;
        Record(pattern, {{{0, 0}, {0, 100}}, {{3, 100 + c.gap}, {3, 300}}});
        pattern.Update({12, 50}, {}, South);
        ASSERT_EQ(pattern.GetCurrentPieceIndex(), 0);
        EXPECT_EQ(pattern.BuildGuidanceLine().size(), c.points);
    }
}

TEST_F(TCurvePatternTest, TwoAlignedPiecesAheadPreferTheOneNearerASwathWidth)
{
    TCurvePattern pattern;
    pattern.SetSwathWidth(10.0f);
    // Both lie on pass 1 from the vehicle at x = 0; piece 0 is 9 m away, piece 1 13 m.
    Record(pattern, {Straight(9, 0, 200, 10), Straight(-13, 0, 200, 10)});
    pattern.Update({0, 50}, {}, South);
    EXPECT_EQ(pattern.GetCurrentPieceIndex(), 0);
}

TEST_F(TCurvePatternTest, ProjectLineSelectionLeavesNoStaleOffsets)
{
    TCurvePattern pattern;
    Record(pattern, {Straight(0, 0, 200, 10)});
    pattern.Update({12, 50}, {}, South);
    ASSERT_NE(pattern.GetLineOffset(), 0.0f);
    // Here the recorded line itself is followed, so 3 m away is accepted, where Update picks
    // nothing. An offset kept from the call above would shift that line by a swath.
    EXPECT_EQ(pattern.FindProjectLine({3, 50}, South), 0);
    EXPECT_EQ(pattern.GetLineOffset(), 0.0f);
    EXPECT_EQ(pattern.GetCrossTrack(), 0.0f);
    EXPECT_EQ(pattern.FindProjectLine({300, 50}, South), -1);
}

TEST_F(TCurvePatternTest, LookAheadSegmentWalksInTheStoredDirection)
{
    TCurvePattern pattern;
    const Points line = Straight(0, 0, 100, 4);
    pattern.Update({1, 40}, {}, South);
    struct Case
    {
        int direction;
        float endY;
    };
    for (const Case &c : std::vector<Case>{{1, 52.0f}, {-1, 28.0f}}) {
        pattern.SetDirection(c.direction);
        const TSegment segment = pattern.GetLookAheadSegment(line);
        // With points 4 m apart the end lies three points on: 40 + 12 = 52, or 40 - 12 = 28. The
        // heading stays south; SetDirection alone turns the walk round.
        EXPECT_FLOAT_EQ(segment.Start().y, 40.0f);
        EXPECT_FLOAT_EQ(segment.End().y, c.endY);
    }
    EXPECT_TRUE(pattern.GetLookAheadSegment({{5, 5}}) == TSegment());
}

TEST_F(TCurvePatternTest, DrivingBesideARecordedArcFollowsTheNeighbouringPass)
{
    // Record a quarter circle of 200 m radius about the origin at one position a metre,
    // then drive beside it and compare with the distance to the ideal offset arc.
    const double radius = 200.0;
    const auto along = [](double r, double angle) {
        return TWorldPoint(float(r * std::cos(angle)), float(r * std::sin(angle)));
    };
    const auto tangent = [](double angle) { return TWorldPoint(float(-std::sin(angle)), float(std::cos(angle))); };
    TCurvePattern pattern;
    pattern.SetRecording(true);
    for (double s = 0.0; s <= radius * 1.5708; s += 1.0)
        pattern.Update(along(radius, s / radius), {}, tangent(s / radius));
    pattern.SetRecording(false);
    // A steady turn through 90 degrees is not a back turn: the whole arc stays one piece, and the
    // second is the open one.
    ASSERT_EQ(pattern.GetPieceCount(), 2);

    struct Case
    {
        double driven;
        double line;
    };
    for (const Case &c : std::vector<Case>{{209.0, 210.0}, {188.0, 190.0}, {213.0, 210.0}}) {
        for (double degrees : {20.0, 45.0, 70.0}) {
            SCOPED_TRACE(testing::Message() << c.driven << " m at " << degrees << " degrees");
            const double angle = degrees * 3.14159265358979 / 180.0;
            pattern.Update(along(c.driven, angle), {}, tangent(angle));
            ASSERT_TRUE(pattern.HasCurrentPiece());
            EXPECT_FLOAT_EQ(std::fabs(pattern.GetLineOffset()), 10.0f);
            // The returned line is not needed here, but as in the straight-line test it is built
            // before the distance is read.
            pattern.BuildGuidanceLine();
            // The followed line is made of straight edges, so it can't match the ideal arc
            // exactly; 209 against 210 must give 1 m within 0.3 m.
            EXPECT_NEAR(std::fabs(pattern.GetSignedDistance()), std::fabs(c.driven - c.line), 0.3);
        }
    }
}

TEST(TCurvePatternStaticTest, IndexAtDistanceAndWidenedWindow)
{
    const Points line = Straight(0, 0, 50, 5); // indices 0 .. 10
    struct Case
    {
        int start;
        int step;
        float x;
        int index;
        int widenedStart;
    };
    // Points are 5 m apart, so 12 m forward from index 2 ends at the first point at least that
    // far, index 5. Backward from 2 there are just 10 m: the walk stops at 0 and WidenWindow moves
    // the start to 3, for 15 m in all. From 9 forward 5 m are left, so the start drops back to 7.
    const std::vector<Case> cases = {
        {2, 1, 12.0f, 5, 2}, {2, -1, 12.0f, 0, 3}, {9, 1, 12.0f, 10, 7},
        {10, 1, 3.0f, 10, 9}, {0, -1, 3.0f, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.step);
        EXPECT_EQ(TCurvePattern::IndexAtDistance(line, c.start, c.step, c.x), c.index);
        int start = c.start;
        EXPECT_EQ(TCurvePattern::WidenWindow(line, start, c.step, c.x), c.index);
        EXPECT_EQ(start, c.widenedStart);
    }
    int start = 0;
    EXPECT_EQ(TCurvePattern::WidenWindow({{1, 1}}, start, 1, 1.0f), -1);
}

} // namespace

} // namespace curve_pattern_test
