/*
 * Draws on small off-screen surfaces and compares the resulting pixels with expected ones worked
 * out by hand. Nearly all fixture tests follow the same path: Make builds a fresh surface, a
 * drawing call changes the back image, and Back or Drawn reads it straight from memory. Tables of
 * cases run through one loop, and each failure message carries what identifies its case. The swap
 * tests read the front image instead, which has to be locked and unlocked around the access. One
 * test runs a renderer thread against a reader to show that a swap hands over whole frames, and
 * the last ones cover the line handlers and a failing allocation.
 */
#include "TRenderSurface.h"
#include "TScreenLineDrawer.h"
#include "TScreenLineMinDist.h"
#include "TSegmentStrip.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace render_surface_test {

namespace {

constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;
constexpr QRgb Red = 0xFFFF0000u;

using Pixels = std::set<std::pair<int, int>>;

// A surface cleared to opaque black, drawing in white.
class SurfaceTest : public ::testing::Test
{
protected:
    // Replaces the current surface, so a test can call it once per case and start again from
    // black. Pointers obtained from the earlier surface are dead afterwards.
    void Make(int width, int height, bool doubleBuffered = true)
    {
        m_Surface = std::make_unique<TRenderSurface>(width, height, doubleBuffered);
        m_Surface->SetBackgroundColor(QColor(0, 0, 0));
        m_Surface->ClearBackImage();
        m_Surface->SetColor(QColor(255, 255, 255));
    }

    // Treats the back image as 32-bit pixels in rows of exactly GetWidth() entries, without
    // padding. Neither coordinate is checked, so callers must stay inside the surface.
    QRgb Back(int x, int y) const { return m_Surface->GetBackBits()[y * m_Surface->GetWidth() + x]; }

    // Every pixel of the back image that is no longer black.
    Pixels Drawn() const
    {
        // A pixel painted in opaque black cannot be told from an untouched one, so tests that use
        // this must draw in another colour.
        Pixels drawn;
        for (int y = 0; y < m_Surface->GetHeight(); ++y)
            for (int x = 0; x < m_Surface->GetWidth(); ++x)
                if (Back(x, y) != Black)
                    drawn.insert({x, y});
        return drawn;
    }

