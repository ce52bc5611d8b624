/*
 * Checks how a TView turns world metres into pixels and back in three modes: 0 leaves the plane
 * unrotated, 1 turns the heading up the screen and 2 draws it in perspective. Update comes before
 * the mappings in each test, since it sets the mode, camera, zoom, screen size, heading and offset
 * they work with. Single points, arrays, strips, cut segments and the frustum are then compared
 * with expected numbers or with another mapping of the same view. SCREEN_HEIGHT and
 * TroubleCodeManager are globals, and a test that sets one resets it before it ends.
 */
#include "ScreenGlobals.h"
#include "TFrustum.h"
#include "TSegmentStrip.h"
#include "TTroubleCodeManager.h"
#include "TView.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace view_test {

namespace {

constexpr float Pi = 3.14159265358979f;

void ExpectNear(const QPointF &expected, const QPointF &actual, double tolerance, const char *what)
{
    EXPECT_NEAR(expected.x(), actual.x(), tolerance) << what;
    EXPECT_NEAR(expected.y(), actual.y(), tolerance) << what;
}

// Sets the panel height for one test and puts it back.
class ScreenHeight
{
public:
    // Writes the global itself, so the object must exist before the view is used. The destructor
    // restores the old height even when a failed assertion leaves the scope early.
    explicit ScreenHeight(int height) : m_Saved(SCREEN_HEIGHT) { SCREEN_HEIGHT = height; }
    ~ScreenHeight() { SCREEN_HEIGHT = m_Saved; }

private:
    int m_Saved;
};

TEST(View, FixedViewScalesTheUnrotatedPlaneAroundTheCamera)
{
    struct SCase
    {
        TWorldPoint point;
        int offsetX;
        QPointF screen;
    };
    // At zoom 2 a point 10 m from the camera in x lands at 320 + 20 = 340. The offset is in pixels
    // and is not scaled by the zoom: 30 moves column 320 to 350. The positions must be whole
    // numbers, as the loop also uses them as pixels.
    const SCase cases[] = {
        {{100, 50}, 0, {320, 240}},
        {{110, 50}, 0, {340, 240}},
        {{100, 60}, 0, {320, 260}}, // south is down
        {{90, 40}, 0, {300, 220}},
        {{100, 50}, 30, {350, 240}},
    };
    for (const SCase &c : cases) {
        TView view;
        view.Update(0, TWorldPoint(100, 50), 2.0f, 640, 480, Pi, c.offsetX);
        ExpectNear(c.screen, view.MapToScreenF(c.point), 1e-3, "float");
        // MapToScreen drops the fraction, so a rounding error that gave 319.9999 would show as
        // 319. The extra 0.01 m is 0.02 pixels here, which keeps clear of the border.
        EXPECT_EQ(QPoint(int(c.screen.x()), int(c.screen.y())),
                  view.MapToScreen(TWorldPoint(c.point.x + 0.01f, c.point.y + 0.01f)));
        const TWorldPoint back = view.MapToWorld(QPoint(int(c.screen.x()), int(c.screen.y())));
        EXPECT_NEAR(c.point.x, back.x, 1e-3);
        EXPECT_NEAR(c.point.y, back.y, 1e-3);
    }
}

// A heading h points along (sin h, cos h) in the world, and that direction goes up the screen: 0
// sends +y up, pi/2 sends +x up and pi sends -y up, which matches mode 0. With a panel height of
// 272 the camera row moves from 240 to 360, three quarters down, so 5 m at zoom 2 below it is row
// 370.
TEST(View, RotatingViewTurnsTheHeadingUpTheScreen)
{
    struct SCase
    {
        const char *name;
        int screenHeight;
        float heading;
        TWorldPoint point;
        QPointF screen;
    };
    // Camera (0, 0), zoom 2, 640 x 480.
    const SCase cases[] = {
        {"heading south, like the fixed view", 480, Pi, {10, 5}, {340, 250}},
        {"small panel: camera in the lower quarter", 272, Pi, {10, 5}, {340, 370}},
        {"heading south: camera point", 480, Pi, {0, 0}, {320, 240}},
        {"heading north: +y is up", 480, 0.0f, {0, 10}, {320, 220}},
        {"heading north: east is left", 480, 0.0f, {10, 0}, {300, 240}},
        {"heading east: east is up", 480, Pi / 2, {10, 0}, {320, 220}},
    };
    for (const SCase &c : cases) {
        ScreenHeight panel(c.screenHeight);
        TView view;
        view.Update(1, TWorldPoint(0, 0), 2.0f, 640, 480, c.heading, 0);
        ExpectNear(c.screen, view.MapToScreenF(c.point), 1e-3, c.name);
        EXPECT_EQ(0, view.GetSkyHeight()) << c.name;
        EXPECT_EQ(0, view.GetGroundHeight()) << c.name;
    }
}

// At zoom 1 the row is 94 + 64800 / d, with d the metres ahead of the eye. The camera point has d
// = 360 / 1.4 = 257.14, which gives 94 + 252 = 346. At 1e6 m only 0.065 pixels remain above 94,
// within the tolerance of 0.5.
TEST(View, PerspectiveDrawsTheCameraPointAtAFixedRowAtAnyZoom)
{
    for (float zoom : {0.5f, 1.0f, 2.0f, 8.0f}) {
        for (float heading : {Pi, 0.3f}) {
            TView view;
            view.Update(2, TWorldPoint(40, -70), zoom, 640, 480, heading, 0);
            EXPECT_EQ(120, view.GetSkyHeight());
            EXPECT_EQ(360, view.GetGroundHeight());
            ExpectNear(QPointF(320, 346), view.MapToScreenF(TWorldPoint(40, -70)), 1e-3, "camera point");
            // Far ahead the plane meets the vanishing row.
            const TWorldPoint ahead(40 + 1e6f * std::sin(heading), -70 + 1e6f * std::cos(heading));
            ExpectNear(QPointF(320, 94), view.MapToScreenF(ahead), 0.5, "far ahead");
        }
    }
}

TEST(View, PerspectiveMapsPointsAtOrBehindTheEyeToTheSentinel)
{
    TView view;
    // Looking north from (0, 0): the eye stands 360 / 1.4 m south of the camera.
    view.Update(2, TWorldPoint(0, 0), 1.0f, 640, 480, Pi, 0);
    const float eyeY = 360.0f / 1.4f;
    // Behind the eye the weight is negative, and dividing by it would mirror the point into the
    // picture. INT_MAX in both coordinates marks such a point instead.
    for (const TWorldPoint &point : {TWorldPoint(0, eyeY + 0.01f), TWorldPoint(5, eyeY + 10), TWorldPoint(-50, 2000)}) {
        EXPECT_EQ(QPoint(INT_MAX, INT_MAX), view.MapToScreen(point));
        EXPECT_EQ(QPointF(INT_MAX, INT_MAX), view.MapToScreenF(point));
    }
    EXPECT_LT(view.MapToScreenF(TWorldPoint(0, eyeY - 1)).y(), 1e6);
    // Points further off than the int range are held to it in whole pixels.
    view.Update(0, TWorldPoint(0, 0), 1e6f, 640, 480, Pi, 0);
    // 1e4 m at 1e6 pixels per metre is 1e10 pixels, past the int limit of about 2.1e9. Each
    // coordinate is clamped to its own end, so INT_MAX in x alone is not the sentinel.
    EXPECT_EQ(QPoint(INT_MAX, INT_MIN), view.MapToScreen(TWorldPoint(1e4f, -1e4f)));
}

TEST(View, ProjectSegmentCutsAtTheNearWeight)
{
    TView view;
    view.Update(2, TWorldPoint(0, 0), 1.0f, 640, 480, Pi, 0);
    const float eyeY = 360.0f / 1.4f;
    QPointF a, b;

    // From behind the eye to ahead of the camera: the near end moves to the weight 0.01,
    // 3.6 m ahead of the eye, on the centre column.
    ASSERT_TRUE(view.ProjectSegment(TWorldPoint(0, eyeY + 40), TWorldPoint(0, -100), a, b, 640, 480));
    EXPECT_NEAR(320, a.x(), 1e-2);
    // So close to the eye the row moves by about 5000 pixels per metre, so 0.2 mm of rounding
    // already shifts it by one pixel. Hence the wide tolerance.
    EXPECT_NEAR(94 + 64800 / 3.6, a.y(), 1.0);
    ExpectNear(view.MapToScreenF(TWorldPoint(0, -100)), b, 1e-3, "far end");

    EXPECT_FALSE(view.ProjectSegment(TWorldPoint(0, eyeY + 40), TWorldPoint(3, eyeY + 1), a, b, 640, 480));
    // Wholly to one side of the screen.
    EXPECT_FALSE(view.ProjectSegment(TWorldPoint(-900, -50), TWorldPoint(-800, -60), a, b, 640, 480));
}

TEST(View, TopViewsRejectEverySegmentAboveAHundredPixelsPerMetre)
{
    struct SCase
    {
        int mode;
        float zoom;
        bool projected;
    };
    // A top view gives each point the weight 1 / zoom, and the near weight is 0.01. Zoom 99 gives
    // 0.0101 and passes; zoom 101 gives 0.0099, so the whole segment lies before the cut, although
    // it is centred on the camera and well inside the screen.
    const SCase cases[] = {{0, 50, true}, {1, 50, true}, {0, 99, true}, {0, 101, false}, {1, 150, false}};
    for (const SCase &c : cases) {
        TView view;
        view.Update(c.mode, TWorldPoint(10, 10), c.zoom, 640, 480, Pi, 0);
        QPointF a, b;
        EXPECT_EQ(c.projected, view.ProjectSegment(TWorldPoint(9.9f, 10), TWorldPoint(10.1f, 10), a, b, 640, 480))
            << c.mode << " at " << c.zoom;
        if (c.projected) {
            ExpectNear(view.MapToScreenF(TWorldPoint(9.9f, 10)), a, 1e-2, "start");
            ExpectNear(view.MapToScreenF(TWorldPoint(10.1f, 10)), b, 1e-2, "end");
        }
    }
}

TEST(View, ProjectPointsLeavesTheDivideToTheCaller)
{
    const TWorldPoint points[] = {{0, 0}, {25, -40}};
    QPointF out[2];
    double weights[2];
    TView view;
    view.Update(0, TWorldPoint(0, 0), 4.0f, 640, 480, Pi, 0);
    view.ProjectPoints(points, out, weights, 2);
    for (int i = 0; i < 2; ++i) {
        // The output is the pixel position times the weight. The camera point comes out as (80,
        // 60), and dividing by 0.25 gives the screen centre (320, 240).
        EXPECT_NEAR(0.25, weights[i], 1e-9);
        ExpectNear(view.MapToScreenF(points[i]), out[i] / weights[i], 1e-6, "top view");
    }
    // In the perspective view the weight is the distance ahead of the eye in ground
    // heights.
    view.Update(2, TWorldPoint(0, 0), 1.0f, 640, 480, Pi, 0);
    view.ProjectPoints(points, out, weights, 2);
    EXPECT_NEAR((360.0 / 1.4) / 360.0, weights[0], 1e-5);
    EXPECT_NEAR((360.0 / 1.4 + 40.0) / 360.0, weights[1], 1e-5);
}

TEST(View, UnknownModeUsesTheFixedViewButKeepsTheMode)
{
    // The heading is 1.0 and not pi because the rotating view at pi can equal the fixed one; only
    // another heading tells the two apart.
    TView fixed;
    fixed.Update(0, TWorldPoint(3, 4), 2.0f, 640, 480, 1.0f, 0);
    TView other;
    other.Update(5, TWorldPoint(3, 4), 2.0f, 640, 480, 1.0f, 0);
    EXPECT_EQ(fixed.GetTransform(), other.GetTransform());
    EXPECT_EQ(0, other.GetSkyHeight());
    other.Update(2, TWorldPoint(3, 4), 2.0f, 640, 480, 1.0f, 0);
    EXPECT_EQ(120, other.GetSkyHeight());
}

TEST(View, ArrayMappingsRefuseTooSmallOutputs)
{
    TView view;
    view.Update(0, TWorldPoint(0, 0), 1.0f, 100, 100, Pi, 0);
    const TWorldPoint points[] = {{1, 2}, {-3, 4}, {5, -6}};
    QPoint out[3] = {{7, 7}, {7, 7}, {7, 7}};
    QPointF outF[3];
    // The last two arguments are the number of points and the room in the output. With room for 2
    // of 3 nothing is written, not even the points that would fit; success returns 0, also for no
    // points.
    EXPECT_EQ(-1, view.MapToScreen(points, out, 3, 2));
    EXPECT_EQ(QPoint(7, 7), out[0]);
    EXPECT_EQ(-1, view.MapToScreenF(points, outF, 3, 2));
    EXPECT_EQ(0, view.MapToScreen(points, out, 0, 2));
    EXPECT_EQ(0, view.MapToScreen(points, out, 3, 3));
    EXPECT_EQ(0, view.MapToScreenF(points, outF, 3, 3));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view.MapToScreen(points[i]), out[i]);
        EXPECT_EQ(view.MapToScreenF(points[i]), outF[i]);
    }
}

