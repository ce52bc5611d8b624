#include "FeatureQueries.h"

#include <atomic>

namespace {

// Worker threads ask while the GUI thread may install the set.
std::atomic<TAppFeatures *> AppFeatures {nullptr};

} // namespace

TAppFeatures *GetAppFeatures()
{
    return AppFeatures;
}

void SetAppFeatures(TAppFeatures *features)
{
    AppFeatures = features;
}

bool IsFeatureEnabled(EFeature feature)
{
    const TAppFeatures *features = GetAppFeatures();
    return features && features->IsEnabled(feature);
}
