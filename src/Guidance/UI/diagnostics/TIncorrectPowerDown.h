#ifndef TINCORRECTPOWERDOWN_H
#define TINCORRECTPOWERDOWN_H

#include "TMessageDialog.h"

// Tells the operator at start-up that the console was last switched off without the
// orderly power-down, and how to power it down.
class TIncorrectPowerDown : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TIncorrectPowerDown(QWidget *parent);

    // 500 pixels wide, centred on the screen.
    void Setup() override;
};

#endif
