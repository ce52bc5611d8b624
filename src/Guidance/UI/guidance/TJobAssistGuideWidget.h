#ifndef TJOBASSISTGUIDEWIDGET_H
#define TJOBASSISTGUIDEWIDGET_H

#include "TGuideWidget.h"

// One page of the job assistant, the guide group 0: what to do next on the field,
// guideline and job screens, step by step (overview, field menu, new field, ...,
// headland). The pages' rows are not laid out yet: each page is an empty pane.
class TJobAssistGuideWidget : public TGuideWidget
{
    Q_OBJECT

public:
    TJobAssistGuideWidget(QWidget *parent, int group, int step);
};

#endif
