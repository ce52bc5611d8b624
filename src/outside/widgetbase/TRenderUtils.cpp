#include "TRenderUtils.h"

#include <QColor>
#include <QFont>
#include <QPainter>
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
        painter->setPen(QColor(0, 0, 0, color.alpha()));
        painter->drawText(rect.translated(1, 1), flags, text);
    }
    painter->setPen(color);
    painter->drawText(rect, flags, text);
    painter->restore();
}