    // Null until a test calls Make; the fixture has no SetUp that would do it.
    std::unique_ptr<TRenderSurface> m_Surface;
};

// Both ends are included: Row(10, 10, 19) holds ten pixels. With toX below fromX the set is empty.
Pixels Row(int y, int fromX, int toX)
{
    Pixels pixels;
    for (int x = fromX; x <= toX; ++x)
        pixels.insert({x, y});
    return pixels;
}

// Both corners are included, so Square(9, 9, 11, 11) is three by three pixels.
Pixels Square(int x0, int y0, int x1, int y1)
{
    Pixels pixels;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            pixels.insert({x, y});
    return pixels;
}

TEST(RenderSurfaceClip, CutsAtEachEdgeAndRejectsWhatLiesOutsideOrAlongAnEdge)
{
    struct SCase
    {
        const char *name;
        QPointF p, q;
        bool accepted;
        QPointF clippedP, clippedQ;
    };
    // The clip rectangle is 0 to 10 both ways. From (-10, 0) to (10, 10) the line reaches x = 0
    // halfway, at y = 5. From (5, 5) to (15, 25) it climbs two per column and meets y = 10 at x =
    // 7.5, before the right edge matters. A line running along the left edge is rejected, while
    // one that merely ends there is kept unchanged.
    const SCase cases[] = {
        {"inside", {2, 3}, {8, 9}, true, {2, 3}, {8, 9}},
        {"crosses left", {-10, 0}, {10, 10}, true, {0, 5}, {10, 10}},
        {"crosses right and bottom", {5, 5}, {15, 25}, true, {5, 5}, {7.5, 10}},
        {"both left", {-5, 1}, {-1, 9}, false, {}, {}},
        {"both below", {1, 11}, {9, 30}, false, {}, {}},
        {"on the left edge", {0, 1}, {0, 9}, false, {}, {}},
        {"end on the edge stays", {0, 4}, {6, 4}, true, {0, 4}, {6, 4}},
    };
    for (const SCase &c : cases) {
        // ClipLine writes the clipped ends back into its arguments, so it works on copies of the
        // table's points.
        QPointF p = c.p;
        QPointF q = c.q;
        EXPECT_EQ(c.accepted, TRenderSurface::ClipLine(p, q, 0, 0, 10, 10)) << c.name;
        // After a rejection the end points are left unchecked; callers get no promise about them.
        if (c.accepted) {
            EXPECT_NEAR(c.clippedP.x(), p.x(), 1e-9) << c.name;
            EXPECT_NEAR(c.clippedP.y(), p.y(), 1e-9) << c.name;
            EXPECT_NEAR(c.clippedQ.x(), q.x(), 1e-9) << c.name;
            EXPECT_NEAR(c.clippedQ.y(), q.y(), 1e-9) << c.name;
        }
    }
}

TEST_F(SurfaceTest, PixelLineWritesTheLineWithoutItsEndPixel)
{
    struct SCase
    {
        const char *name;
        QPoint a, b;
        bool drawn;
        Pixels pixels;
    };
    // The start pixel is written and the end pixel is not, whichever way the line runs: 10 to 20
    // lights 10 to 19, but 20 to 10 lights 20 down to 11. Equal ends are the exception and light
    // their one pixel. The cut line begins at column 1, since column 0 belongs to the border, yet
    // a line running along column 1 is rejected just as ClipLine rejects one along an edge.
    const SCase cases[] = {
        {"single pixel", {10, 10}, {10, 10}, true, {{10, 10}}},
        {"horizontal", {10, 10}, {20, 10}, true, Row(10, 10, 19)},
        {"backwards", {20, 12}, {10, 12}, true, Row(12, 11, 20)},
        {"steep", {5, 5}, {5, 9}, true, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
        {"diagonal", {3, 3}, {6, 6}, true, {{3, 3}, {4, 4}, {5, 5}}},
        {"cut at the 1-pixel border", {-10, 10}, {5, 10}, true, Row(10, 1, 4)},
        {"on the border only", {1, 5}, {1, 50}, false, {}},
        {"single pixel on the border", {0, 10}, {0, 10}, false, {}},
        {"wholly outside", {-10, -10}, {-5, -20}, false, {}},
    };
    for (const SCase &c : cases) {
        Make(64, 64);
        // The return value says whether the line was drawn at all; the integer strip's count
        // depends on the same distinction.
        EXPECT_EQ(c.drawn, m_Surface->DrawPixelLine(c.a, c.b)) << c.name;
        EXPECT_EQ(c.pixels, Drawn()) << c.name;
        for (const auto &pixel : c.pixels)
            EXPECT_EQ(White, Back(pixel.first, pixel.second)) << c.name;
    }
}

TEST_F(SurfaceTest, AntialiasedLineBlendsByDistanceFromTheLine)
{
    // Long lines: interior columns carry the whole weight on the row the line runs
    // through, or half on each of the two rows it runs between.
    Make(64, 64);
    m_Surface->DrawAntialiasedLine(QPointF(5, 10), QPointF(40, 10));
    // The columns next to both ends are left out, because their weights depend on how the ends are
    // treated.
    for (int x = 7; x < 39; ++x) {
        EXPECT_EQ(White, Back(x, 10)) << x;
        EXPECT_EQ(Black, Back(x, 11)) << x;
    }
    Make(64, 64);
    m_Surface->DrawAntialiasedLine(QPointF(5, 20.5), QPointF(40, 20.5));
    for (int x = 7; x < 39; ++x) {
        // Half of 255 is 127.5, which is cut down to 127, or 0x7F, on both rows.
        EXPECT_EQ(0xFF7F7F7Fu, Back(x, 20)) << x;
        EXPECT_EQ(0xFF7F7F7Fu, Back(x, 21)) << x;
    }
    // A steep line runs along the rows with the roles exchanged.
    Make(64, 64);
    m_Surface->DrawAntialiasedLine(QPointF(30.5, 5), QPointF(30.5, 40));
    for (int y = 7; y < 39; ++y) {
        EXPECT_EQ(0xFF7F7F7Fu, Back(30, y)) << y;
        EXPECT_EQ(0xFF7F7F7Fu, Back(31, y)) << y;
    }
}

TEST_F(SurfaceTest, ShortAntialiasedLinesDrawAtMostTheirEndColumns)
{
    struct SCase
    {
        const char *name;
        QPointF a, b;
        std::set<int> columns;
    };
    // A line inside one column, or between two neighbouring ones, has no interior and leaves just
    // its end columns. Equal ends draw nothing here, unlike DrawPixelLine, which lights one pixel.
    // The last line stays left of x = 2 over its whole length, so the margin removes it.
    const SCase cases[] = {
        {"within one column", {10.2, 10}, {10.4, 10.1}, {10}},
        {"two end columns", {10.2, 10}, {11.3, 10.1}, {10, 11}},
        {"same fixed-point position", {10.5, 10}, {10.5, 10}, {}},
        {"outside the 2-pixel margin", {1, 1}, {1.5, 30}, {}},
    };
    for (const SCase &c : cases) {
        Make(32, 32);
        m_Surface->DrawAntialiasedLine(c.a, c.b);
        // Rows and weights are dropped, so the comparison covers which columns were touched and
        // not how brightly.
        std::set<int> columns;
        for (const auto &pixel : Drawn())
            columns.insert(pixel.first);
        EXPECT_EQ(c.columns, columns) << c.name;
    }
}

TEST_F(SurfaceTest, DrawLineSmoothsOnlyLinesThatAreNeitherHorizontalNorVertical)
{
    struct SCase
    {
        const char *name;
        QPointF a, b;
        bool blended;
    };
    // The straight lines lie at a half coordinate on purpose: smoothed, they would spread over two
    // rows or columns at half weight, as the test above shows, and be noticed as blended.
    const SCase cases[] = {
        {"horizontal", {5, 10.5}, {50, 10.5}, false},
        {"vertical", {20.5, 5}, {20.5, 50}, false},
        {"diagonal", {5, 5}, {50, 37}, true},
    };
    for (const SCase &c : cases) {
        Make(64, 64);
        m_Surface->DrawLine(c.a, c.b, true);
        // Becomes true as soon as one drawn pixel is something other than pure white, meaning the
        // line was mixed with the background.
        bool blended = false;
        for (const auto &pixel : Drawn())
            blended = blended || Back(pixel.first, pixel.second) != White;
        EXPECT_EQ(c.blended, blended) << c.name;
        // The painter is shared by later drawing calls, so the smoothing hint must not stay
        // switched on after the line.
        EXPECT_FALSE(m_Surface->GetPainter()->testRenderHint(QPainter::Antialiasing)) << c.name;
    }
}

TEST_F(SurfaceTest, PlotPointFillsASquareCutAtTheImageBorder)
{
    struct SCase
    {
        QPoint p;
        int size;
        Pixels pixels;
    };
    // The square starts size / 2 pixels before the point, rounded down. Size 3 at 10 covers 9 to
    // 11, and size 4 covers 8 to 11, one more pixel on the low side. Size 2 at the origin would
    // cover -1 to 0, of which one pixel remains. Zero and negative sizes draw nothing.
    const SCase cases[] = {
        {{3, 4}, 1, {{3, 4}}},
        {{-1, 4}, 1, {}},
        {{0, 0}, 2, {{0, 0}}},
        {{0, 0}, 3, Square(0, 0, 1, 1)},
        {{10, 10}, 3, Square(9, 9, 11, 11)},
        {{10, 10}, 4, Square(8, 8, 11, 11)},
        {{31, 31}, 4, Square(29, 29, 31, 31)},
        {{10, 10}, 0, {}},
        {{10, 10}, -2, {}},
    };
    for (const SCase &c : cases) {
        Make(32, 32);
        // The colour has an alpha of 10, yet full red is expected below: points are written opaque
        // and not blended.
        m_Surface->PlotPoint(c.p, QColor(255, 0, 0, 10), c.size);
        EXPECT_EQ(c.pixels, Drawn()) << c.p.x() << "," << c.p.y() << " size " << c.size;
        for (const auto &pixel : c.pixels)
            EXPECT_EQ(Red, Back(pixel.first, pixel.second));
    }
}

TEST_F(SurfaceTest, FloatStripSkipsSegmentsWhollyBeyondOneSide)
{
    struct SCase
    {
        const char *name;
        std::vector<QPointF> points;
        int drawn;
        bool visible;
    };
    // A segment is skipped when both ends lie strictly beyond the same side. An end at x = 0 or x
    // = 640 is not beyond, so the segment counts as drawn, even on the right edge where no pixel
    // lights up. In the last case the third of four segments runs from x = -10 to x = -20 and is
    // skipped, which leaves three.
    const SCase cases[] = {
        {"one point", {{10, 10}}, 0, false},
        {"left of the surface", {{-5, 10}, {-1, 400}}, 0, false},
        {"touching the left edge", {{-5, 10}, {0, 400}}, 1, true},
        {"above", {{10, -1}, {300, -5}}, 0, false},
        {"right of the surface", {{700, 10}, {641, 20}}, 0, false},
        {"on the right edge", {{640, 10}, {700, 10}}, 1, false},
        {"below", {{10, 481}, {30, 500}}, 0, false},
        {"in and out", {{10, 10}, {100, 100}, {-10, 100}, {-20, 5}, {30, 30}}, 3, true},
    };
    for (const SCase &c : cases) {
        Make(640, 480);
        auto strip = std::make_unique<TSegmentStripF>();
        for (size_t i = 0; i < c.points.size(); ++i)
            strip->m_ScreenPoints[i] = c.points[i];
        // Counts points, not segments: n points give n - 1 segments, and a single point gives
        // none.
        strip->m_RenderedCount = int(c.points.size());
        EXPECT_EQ(c.drawn, m_Surface->DrawSegmentStrip(*strip, false, 1)) << c.name;
        EXPECT_EQ(c.visible, !Drawn().empty()) << c.name;
    }
}

TEST_F(SurfaceTest, IntegerStripCountsThePixelLinesDrawn)
{
    Make(64, 64);
    auto strip = std::make_unique<TSegmentStrip>();
    // Four segments: two lie inside, the third leaves the surface on its way to (-10, -10) and
    // still counts, and the fourth is wholly outside. That makes three.
    const QPoint points[] = {{10, 10}, {20, 10}, {20, 20}, {-10, -10}, {-20, -20}};
    std::copy(std::begin(points), std::end(points), strip->m_ScreenPoints);
    strip->m_RenderedCount = 5;
    EXPECT_EQ(3, m_Surface->DrawSegmentStrip(*strip));
    EXPECT_EQ(White, Back(15, 10));
    EXPECT_EQ(White, Back(20, 15));
}

TEST_F(SurfaceTest, FillBracketDecidesTheStyleOfThePolygonsInside)
{
    const QPointF square[] = {{4, 4}, {20, 4}, {20, 20}, {4, 20}};
    Make(32, 32);
    // Without an open bracket the polygon uses the colour and smoothing passed with it.
    m_Surface->DrawFilledPolygon(QColor(0, 0, 255), square, 4, 0.0, false);
    EXPECT_EQ(0xFF0000FFu, Back(12, 12));
    EXPECT_FALSE(m_Surface->GetPainter()->testRenderHint(QPainter::Antialiasing));

    Make(32, 32);
    m_Surface->BeginFill(QColor(255, 0, 0), 0.0, true);
    // Inside the bracket the blue and the false passed here give way to the red and the smoothing
    // given to BeginFill.
    m_Surface->DrawFilledPolygon(QColor(0, 0, 255), square, 4, 3.0, false);
    // Has to be checked before EndFill, which switches the hint off again.
    EXPECT_TRUE(m_Surface->GetPainter()->testRenderHint(QPainter::Antialiasing));
    m_Surface->EndFill();
    EXPECT_EQ(Red, Back(12, 12));
    EXPECT_FALSE(m_Surface->GetPainter()->testRenderHint(QPainter::Antialiasing));

    // Translucency comes from the fill colour.
    Make(32, 32);
    const QPoint corners[] = {{4, 4}, {20, 4}, {20, 20}, {4, 20}};
    m_Surface->DrawFilledPolygon(QColor(255, 255, 255, 128), corners, 4, false);
    // White at alpha 128 over black gives 255 * 128 / 255 = 128, which is 0x80.
    EXPECT_EQ(0x80u, qRed(Back(12, 12)));
}

TEST_F(SurfaceTest, OutlinesCirclesAndDashesDrawOnlyTheirLines)
{
    const QPoint square[] = {{4, 4}, {20, 4}, {20, 20}, {4, 20}};
    Make(32, 32);
    // The outline colour is used opaque whatever its alpha.
    m_Surface->DrawPolygonOutline(QColor(255, 0, 0, 10), 1, square, 4, false);
    EXPECT_EQ(Red, Back(12, 4));
    EXPECT_EQ(Red, Back(4, 12));
    EXPECT_EQ(Black, Back(12, 12));

    Make(32, 32);
    m_Surface->DrawCircle(QPoint(16, 16), 8.0f);
    // The circle passes through (16, 8) and (8, 16), eight pixels from its centre. Its edge may be
    // blended, so the check asks for any colour but black.
    EXPECT_NE(Black, Back(16, 8));
    EXPECT_NE(Black, Back(8, 16));
    EXPECT_EQ(Black, Back(16, 16));
    EXPECT_FALSE(m_Surface->GetPainter()->testRenderHint(QPainter::Antialiasing));

    // Dashes of ten pen widths and gaps of three.
    Make(64, 64);
    m_Surface->DrawDashedLine(QPointF(0, 10.5), QPointF(64, 10.5), false, 1.0);
    int lit = 0;
    for (int x = 0; x < 64; ++x)
        lit += Back(x, 10) == White ? 1 : 0;
    // Ten lit pixels in each period of thirteen give 640 / 13, or 49 in whole numbers. The
    // tolerance of three allows for where the pattern is cut and how dash ends are rounded.
    EXPECT_NEAR(64 * 10 / 13, lit, 3);
}

TEST_F(SurfaceTest, ImagesAreDrawnRotatedAndScaledAboutTheirTarget)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    // Colours the right half blue, so that a turn or a shift shows up as red and blue in the wrong
    // place.
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));

    Make(32, 32);
    m_Surface->DrawRotatedImage(image, QRectF(0, 0, 10, 10), 180.0f);
    // Half a turn about the centre of the target swaps the halves, bringing blue to the left.
    EXPECT_EQ(0xFF0000FFu, Back(2, 5));
    EXPECT_EQ(Red, Back(7, 5));

    Make(32, 32);
    // A QRect built from two corners includes both, so the target is 20 pixels wide and the scale
    // is two. Source columns 0 to 4 land on 0 to 9, the blue ones on 10 to 19, and column 20 stays
    // untouched.
    m_Surface->DrawImageScaled(image, QRect(QPoint(0, 0), QPoint(19, 19)));
    EXPECT_EQ(Red, Back(9, 19));
    EXPECT_EQ(0xFF0000FFu, Back(10, 19));
    EXPECT_EQ(Black, Back(20, 10));
}

