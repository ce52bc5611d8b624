#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "TAppFeatures.h"
#include "TCropvaneThread.h"

#include <QThread>

using namespace VerdaControllerShared;

namespace {

constexpr EFeature DataExchangeFeature = EFeature(13);
// The stored login of the service. The password is only tested for being there: it is
// never logged, shown or copied here.
constexpr EParamID StoredUserParam = EParamID(14379);
constexpr EParamID StoredPasswordParam = EParamID(14380);

} // namespace

void TVerdaController::UpdateCropvaneThread()
{
    if (!m_features || !m_features->IsEnabled(DataExchangeFeature)) {
        // The object stays, so that switching the feature on again restarts it.
        if (m_cropvaneThread)
            m_cropvaneThread->Stop();
        return;
    }
    if (!m_cropvaneThread) {
        m_cropvaneThread = new TCropvaneThread;
        // Queued: the login runs on the thread, after its start-up. Unique, so that a
        // screen connecting the same login does not send it twice.
        connect(this, &TVerdaController::CropvaneAutoLogin, m_cropvaneThread,
                &TCropvaneThread::OnLoginAndGetLocationList,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    emit CropvaneMiniViewMakeConnections();
    if (!m_cropvaneThread->isRunning())
        m_cropvaneThread->start(QThread::LowestPriority);
    emit CropvaneAutoLogin();
}

void TVerdaController::OnAutoCropvaneLogin()
{
    if (!m_features || !m_features->IsEnabled(DataExchangeFeature))
        return;
    const bool stored =
        !ConsoleParam(StoredUserParam).toString().isEmpty() && !ConsoleParam(StoredPasswordParam).toString().isEmpty();
    if (stored && m_cropvaneThread)
        emit CropvaneAutoLogin();
}

int TVerdaController::GetCropvaneLocationCount() const
{
    return m_cropvaneThread ? m_cropvaneThread->GetLocationCount() : 0;
}

QString TVerdaController::GetCropvaneLocationName(int index) const
{
    return m_cropvaneThread ? m_cropvaneThread->GetLocationName(index) : QString();
}

QString TVerdaController::GetCropvaneLinkID() const
{
    return m_cropvaneThread ? m_cropvaneThread->GetLinkID() : tr("");
}

void TVerdaController::SetCropvaneRequestFlag(bool flag)
{
    if (m_cropvaneThread)
        m_cropvaneThread->SetRequestFlag(flag);
}
