#include "TJobAssistGuideWidget.h"

TJobAssistGuideWidget::TJobAssistGuideWidget(QWidget *parent, int group, int step)
    : TGuideWidget(parent, group, step)
{
}
