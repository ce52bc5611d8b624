#include "TNewISOECUDialog.h"

#include <QPixmap>

TNewISOECUDialog::TNewISOECUDialog(QWidget *parent)
    : TMessageDialog(parent, tr("New ISOBUS ECU Detected"), QString(), YesNoCancelDialog, false, QPixmap())
{
}
