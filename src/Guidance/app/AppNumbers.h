#ifndef APPNUMBERS_H
#define APPNUMBERS_H

// Configuration parameters and screen numbers that more than one of the application's,
// the feature manager's and the event manager's sources reads, each defined once.

#include "ControllersNumbers.h"
#include "GpsNumbers.h"
#include "TConfigManager.h"

constexpr EParamID GPSTimeAndDateReceivedParam = EParamID(12741);
constexpr int CondensedBoom0Param = 6445;
constexpr int ImplementChooserScreen = 67;
constexpr int NewISOECUQuestionScreen = 195;
constexpr int SectionControlChannelParam = 6574;
constexpr int WheelSensorChannelParam = 6575;

#endif
