#ifndef TTASKTOTALSPOPUP_H
#define TTASKTOTALSPOPUP_H

#include "TWindow.h"

// The pop-up with the totals of the current task.
class TTaskTotalsPopup : public TWindow
{
    Q_OBJECT

public:
    explicit TTaskTotalsPopup(QWidget *parent);
};

#endif
