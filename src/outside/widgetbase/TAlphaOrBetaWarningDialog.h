#ifndef TALPHAORBETAWARNINGDIALOG_H
#define TALPHAORBETAWARNINGDIALOG_H

#include "TMessageDialog.h"

// The warning that the console runs software or receiver firmware that is not a release:
// acknowledged with OK, it changes nothing.
class TAlphaOrBetaWarningDialog : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TAlphaOrBetaWarningDialog(QWidget *parent);
};

#endif
