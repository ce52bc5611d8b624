/*
 * Checks how points are packed into fixed-size strips and how a curve is cut into such strips for
 * drawing. The first three tests drive a strip directly: its capacity, the order of a segment's
 * ends, and what a restart keeps. The other two run RenderCurveStrips with a recording layer as
 * its sink, which projects the strip it is handed, copies its points and draws it. The copies are
 * then compared with the curve's points, newest first.
 */
#include "RenderCurveStrips.h"
#include "TCurve.h"
#include "TScene.h"
#include "TSegment.h"
#include "TSegmentStrip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What a map layer does with a strip: projects it, which sets the rendered count, and
// draws it. Records what it was handed.
class TRecordingLayer
{
public:
    TRecordingLayer() : m_Scene(400, 400)
    {
        m_Scene.GetView()->Update(0, TWorldPoint(0, 0), 1.0f, 400, 400, 3.1415927f, 0);
    }

    int RenderSegmentStrip(TSegmentStrip &strip)
    {
        // Projection comes first because it sets the rendered count and the screen points that the
        // checks below read.
        m_Scene.GetView()->MapSegmentStrip(strip);
        EXPECT_EQ(strip.GetRenderedCount(), strip.GetPointCount());
        for (int i = 0; i < strip.GetPointCount(); ++i)
            EXPECT_EQ(strip.m_ScreenPoints[i], m_Scene.GetView()->MapToScreen(strip.m_Points[i]));
        // Copied by value, as the strip arrives by reference and its points may be overwritten at
        // the next filling.
        strips.emplace_back(strip.m_Points, strip.m_Points + strip.GetPointCount());
        return m_Scene.GetSurface()->DrawSegmentStrip(strip);
    }

    std::vector<std::vector<TWorldPoint> > strips;

private:
    TScene m_Scene;
};

// Replaces the contents of strips with what this one call drew, so a curve without points leaves
// it empty.
void RenderCurve(const TCurve &curve, const TFrustum &frustum, std::vector<std::vector<TWorldPoint> > &strips)
{
    TRecordingLayer layer;
    TTypedDelegate<TRecordingLayer, TSegmentStrip> sink(&layer, &TRecordingLayer::RenderSegmentStrip);
    RenderCurveStrips(curve, frustum, sink);
    strips = layer.strips;
}

} // namespace

TEST(TTriangleStripTest, HoldsNineHundredNinetyNinePoints)
{
    auto strip = std::make_unique<TSegmentStrip>();
    for (int i = 0; i < 999; ++i)
        ASSERT_TRUE(strip->AddPoint(TWorldPoint(float(i), 0)));
    EXPECT_FALSE(strip->AddPoint(TWorldPoint(999, 0)));
    EXPECT_EQ(strip->GetPointCount(), 999);
    EXPECT_EQ(strip->m_ScreenPoints[1999], QPoint(0, 0));
}

TEST(TTriangleStripTest, SegmentsGoInEndFirstWhileTwoPlacesAreLeft)
{
    auto strip = std::make_unique<TSegmentStripF>();
    ASSERT_TRUE(strip->AddSegment(TSegment(TWorldPoint(1, 2), TWorldPoint(3, 4))));
    EXPECT_EQ(strip->m_Points[0], TWorldPoint(3, 4));
    EXPECT_EQ(strip->m_Points[1], TWorldPoint(1, 2));
    while (strip->GetPointCount() < 997)
        ASSERT_TRUE(strip->AddPoint(TWorldPoint(0, 0)));
    EXPECT_TRUE(strip->AddSegment(TSegment(TWorldPoint(5, 5), TWorldPoint(6, 6))));
    EXPECT_EQ(strip->GetPointCount(), 999);

    strip->Clear();
    while (strip->GetPointCount() < 998)
        ASSERT_TRUE(strip->AddPoint(TWorldPoint(0, 0)));
    // With 998 points held one place is left and a segment needs two, so it is refused whole and
    // no lone end is added. At 997 the pair still fits: 997 + 2 = 999.
    EXPECT_FALSE(strip->AddSegment(TSegment(TWorldPoint(5, 5), TWorldPoint(6, 6))));
    EXPECT_EQ(strip->GetPointCount(), 998);
}

