/*
 * Draws a frame into one of two images laid over aligned pixel buffers and swaps them under a
 * mutex, so another thread can copy the finished one. Shapes, text and images go through a
 * QPainter held open on the back image, while point and pixel-line calls write the same memory
 * through m_BackBits. A frame runs ClearBackImage, the drawing calls, then SwapBuffers, which
 * moves painter, pointer and stride to the other image together. The current colour serves both
 * paths and outlives a swap.
 */
#include "TRenderSurface.h"

#include "TLocalTime.h"
#include "TSegmentStrip.h"

#include <QColor>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Two points are stored per segment, so 1000 segments fit before the list has to grow.
constexpr int SegmentPointCapacity = 2000;

// Pixels are read and written as 128-bit vectors elsewhere, so both buffers are
// 16-byte aligned. A surface without its pixels cannot draw anything and every
// primitive would write through a null pointer, so a failure ends the program.
uchar *AllocatePixels(int width, int height)
{
    // Negative sizes count as zero, and the 16-byte minimum gives even an empty surface a real
    // block. Widening to size_t before multiplying keeps large sizes from overflowing int; 800 x
    // 600 needs 1,920,000 bytes.
    const size_t bytes = std::max<size_t>(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, 16);
    void *block = nullptr;
    if (posix_memalign(&block, 16, bytes) != 0)
        qFatal("TRenderSurface: cannot allocate the %d x %d pixel buffer", width, height);
    return static_cast<uchar *>(block);
}

// A cosmetic pen stays one pixel wide under any painter transform. The alpha byte of colour is
// ignored, so the pen is opaque.
QPen CosmeticPen(QRgb colour)
{
    QPen pen(QColor::fromRgb(colour), 0);
    pen.setCosmetic(true);
    return pen;
}

// QRect::right() is left + width - 1, so adding 1 restores the full width: left 10 and right 109
// give 100.
QRectF InclusiveRect(const QRect &rect)
{
    return QRectF(rect.left(), rect.top(), rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1);
}

template <typename TPoint>
void DrawOutline(QPainter *painter, const QColor &colour, int width, const TPoint *points, int count, bool antialias)
{
    painter->setPen(QPen(QColor::fromRgb(colour.rgb()), width));
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    painter->drawPolygon(points, count, Qt::OddEvenFill);
    painter->setRenderHint(QPainter::Antialiasing, false);
}

// Fixed point with 10 fractional bits.
constexpr int One = 1024;
constexpr int Half = 512;

// Clearing the low 10 bits rounds down to a whole pixel, also below zero: 2600 becomes 2048, and
// -1 becomes -1024.
int FloorToPixel(int fixed)
{
    return fixed & ~(One - 1);
}

} // namespace

TRenderSurface::TRenderSurface(int width, int height, bool doubleBuffered) : m_Width(width), m_Height(height)
{
    m_PixelBuffer1 = AllocatePixels(width, height);
    m_PixelBuffer2 = AllocatePixels(width, height);
    m_FirstImage = QImage(m_PixelBuffer1, width, height, QImage::Format_RGB32);
    // The 0 x 0 image is null. Once a single-buffered surface has swapped, PointBackAt therefore
    // leaves the painter closed and m_BackBits null, which the pixel primitives test before
    // writing.
    m_SecondImage = doubleBuffered ? QImage(m_PixelBuffer2, width, height, QImage::Format_RGB32)
                                   : QImage(m_PixelBuffer2, 0, 0, QImage::Format_RGB32);
    // A paint before the first swap shows the background, not whatever the memory held.
    m_FirstImage.fill(m_BackgroundColor);
    m_SecondImage.fill(m_BackgroundColor);
    m_Painter = new QPainter;
    PointBackAt(m_FirstImage);
    m_SegmentPoints.reserve(SegmentPointCapacity);
}

TRenderSurface::~TRenderSurface()
{
    // The painter may still be open on an image, so it has to go while that image and its pixels
    // exist.
    delete m_Painter;
    // The images must not outlive the memory they were built on.
    m_FirstImage = QImage();
    m_SecondImage = QImage();
    AlignedFree(m_PixelBuffer1);
    AlignedFree(m_PixelBuffer2);
}

