#ifndef TINSERTUSBMESSAGE_H
#define TINSERTUSBMESSAGE_H

#include "TMessageDialog.h"

// Asks the operator for a USB drive; Cancel gives up the task that needs it.
class TInsertUSBMessage : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TInsertUSBMessage(QWidget *parent);
};

#endif