TEST_F(SurfaceTest, SwapPublishesTheFrameAndKeepsTheFrameBeforeLastBehind)
{
    Make(16, 16);
    // Nothing drawn yet: the front image shows the background, not stale memory.
    QImage *front = m_Surface->LockFrontImage();
    EXPECT_EQ(Black, front->pixel(5, 5));
    m_Surface->UnlockFrontImage();

    m_Surface->SetBackgroundColor(QColor(255, 0, 0));
    m_Surface->ClearBackImage();
    m_Surface->SetOpacity(0.5f);
    m_Surface->SwapBuffers();
    // The opacity of 0.5 set before the swap must not carry over into the next frame, and the
    // painter must be ready to draw again at once.
    EXPECT_DOUBLE_EQ(1.0, m_Surface->GetPainter()->opacity());
    EXPECT_TRUE(m_Surface->GetPainter()->isActive());

    m_Surface->SetBackgroundColor(QColor(0, 255, 0));
    m_Surface->ClearBackImage();
    m_Surface->SwapBuffers();
    front = m_Surface->LockFrontImage();
    EXPECT_EQ(0xFF00FF00u, front->pixel(5, 5));
    m_Surface->UnlockFrontImage();
    // The two images trade places, so after the second swap the red frame is the back image again.
    // A swap does not clear it; a renderer that wants an empty frame has to call ClearBackImage.
    EXPECT_EQ(Red, Back(5, 5));
}

