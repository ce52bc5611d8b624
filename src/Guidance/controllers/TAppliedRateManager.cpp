/*
 * Answers questions about rate channels by passing them to the central controller's feature
 * manager. That manager is looked up again on each call, so the answers follow the controller as
 * it comes and goes, and the static methods need no instance. Without it the lists are empty, the
 * counts 0 and the applied rate -1.
 */
#include "TAppliedRateManager.h"

#include "TBaseECURateLogic.h"
#include "TFeatureManager.h"
#include "TParamGetter.h"
#include "TVerdaController.h"

namespace {

TFeatureManager *FeatureManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
}

} // namespace

TAppliedRateManager *AppliedRateManagerPtr = nullptr;

TAppliedRateManager::TAppliedRateManager()
{
    AppliedRateManagerPtr = this;
}

TAppliedRateManager::~TAppliedRateManager()
{
    // A manager created later has taken over the pointer, and destroying the earlier one must not
    // clear it.
    if (AppliedRateManagerPtr == this)
        AppliedRateManagerPtr = nullptr;
}

// Without a profile the feature manager answers for the live configuration.

int TAppliedRateManager::CountRateChannels(const TBaseParamGetter *profile)
{
    TFeatureManager *features = FeatureManager();
    if (!features)
        return 0;
    // A null profile must not be dereferenced; it selects the overload without a profile.
    return profile ? features->GetRateChannelCount(*profile) : features->GetRateChannelCount();
}

QList<int> TAppliedRateManager::GetRateChannelList(const TBaseParamGetter *profile, bool includeDisabled)
{
    TFeatureManager *features = FeatureManager();
    if (!features)
        return {};
    return profile ? features->GetRateChannels(*profile, includeDisabled) : features->GetRateChannels(includeDisabled);
}

QList<int> TAppliedRateManager::GetAuxiliaryChannelList(const TBaseParamGetter *profile, bool includeDisabled)
{
    TFeatureManager *features = FeatureManager();
    if (!features)
        return {};
    return profile ? features->GetAuxiliaryChannels(*profile, includeDisabled)
                   : features->GetAuxiliaryChannels(includeDisabled);
}

int TAppliedRateManager::GetRateChannelCount() const
{
    TFeatureManager *features = FeatureManager();
    // Asks through a default TParamGetter, whereas CountRateChannels with a null profile calls the
    // overload that takes none.
    return features ? features->GetRateChannelCount(TParamGetter()) : 0;
}

float TAppliedRateManager::GetAppliedRate(int channel) const
{
    TFeatureManager *features = FeatureManager();
    const TBaseECURateLogic *rate = features ? features->GetRateLogic(channel) : nullptr;
    // The channel selects the rate logic, and entry 0 of its status is read. The -1 keeps "no
    // answer" apart from an applied rate of 0.
    return rate ? rate->GetChannelStatus(0).AppliedRate : -1.0f;
}
