#ifndef TNH3ACKNOWLEDGEDIALOG_H
#define TNH3ACKNOWLEDGEDIALOG_H

#include "TMessageDialog.h"

// The NH3 hazard warning that the operator confirms before applying NH3; Ok() is the
// confirmation.
class TNH3AcknowledgeDialog : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TNH3AcknowledgeDialog(QWidget *parent);

    // 500 pixels wide, centred on the screen.
    void Setup() override;
};

#endif
