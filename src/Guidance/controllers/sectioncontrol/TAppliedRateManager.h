#ifndef TAPPLIEDRATEMANAGER_H
#define TAPPLIEDRATEMANAGER_H

#include "TConfigManager.h"

#include <QList>
#include <QObject>

#include <array>
#include <atomic>

class TBaseParamGetter;

// Tells which rate each channel applies now, as its rate logic reports it, and which
// channels of an implement carry rates. The logic objects and the channel lists belong
// to the central controller's feature manager; without one an implement has no channels
// and no rates. A null profile stands for the live configuration. Any thread may ask.
class TAppliedRateManager : public QObject
{
    Q_OBJECT

public:
    // Becomes the one manager behind AppliedRateManagerPtr.
    static constexpr int ChannelCount = 9;
    // -1: the channel's rate cannot be read.
    static constexpr float NoRate = -1.0f;

    TAppliedRateManager();
    ~TAppliedRateManager() override;

    // The rate the channel applies now; NoRate without a feature manager or without a
    // rate logic for the channel.
    static float GetAppliedRate(int channel);
    // The ECU channel type of a channel as last read; 0 for another channel.
    int GetChannelType(int channel) const;

    // The number of rate channels the implement profile configures.
    static int CountRateChannels(const TBaseParamGetter *profile);
    // The profile's rate channel numbers; includeDisabled is passed on.
    static QList<int> GetRateChannelList(const TBaseParamGetter *profile, bool includeDisabled);
    // The profile's further channels, numbered from 8 on; includeDisabled is passed on.
    static QList<int> GetAuxiliaryChannelList(const TBaseParamGetter *profile, bool includeDisabled);

public slots:
    // Reads the types of all channels again.
    void OnUpdateConfiguration();
    void OnECUChannelTypeChanged(EParamID paramID);

private:
    std::array<std::atomic<int>, ChannelCount> m_ChannelTypes {};
};

// The one applied-rate manager; null before it exists and after it is gone.
extern TAppliedRateManager *AppliedRateManagerPtr;

#endif
