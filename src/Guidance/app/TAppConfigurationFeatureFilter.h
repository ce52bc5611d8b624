#ifndef TAPPCONFIGURATIONFEATUREFILTER_H
#define TAPPCONFIGURATIONFEATUREFILTER_H

#include "TAppConfigurationFeatureFilterInterface.h"

// Forces features on or off from the console's own configuration: the implement
// controller type and whether the implement can work to zero. The feature set owns it
// and rebuilds it whenever the configuration may have changed.
class TAppConfigurationFeatureFilter : public TAppConfigurationFeatureFilterInterface
{
public:
    void RebuildFilters() override;
};

#endif
