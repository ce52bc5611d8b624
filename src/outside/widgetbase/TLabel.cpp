#include "TLabel.h"

#include "TRenderUtils.h"

#include <QPainter>

TLabel::TLabel(QWidget *parent) : QLabel(parent) {}

TLabel::TLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void TLabel::SetTextColor(const QColor &color)
{
    QPalette shades = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        shades.setColor(group, QPalette::WindowText, color);
    setPalette(shades);
}

void TLabel::SetLeftMargin(int pixels)
{
    const QMargins margins = contentsMargins();
    setContentsMargins(pixels, margins.top(), margins.right(), margins.bottom());
}

void TLabel::SetShadow(bool shadow)
{
    if (m_Shadow == shadow)
        return;
    m_Shadow = shadow;
    update();
}

void TLabel::paintEvent(QPaintEvent *event)
{
    if (!m_Shadow || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QFont shown = font();
    TRenderUtils::RenderText(&painter, QRectF(contentsRect()), int(alignment()), text(), wordWrap(),
                             shown.pixelSize() > 0 ? shown.pixelSize() : 14, palette().color(foregroundRole()), true,
                             true, &shown);
}
