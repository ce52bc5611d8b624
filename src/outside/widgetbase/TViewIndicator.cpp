/*
 * Draws a row of equal marks, one per page, each filled by the share of its page in view. The
 * setters only store signed percentages in one vector, which paintEvent turns into rectangles; a
 * view number outside that vector is ignored.
 */
#include "TViewIndicator.h"

#include <QPainter>

#include <cstdlib>

TViewIndicator::TViewIndicator(QWidget *parent, bool)
    : QWidget(parent)
{
}

void TViewIndicator::SetViewCount(int count)
{
    m_Shares.resize(qMax(0, count));
}

void TViewIndicator::SetViewShown(int view, bool shown)
{
    if (view >= 0 && view < m_Shares.size())
        m_Shares[view] = shown ? 100 : 0;
}

void TViewIndicator::SetViewPartial(int view, int percent)
{
    if (view >= 0 && view < m_Shares.size())
        m_Shares[view] = qBound(-100, percent, 100);
}

void TViewIndicator::paintEvent(QPaintEvent *)
{
    if (m_Shares.isEmpty())
        return;
    QPainter painter(this);
    const int slot = width() / m_Shares.size();
    for (int view = 0; view < m_Shares.size(); ++view) {
        const QRect mark(view * slot + 1, 0, slot - 2, height());
        painter.fillRect(mark, QColor(90, 90, 90));
        const int share = std::abs(m_Shares[view]);
        // With a mark 31 pixels wide starting at x 1, a share of 50 fills 15 pixels from x 1, and
        // -50 fills x 17 to 31.
        const int filled = mark.width() * share / 100;
        // A negative share is the part at the page's end in view.
        const int left = m_Shares[view] < 0 ? mark.right() - filled + 1 : mark.left();
        painter.fillRect(QRect(left, 0, filled, height()), QColor(230, 230, 230));
    }
}
