#ifndef TPRODUCTRATECONFLICT_H
#define TPRODUCTRATECONFLICT_H

#include "TWindow.h"

// The dialog that shows the operator the products whose rates contradict each other.
class TProductRateConflict : public TWindow
{
    Q_OBJECT

public:
    explicit TProductRateConflict(QWidget *parent);
};

#endif
