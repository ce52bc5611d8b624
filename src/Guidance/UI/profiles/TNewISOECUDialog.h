#ifndef TNEWISOECUDIALOG_H
#define TNEWISOECUDIALOG_H

#include "TMessageDialog.h"

// Asks what to do about an ISOBUS ECU the console has not seen before: Yes creates an
// implement profile for it now, No never asks again for it, Cancel asks next time.
class TNewISOECUDialog : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TNewISOECUDialog(QWidget *parent);

    void Setup() override;
};

#endif
