#include "TNH3AcknowledgeDialog.h"

#include "CentreDialog.h"

#include <QPixmap>

TNH3AcknowledgeDialog::TNH3AcknowledgeDialog(QWidget *parent)
    : TMessageDialog(parent, tr("Warning"),
                     tr("\n\nNH3 is a hazardous substance, ensure personnel are clear of NH3 system before applying "
                        "product.\n\n "),
                     OkDialog, false, QPixmap())
{
}

void TNH3AcknowledgeDialog::Setup()
{
    TMessageDialog::Setup();
    CentreDialog(this);
    // Stays where it was centred: not fitted and centred over its parent again on show.
    SetAdjustOnShow(false);
}
