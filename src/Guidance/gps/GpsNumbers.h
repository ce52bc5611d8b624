#ifndef GPSNUMBERS_H
#define GPSNUMBERS_H

// Configuration parameters, features and modes that more than one source of this folder
// reads, each defined once.

#include "TConfigManager.h"

constexpr EParamID CorrectionSourceParam = EParamID(12571);

#endif
