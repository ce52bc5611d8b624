#ifndef GPSNUMBERS_H
#define GPSNUMBERS_H

// Configuration parameters, features and modes that more than one source of this folder
// reads, each defined once.

#include "EFeature.h"
#include "TConfigManager.h"

constexpr EParamID CorrectionSourceParam = EParamID(12571);

// Whether the console may send NMEA sentences on to other devices.
constexpr EFeature NMEAOutputFeature = EFeature(19);

#endif
