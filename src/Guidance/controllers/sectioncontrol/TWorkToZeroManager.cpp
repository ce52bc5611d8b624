/*
 * Requests to switch work to zero reach OnSetActive as signals from other controllers; those that
 * differ from the controller's state go on through SetActive, and a switch-off also shows the
 * operator a notice. Separately, SetBlockRegistered keeps the dashboard block in step with the
 * wanted state across recreated screens. Dialog and block are held by guarded pointers, so both
 * are made again once their owner has deleted them.
 */
#include "TWorkToZeroManager.h"

#include "TBoundaryController.h"
#include "TDashboard.h"
#include "TJobController.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TVerdaController.h"
#include "TControllerScreens.h"
#include "TDashboardBlock.h"
#include "TWorkToZeroController.h"

namespace {

constexpr EParamID BlockId = EParamID(13706);

// The job and boundary controllers announce their requests under the same signal name
// as the central controller; a sender without it makes no request.
void ConnectRequests(QObject *sender, TWorkToZeroManager *manager)
{
    // The name is looked up at run time because a string-based connect to a missing signal would
    // only log a warning and fail.
    if (sender && sender->metaObject()->indexOfSignal("SetWorkToZeroActive(bool)") >= 0)
        QObject::connect(sender, SIGNAL(SetWorkToZeroActive(bool)), manager, SLOT(OnSetActive(bool)));
}

} // namespace

TWorkToZeroManager *TWorkToZeroManager::Instance()
{
    static TWorkToZeroManager *const instance = new TWorkToZeroManager;
    return instance;
}

TWorkToZeroManager::TWorkToZeroManager()
{
    GetMessageDialog();
    ConnectRequests(JobControllerPtr, this);
    ConnectRequests(BoundaryControllerPtr, this);
    ConnectRequests(VerdaControllerPtr, this);
    // The controller lives in another thread, so this connection is queued: its state may still be
    // the old one when the emit returns.
    connect(this, &TWorkToZeroManager::SetActive, TWorkToZeroController::Instance(),
            &TWorkToZeroController::OnSetActive);
    m_block = ControllerScreens::CreateWorkToZeroBlock();
}

TMessageDialog *TWorkToZeroManager::GetMessageDialog()
{
    if (!m_messageDialog) {
        m_messageDialog = new TMessageDialog(MainScreen, tr("Work to Zero"), QString(), TMessageDialog::OkDialog, false,
                                             QPixmap());
        m_messageDialog->Setup();
    }
    return m_messageDialog;
}

void TWorkToZeroManager::SetBlockRegistered(bool registered)
{
    // Recreated screens bring a new dashboard; the block registers on it afresh.
    if (!m_block)
        m_block = ControllerScreens::CreateWorkToZeroBlock();
    // If the block cannot be reclaimed the flag drops to false, so a repeated call with true
    // differs again and registers it anew.
    if (m_blockRegistered && !TDashboard::ReclaimMainScreenBlock(m_block))
        m_blockRegistered = false;
    if (registered != m_blockRegistered && TDashboard::SetMainScreenBlock(m_block, BlockId, registered))
        m_blockRegistered = registered;
}

void TWorkToZeroManager::OnSetActive(bool isActive)
{
    if (isActive == TWorkToZeroController::Instance()->IsActive())
        return;
    emit SetActive(isActive);
    if (!isActive) {
        TMessageDialog *const dialog = GetMessageDialog();
        dialog->SetMessage(tr("Work to Zero has been deactivated."));
        dialog->ShowWindow(false);
    }
}

TDashboardBlock *TWorkToZeroManager::GetBlock() const
{
    return m_block.data();
}
