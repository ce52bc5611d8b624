#include "TVerdaController.h"

#include "TFeatureManager.h"
#include "TISO_Manager.h"

#include <QThread>

void TVerdaController::SetIsoManagerState(int controllerType)
{
    if (m_isoManager)
        m_isoManager->StartEcuLink(controllerType);
}

void TVerdaController::RestartIsoManager(int controllerType)
{
    if (!m_isoManager)
        return;
    if (m_featureManager)
        m_featureManager->DestroyECUInterfaces();
    m_isoManager->SetControllerTypeOverride(true, controllerType);
    m_isoManager->Stop();
    if (m_isoManager->isRunning())
        m_isoManager->wait();
    m_isoManager->start(QThread::NormalPriority);
}
