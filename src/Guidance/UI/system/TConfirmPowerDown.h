#ifndef TCONFIRMPOWERDOWN_H
#define TCONFIRMPOWERDOWN_H

#include "TMessageDialog.h"

class QPushButton;

// Asks the operator whether to power the console down: OK powers it down, Cancel
// leaves it running.
class TConfirmPowerDown : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TConfirmPowerDown(QWidget *parent);

    void Setup() override;

    QPushButton *GetOkButton() const { return GetAnswerButton(OkButton); }
};

#endif
