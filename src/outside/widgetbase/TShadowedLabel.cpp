/*
 * Replaces the label's own painting with a shadowed text rendering that takes its font, alignment,
 * wrapping and colour from the label.
 */
#include "TShadowedLabel.h"

#include "TRenderUtils.h"

#include <QPainter>
#include <QPalette>

TShadowedLabel::TShadowedLabel(QWidget *parent) : QLabel(parent) {}

TShadowedLabel::TShadowedLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void TShadowedLabel::SetTextColor(const QColor &color)
{
    QPalette shown = palette();
    shown.setColor(QPalette::All, foregroundRole(), color);
    setPalette(shown);
}

void TShadowedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont shown = font();
    // A font set in points reports a pixel size of -1, so 14 pixels stand in for it.
    TRenderUtils::RenderText(&painter, QRectF(contentsRect()), int(alignment()), text(), wordWrap(),
                             shown.pixelSize() > 0 ? shown.pixelSize() : 14, palette().color(foregroundRole()), true,
                             true, &shown);
}
