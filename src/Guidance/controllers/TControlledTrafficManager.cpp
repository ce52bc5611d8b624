#include "TControlledTrafficManager.h"

TControlledTrafficManager::TControlledTrafficManager() = default;
