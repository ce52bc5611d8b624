/*
 * Holds the one services pointer that the program shares, null at start.
 */
#include "TWorldModelServices.h"

TWorldModelServices *WorldModelServicesPtr = nullptr;
