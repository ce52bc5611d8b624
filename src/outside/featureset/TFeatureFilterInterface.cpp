#include "TFeatureFilterInterface.h"

TFeatureFilterInterface::~TFeatureFilterInterface() = default;