TEST(View, StripMappingFillsTheScreenPointsOfEveryWorldPoint)
{
    TView view;
    view.Update(0, TWorldPoint(0, 0), 1.0f, 100, 100, Pi, 0);
    auto strip = std::make_unique<TSegmentStrip>();
    auto stripF = std::make_unique<TSegmentStripF>();
    for (const TWorldPoint &point : {TWorldPoint(1.7f, 2.2f), TWorldPoint(-60.6f, 4), TWorldPoint(5, -6.5f)}) {
        strip->AddPoint(point);
        stripF->AddPoint(point);
    }
    view.MapSegmentStrip(*strip);
    view.MapSegmentStrip(*stripF);
    ASSERT_EQ(3, strip->GetRenderedCount());
    ASSERT_EQ(3, stripF->GetRenderedCount());
    // The camera is at pixel (50, 50), so 1.7 becomes 51.7 and then 51, while -60.6 becomes -10.6
    // and then -10, not -11.
    EXPECT_EQ(QPoint(51, 52), strip->m_ScreenPoints[0]);
    EXPECT_EQ(QPoint(-10, 54), strip->m_ScreenPoints[1]); // towards zero
    ExpectNear(QPointF(55, 43.5), stripF->m_ScreenPoints[2], 1e-4, "floating");
}

