#include "TStackableWidget.h"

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
}

void TStackableWidget::PositionLevels()
{
    for (int level = 0; level < m_Levels.size(); ++level) {
        QWidget *widget = m_Levels[level];
        widget->move((width() - widget->width()) / 2, level * m_LevelOffset);
    }
}
