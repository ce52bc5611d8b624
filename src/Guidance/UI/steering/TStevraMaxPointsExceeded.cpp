/*
 * Shows a fixed message when the controller object signals that the point limit was exceeded, and
 * hides it once the operator presses OK.
 */
#include "TStevraMaxPointsExceeded.h"

#include "TVerdaController.h"

#include <QPixmap>

TStevraMaxPointsExceeded::TStevraMaxPointsExceeded(QWidget *parent)
    : TMessageDialog(parent, tr("Path recording aborted."), tr("Maximum recordable points limit exceeded."), OkDialog,
                     false, QPixmap())
{
}

void TStevraMaxPointsExceeded::Setup()
{
    TMessageDialog::Setup();
    // The single OK button is handled through the dialog's Yes signal.
    connect(this, &TMessageDialog::Yes, this, &TStevraMaxPointsExceeded::OnOK);
}

void TStevraMaxPointsExceeded::MakeSystemConnections()
{
    // Without a controller object there is no signal to follow.
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::MaxRecordablePointsExceeded, this,
                &TStevraMaxPointsExceeded::OnMaxPointsExceeded);
}

void TStevraMaxPointsExceeded::OnMaxPointsExceeded()
{
    ShowWindow(false);
}

void TStevraMaxPointsExceeded::OnOK()
{
    HideWindow();
}
