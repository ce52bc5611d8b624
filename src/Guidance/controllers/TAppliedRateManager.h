#ifndef TAPPLIEDRATEMANAGER_H
#define TAPPLIEDRATEMANAGER_H

#include <QList>

class TBaseParamGetter;

// Tells which channels of an implement carry rates. The channel lists belong to the
// central controller's feature manager; without one an implement has no channels.
class TAppliedRateManager
{
public:
    // The number of rate channels the implement profile configures.
    static int CountRateChannels(const TBaseParamGetter *profile);
    // The profile's rate channel numbers; includeDisabled is passed on.
    static QList<int> GetRateChannelList(const TBaseParamGetter *profile, bool includeDisabled);
    // The profile's further channels, numbered from 8 on; includeDisabled is passed on.
    static QList<int> GetAuxiliaryChannelList(const TBaseParamGetter *profile, bool includeDisabled);
};

#endif
