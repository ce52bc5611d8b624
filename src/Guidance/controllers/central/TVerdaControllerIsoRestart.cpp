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
    m_isoManager->Stop();
    if (m_isoManager->isRunning())
        m_isoManager->wait();
    // Only once the old run is over: a run still initialising would take the override
    // meant for the next one, and the next would start with the configured type.
    m_isoManager->SetControllerTypeOverride(true, controllerType);
    m_isoManager->start(QThread::NormalPriority);
}
