#include "TDeviceControllerServices.h"

TDeviceControllerServices *DeviceControllerServices = nullptr;
