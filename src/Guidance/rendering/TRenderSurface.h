#ifndef TRENDERSURFACE_H
#define TRENDERSURFACE_H

#include <QImage>
#include <QMutex>
#include <QPointF>
#include <QVector>
#include <QtGlobal>

class QColor;
class QPainter;
class QPixmap;
class QPoint;
class QRect;
class QRectF;
class QString;
class QTransform;
class TSegmentStrip;
class TSegmentStripF;

// The drawing target of one scene: a back image that the scene's rendering thread
// paints and a front image holding the last finished frame, which the GUI thread copies
// to the screen. A painter stays open on the back image for the whole frame; the pixel
// primitives write the back image's memory directly.
//
// Only the front image is shared between threads, and only under the mutex: drawing
// into the back image takes no lock because no other thread ever touches it.
class TRenderSurface
{
public:
    // A single-buffered surface renders one frame, swaps once and is then read.
    TRenderSurface(int width, int height, bool doubleBuffered);
    ~TRenderSurface();

    TRenderSurface(const TRenderSurface &) = delete;
    TRenderSurface &operator=(const TRenderSurface &) = delete;

    void SetBackgroundColor(const QColor &colour);
    void ClearBackImage();
    // Publishes the back image as the new front image. The painter's pen, brush, hints
    // and opacity do not survive the swap.
    void SwapBuffers();

    QImage *LockFrontImage();
    void UnlockFrontImage();
    // Rectangles are taken inclusively: width = right − left + 1.
    void DrawFrontImage(QPainter *painter, const QRect &target, const QRect &source);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    QPainter *GetPainter() const { return m_Painter; }
    QRgb *GetBackBits() const { return m_BackBits; }

    // The current colour is always opaque; translucency comes from fill colours and
    // the opacity.
    void SetColor(const QColor &colour);
    void SetOpacity(const float &opacity);

    // With antialiasSteep the line is smoothed only when it is neither horizontal nor
    // vertical within a pixel; the antialiasing hint is off afterwards either way.
    void DrawLine(const QPointF &a, const QPointF &b, bool antialiasSteep);
    void DrawThickLine(const QPointF &a, const QPointF &b, bool antialias, double width);
    void DrawDashedLine(const QPointF &a, const QPointF &b, bool antialias, double width);
    void DrawPolygonOutline(const QColor &colour, int width, const QPointF *points, int count, bool antialias);
    void DrawPolygonOutline(const QColor &colour, int width, const QPoint *points, int count, bool antialias);
    // In whatever pen and brush are set.
    void DrawPolygon(const QPointF *points, int count);
    void DrawPolygon(const QPoint *points, int count);
    // Inside an open fill bracket the colour and width are those of the bracket.
    void DrawFilledPolygon(const QColor &fill, const QPointF *points, int count, double outlineWidth,
                           bool antialias);
    void DrawFilledPolygon(const QColor &fill, const QPoint *points, int count, bool outline);
    void DrawCircle(const QPoint &centre, float radius);
    void DrawText(const QRect &rect, int alignmentFlags, const QString &text);

    // Brackets that set the painter up once for many polygons or strips of one style.
    void BeginFill(const QColor &fill, double outlineWidth, bool antialias);
    void EndFill();
    void BeginLines(bool antialias, int width);
    void EndLines();

    // Both draw the strip's screen points as connected segments and answer how many
    // segments were drawn.
    int DrawSegmentStrip(const TSegmentStripF &strip, bool antialias, int width);
    int DrawSegmentStrip(const TSegmentStrip &strip);

    void DrawImageAt(int x, int y, const QImage &image);
    void DrawImagePart(const QImage &image, const QRect &source, int x, int y);
    void DrawImageScaled(const QImage &image, const QRect &target);
    void DrawTransformedImage(const QImage &image, const QRectF &target, const QTransform &transform, bool smooth);
    void DrawTransformedPixmap(const QPixmap &pixmap, const QRectF &target, const QTransform &transform,
                               bool smooth);
    void DrawRotatedImage(const QImage &image, const QRectF &target, float degrees);

    // Square of size × size pixels around p, cut at the image border.
    void PlotPoint(const QPoint &p, QRgb value, int size);
    void PlotPoint(const QPoint &p, const QColor &colour, int size);
    // Aliased 1-pixel line in the current colour; false when nothing of it is inside
    // the 1-pixel border.
    bool DrawPixelLine(const QPoint &a, const QPoint &b);
    // Antialiased 1-pixel line in the current colour, blended into the back image.
    void DrawAntialiasedLine(const QPointF &a, const QPointF &b);

    // Cuts the segment p–q to the rectangle; false when nothing of it is inside or it
    // runs along an edge it crosses.
    static bool ClipLine(QPointF &p, QPointF &q, float xmin, float ymin, float xmax, float ymax);

private:
    QImage &FrontImage() { return m_BackIsSecond ? m_FirstImage : m_SecondImage; }
    void PointBackAt(QImage &image);
    void WritePixel(int x, int y);
    void BlendPixel(int x, int y, quint32 weight);

    int m_BackIsSecond = 0;
    QImage *m_BackImage = nullptr;
    QRgb *m_BackBits = nullptr;
    int m_Stride = 0;
    QMutex m_Mutex;
    QImage m_FirstImage;
    QImage m_SecondImage;
    int m_Width;
    int m_Height;
    QRgb m_BackgroundColor = 0;
    QRgb m_CurrentColor = 0;
    bool m_FillStyleSet = false;
    bool m_LineStyleSet = false;
    QVector<QPointF> m_SegmentPoints;
    uchar *m_PixelBuffer1 = nullptr;
    uchar *m_PixelBuffer2 = nullptr;
    QPainter *m_Painter = nullptr;
};

#endif
