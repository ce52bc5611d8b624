/*
 * Defines the shared pointer to the controller's services, initially null.
 */
#include "TServiceControllerServices.h"

TServiceControllerServices *ServiceControllerServices = nullptr;
