#include "TEditWidget.h"

#include "PopupListMetrics.h"

#include "ScreenGlobals.h"
#include "TRenderUtils.h"
#include "UIColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MinimumChoiceWidth = 200;

} // namespace

TEditWidget::TEditWidget(QWidget *parent, const TEditItem &item) : QWidget(parent), m_Item(item)
{
    hide();
}

void TEditWidget::ShowEditor(const QPoint &topLeft, const QSize &size, int top, int bottom)
{
    QPoint place = parentWidget() ? parentWidget()->mapFromGlobal(topLeft) : topLeft;
    const int lowest = std::max(top, bottom - size.height());
    place.setY(std::clamp(place.y(), top, lowest));
    setGeometry(QRect(place, size));
    show();
    raise();
}

void TEditWidget::PlaceEditor(const QPoint &anchor, const QSize &size, int top, int bottom, bool centred)
{
    QPoint place = centred ? anchor - QPoint(size.width() / 2, size.height() / 2) : anchor;
    const int lowest = std::max(top, bottom - size.height());
    place.setY(std::clamp(place.y(), top, lowest));
    setGeometry(QRect(place, size));
}

void TEditWidget::Accept(double value)
{
    if (!std::isfinite(value))
        return;
    if (m_Decimals >= 0) {
        const double scale = std::pow(10.0, m_Decimals);
        value = std::round(value * scale) / scale;
    }
    value = std::clamp(value, m_Item.Minimum, std::max(m_Item.Minimum, m_Item.Maximum));
    m_Item.Value = value;
    emit NewValue(value);
}

void TEditWidget::Place(const QPoint &topLeft, const QSize &size, const QSize &, bool)
{
    QPoint place = parentWidget() ? parentWidget()->mapFromGlobal(topLeft) : topLeft;
    if (!IsChoiceList()) {
        setGeometry(QRect(place, size));
        return;
    }
    // A choice list opens at the point as tall as its options, kept on the screen.
    const int height = std::min(ChoiceListHeight(), SCREEN_HEIGHT);
    const int bottom = parentWidget() ? parentWidget()->mapFromGlobal(QPoint(0, SCREEN_HEIGHT)).y() : SCREEN_HEIGHT;
    place.setY(std::max(bottom - SCREEN_HEIGHT, std::min(place.y(), bottom - height)));
    setGeometry(QRect(place, QSize(std::max(size.width(), MinimumChoiceWidth), height)));
}

int TEditWidget::ChoiceListHeight() const
{
    return PopupListTitleHeight + int(m_Item.Options.size() + 1) * PopupListOptionHeight + PopupListMargin;
}

QRect TEditWidget::OptionRect(int index) const
{
    return QRect(PopupListMargin, PopupListTitleHeight + index * PopupListOptionHeight, width() - 2 * PopupListMargin, PopupListOptionHeight - 2);
}

QRect TEditWidget::CancelRect() const
{
    return OptionRect(int(m_Item.Options.size()));
}

void TEditWidget::paintEvent(QPaintEvent *)
{
    if (!IsChoiceList())
        return;
    QPainter painter(this);
    TRenderUtils::RenderPopupListFace(&painter, rect(), m_Title, PopupListTitleHeight);
    QFont font = painter.font();
    const int options = int(m_Item.Options.size());
    for (int index = 0; index <= options; ++index) {
        const QRect line = OptionRect(index);
        const bool available = index == options || m_Item.OptionsAvailable.value(index);
        painter.setPen(popupListFrameColor);
        painter.setBrush(index == int(m_Item.Value) && index < options ? popupListChosenColor : popupListPartColor);
        painter.drawRoundedRect(QRectF(line).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setPen(available ? regularTextColor : QColor(150, 150, 150));
        const QString text = index < options ? m_Item.Options.value(index) : tr("Cancel");
        painter.drawText(line.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, line.width() - 16));
    }
}

void TEditWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!IsChoiceList())
        return;
    if (CancelRect().contains(event->pos()))
        return Cancel();
    for (int index = 0; index < int(m_Item.Options.size()); ++index) {
        if (OptionRect(index).contains(event->pos()) && m_Item.OptionsAvailable.value(index)) {
            Select(index);
            hide();
            Accept(index);
            return;
        }
    }
}

void TEditWidget::Select(int index)
{
    m_Item.Value = index;
    emit selectionChanged(index);
}

void TEditWidget::Cancel()
{
    hide();
    emit NumberPadCancelled();
}