TEST_F(SurfaceTest, SingleBufferedSurfaceShowsItsOneFrameAfterTheSwap)
{
    Make(24, 20, false);
    m_Surface->PlotPoint(QPoint(3, 4), QColor(255, 0, 0), 1);
    m_Surface->SwapBuffers();

    QImage page(24, 20, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    m_Surface->DrawFrontImage(&painter, QRect(0, 0, 24, 20), QRect(0, 0, 24, 20));
    // Ends painting on the page before its pixels are read.
    painter.end();
    EXPECT_EQ(Red, page.pixel(3, 4));
    EXPECT_EQ(Black, page.pixel(4, 4));

    // Once the frame is out there is nothing left to draw on.
    m_Surface->PlotPoint(QPoint(3, 4), QColor(0, 0, 255), 3);
    EXPECT_FALSE(m_Surface->DrawPixelLine(QPoint(2, 2), QPoint(10, 10)));
    m_Surface->DrawAntialiasedLine(QPointF(3, 3), QPointF(12, 9));
    // The blue square of size 3 would have covered (3, 4), so red there shows that the late calls
    // left the published frame alone.
    EXPECT_EQ(Red, m_Surface->LockFrontImage()->pixel(3, 4));
    m_Surface->UnlockFrontImage();
}

TEST(RenderSurfaceThreads, GuiThreadNeverSeesAHalfDrawnFrame)
{
    constexpr int Width = 400;
    constexpr int Height = 300;
    TRenderSurface surface(Width, Height, true);
    std::atomic<bool> stop{false};
    std::atomic<int> framesDrawn{0};

    // Each frame is cleared to one colour and then painted over row by row in another:
    // a finished frame is one colour, a half-drawn one two.
    std::thread renderer([&] {
        for (int frame = 1; !stop; ++frame) {
            // The background has no blue and the painted colour has full blue, so the two differ
            // in every frame, whatever the counter is.
            surface.SetBackgroundColor(QColor(frame % 256, 0, 0));
            surface.ClearBackImage();
            const QRgb colour = qRgb(0, frame % 256, 255);
            for (int y = 0; y < Height; y += 10) {
                // The square is as wide as the surface and reaches 200 rows up and 199 down from
                // its centre. The first one already covers rows 0 to 204, and the one at y = 100
                // reaches the last row, so a frame is two-coloured only during the early steps.
                surface.PlotPoint(QPoint(Width / 2, y + 5), colour, Width);
                // Gives the reader a chance to run while the frame is still unfinished.
                std::this_thread::yield();
            }
            surface.SwapBuffers();
            ++framesDrawn;
        }
    });

    // The map widget's paint event copies through the painter; other readers lock the
    // front image and may take their time.
    auto uniform = [](const QImage &image) {
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != first)
                    return false;
        return true;
    };
    // Holds distinct colours, so reading the same frame twice does not count as progress. The
    // colours repeat after 256 frames, well above the twenty needed.
    std::set<QRgb> framesSeen;
    bool allWhole = true;
    QImage target(Width, Height, QImage::Format_RGB32);
    QImage scaled(2 * Width, 2 * Height, QImage::Format_RGB32);
    // Until twenty frames were seen whole: it takes about two seconds alone, and 20 s once
    // saw only nineteen on two loaded cores; the bound only ends a renderer that stopped.
    QElapsedTimer clock;
    clock.start();
    // Stops at the first torn frame, or once twenty different frames were seen and fifty drawn.
    // Even and odd reads alternate between the two ways of reaching the front image.
    for (int read = 0; allWhole && (framesSeen.size() < 20 || framesDrawn < 50) && clock.elapsed() < 300000; ++read) {
        if (read % 2 == 0) {
            // Scaled up, as on a larger widget, which keeps the copy busy for a while.
            QPainter painter(&scaled);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The target rectangle comes first and the source second, here a copy at twice the
            // size.
            surface.DrawFrontImage(&painter, QRect(0, 0, 2 * Width, 2 * Height), QRect(0, 0, Width, Height));
            painter.end();
            allWhole = uniform(scaled);
        } else {
            const QImage *front = surface.LockFrontImage();
            for (int y = 0; y < Height; ++y) {
                std::memcpy(target.scanLine(y), front->constScanLine(y), size_t(Width) * 4);
                // Yields with the lock still held, so the renderer can run into a swap while the
                // copy is incomplete.
                if (y % 30 == 0)
                    std::this_thread::yield();
            }
            surface.UnlockFrontImage();
            // Checks the copy after unlocking, which keeps the slow pixel scan out of the locked
            // stretch.
            allWhole = uniform(target);
        }
        framesSeen.insert((read % 2 == 0 ? scaled : target).pixel(0, 0));
    }
    // Must come before the join, which would otherwise wait forever. The expectations follow the
    // join, so the thread has ended whatever they find.
    stop = true;
    renderer.join();
    EXPECT_TRUE(allWhole);
    EXPECT_GE(framesSeen.size(), 20u);
}

