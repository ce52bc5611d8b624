#include "TStackableWidget.h"

#include <QEvent>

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

void TStackableWidget::ShowLevel(int level, QWidget *widget)
{
    if (!widget || level < 0)
        return;
    level = qMin(level, int(m_Levels.size()));
    while (m_Levels.size() > level)
        m_Levels.takeLast()->hide();
    m_Levels.removeAll(widget);
    m_Levels.append(widget);
    if (widget->parentWidget() != this)
        widget->setParent(this);
    // A level that lays itself out again once shown is centred again.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    PositionLevels();
    widget->show();
}

void TStackableWidget::HideFrom(QWidget *widget)
{
    const int level = m_Levels.indexOf(widget);
    if (level < 0)
        return;
    while (m_Levels.size() > level)
        m_Levels.takeLast()->hide();
    // The levels lifted for a deeper one come down again.
    PositionLevels();
}

void TStackableWidget::PositionLevels()
{
    // A deepest level that would start below the stack's end, out of sight, lifts the
    // levels until it ends where the stack ends; the upper ones then go off the top.
    int lift = 0;
    if (!m_Levels.isEmpty()) {
        const int deepest = (int(m_Levels.size()) - 1) * m_LevelOffset;
        if (deepest >= height())
            lift = deepest + m_Levels.last()->height() - height();
    }
    for (int level = 0; level < m_Levels.size(); ++level) {
        QWidget *widget = m_Levels[level];
        widget->move((width() - widget->width()) / 2, level * m_LevelOffset - lift);
    }
}

bool TStackableWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_Levels.contains(static_cast<QWidget *>(watched)))
        PositionLevels();
    return QWidget::eventFilter(watched, event);
}
