#include "TAppliedRateManager.h"

TAppliedRateManager *AppliedRateManagerPtr = nullptr;

TAppliedRateManager::TAppliedRateManager()
{
    AppliedRateManagerPtr = this;
}

TAppliedRateManager::~TAppliedRateManager()
{
    if (AppliedRateManagerPtr == this)
        AppliedRateManagerPtr = nullptr;
}
