/*
 * Holds the controller pointer, null until one is installed.
 */
#include "TGpsControllerServices.h"

TGpsControllerServices *GpsControllerServicesPtr = nullptr;
