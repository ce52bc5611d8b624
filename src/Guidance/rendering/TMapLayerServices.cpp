#include "TMapLayerServices.h"

TMapLayerServices *MapLayerServicesPtr = nullptr;
