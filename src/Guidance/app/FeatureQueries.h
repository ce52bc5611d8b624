#ifndef FEATUREQUERIES_H
#define FEATUREQUERIES_H

#include "TAppFeatures.h"

// The application's feature set, null while there is none. The application installs
// it once it has built it and removes it (null) before deleting it.
TAppFeatures *GetAppFeatures();
void SetAppFeatures(TAppFeatures *features);

// Whether the application's feature set enables the feature; false without one.
bool IsFeatureEnabled(EFeature feature);

#endif
