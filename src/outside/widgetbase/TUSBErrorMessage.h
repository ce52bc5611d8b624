#ifndef TUSBERRORMESSAGE_H
#define TUSBERRORMESSAGE_H

#include "TMessageDialog.h"

// Tells the operator that the USB drive cannot be used.
class TUSBErrorMessage : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TUSBErrorMessage(QWidget *parent);
};

#endif
