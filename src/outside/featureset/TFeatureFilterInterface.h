#ifndef TFEATUREFILTERINTERFACE_H
#define TFEATUREFILTERINTERFACE_H

#include "EFeature.h"

#include <set>

// A filter that a program hands to its feature set to add rules of its own. Every
// query answers the features of one rule; none by default.
class TFeatureFilterInterface
{
public:
    using TFeatures = std::set<EFeature>;

    virtual ~TFeatureFilterInterface();

    virtual TFeatures GetInclusions() const { return {}; }
    virtual TFeatures GetExclusions() const { return {}; }
    virtual TFeatures GetForceEnableInclusions() const { return {}; }
    virtual TFeatures GetForceEnableExclusions() const { return {}; }
    virtual TFeatures GetForceDisableInclusions() const { return {}; }
    virtual TFeatures GetForceDisableExclusions() const { return {}; }
    virtual TFeatures GetForceVisibleInclusions() const { return {}; }
    virtual TFeatures GetForceVisibleExclusions() const { return {}; }
    virtual TFeatures GetDefaultEnabledInclusions() const { return {}; }
    virtual TFeatures GetDefaultEnabledExclusions() const { return {}; }
    virtual TFeatures GetFeatureDependencyInclusions() const { return {}; }
    virtual TFeatures GetFeatureDependencyExclusions() const { return {}; }
};

#endif
