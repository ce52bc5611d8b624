#include "TExportCrashReportsDialog.h"

TExportCrashReportsDialog::TExportCrashReportsDialog(QWidget *parent)
    : TWindow(parent)
{
}

void TExportCrashReportsDialog::OnUSBPresent(bool)
{
    // The export to the drive is not offered yet.
}
