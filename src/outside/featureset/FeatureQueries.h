#ifndef FEATUREQUERIES_H
#define FEATUREQUERIES_H

#include "TAppFeatures.h"

#include <vector>

// The application's feature set, null while there is none. The application installs
// it once it has built it and removes it (null) before deleting it.
TAppFeatures *GetAppFeatures();
void SetAppFeatures(TAppFeatures *features);

// Questions to the application's feature set from any thread. Without a feature set
// every answer is false or empty, and SetFeatureEnabled does nothing.
bool IsFeatureAvailable(EFeature feature);
bool IsFeatureEnabled(EFeature feature);
bool IsFeatureVisible(EFeature feature);
bool IsFeatureForceEnabled(EFeature feature);
void SetFeatureEnabled(EFeature feature, bool on);
std::vector<EFeature> GetFeatureDisabledParents(EFeature feature);

#endif
