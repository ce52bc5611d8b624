/*
 * Follows the central controller's restore signals and turns them into a title, a bar and a
 * message. The start signal opens the dialog, each progress signal moves the bar and names the
 * layer, and the completion signal writes the closing text. The layer total is read when the
 * dialog is shown, so the progress slot relies on the show event having run first.
 */
#include "TRestoreCoverageProgress.h"

#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TVerdaController.h"

#include <QPushButton>
#include <QShowEvent>

TRestoreCoverageProgress::TRestoreCoverageProgress(QWidget *parent)
    : TProgressDialog(parent, QString(), 0)
{
    SetFollowCanvasVisibility(false);
}

void TRestoreCoverageProgress::Setup()
{
    TProgressDialog::Setup();
    // The dialog stays up at the end until the operator presses OK.
    SetClosesAtEnd(false);
    GetOkButton()->setVisible(true);
    GetCancelButton()->setVisible(false);
}

void TRestoreCoverageProgress::MakeSystemConnections()
{
    TProgressDialog::MakeSystemConnections();
    if (!VerdaControllerPtr)
        return;
    // The dialog is opened from the signal itself, so no other window has to know that a restore
    // has begun.
    connect(VerdaControllerPtr, &TVerdaController::RestoreCoverageInProgressSignal, this,
            [this] { ShowWindow(false); }, Qt::UniqueConnection);
    connect(VerdaControllerPtr, &TVerdaController::LoadingCoverageProgress, this,
            &TRestoreCoverageProgress::OnLoadProgressSlot, Qt::UniqueConnection);
    connect(VerdaControllerPtr, &TVerdaController::RestoreCoverageCompletedSignal, this,
            &TRestoreCoverageProgress::RestoreCoverageCompletedSlot, Qt::UniqueConnection);
}

void TRestoreCoverageProgress::showEvent(QShowEvent *event)
{
    TProgressDialog::showEvent(event);
    const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
    SetTitle(taskData ? tr("Task Loading") : tr("Job Loading"));
    // Read at each show, since the stored count may differ from one restore to the next; without a
    // configuration one layer is assumed.
    m_LayerCount = ConfigManager ? ConfigManager->GetParam(EParamID(6572)).toInt() : 1;
    move(x(), SCREEN_HEIGHT / 2 - height() / 2);
}

void TRestoreCoverageProgress::OnLoadProgressSlot(int boom, int percentComplete)
{
    SetProgress(percentComplete);
    // The controller counts from 0 and the operator from 1: boom 0 with three layers reads "layer
    // 1 of 3".
    SetMessage(tr("Restoring coverage layer %1 of %2").arg(boom + 1).arg(m_LayerCount));
    if (QPushButton *ok = GetOkButton())
        ok->setEnabled(false);
}

void TRestoreCoverageProgress::RestoreCoverageCompletedSlot()
{
    SetMessage(tr("Coverage Restored"));
    SetProgress(100);
}
