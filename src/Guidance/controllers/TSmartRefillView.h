#ifndef TSMARTREFILLVIEW_H
#define TSMARTREFILLVIEW_H

#include "TWindow.h"

class TAppUserLevels;

// The smart refill mini view.
class TSmartRefillView : public TWindow
{
    Q_OBJECT

public:
    TSmartRefillView(QWidget *parent, TAppUserLevels *userLevels);
};

#endif
