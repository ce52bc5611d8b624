/*
 * Checks the limits of a strip of at most 999 points and how it goes on after being drawn. Restart
 * keeps the last two points that were rendered, so that the next triangle joins the ones before
 * it, and falls back to the last two held if the rendered count is unusable.
 */
#include "TSegment.h"
#include "TSegmentStrip.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TriangleStrip, HoldsAtMost999Points)
{
    auto strip = std::make_unique<TSegmentStrip>();
    for (int i = 0; i < 999; ++i)
        ASSERT_TRUE(strip->AddPoint(TWorldPoint(float(i), 0)));
    EXPECT_FALSE(strip->AddPoint(TWorldPoint(-1, -1)));
    EXPECT_EQ(999, strip->GetPointCount());
    EXPECT_EQ(TWorldPoint(998, 0), strip->m_Points[998]);

    // A segment needs two places: end first, then start.
    auto segments = std::make_unique<TSegmentStripF>();
    // Equal points are all kept here. 997 of them leave exactly the two places a segment needs;
    // with 998 the segment is refused.
    for (int i = 0; i < 997; ++i)
        segments->AddPoint(TWorldPoint(0, 0));
    EXPECT_TRUE(segments->AddSegment(TSegment(TWorldPoint(1, 2), TWorldPoint(3, 4))));
    EXPECT_EQ(999, segments->GetPointCount());
    segments->Clear();
    for (int i = 0; i < 998; ++i)
        segments->AddPoint(TWorldPoint(0, 0));
    EXPECT_FALSE(segments->AddSegment(TSegment(TWorldPoint(1, 2), TWorldPoint(3, 4))));
    segments->Clear();
    EXPECT_TRUE(segments->AddSegment(TSegment(TWorldPoint(1, 2), TWorldPoint(3, 4))));
    EXPECT_EQ(TWorldPoint(3, 4), segments->m_Points[0]);
    EXPECT_EQ(TWorldPoint(1, 2), segments->m_Points[1]);
}

TEST(TriangleStrip, RestartContinuesFromTheLastTwoPointsDrawn)
{
    struct SCase
    {
        int held;
        int rendered;
        int count;
        float first; // x of point 0 afterwards
    };
    // For 10 held and 6 rendered, points 4 and 5 move to the front and the rest are dropped.
    // Rendered counts of 0, 1 or 11 do not name two held points, so 8 and 9 are used. Fewer than
    // two held points leave an empty strip.
    const SCase cases[] = {
        {0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 2, 0}, {3, 3, 2, 0}, {4, 4, 2, 2}, {999, 999, 2, 997}, {10, 6, 2, 4},
        // A sink that drew (or reported) nothing usable: continue from the points held.
        {10, 0, 2, 8}, {10, 1, 2, 8}, {10, 11, 2, 8},
    };
    for (const SCase &c : cases) {
        auto strip = std::make_unique<TSegmentStrip>();
        for (int i = 0; i < c.held; ++i)
            strip->AddPoint(TWorldPoint(float(i), 0));
        // Set directly in place of a sink that would report how many points it drew.
        strip->m_RenderedCount = c.rendered;
        strip->Restart();
        EXPECT_EQ(c.count, strip->GetPointCount()) << c.held;
        if (c.count == 2) {
            EXPECT_EQ(c.first, strip->m_Points[0].x) << c.held;
            EXPECT_EQ(c.first + 1, strip->m_Points[1].x) << c.held;
        }
    }
}

} // namespace
