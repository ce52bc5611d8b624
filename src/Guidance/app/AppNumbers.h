#ifndef APPNUMBERS_H
#define APPNUMBERS_H

// Configuration parameters and screen numbers that more than one of the application's
// and the event manager's sources reads, each defined once.

#include "ControllersNumbers.h"
#include "GpsNumbers.h"
#include "TConfigManager.h"

constexpr EParamID GPSTimeAndDateReceivedParam = EParamID(12741);
constexpr int ImplementChooserScreen = 67;
constexpr int NewISOECUQuestionScreen = 195;

#endif
