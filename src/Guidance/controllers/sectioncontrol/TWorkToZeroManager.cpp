#include "TWorkToZeroManager.h"

#include "TBoundaryController.h"
#include "TDashboard.h"
#include "TJobController.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TVerdaController.h"
#include "TWorkToZeroBlock.h"
#include "TWorkToZeroController.h"

namespace {

constexpr EParamID BlockId = EParamID(13706);

// The job and boundary controllers announce their requests under the same signal name
// as the central controller; a sender without it makes no request.
void ConnectRequests(QObject *sender, TWorkToZeroManager *manager)
{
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
    m_messageDialog = new TMessageDialog(MainScreen, tr("Work to Zero"), QString(), TMessageDialog::OkDialog, false,
                                         QPixmap());
    m_messageDialog->Setup();
    ConnectRequests(JobControllerPtr, this);
    ConnectRequests(BoundaryControllerPtr, this);
    ConnectRequests(VerdaControllerPtr, this);
    connect(this, &TWorkToZeroManager::SetActive, TWorkToZeroController::Instance(),
            &TWorkToZeroController::OnSetActive);
    m_block = new TWorkToZeroBlock;
}

void TWorkToZeroManager::SetBlockRegistered(bool registered)
{
    // Recreating the screens replaces the dashboard: the block is taken off the old one,
    // which would take it along when it goes, and counts as registered no more.
    TDashboard *dashboard = MainScreen ? MainScreen->GetDashboard() : nullptr;
    if (!m_block) {
        m_block = new TWorkToZeroBlock;
        m_blockRegistered = false;
    } else if (m_blockRegistered && m_block->parentWidget() != dashboard) {
        if (auto *old = qobject_cast<TDashboard *>(m_block->parentWidget()))
            old->UnRegisterBlock(m_block);
        m_blockRegistered = false;
    }
    if (registered != m_blockRegistered && TDashboard::SetMainScreenBlock(m_block, BlockId, registered))
        m_blockRegistered = registered;
}

void TWorkToZeroManager::OnSetActive(bool isActive)
{
    if (isActive == TWorkToZeroController::Instance()->IsActive())
        return;
    emit SetActive(isActive);
    if (!isActive) {
        m_messageDialog->SetMessage(tr("Work to Zero has been deactivated."));
        m_messageDialog->ShowWindow(false);
    }
}

TWorkToZeroBlock *TWorkToZeroManager::GetBlock() const
{
    return m_block.data();
}
