#include "TEditWidget.h"

#include <algorithm>
#include <cmath>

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
    setGeometry(QRect(parentWidget() ? parentWidget()->mapFromGlobal(topLeft) : topLeft, size));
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