void TRenderSurface::PointBackAt(QImage &image)
{
    m_BackImage = &image;
    if (!image.isNull())
        m_Painter->begin(&image);
    // bits() rather than the buffer itself: should a copy of the image still be alive
    // somewhere, the image detaches here and painter and pixel primitives keep writing
    // the same memory.
    m_BackBits = reinterpret_cast<QRgb *>(image.bits());
    m_Stride = image.bytesPerLine() / 4;
}

// Takes effect at the next ClearBackImage; pixels already drawn keep their colour.
void TRenderSurface::SetBackgroundColor(const QColor &colour)
{
    m_BackgroundColor = colour.rgb();
}

// After a swap the back image still holds an earlier frame, which would show through wherever the
// new one draws nothing.
void TRenderSurface::ClearBackImage()
{
    QMutexLocker lock(&m_Mutex);
    if (!m_BackBits || m_BackImage->height() <= 0)
        return;
    // One row is filled and copied to the others: the copies keep their speed where the code
    // is built with the sanitizers' checks, which slow a fill loop over the whole image
    // several times over (every frame clears it).
    const size_t row = size_t(m_Stride);
    std::fill(m_BackBits, m_BackBits + row, m_BackgroundColor);
    for (int y = 1; y < m_BackImage->height(); ++y)
        std::memcpy(m_BackBits + size_t(y) * row, m_BackBits, row * sizeof(*m_BackBits));
}

void TRenderSurface::SwapBuffers()
{
    // Waits until a reader of the front image has finished, because that image is about to be
    // painted on.
    QMutexLocker lock(&m_Mutex);
    // A painter serves one device at a time, so it must end here before PointBackAt can begin it
    // on the other image.
    if (m_Painter->isActive())
        m_Painter->end();
    m_BackIsSecond ^= 1;
    PointBackAt(m_BackIsSecond ? m_SecondImage : m_FirstImage);
    // begin() resets the painter's style, so a bracket left open no longer describes it. Without
    // the reset, DrawFilledPolygon would skip BeginFill and draw with default pen and brush.
    m_FillStyleSet = false;
    m_LineStyleSet = false;
}

// The mutex stays locked until UnlockFrontImage, and the pointer is for use only in between. The
// mutex is not recursive: calling SwapBuffers, ClearBackImage or DrawFrontImage from the same
// thread before unlocking would deadlock.
QImage *TRenderSurface::LockFrontImage()
{
    m_Mutex.lock();
    return &FrontImage();
}

void TRenderSurface::UnlockFrontImage()
{
    m_Mutex.unlock();
}

void TRenderSurface::DrawFrontImage(QPainter *painter, const QRect &target, const QRect &source)
{
    QMutexLocker lock(&m_Mutex);
    painter->drawImage(InclusiveRect(target), FrontImage(), InclusiveRect(source));
}

// Besides storing the colour for later pens and pixel writes, this sets the painter's pen, which
// DrawText and DrawPolygon use as they find it. Inside an open bracket it replaces the bracket's
// pen.
void TRenderSurface::SetColor(const QColor &colour)
{
    m_CurrentColor = colour.rgb();
    m_Painter->setPen(CosmeticPen(m_CurrentColor));
}

// Affects painter calls only; PlotPoint and the pixel lines write memory directly and ignore it.
void TRenderSurface::SetOpacity(const float &opacity)
{
    m_Painter->setOpacity(opacity);
}

void TRenderSurface::DrawLine(const QPointF &a, const QPointF &b, bool antialiasSteep)
{
    m_Painter->setPen(CosmeticPen(m_CurrentColor));
    m_Painter->setBrush(Qt::NoBrush);
    if (antialiasSteep) {
        // A line from (0, 0) to (100, 0.5) counts as horizontal and stays crisp; one to (100, 3)
        // is smoothed.
        const bool steep = std::abs(b.x() - a.x()) > 1.0 && std::abs(b.y() - a.y()) > 1.0;
        m_Painter->setRenderHint(QPainter::Antialiasing, steep);
    }
    m_Painter->drawLine(a, b);
    m_Painter->setRenderHint(QPainter::Antialiasing, false);
}

