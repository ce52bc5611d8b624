#ifndef TRENDERUTILS_H
#define TRENDERUTILS_H

class QColor;
class QFont;
class QPainter;
class QPixmap;
class QRect;
class QRectF;
class QString;

// Drawing helpers of the UI library.
class TRenderUtils
{
public:
    // Draws text in the rectangle with the Qt alignment flags, wrapped at word breaks
    // when wrap is set, at the pixel size in the colour. shadow puts a dark copy one
    // pixel below and right of the text, so it reads over pictures; antialias smooths
    // it. Without a font the painter's font family is used.
    static void RenderText(QPainter *painter, const QRectF &rect, int alignment, const QString &text, bool wrap,
                           int pixelSize, const QColor &color, bool shadow, bool antialias,
                           const QFont *font = nullptr);
    // Draws a sunken frame around the rectangle: the dark shade along the top and left
    // edges, the light one along the bottom and right, the frame colour inside.
    static void RenderSunkenRect(QPainter *painter, const QRect &rect, const QColor &lowlight,
                                 const QColor &highlight, const QColor &frame);
    // Draws text on one line inside the rectangle with the alignment, at the largest
    // pixel size from pixelSize down to minimumPixelSize at which it fits the width.
    // Draws a pop-up list's rounded face over the rectangle with the title centred in
    // its top titleHeight rows; the painter is left antialiased, with the list's regular
    // font.
    static void RenderPopupListFace(QPainter *painter, const QRect &rect, const QString &title, int titleHeight);
    static void RenderTextInsideRect(QPainter *painter, const QRect &rect, int alignment, const QString &text,
                                     int pixelSize, int minimumPixelSize, const QColor &color);
    // Draws the picture stretched over the rectangle, turned clockwise by degrees about
    // the rectangle's centre, smoothly.
    static void RenderRotatedPixmap(QPainter *painter, const QRect &rect, const QPixmap &pixmap, double degrees);
};

#endif
