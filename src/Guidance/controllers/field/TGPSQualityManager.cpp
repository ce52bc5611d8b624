/*
 * Publishes the quality manager's global handle and answers the position error.
 */
#include "TGPSQualityManager.h"

#include "TGPSAPI.h"
#include "TGPSInfoProxy.h"
#include "TVerdaController.h"

TGPSQualityManager *GPSQualityManagerPtr = nullptr;

TGPSQualityManager::TGPSQualityManager()
{
    GPSQualityManagerPtr = this;
}

TGPSQualityManager::~TGPSQualityManager()
{
    // Nothing may reach a deleted handle through the global.
    if (GPSQualityManagerPtr == this)
        GPSQualityManagerPtr = nullptr;
}

float GetGPSHrms()
{
    TGPSAPI *receiver = VerdaControllerPtr ? VerdaControllerPtr->m_gpsAPI : nullptr;
    float hrms = -1.0f;
    // The null test must come before GetHRMS, since evaluation stops at the first condition that
    // holds. The value is used only after GetHRMS reports success.
    if (TGPSInfoProxy().GetFixQuality() == 0 || !receiver || !receiver->GetHRMS(hrms))
        return -1.0f;
    return hrms;
}
