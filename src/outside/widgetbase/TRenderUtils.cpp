/*
 * Paints text, frames and pictures through a QPainter that the caller owns and has already begun.
 * The routines share no state and do not call one another. Pen, font and transform changes are
 * undone by save and restore, except in RenderPopupListFace, whose settings stay on the painter
 * for what is drawn next.
 */
#include "TRenderUtils.h"

#include "UIColors.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

void TRenderUtils::RenderText(QPainter *painter, const QRectF &rect, int alignment, const QString &text, bool wrap,
                              int pixelSize, const QColor &color, bool shadow, bool antialias, const QFont *font)
{
    painter->save();
    QFont drawn = font ? *font : painter->font();
    drawn.setPixelSize(pixelSize);
    painter->setFont(drawn);
    painter->setRenderHint(QPainter::TextAntialiasing, antialias);
    const int flags = alignment | (wrap ? Qt::TextWordWrap : 0);
    if (shadow) {
        // The shadow takes the text's alpha, so half-transparent text gets an equally faint
        // shadow. It is drawn first so that the text covers it.
        painter->setPen(QColor(0, 0, 0, color.alpha()));
        painter->drawText(rect.translated(1, 1), flags, text);
    }
    painter->setPen(color);
    painter->drawText(rect, flags, text);
    painter->restore();
}

void TRenderUtils::RenderSunkenRect(QPainter *painter, const QRect &rect, const QColor &lowlight,
                                    const QColor &highlight, const QColor &frame)
{
    if (!painter || rect.width() < 2 || rect.height() < 2)
        return;
    painter->save();
    painter->fillRect(rect.adjusted(1, 1, -1, -1), frame);
    painter->setPen(lowlight);
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    // Drawn after the dark edges, so the top-right and bottom-left corner pixels end up in the
    // light shade.
    painter->setPen(highlight);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
}

void TRenderUtils::RenderPopupListFace(QPainter *painter, const QRect &rect, const QString &title, int titleHeight)
{
    if (!painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(popupListFrameColor);
    painter->setBrush(popupListFaceColor);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp under
    // antialiasing and inside the rectangle.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QFont font = painter->font();
    font.setPixelSize(14);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(regularTextColor);
    painter->drawText(QRect(rect.left(), rect.top(), rect.width(), titleHeight), Qt::AlignCenter, title);
    font.setBold(false);
    font.setPixelSize(13);
    painter->setFont(font);
}

void TRenderUtils::RenderTextInsideRect(QPainter *painter, const QRect &rect, int alignment, const QString &text,
                                        int pixelSize, int minimumPixelSize, const QColor &color)
{
    if (!painter)
        return;
    painter->save();
    QFont font = painter->font();
    int size = qMax(1, pixelSize);
    // Only the width is measured. From 16 down to 12 the sizes 16 to 13 are tried; 12 is then used
    // unmeasured, so long text can still overrun. A pixelSize already below the minimum is used as
    // it is.
    for (; size > qMax(1, minimumPixelSize); --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= rect.width())
            break;
    }
    font.setPixelSize(size);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(rect, alignment, text);
    painter->restore();
}

void TRenderUtils::RenderRotatedPixmap(QPainter *painter, const QRect &rect, const QPixmap &pixmap, double degrees)
{
    if (!painter || pixmap.isNull() || rect.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // QRectF keeps the half pixel that QRect::center() would round away. Moving the origin here
    // and back makes the rotation turn about this point.
    const QPointF centre = QRectF(rect).center();
    painter->translate(centre);
    painter->rotate(degrees);
    painter->translate(-centre);
    painter->drawPixmap(rect, pixmap);
    painter->restore();
}
