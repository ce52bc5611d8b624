#include "TUSBErrorMessage.h"

#include <QPixmap>

TUSBErrorMessage::TUSBErrorMessage(QWidget *parent)
    : TMessageDialog(parent, tr("USB Error"), tr("The USB drive cannot be read or written. Please check the drive."),
                     OkDialog, false, QPixmap())
{
}
