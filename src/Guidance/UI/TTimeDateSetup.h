#ifndef TTIMEDATESETUP_H
#define TTIMEDATESETUP_H

#include "TWindow.h"

// The setup page of the time and date.
class TTimeDateSetup : public TWindow
{
    Q_OBJECT

public:
    explicit TTimeDateSetup(QWidget *parent);
};

#endif
