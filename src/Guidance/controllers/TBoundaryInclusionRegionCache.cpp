/*
 * Builds the cache without a QObject parent, as Qt requires of an object that is to change
 * threads.
 */
#include "TBoundaryInclusionRegionCache.h"

TBoundaryInclusionRegionCache::TBoundaryInclusionRegionCache() = default;