void TRenderSurface::DrawThickLine(const QPointF &a, const QPointF &b, bool antialias, double width)
{
    m_Painter->setPen(QPen(QColor::fromRgb(m_CurrentColor), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_Painter->setBrush(Qt::NoBrush);
    m_Painter->setRenderHint(QPainter::Antialiasing, antialias);
    m_Painter->drawLine(a, b);
    m_Painter->setRenderHint(QPainter::Antialiasing, false);
}

void TRenderSurface::DrawDashedLine(const QPointF &a, const QPointF &b, bool antialias, double width)
{
    QPen pen(QColor::fromRgb(m_CurrentColor), width);
    // Dash lengths count in pen widths, so at width 2 the pattern repeats every 26 pixels.
    pen.setDashPattern({10.0, 3.0});
    m_Painter->setPen(pen);
    m_Painter->setBrush(Qt::NoBrush);
    m_Painter->setRenderHint(QPainter::Antialiasing, antialias);
    m_Painter->drawLine(a, b);
    m_Painter->setRenderHint(QPainter::Antialiasing, false);
}

void TRenderSurface::DrawPolygonOutline(const QColor &colour, int width, const QPointF *points, int count,
                                        bool antialias)
{
    DrawOutline(m_Painter, colour, width, points, count, antialias);
}

void TRenderSurface::DrawPolygonOutline(const QColor &colour, int width, const QPoint *points, int count,
                                        bool antialias)
{
    DrawOutline(m_Painter, colour, width, points, count, antialias);
}

void TRenderSurface::DrawPolygon(const QPointF *points, int count)
{
    m_Painter->drawPolygon(points, count, Qt::OddEvenFill);
}

void TRenderSurface::DrawPolygon(const QPoint *points, int count)
{
    m_Painter->drawPolygon(points, count, Qt::OddEvenFill);
}

void TRenderSurface::DrawFilledPolygon(const QColor &fill, const QPointF *points, int count, double outlineWidth,
                                       bool antialias)
{
    // The bracket's owner closes it, so this path leaves the style and the flag alone.
    if (m_FillStyleSet) {
        m_Painter->drawPolygon(points, count, Qt::OddEvenFill);
        return;
    }
    BeginFill(fill, outlineWidth, antialias);
    m_Painter->drawPolygon(points, count, Qt::OddEvenFill);
    EndFill();
}

// Sets its own style without consulting m_FillStyleSet. Inside an open fill bracket it would
// replace the pen and brush and switch smoothing off for the polygons that follow.
void TRenderSurface::DrawFilledPolygon(const QColor &fill, const QPoint *points, int count, bool outline)
{
    if (outline)
        m_Painter->setPen(CosmeticPen(m_CurrentColor));
    else
        m_Painter->setPen(Qt::NoPen);
    m_Painter->setBrush(QBrush(fill, Qt::SolidPattern));
    m_Painter->setRenderHint(QPainter::Antialiasing, true);
    m_Painter->drawPolygon(points, count, Qt::OddEvenFill);
    m_Painter->setRenderHint(QPainter::Antialiasing, false);
}

void TRenderSurface::DrawCircle(const QPoint &centre, float radius)
{
    m_Painter->setPen(QPen(QColor::fromRgb(m_CurrentColor), 1));
    m_Painter->setBrush(Qt::NoBrush);
    m_Painter->setRenderHint(QPainter::Antialiasing, true);
    // Position and size are truncated separately: centre 10 with radius 2.7 gives a box starting
    // at 7 with side 5.
    const int side = int(2.0f * radius);
    m_Painter->drawEllipse(QRect(int(centre.x() - radius), int(centre.y() - radius), side, side));
    m_Painter->setRenderHint(QPainter::Antialiasing, false);
}

void TRenderSurface::DrawText(const QRect &rect, int alignmentFlags, const QString &text)
{
    m_Painter->drawText(rect, alignmentFlags, text);
}

// The outline takes the current colour at the time of this call, and a width of 0 means no
// outline. The fill keeps its alpha. Pen and brush remain set after EndFill, which resets only the
// hint and the flag.
void TRenderSurface::BeginFill(const QColor &fill, double outlineWidth, bool antialias)
{
    if (outlineWidth > 0.0)
        m_Painter->setPen(QPen(QColor::fromRgb(m_CurrentColor), outlineWidth));
    else
        m_Painter->setPen(Qt::NoPen);
    m_Painter->setBrush(QBrush(fill, Qt::SolidPattern));
    m_Painter->setRenderHint(QPainter::Antialiasing, antialias);
    m_FillStyleSet = true;
}

void TRenderSurface::EndFill()
{
    m_Painter->setRenderHint(QPainter::Antialiasing, false);
    m_FillStyleSet = false;
}

void TRenderSurface::BeginLines(bool antialias, int width)
{
    m_Painter->setBrush(Qt::NoBrush);
    m_Painter->setRenderHint(QPainter::Antialiasing, antialias);
    if (width > 1)
        m_Painter->setPen(QPen(QColor::fromRgb(m_CurrentColor), width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    else
        m_Painter->setPen(CosmeticPen(m_CurrentColor));
    m_LineStyleSet = true;
}

void TRenderSurface::EndLines()
{
    m_Painter->setRenderHint(QPainter::Antialiasing, false);
    m_LineStyleSet = false;
}

int TRenderSurface::DrawSegmentStrip(const TSegmentStripF &strip, bool antialias, int width)
{
    // In a bracket opened by the caller, antialias and width are ignored and the bracket stays
    // open on return.
    const bool ownBracket = !m_LineStyleSet;
    if (ownBracket)
        BeginLines(antialias, width);

    m_SegmentPoints.clear();
    const QPointF *points = strip.m_ScreenPoints;
    const int count = std::min(strip.m_RenderedCount, int(TSegmentStripF::ScreenCapacity));
    for (int i = 1; i < count; ++i) {
        const QPointF &p = points[i - 1];
        const QPointF &q = points[i];
        // Drops a segment only when both ends lie beyond the same side. One from (-20, 10) to (10,
        // -20) misses the image yet passes, and is counted; the painter clips it.
        if ((p.x() < 0 && q.x() < 0) || (p.y() < 0 && q.y() < 0) || (p.x() > m_Width && q.x() > m_Width) ||
            (p.y() > m_Height && q.y() > m_Height))
            continue;
        // Points go in as pairs, since dropped segments leave gaps that a polyline would bridge:
        // A, B, C becomes A, B, B, C.
        m_SegmentPoints.append(p);
        m_SegmentPoints.append(q);
    }
    const int segments = m_SegmentPoints.size() / 2;
    if (segments > 0)
        m_Painter->drawLines(m_SegmentPoints.constData(), segments);

    if (ownBracket)
        EndLines();
    return segments;
}

int TRenderSurface::DrawSegmentStrip(const TSegmentStrip &strip)
{
    const int count = std::min(strip.m_RenderedCount, int(TSegmentStrip::ScreenCapacity));
    int drawn = 0;
    for (int i = 1; i < count; ++i)
        drawn += DrawPixelLine(strip.m_ScreenPoints[i - 1], strip.m_ScreenPoints[i]) ? 1 : 0;
    return drawn;
}

void TRenderSurface::DrawImageAt(int x, int y, const QImage &image)
{
    m_Painter->drawImage(QPoint(x, y), image);
}

void TRenderSurface::DrawImagePart(const QImage &image, const QRect &source, int x, int y)
{
    m_Painter->drawImage(QPoint(x, y), image, source);
}

void TRenderSurface::DrawImageScaled(const QImage &image, const QRect &target)
{
    m_Painter->drawImage(InclusiveRect(target), image);
}

void TRenderSurface::DrawTransformedImage(const QImage &image, const QRectF &target, const QTransform &transform,
                                          bool smooth)
{
    m_Painter->save();
    m_Painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // The false argument replaces the current world transform instead of combining with it;
    // restore() brings the old one back.
    m_Painter->setWorldTransform(transform, false);
    m_Painter->drawImage(target, image);
    m_Painter->restore();
}

void TRenderSurface::DrawTransformedPixmap(const QPixmap &pixmap, const QRectF &target,
                                           const QTransform &transform, bool smooth)
{
    m_Painter->save();
    m_Painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    m_Painter->setWorldTransform(transform, false);
    m_Painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    m_Painter->restore();
}

void TRenderSurface::DrawRotatedImage(const QImage &image, const QRectF &target, float degrees)
{
    m_Painter->save();
    // Moving the origin to the target's centre before rotating makes the image turn about its own
    // middle. A target at (100, 50) sized 40 x 20 puts the origin at (120, 60) and the image at
    // (-20, -10).
    m_Painter->translate(target.x() + 0.5 * target.width(), target.y() + 0.5 * target.height());
    m_Painter->rotate(degrees);
    m_Painter->drawImage(QRectF(-0.5 * target.width(), -0.5 * target.height(), target.width(), target.height()),
                         image);
    m_Painter->restore();
}

void TRenderSurface::PlotPoint(const QPoint &p, QRgb value, int size)
{
    if (size <= 0 || !m_BackBits)
        return;
    if (size == 1) {
        if (p.x() >= 0 && p.x() < m_Width && p.y() >= 0 && p.y() < m_Height)
            m_BackBits[p.y() * m_Stride + p.x()] = value;
        return;
    }
    // An even size reaches one pixel further left and up: size 4 at x = 10 covers 8 to 11. A
    // square wholly outside gives an empty range after clamping, so nothing is written.
    const int half = size / 2;
    const int x0 = std::max(p.x() - half, 0);
    const int x1 = std::min(p.x() + size - half, m_Width);
    const int y0 = std::max(p.y() - half, 0);
    const int y1 = std::min(p.y() + size - half, m_Height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            m_BackBits[y * m_Stride + x] = value;
}

void TRenderSurface::PlotPoint(const QPoint &p, const QColor &colour, int size)
{
    PlotPoint(p, colour.rgb(), size);
}

// Cuts against one edge after another, each working on the ends the previous one left. The ends
// are changed in place and may already have moved when the result is false.
bool TRenderSurface::ClipLine(QPointF &p, QPointF &q, float xmin, float ymin, float xmax, float ymax)
{
    // Left, right, top, bottom. side is +1 where the inner side lies above the limit.
    struct SEdge
    {
        bool vertical; // the edge is the line x = limit
        double limit;
        double side;
    };
    const SEdge edges[4] = {{true, xmin, 1.0}, {true, xmax, -1.0}, {false, ymin, 1.0}, {false, ymax, -1.0}};

    for (const SEdge &edge : edges) {
        double &pAcross = edge.vertical ? p.rx() : p.ry();
        double &qAcross = edge.vertical ? q.rx() : q.ry();
        double &pAlong = edge.vertical ? p.ry() : p.rx();
        double &qAlong = edge.vertical ? q.ry() : q.rx();
        const bool pOutside = (pAcross - edge.limit) * edge.side < 0.0;
        const bool qOutside = (qAcross - edge.limit) * edge.side < 0.0;
        const bool pInside = (pAcross - edge.limit) * edge.side > 0.0;
        const bool qInside = (qAcross - edge.limit) * edge.side > 0.0;
        if (pOutside && qOutside)
            return false;
        if (pInside && qInside)
            continue;
        const double delta = qAcross - pAcross;
        // Reached when an end is outside or exactly on the limit. Two ends on the limit give a
        // delta of 0 and are rejected here, which also protects the division below.
        if (std::abs(float(delta)) <= 0.00001f)
            return false;
        const double slope = (qAlong - pAlong) / delta;
        if (pOutside) {
            // The along coordinate must be computed first, as it needs the old across value. With
            // xmin = 1, p = (-9, 40) and q = (11, 60), the slope is 1 and p becomes (1, 50).
            pAlong += (edge.limit - pAcross) * slope;
            pAcross = edge.limit;
        } else if (qOutside) {
            qAlong += (edge.limit - qAcross) * slope;
            qAcross = edge.limit;
        }
    }
    return true;
}

// Checks the range but not m_BackBits, which the caller must have tested.
void TRenderSurface::WritePixel(int x, int y)
{
    if (x >= 0 && x < m_Width && y >= 0 && y < m_Height)
        m_BackBits[y * m_Stride + x] = m_CurrentColor;
}

bool TRenderSurface::DrawPixelLine(const QPoint &a, const QPoint &b)
{
    QPointF p(a);
    QPointF q(b);
    // A single-buffered surface has nothing to draw on once its frame is out.
    if (!m_BackBits || !ClipLine(p, q, 1.0f, 1.0f, float(m_Width - 1), float(m_Height - 1)))
        return false;

    int x = int(p.x());
    int y = int(p.y());
    const int x1 = int(q.x());
    const int y1 = int(q.y());
    const int dx = std::abs(x1 - x);
    const int dy = std::abs(y1 - y);
    const int sx = x1 > x ? 1 : (x1 < x ? -1 : 0);
    const int sy = y1 > y ? 1 : (y1 < y ? -1 : 0);
    int error = 0;
    // Steps along the longer axis and moves sideways whenever the summed error reaches its length.
    // From (10, 10) to (14, 12) it writes (10, 10), (11, 10), (12, 11) and (13, 11). The end pixel
    // is left out, so joined segments don't write their shared point twice; a zero-length line
    // gets its one pixel below.
    if (dx < dy) {
        for (; y != y1; y += sy) {
            WritePixel(x, y);
            error += dx;
            if (error >= dy) {
                x += sx;
                error -= dy;
            }
        }
    } else if (dx == 0 && dy == 0) {
        WritePixel(x, y);
    } else {
        for (; x != x1; x += sx) {
            WritePixel(x, y);
            error += dy;
            if (error >= dx) {
                y += sy;
                error -= dx;
            }
        }
    }
    return true;
}

// Mixes the current colour in with a weight from 0 (keep old) to 256 (replace). Red and blue share
// one multiplication: the two weights add up to 256, so blue cannot carry into red and the sum
// fits 32 bits. Blue 255 over 0 at weight 64 gives 63. There is no range check; the caller's
// clipping has to keep x and y inside.
void TRenderSurface::BlendPixel(int x, int y, quint32 weight)
{
    quint32 &pixel = m_BackBits[y * m_Stride + x];
    const quint32 old = pixel;
    const quint32 colour = m_CurrentColor;
    const quint32 inverse = 256 - weight;
    const quint32 green = ((old & 0xFF00u) * inverse + (colour & 0xFF00u) * weight) & 0xFF0000u;
    const quint32 redBlue = ((old & 0xFF00FFu) * inverse + (colour & 0xFF00FFu) * weight) & 0xFF00FF00u;
    pixel = ((green | redBlue) >> 8) | 0xFF000000u;
}

void TRenderSurface::DrawAntialiasedLine(const QPointF &a, const QPointF &b)
{
    QPointF p(a);
    QPointF q(b);
    // The two-pixel margin is what keeps BlendPixel in range: ends are rounded to whole columns
    // and each column also touches the row after its own.
    if (!m_BackBits || !ClipLine(p, q, 2.0f, 2.0f, float(m_Width - 2), float(m_Height - 2)))
        return;

    int x0 = int(p.x() * One);
    int y0 = int(p.y() * One);
    int x1 = int(q.x() * One);
    int y1 = int(q.y() * One);
    // Swapping the axes of a steep line keeps the gradient within one row per column, so the two
    // blended rows leave no gaps.
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (x0 == x1)
        return;

    // Columns run along the major axis; a steep line is plotted transposed.
    auto blend = [this, steep](int column, int row, int weight) {
        if (steep)
            BlendPixel(row, column, quint32(weight));
        else
            BlendPixel(column, row, quint32(weight));
    };
    // The product overflows 32 bits on lines longer than about 2000 pixels.
    const int gradient = int((qint64(y1 - y0) * One) / (x1 - x0));
    // Extends the line to the rounded end column and splits the weight between two rows by the
    // fraction. gap is the covered part of that column: a start at 10.75 rounds to column 11 with
    // gap 768, three quarters. Dividing by 4096 brings 1024 * 1024 down to the full weight of 256.
    auto plotEnd = [&](int fixedX, int fixedY, int endX, int gap) {
        const int endY = fixedY + int((qint64(endX - fixedX) * gradient) >> 10);
        const int row = FloorToPixel(endY);
        const int fraction = endY - row;
        blend(endX / One, row / One, ((One - fraction) * gap) / 4096);
        blend(endX / One, row / One + 1, (fraction * gap) / 4096);
        return endY;
    };

    const int firstX = FloorToPixel(x0 + Half);
    const int firstY = plotEnd(x0, y0, firstX, One - (x0 + Half - firstX));
    const int lastX = FloorToPixel(x1 + Half);
    plotEnd(x1, y1, lastX, x1 + Half - lastX);

    // Ends in the same or neighbouring columns leave no column between them to fill.
    if (firstX + One >= lastX - (One - 1))
        return;
    float accumulator = float(firstY + gradient);
    for (int x = firstX + One; x < lastX; x += One) {
        const int iy = int(accumulator);
        const int fraction = iy % One;
        // The fraction splits a full weight of 256 over two rows: 256 gives 192 to the upper and
        // 64 to the lower.
        blend(x / One, iy / One, (One - fraction) / 4);
        blend(x / One, iy / One + 1, fraction / 4);
        accumulator += float(gradient);
    }
}
