#ifndef TSYSTEMINFOMATION_H
#define TSYSTEMINFOMATION_H

#include "TWindow.h"

class TAppUserLevels;

// The system information full view: versions, firmware, addresses, receiver and controllers.
class TSystemInfomation : public TWindow
{
    Q_OBJECT

public:
    TSystemInfomation(QWidget *parent, TAppUserLevels *userLevels);
};

#endif
