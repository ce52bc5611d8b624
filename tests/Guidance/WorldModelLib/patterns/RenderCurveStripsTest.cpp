/*
 * Checks how RenderCurveStrips cuts the visible runs of a curve into strips of limited length and
 * hands them to a delegate. RenderCurve sets up a recording layer as that delegate. The layer
 * projects and draws each strip in a scene of its own and keeps a copy of its points, which the
 * tests compare with the runs they expect.
 */
#include "RenderCurveStrips.h"
#include "TCurve.h"
#include "TScene.h"
#include "TSegmentStrip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What a map layer does with a strip: projects it, which sets the rendered count, and
// draws it. Records what it was handed.
class TRecordingLayer
{
public:
    TRecordingLayer() : m_Scene(400, 400, true)
    {
        m_Scene.GetView()->Update(0, TWorldPoint(0, 0), 1.0f, 400, 400, 3.1415927f, 0);
    }

    int RenderSegmentStrip(TSegmentStrip &strip)
    {
        // Projection has to come first: it fills the screen points and the rendered count that the
        // checks below read.
        m_Scene.GetView()->MapSegmentStrip(strip);
        EXPECT_EQ(strip.GetRenderedCount(), strip.GetPointCount());
        for (int i = 0; i < strip.GetPointCount(); ++i)
            EXPECT_EQ(strip.m_ScreenPoints[i], m_Scene.GetView()->MapToScreen(strip.m_Points[i]));
        strips.emplace_back(strip.m_Points, strip.m_Points + strip.GetPointCount());
        return m_Scene.GetSurface()->DrawSegmentStrip(strip);
    }

    std::vector<std::vector<TWorldPoint> > strips;

private:
    TScene m_Scene;
};

void RenderCurve(const TCurve &curve, const TFrustum &frustum, std::vector<std::vector<TWorldPoint> > &strips)
{
    TRecordingLayer layer;
    TTypedDelegate<TRecordingLayer, TSegmentStrip> sink(&layer, &TRecordingLayer::RenderSegmentStrip);
    RenderCurveStrips(curve, frustum, sink);
    strips = layer.strips;
}

} // namespace

TEST(RenderCurveStripsTest, LongRunGoesOutInOverlappingStrips)
{
    TCurve curve;
    // 2500 points inside cell (0, 0): one run, newest first.
    for (int i = 0; i < 2500; ++i)
        ASSERT_TRUE(curve.AddPoint(TWorldPoint(float(i % 50) + 0.5f, float(i / 50) + 0.5f)));
    const TFrustum frustum(TWorldPoint(50, 50), 100, 100);
    std::vector<TWorldPoint> run;
    for (TWorldPointIterator it = curve.BeginPoints(frustum); it.IsValid(); it.Advance())
        run.push_back(*it.GetPoint());
    ASSERT_EQ(run.size(), 2500u);

    std::vector<std::vector<TWorldPoint> > strips;
    RenderCurve(curve, frustum, strips);
    ASSERT_EQ(strips.size(), 3u);
    // A strip after the first starts two points before the end of the previous one: 999 - 2 = 997
    // and 1996 - 2 = 1994, which leaves 2500 - 1994 = 506 points for the last.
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
    curve.Restart();
    for (const TWorldPoint &p : {TWorldPoint(-40, -40), TWorldPoint(-50, -50)})
        curve.AddPoint(p);
    curve.Restart();
    // This run lies far outside the frustum around (0, 0), so it must not produce a strip.
    for (const TWorldPoint &p : {TWorldPoint(8010, 10), TWorldPoint(8020, 10)})
        curve.AddPoint(p);

    std::vector<std::vector<TWorldPoint> > strips;
    RenderCurve(curve, TFrustum(TWorldPoint(0, 0), 100, 100), strips);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0], (std::vector<TWorldPoint> {{-50, -50}, {-40, -40}}));
    EXPECT_EQ(strips[1], (std::vector<TWorldPoint> {{30, 10}, {20, 10}, {10, 10}}));

    // The vector still holds two strips here. RenderCurve replaces its contents, so an empty
    // result shows that an empty curve sends nothing.
    RenderCurve(TCurve(), TFrustum(TWorldPoint(0, 0), 100, 100), strips);
    EXPECT_TRUE(strips.empty());
}
