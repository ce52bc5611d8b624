#include "TVerdaEventManager.h"

#include "TLLAdapter.h"

TVerdaEventManager::TVerdaEventManager(TAppFeatures *features)
    : m_Features(features)
{
}

void TVerdaEventManager::OnLegalAcknowledged()
{
    emit LegalAcknowledged();
    TLLAdapter::Instance()->SetLegalAcknowledged(true);
}

void TVerdaEventManager::onBrightnessChanged(TBrightnessController::Mode, double)
{
}

void TVerdaEventManager::showBrightnessMessage()
{
}
