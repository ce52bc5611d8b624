/*
 * Tests TGuidelock, which takes the centre lines of driven passes as pieces and guides the vehicle
 * along the pass beside one of them. Feed plays the coverage side; UpdateLocked picks a piece for
 * a position and heading, and GetGuidanceWindow hands out the points around the vehicle. The
 * object remembers the picked piece and the last window handed out, so the steps of a test depend
 * on each other. The last test runs both sides at once.
 */
#include "PatternTestSupport.h"
#include "TGuidelock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace guidelock_test {

namespace {

const TWorldPoint South(0.0f, 1.0f);

// Feeds a southward centre line at x from y = 0 to toY as the coverage path does.
void Feed(TGuidelock &lock, float x, float fromY, float toY, float step = 1.0f)
{
    for (float y = fromY; y <= toY; y += step)
        lock.AddPoint({x, y}, true, true);
    // Closing works without SetRecording. A new lock already has an empty piece 0, so the first
    // Feed fills piece 1 and the next piece 2.
    lock.FinishPieceLocked();
}

class TGuidelockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Env.SetParam(12689, 10.0);
        m_Env.SetParam(12918, 0.0);
        m_Lock.SetSwathWidth(10.0f);
    }

    TPatternEnvironment m_Env;
    TGuidelock m_Lock;
};

TEST_F(TGuidelockTest, PiecesAreClosedOnlyWhenTheyHoldPoints)
{
    EXPECT_EQ(m_Lock.GetPieceCount(), 2);
    m_Lock.FinishPieceLocked();
    EXPECT_EQ(m_Lock.GetPieceCount(), 2);
    m_Lock.AddPoint({1, 1}, true, true);
    m_Lock.FinishPieceLocked();
    EXPECT_EQ(m_Lock.GetPieceCount(), 3);
    m_Lock.SetRecording(true);
    m_Lock.AddPoint({2, 2}, true, true);
    m_Lock.SetRecording(false);
    EXPECT_EQ(m_Lock.GetPieceCount(), 4);
}

