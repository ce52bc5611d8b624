#ifndef TAPPLIEDRATEMANAGER_H
#define TAPPLIEDRATEMANAGER_H

#include <QList>
#include <QObject>

class TBaseParamGetter;

// Records the rates the implement applied, per channel, and tells which channels of an
// implement carry rates. The channel lists belong to the central controller's feature
// manager; without one an implement has no channels. A null profile stands for the live
// configuration.
class TAppliedRateManager : public QObject
{
    Q_OBJECT

public:
    // Becomes the one manager behind AppliedRateManagerPtr.
    TAppliedRateManager();
    ~TAppliedRateManager() override;

    // The number of rate channels the implement profile configures.
    static int CountRateChannels(const TBaseParamGetter *profile);
    // The profile's rate channel numbers; includeDisabled is passed on.
    static QList<int> GetRateChannelList(const TBaseParamGetter *profile, bool includeDisabled);
    // The profile's further channels, numbered from 8 on; includeDisabled is passed on.
    static QList<int> GetAuxiliaryChannelList(const TBaseParamGetter *profile, bool includeDisabled);

    // The live configuration's number of rate channels; 0 without a feature manager.
    int GetRateChannelCount() const;
    // The rate the channel's interface reports; -1 without a feature manager or an
    // interface for the channel.
    float GetAppliedRate(int channel) const;
};

// The one applied-rate manager; null before it exists and after it is gone.
extern TAppliedRateManager *AppliedRateManagerPtr;

#endif
