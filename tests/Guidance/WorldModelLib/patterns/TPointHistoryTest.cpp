/*
 * Exercises a point buffer that holds up to 63 points, skips a repeat of its last one and hands
 * its content out relative to an origin. AddPoint answers false when the buffer is full, while
 * skipped points and a disabled history still answer true. Taking the points neither empties the
 * buffer nor leaves it unchanged, so Clear belongs between two uses.
 */
#include "TPointHistory.h"

#include <gtest/gtest.h>

TEST(TPointHistoryTest, KeepsDistinctPointsUpToSixtyThree)
{
    TPointHistory history;
    EXPECT_TRUE(history.AddPoint(TWorldPoint(1, 1)));
    EXPECT_TRUE(history.AddPoint(TWorldPoint(1, 1)));
    // Differs from 1 by a few float steps and still counts as a repeat, so points are compared
    // with a tolerance. After these three calls one point is held.
    EXPECT_TRUE(history.AddPoint(TWorldPoint(1, 1.0000005f)));
    for (int i = 2; i <= 63; ++i)
        ASSERT_TRUE(history.AddPoint(TWorldPoint(float(i), 1)));
    // Refused even when equal to the last point: the buffer is full first.
    EXPECT_FALSE(history.AddPoint(TWorldPoint(64, 1)));
    EXPECT_FALSE(history.AddPoint(TWorldPoint(63, 1)));

    TWorldPoint out[64];
    ASSERT_EQ(history.TakePoints(out), 63);
    EXPECT_EQ(out[0], TWorldPoint(1, 1));
    EXPECT_EQ(out[62], TWorldPoint(63, 1));

    history.Clear();
    EXPECT_TRUE(history.AddPoint(TWorldPoint(64, 1)));
    EXPECT_EQ(history.TakePoints(out), 1);
}

TEST(TPointHistoryTest, OnlyARepeatOfTheLastPointIsDropped)
{
    TPointHistory history;
    // The third point equals the first but not its predecessor, so it is kept; the fourth is
    // dropped, which leaves 3.
    for (const TWorldPoint &p : {TWorldPoint(1, 1), TWorldPoint(2, 2), TWorldPoint(1, 1), TWorldPoint(1, 1)})
        EXPECT_TRUE(history.AddPoint(p));
    TWorldPoint out[64];
    EXPECT_EQ(history.TakePoints(out), 3);
}

TEST(TPointHistoryTest, DisabledHistoryAcceptsAndKeepsNothing)
{
    TPointHistory history;
    history.SetEnabled(false);
    // 100 calls exceed the capacity of 63, yet none is refused, because nothing is stored.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(history.AddPoint(TWorldPoint(float(i), 0)));
    TWorldPoint out[64];
    EXPECT_EQ(history.TakePoints(out), 0);
}

TEST(TPointHistoryTest, TakePointsMovesTheBufferItselfByTheOrigin)
{
    TPointHistory history;
    history.AddPoint(TWorldPoint(10, 20));
    history.AddPoint(TWorldPoint(30, 40));
    // Set after the points were added and still applied to them, since the origin is subtracted on
    // taking: 30 - 10 = 20, and 20 - 10 = 10 the second time.
    history.SetOrigin(TWorldPoint(10, 10));

    TWorldPoint out[64];
    ASSERT_EQ(history.TakePoints(out), 2);
    EXPECT_EQ(out[0], TWorldPoint(0, 10));
    EXPECT_EQ(out[1], TWorldPoint(20, 30));
    // Taken again without clearing, the points move once more.
    ASSERT_EQ(history.TakePoints(out), 2);
    EXPECT_EQ(out[1], TWorldPoint(10, 20));
}

TEST(TPointHistoryTest, LastPointIsTheFarCornerUntilSet)
{
    TPointHistory history;
    // Without a last point set, the lowest float value is added for both coordinates. The second
    // call repeats it and is dropped, so one point is held.
    EXPECT_TRUE(history.AddLastPoint());
    EXPECT_TRUE(history.AddLastPoint());
    TWorldPoint out[64];
    ASSERT_EQ(history.TakePoints(out), 1);
    EXPECT_EQ(out[0].x, -3.4028235e38f);
    EXPECT_EQ(out[0].y, -3.4028235e38f);
}
