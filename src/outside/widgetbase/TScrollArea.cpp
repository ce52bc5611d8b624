/*
 * Sets up a frameless scroll area and routes wheel and key input by the disabled flag: either the
 * base class scrolls, or the event is ignored and Qt offers it to the parent widget.
 */
#include "TScrollArea.h"

#include <QKeyEvent>
#include <QWheelEvent>

TScrollArea::TScrollArea(QWidget *parent, bool vertical, bool horizontal) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int TScrollArea::heightForWidth(int width) const
{
    const int frame = 2 * frameWidth();
    const QWidget *scrolled = widget();
    if (!scrolled)
        return frame;
    const int inner = width - frame;
    // -1 marks a widget whose height doesn't depend on its width; its size hint is used then.
    const int height = scrolled->hasHeightForWidth() ? scrolled->heightForWidth(inner) : -1;
    return frame + (height >= 0 ? height : scrolled->sizeHint().height());
}

void TScrollArea::wheelEvent(QWheelEvent *event)
{
    if (m_ScrollDisabled)
        event->ignore();
    else
        QScrollArea::wheelEvent(event);
}

void TScrollArea::keyPressEvent(QKeyEvent *event)
{
    if (m_ScrollDisabled)
        event->ignore();
    else
        QScrollArea::keyPressEvent(event);
}