TEST_F(SurfaceTest, ScreenLineDrawerPicksThePrimitiveByWidthAndSmoothing)
{
    struct SCase
    {
        int width;
        bool smooth;
        std::vector<QRgb> column; // rows 8 to 13 of column 20
    };
    // At y = 10.5 the smoothed thin line puts half its weight on each of rows 10 and 11. The line
    // of width 4 fills rows 9 to 12 in plain white, leaving rows 8 and 13 black.
    const SCase cases[] = {
        {1, true, {Black, Black, 0xFF7F7F7Fu, 0xFF7F7F7Fu, Black, Black}},
        {4, false, {Black, White, White, White, White, Black}},
    };
    for (const SCase &c : cases) {
        Make(64, 64);
        // Built after Make, because it is given a plain pointer to the surface that Make has just
        // created.
        TScreenLineDrawer drawer(m_Surface.get(), c.width, c.smooth);
        drawer.HandleLine(QPointF(5, 10.5), QPointF(50, 10.5));
        std::vector<QRgb> column;
        for (int y = 8; y < 14; ++y)
            column.push_back(Back(20, y));
        EXPECT_EQ(c.column, column) << c.width << " " << c.smooth;
    }
    // Thin and not smooth: one row, in the pure colour.
    Make(64, 64);
    TScreenLineDrawer drawer(m_Surface.get(), 1, false);
    drawer.HandleLine(QPointF(5, 10.5), QPointF(50, 10.5));
    // Counts rows instead of naming one, since at y = 10.5 either row 10 or row 11 would do.
    int rows = 0;
    for (int y = 8; y < 14; ++y)
        rows += Back(20, y) == White ? 1 : 0;
    EXPECT_EQ(1, rows);
}

