#ifndef TAPPCONFIGURATIONFEATUREFILTERINTERFACE_H
#define TAPPCONFIGURATIONFEATUREFILTERINTERFACE_H

#include "TAppFeatureFilter.h"

// A filter whose sets follow the program's configuration: the feature set asks it to
// rebuild them whenever the configuration may have changed.
class TAppConfigurationFeatureFilterInterface : public TAppFeatureFilter
{
public:
    virtual void RebuildFilters() = 0;
};

#endif
