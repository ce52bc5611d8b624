/*
 * Answers questions about channel rates along two separate paths. The instance keeps a table of
 * channel types, filled once at construction and then refreshed entry by entry as the
 * configuration reports changes. The static queries do not use that table: each call looks up the
 * feature manager and, where it needs a channel type, the configuration again, so they work
 * without an instance.
 */
#include "TAppliedRateManager.h"

#include "ConsoleAccess.h"

#include "TBaseECURateLogic.h"
#include "TFeatureManager.h"
#include "TParamGetter.h"
#include "TVerdaController.h"

namespace {

constexpr int FirstChannelTypeParam = 6816;
// A channel that meters two ways reports the rate chosen by the rate selection.
constexpr int TwoWayChannelType = 10;

EParamID ChannelTypeParam(int channel)
{
    // Channel types occupy consecutive parameter ids: channel 3 is read from 6816 + 3 = 6819.
    return EParamID(FirstChannelTypeParam + channel);
}

} // namespace

TAppliedRateManager *AppliedRateManagerPtr = nullptr;

TAppliedRateManager::TAppliedRateManager()
{
    AppliedRateManagerPtr = this;
    if (ConfigManager) {
        for (int channel = 0; channel < ChannelCount; ++channel)
            ConfigManager->ConnectParamChanged(ChannelTypeParam(channel), this, SLOT(OnECUChannelTypeChanged(EParamID)));
    }
    // Connecting only reports later changes, so the current types are read here once.
    OnUpdateConfiguration();
}

TAppliedRateManager::~TAppliedRateManager()
{
    if (ConfigManager) {
        for (int channel = 0; channel < ChannelCount; ++channel)
            ConfigManager->DisconnectParamChanged(ChannelTypeParam(channel), this,
                                                  SLOT(OnECUChannelTypeChanged(EParamID)));
    }
    // If a later instance has taken over the pointer, it stays in place.
    if (AppliedRateManagerPtr == this)
        AppliedRateManagerPtr = nullptr;
}

void TAppliedRateManager::OnUpdateConfiguration()
{
    for (int channel = 0; channel < ChannelCount; ++channel)
        OnECUChannelTypeChanged(ChannelTypeParam(channel));
}

void TAppliedRateManager::OnECUChannelTypeChanged(EParamID paramID)
{
    // Inverts ChannelTypeParam: id 6819 gives channel 3, while ids below 6816 or above 6824 fall
    // outside the table and are ignored.
    const int channel = paramID - FirstChannelTypeParam;
    if (channel < 0 || channel >= ChannelCount || !ConfigManager)
        return;
    m_ChannelTypes[channel] = ConfigManager->GetParam(paramID).toInt();
}

int TAppliedRateManager::GetChannelType(int channel) const
{
    return channel >= 0 && channel < ChannelCount ? m_ChannelTypes[channel].load() : 0;
}

float TAppliedRateManager::GetAppliedRate(int channel)
{
    TFeatureManager *features = ConsoleFeatures();
    TBaseECURateLogic *logic = features ? features->GetRateLogic(channel) : nullptr;
    if (!logic)
        return NoRate;
    // Without a configuration the type counts as 0, which leads to the plain applied rate below.
    const int type = ConfigManager ? ConfigManager->GetParam(ChannelTypeParam(channel)).toInt() : 0;
    // One status is taken and every rate returned below comes from it.
    const SChannelStatus status = logic->GetChannelStatus(0);
    if (type != TwoWayChannelType)
        return status.AppliedRate;
    // The selection matters only for type 10: 0 yields AlternativeRateB, 2 yields
    // AlternativeRateA, and 1 or another value yields AppliedRate.
    switch (features->GetRateSelection()) {
    case 0:
        return status.AlternativeRateB;
    case 2:
        return status.AlternativeRateA;
    default:
        return status.AppliedRate;
    }
}

// Without a profile the feature manager answers for the live configuration.

int TAppliedRateManager::CountRateChannels(const TBaseParamGetter *profile)
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return 0;
    // The profile overload takes a reference, so a null pointer must go to the other one.
    return profile ? features->GetRateChannelCount(*profile) : features->GetRateChannelCount();
}

QList<int> TAppliedRateManager::GetRateChannelList(const TBaseParamGetter *profile, bool includeDisabled)
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return {};
    return profile ? features->GetRateChannels(*profile, includeDisabled) : features->GetRateChannels(includeDisabled);
}

QList<int> TAppliedRateManager::GetAuxiliaryChannelList(const TBaseParamGetter *profile, bool includeDisabled)
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return {};
    return profile ? features->GetAuxiliaryChannels(*profile, includeDisabled)
                   : features->GetAuxiliaryChannels(includeDisabled);
}