TEST(ScreenLineMinDist, KeepsTheFirstOfTheClosestSegmentsWithinTheRadius)
{
    struct SCase
    {
        const char *name;
        float radius;
        std::vector<std::pair<QPointF, QPointF>> segments;
        float distance;
        QPoint nearest;
    };
    // Distances are measured from (10, 10). Past the end of a segment its end point counts: (4, 3)
    // is 6 and 7 away. The nearest pixel drops its fraction, 12.7 becoming 12, while the distance
    // keeps it at 2.7. When nothing lies within the radius, the distance stays at the radius and
    // the pixel at (0, 0).
    const SCase cases[] = {
        {"tie keeps the first", 50, {{{0, 0}, {20, 0}}, {{0, 20}, {20, 20}}}, 10, {10, 0}},
        {"closer one wins", 50, {{{0, 0}, {20, 0}}, {{0, 15}, {20, 15}}}, 5, {10, 15}},
        {"beyond the end", 50, {{{0, 0}, {4, 3}}}, std::hypot(6.0f, 7.0f), {4, 3}},
        {"nearest truncated", 50, {{{-5, 12.7}, {25, 12.7}}}, 2.7f, {10, 12}},
        {"outside the radius", 3, {{{0, 0}, {20, 0}}}, 3, {0, 0}},
    };
    for (const SCase &c : cases) {
        TScreenLineMinDist finder(QPoint(10, 10), c.radius);
        // The order of the segments matters: at equal distance a later one does not replace an
        // earlier one.
        for (const auto &segment : c.segments)
            finder.HandleLine(segment.first, segment.second);
        EXPECT_NEAR(c.distance, finder.GetShortestDistance(), 1e-4) << c.name;
        EXPECT_EQ(c.nearest, finder.GetNearestPixel()) << c.name;
    }
}

using RenderSurfaceDeathTest = SurfaceTest;

TEST_F(RenderSurfaceDeathTest, FailedPixelAllocationEndsTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // One image of this size needs 2^40 pixels of four bytes, or 4 TiB. The text is a pattern that
    // the dying process must have matched on its error output, so changing that message breaks the
    // test.
    EXPECT_DEATH(TRenderSurface(1 << 20, 1 << 20, true), "pixel buffer");
}

} // namespace

} // namespace render_surface_test
