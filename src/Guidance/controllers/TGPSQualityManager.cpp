#include "TGPSQualityManager.h"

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
