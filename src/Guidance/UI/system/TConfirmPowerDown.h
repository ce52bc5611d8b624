#ifndef TCONFIRMPOWERDOWN_H
#define TCONFIRMPOWERDOWN_H

#include "TWindow.h"

class QPushButton;

// Asks the operator whether to power the console down.
class TConfirmPowerDown : public TWindow
{
    Q_OBJECT

public:
    explicit TConfirmPowerDown(QWidget *parent);

    QPushButton *GetOkButton() const { return m_OkButton; }

signals:
    // The operator confirmed.
    void Ok();

private:
    QPushButton *m_OkButton;
};

#endif
