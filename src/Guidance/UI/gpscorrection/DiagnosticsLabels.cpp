/*
 * Gives a view stateless helpers that it calls in turn: it makes and colours its labels while
 * being built, sizes its rows by their wrapped height, and readies its painter on each paint.
 */
#include "DiagnosticsLabels.h"

#include "TShadowedLabel.h"
#include "UIColors.h"

#include <QFontMetrics>
#include <QPainter>

namespace DiagnosticsLabels {

TShadowedLabel *MakeLabel(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *label = new TShadowedLabel(text, parent);
    label->setObjectName(objectName);
    QFont font(QStringLiteral("DejaVu Sans Condensed"), 14, 75);
    // pointSize() is -1 for a font sized in pixels, so the check keeps that value out of
    // setPixelSize. A size in pixels does not vary with the screen's dots per inch.
    if (font.pointSize() > 0)
        font.setPixelSize(font.pointSize());
    label->setFont(font);
    return label;
}

void ColourView(QWidget *view, const QList<TShadowedLabel *> &captions)
{
    QPalette colours = view->palette();
    colours.setBrush(QPalette::All, QPalette::WindowText, QBrush(regularTextColor, Qt::SolidPattern));
    view->setPalette(colours);
    for (TShadowedLabel *caption : captions)
        caption->SetTextColor(regularLabelTextColor);
}

int WrappedHeight(const TShadowedLabel *label)
{
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, label->width(), 2000), Qt::AlignLeft | Qt::TextWordWrap, label->text())
        .height();
}

void PrepareBands(QPainter &painter)
{
    painter.setBrush(QBrush(alternatingRowColor, Qt::SolidPattern));
    painter.setPen(Qt::NoPen);
}

} // namespace DiagnosticsLabels
