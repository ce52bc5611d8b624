#include "TGuideWidget.h"

TGuideWidget::TGuideWidget(QWidget *parent, int group, int step)
    : QWidget(parent)
    , m_Group(group)
    , m_Step(step)
{
}
