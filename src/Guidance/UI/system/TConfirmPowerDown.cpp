#include "TConfirmPowerDown.h"

#include "CentreDialog.h"
#include "TRestartWarningMessage.h"

#include <QPixmap>

TConfirmPowerDown::TConfirmPowerDown(QWidget *parent)
    : TMessageDialog(parent, tr("Power Down"),
                     TRestartWarningMessage::ShutdownAndRestartWarning() + tr("Do you wish to power down the console?"),
                     OkCancelDialog, false, QPixmap())
{
}

void TConfirmPowerDown::Setup()
{
    TMessageDialog::Setup();
    CentreDialog(this, 300);
    // Stays where it was centred: not fitted and centred over its parent again on show.
    SetAdjustOnShow(false);
}
