#include "TStackableWidget.h"

#include <QEvent>

#include <algorithm>

TStackableWidget::TStackableWidget(QWidget *parent, int minimumHeight, int maximumHeight, bool)
    : QWidget(parent)
    , m_MinimumHeight(minimumHeight)
    , m_MaximumHeight(maximumHeight)
    , m_LevelOffset(maximumHeight)
{
}

void TStackableWidget::SetLevelOffset(int offset)
{
    m_LevelOffset = offset;
    PositionLevels();
}

void TStackableWidget::AddWidget(QWidget *widget, bool maximised)
{
    if (!widget)
        return;
    const int before = m_Levels.indexOf(widget);
    if (before >= 0) {
        m_Levels.removeAt(before);
        m_Maximised.removeAt(before);
    }
    m_Levels.append(widget);
    m_Maximised.append(maximised);
    if (widget->parentWidget() != this)
        widget->setParent(this);
    // A level that lays itself out again once shown is centred again.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    // The deeper level lies over the part of a minimised one it covers.
    widget->raise();
    PositionLevels();
    widget->show();
}

void TStackableWidget::RemoveWidget()
{
    if (m_Levels.isEmpty())
        return;
    QWidget *widget = m_Levels.takeLast();
    m_Maximised.removeLast();
    widget->removeEventFilter(this);
    widget->hide();
    // The levels lifted for a deeper one come down again.
    PositionLevels();
}

void TStackableWidget::SetMaximised(int level, bool maximised)
{
    if (level < 0 || level >= m_Maximised.size() || m_Maximised[level] == maximised)
        return;
    m_Maximised[level] = maximised;
    PositionLevels();
}

void TStackableWidget::ShowLevel(int level, QWidget *widget)
{
    if (!widget || level < 0)
        return;
    while (m_Levels.size() > level)
        RemoveWidget();
    AddWidget(widget, true);
}

void TStackableWidget::HideFrom(QWidget *widget)
{
    const int level = m_Levels.indexOf(widget);
    if (level < 0)
        return;
    while (m_Levels.size() > level)
        RemoveWidget();
}

void TStackableWidget::PositionLevels()
{
    // The room a level keeps above the next: the spacer between levels is taken from a
    // minimised level's height as from a maximised one's.
    const int minimisedOffset = std::max(0, m_MinimumHeight - (m_MaximumHeight - m_LevelOffset));
    QVector<int> tops;
    int top = 0;
    for (int level = 0; level < m_Levels.size(); ++level) {
        tops.append(top);
        top += m_Maximised[level] ? m_LevelOffset : minimisedOffset;
    }
    // A deepest level that would start below the stack's end, out of sight, lifts the
    // levels until it ends where the stack ends; one that would run past the foot of the
    // stack's window (a stack reaching below its window) lifts them until it ends there.
    // The upper ones then go off the top.
    int lift = 0;
    if (!m_Levels.isEmpty()) {
        const int bottom = tops.last() + m_Levels.last()->height();
        if (tops.last() >= height())
            lift = bottom - height();
        const QWidget *window = parentWidget();
        if (window && window->height() - y() < height())
            lift = std::max(lift, bottom - (window->height() - y()));
    }
    for (int level = 0; level < m_Levels.size(); ++level) {
        QWidget *widget = m_Levels[level];
        widget->move((width() - widget->width()) / 2, tops[level] - lift);
    }
}

bool TStackableWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_Levels.contains(static_cast<QWidget *>(watched)))
        PositionLevels();
    return QWidget::eventFilter(watched, event);
}
