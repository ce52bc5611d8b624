/*
 * Warns about two camera limits with one message window: 16 cameras in all, or 4 while Advanced
 * Mode is off. MakeSystemConnections ties the camera manager's two signals to slots that set their
 * own text and show the window, so a later signal replaces the earlier text. Setup makes the Yes
 * answer hide it.
 */
#include "TMaxCamerasExceededDialog.h"

#include "TCameraManager.h"
#include "TVerdaController.h"

#include <QPixmap>

TMaxCamerasExceededDialog::TMaxCamerasExceededDialog(QWidget *parent)
    : TMessageDialog(parent, tr("Maximum number of cameras exceeded."), QString(), EMessageDialogType(0), false,
                     QPixmap())
{
}

void TMaxCamerasExceededDialog::Setup()
{
    TMessageDialog::Setup();
    connect(this, &TMessageDialog::Yes, this, &TMaxCamerasExceededDialog::OnOK, Qt::UniqueConnection);
}

void TMaxCamerasExceededDialog::MakeSystemConnections()
{
    TMessageDialog::MakeSystemConnections();
    TCameraManager *cameras = VerdaControllerPtr ? VerdaControllerPtr->m_cameraManager : nullptr;
    // Without a controller or camera manager at this moment nothing is connected, and only another
    // call can do it; the unique connections keep repeated calls from doubling the slots.
    if (!cameras)
        return;
    connect(cameras, &TCameraManager::MaxCameraLimitExceeded, this,
            &TMaxCamerasExceededDialog::OnMaxCameraLimitExceeded, Qt::UniqueConnection);
    connect(cameras, &TCameraManager::MaxCameraLimitWithoutMaxModeExceeded, this,
            &TMaxCamerasExceededDialog::OnMaxCameraLimitWithoutMaxModeExceeded, Qt::UniqueConnection);
}

void TMaxCamerasExceededDialog::OnOK()
{
    HideWindow();
}

void TMaxCamerasExceededDialog::OnMaxCameraLimitExceeded()
{
    SetMessage(tr("A maximum of 16 cameras is supported."));
    ShowWindow(false);
}

void TMaxCamerasExceededDialog::OnMaxCameraLimitWithoutMaxModeExceeded()
{
    SetMessage(QStringLiteral("%1\n%2").arg(tr("A maximum of 4 cameras is allowed in this mode."),
                                            tr("To use up to 16 cameras, please enable Advanced Mode in the Select "
                                               "Feature setup screen.")));
    ShowWindow(false);
}
