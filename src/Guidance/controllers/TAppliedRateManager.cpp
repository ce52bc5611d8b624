#include "TAppliedRateManager.h"

int TAppliedRateManager::CountRateChannels(const TBaseParamGetter *)
{
    return 0;
}

QList<int> TAppliedRateManager::GetRateChannelList(const TBaseParamGetter *, bool)
{
    return {};
}

QList<int> TAppliedRateManager::GetAuxiliaryChannelList(const TBaseParamGetter *, bool)
{
    return {};
}