TEST_F(TGuidelockTest, OnlyTheNeighbouringPassIsFollowed)
{
    Feed(m_Lock, 0.0f, 0.0f, 200.0f);
    struct Case
    {
        float x;
        bool selected;
        int swath;
    };
    // Driving south, passes on the left (east) count positive.
    const std::vector<Case> cases = {{10.5f, true, 1}, {-9.0f, true, -1}, {3.0f, false, 0}, {-4.0f, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        // With a 10 m swath, 10.5 is nearest to pass 1 and -9 to pass -1, while 3 and -4 are
        // nearest to the fed line itself and select nothing.
        m_Lock.UpdateLocked({c.x, 50}, South, {}, false);
        ASSERT_EQ(m_Lock.HasCurrentPieceLocked(), c.selected);
        if (c.selected) {
            EXPECT_EQ(m_Lock.GetSwathNumber(), c.swath);
        }
    }
}

TEST_F(TGuidelockTest, RestrictKeepsToTheCurrentPieceAndItsJoinedNeighbours)
{
    Feed(m_Lock, 0.0f, 0.0f, 200.0f, 5.0f);  // piece 1
    Feed(m_Lock, 22.0f, 0.0f, 200.0f, 5.0f); // piece 2
    // 11.5 m from the first piece, 10.5 m from the second: the one nearer a swath wins.
    m_Lock.UpdateLocked({11.5f, 50}, South, {}, false);
    ASSERT_EQ(m_Lock.GetCurrentPieceIndex(), 2);

    // Piece 1 is exactly a swath away here but isn't joined to the current piece 2, which is 32 m
    // off, so the restricted search ends with no piece. The free search then finds piece 1.
    m_Lock.UpdateLocked({-10, 60}, South, {}, true);
    EXPECT_FALSE(m_Lock.HasCurrentPieceLocked());
    m_Lock.UpdateLocked({-10, 60}, South, {}, false);
    EXPECT_EQ(m_Lock.GetCurrentPieceIndex(), 1);
}

TEST_F(TGuidelockTest, PiecesJoinWithinTheSmallerOfSwathWidthAndTenMetres)
{
    struct Case
    {
        const char *name;
        float width;
        float gap;
        bool joined;
    };
    const std::vector<Case> cases = {
        {"6 m swath, 5 m gap", 6.0f, 5.0f, true},
        {"6 m swath, 7 m gap", 6.0f, 7.0f, false},
        {"20 m swath, 9 m gap", 20.0f, 9.0f, true},
        {"20 m swath, 11 m gap", 20.0f, 11.0f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TGuidelock lock;
        lock.SetSwathWidth(c.width);
        Feed(lock, 0.0f, 0.0f, 40.0f, 10.0f);
        Feed(lock, 0.0f, 40.0f + c.gap, 100.0f + c.gap, 10.0f);
        lock.UpdateLocked({c.width, 20}, South, {}, false);
        // Piece 0 is the empty one a new guide-lock starts with.
        ASSERT_EQ(lock.GetCurrentPieceIndex(), 1);
        // The feeds give 5 and 7 points, hence 12 when joined. The limit is min(width, 10), so 7 m
        // is too far for a 6 m swath and 11 m for a 20 m one.
        EXPECT_EQ(lock.GetGuidanceWindow().size(), c.joined ? 12u : 5u);
    }
}

TEST_F(TGuidelockTest, WindowIsHandedOutAgainOnlyAfterTenPoints)
{
    Feed(m_Lock, 0.0f, 0.0f, 400.0f);
    struct Step
    {
        float y;
        size_t points;
    };
    // One point a metre: the nearest edge ends at the point past y.
    const std::vector<Step> steps = {{100.5f, 150u}, {100.5f, 0u}, {105.5f, 0u}, {110.5f, 150u}, {30.5f, 31u + 75u}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.y);
        m_Lock.UpdateLocked({10, step.y}, South, {}, false);
        // An empty window means little has changed, not that the line is lost. Movement counts
        // from the last window handed out: point 101 at first, then 106, 5 on, gives nothing, and
        // 111, 10 on, gives a new one. A window runs from 75 points before that point to 74 after
        // it, 26 to 175 at first; near the start it is cut at 0, which leaves 31 + 75.
        const std::vector<TWorldPoint> window = m_Lock.GetGuidanceWindow();
        ASSERT_EQ(window.size(), step.points);
        if (!window.empty()) {
            EXPECT_FLOAT_EQ(window.front().y, std::max(0.0f, std::floor(step.y) + 1.0f - 75.0f));
        }
    }
}

TEST_F(TGuidelockTest, FrozenIgnoresUpdatesAndRecordingChanges)
{
    Feed(m_Lock, 0.0f, 0.0f, 200.0f);
    m_Lock.UpdateLocked({10, 50}, South, {}, false);
    ASSERT_TRUE(m_Lock.HasCurrentPieceLocked());
    m_Lock.SetFrozen(true);
    // At x = 100 this update would drop the piece, as the same call does below once the lock is
    // unfrozen.
    m_Lock.UpdateLocked({100, 50}, South, {}, false);
    EXPECT_TRUE(m_Lock.HasCurrentPieceLocked());
    m_Lock.SetRecording(true);
    m_Lock.SetFrozen(false);
    m_Lock.UpdateLocked({100, 50}, South, {}, false);
    EXPECT_FALSE(m_Lock.HasCurrentPieceLocked());
    // Recording was never switched on, so switching it off closes nothing.
    m_Lock.AddPoint({5, 5}, true, true);
    const int pieces = m_Lock.GetPieceCount();
    m_Lock.SetRecording(false);
    EXPECT_EQ(m_Lock.GetPieceCount(), pieces);
}

TEST_F(TGuidelockTest, CoverageFeedAndGuidanceRunOnTwoThreads)
{
    std::atomic<bool> done {false};
    std::thread coverage([this, &done] {
        for (int pass = 0; pass < 20; ++pass)
            Feed(m_Lock, 10.0f * float(pass), 0.0f, 300.0f, 3.0f);
        done = true;
    });
    size_t largest = 0;
    while (!done) {
        // The test takes no mutex of its own, so these calls must guard the pieces they share with
        // the feeding thread themselves.
        m_Lock.SetSwathWidth(10.0f);
        m_Lock.UpdateLocked({55, 150}, South, {}, false);
        largest = std::max(largest, m_Lock.GetGuidanceWindow().size());
    }
    // Joining first settles the count: 2 pieces at the start plus 20 closed passes make 22.
    coverage.join();
    EXPECT_LE(largest, 150u);
    EXPECT_EQ(m_Lock.GetPieceCount(), 22);
}

} // namespace

} // namespace guidelock_test
