#include "TNavigationButton.h"

#include <QMouseEvent>

TNavigationButton::TNavigationButton(int id, QWidget *parent)
    : QPushButton(parent)
    , m_ID(id)
{
    connect(this, &QPushButton::clicked, this, [this] { emit Clicked(m_ID); });
}

void TNavigationButton::mousePressEvent(QMouseEvent *event)
{
    m_Pressed = true;
    QPushButton::mousePressEvent(event);
}

// A press let go beyond the right edge is a drag off the bar, not a tap.
void TNavigationButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool dragged = m_Pressed && event->pos().x() >= width();
    m_Pressed = false;
    if (dragged) {
        setDown(false);
        emit DraggedOffRight(m_ID);
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}