TEST(View, FrustumOverflowOfTurningViewsIsReportedAndTheFrameGoesOn)
{
    struct SCase
    {
        int mode;
        TWorldPoint camera;
        const char *report; // null: nothing reported
    };
    const SCase cases[] = {
        {0, {150000, 0}, nullptr},
        {1, {150000, 0}, "TRotationTransformation::GetFrustum failed"},
        {2, {150000, 0}, "TPerspectiveTransformation::GetFrustum failed"},
        {1, {500, -300}, nullptr},
        {2, {500, -300}, nullptr},
    };
    for (const SCase &c : cases) {
        TTroubleCodeManager manager;
        TroubleCodeManager = &manager;
        TView view;
        view.Update(c.mode, c.camera, 1.0f, 640, 480, 2.0f, 0);
        TFrustum frustum;
        view.GetFrustum(frustum);
        // The global points at a local manager, so it is cleared before the first ASSERT below; an
        // early return would otherwise leave it dangling for later tests.
        TroubleCodeManager = nullptr;

        const QVector<STroubleCodeReport> reports = manager.GetReports();
        if (!c.report) {
            EXPECT_TRUE(reports.isEmpty()) << c.mode;
        } else {
            ASSERT_EQ(1, reports.size()) << c.mode;
            EXPECT_EQ(20001, reports[0].code);
            EXPECT_EQ(0, reports[0].category);
            EXPECT_EQ("E", reports[0].type);
            EXPECT_EQ(c.report, reports[0].text);
        }
        // The frustum holds the view quad either way: the ground under the top-left
        // screen corner.
        const TWorldPoint topLeft = view.MapToWorld(QPoint(0, view.GetSkyHeight()));
        // The corner is taken at the sky height because in perspective the rows above the
        // vanishing row 94 have no ground under them; row 120 does. In the top views the sky
        // height is 0.
        EXPECT_NEAR(topLeft.x, frustum.GetQuad().Edge2().Start().x, 1e-2) << c.mode;
        EXPECT_NEAR(topLeft.y, frustum.GetQuad().Edge2().Start().y, 1e-2) << c.mode;
    }
}

} // namespace

} // namespace view_test