TEST(TTriangleStripTest, RestartContinuesFromTheLastTwoRenderedPoints)
{
    struct TCase {
        int held;
        int rendered;
        int countAfter;
        TWorldPoint first, second;
    };
    // Points are (i, 0); with three or fewer held the first two stay as they are.
    const TCase cases[] = {
        {0, 0, 0, {0, 0}, {1, 0}},
        {1, 1, 0, {0, 0}, {1, 0}},
        {2, 2, 2, {0, 0}, {1, 0}},
        {3, 3, 2, {0, 0}, {1, 0}},
        {4, 4, 2, {2, 0}, {3, 0}},
        {10, 7, 2, {5, 0}, {6, 0}},
    };
    for (const TCase &c : cases) {
        auto strip = std::make_unique<TSegmentStrip>();
        // Fills ten slots whatever the case holds, so the first two can be compared even where
        // held is 0 or 1. In the last case the rendered count decides, not the held one: with 7
        // rendered, points 5 and 6 move to the front and the count becomes 2.
        for (int i = 0; i < 10; ++i)
            strip->m_Points[i] = TWorldPoint(float(i), 0);
        strip->m_Count = c.held;
        strip->m_RenderedCount = c.rendered;
        strip->Restart();
        EXPECT_EQ(strip->GetPointCount(), c.countAfter) << c.held;
        EXPECT_EQ(strip->m_Points[0], c.first) << c.held;
        EXPECT_EQ(strip->m_Points[1], c.second) << c.held;
    }
}

TEST(RenderCurveStripsTest, LongRunGoesOutInOverlappingStrips)
{
    TCurve curve;
    // 2500 points inside cell (0, 0): one run, newest first.
    for (int i = 0; i < 2500; ++i)
        ASSERT_TRUE(curve.AddPoint(TWorldPoint(float(i % 50) + 0.5f, float(i / 50) + 0.5f)));
    std::vector<TWorldPoint> run;
    for (TWorldPointIterator it = curve.BeginPoints(TFrustum(TWorldPoint(50, 50), 100, 100)); it.IsValid();
         it.Advance())
        run.push_back(*it.GetPoint());
    ASSERT_EQ(run.size(), 2500u);

    std::vector<std::vector<TWorldPoint> > strips;
    RenderCurve(curve, TFrustum(TWorldPoint(50, 50), 100, 100), strips);
    ASSERT_EQ(strips.size(), 3u);
    // Strips after the first repeat the last two points of the one before, so they start at 997
    // and 1994. The sizes add up to 2504, the 2500 points plus two repeats of two.
    EXPECT_EQ(strips[0].size(), 999u);
    EXPECT_EQ(strips[1].size(), 999u);
    EXPECT_EQ(strips[2].size(), 506u);
    EXPECT_EQ(strips[0], std::vector<TWorldPoint>(run.begin(), run.begin() + 999));
    EXPECT_EQ(strips[1], std::vector<TWorldPoint>(run.begin() + 997, run.begin() + 1996));
    EXPECT_EQ(strips[2], std::vector<TWorldPoint>(run.begin() + 1994, run.end()));
}

TEST(RenderCurveStripsTest, OneStripPerVisibleRun)
{
    TCurve curve;
    for (const TWorldPoint &p : {TWorldPoint(10, 10), TWorldPoint(20, 10), TWorldPoint(30, 10)})
        curve.AddPoint(p);
    // Ends the run, so the next point is not joined to (30, 10) and starts a strip of its own.
    curve.Restart();
    for (const TWorldPoint &p : {TWorldPoint(-40, -40), TWorldPoint(-50, -50)})
        curve.AddPoint(p);
    curve.Restart();
    for (const TWorldPoint &p : {TWorldPoint(8010, 10), TWorldPoint(8020, 10)})
        curve.AddPoint(p);

    std::vector<std::vector<TWorldPoint> > strips;
    RenderCurve(curve, TFrustum(TWorldPoint(0, 0), 100, 100), strips);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0], (std::vector<TWorldPoint> {{-50, -50}, {-40, -40}}));
    EXPECT_EQ(strips[1], (std::vector<TWorldPoint> {{30, 10}, {20, 10}, {10, 10}}));

    RenderCurve(TCurve(), TFrustum(TWorldPoint(0, 0), 100, 100), strips);
    EXPECT_TRUE(strips.empty());
}
