/*
 * Defines the one process-wide services pointer, null until an implementation is installed.
 */
#include "TIsobusControllerServices.h"

TIsobusControllerServices *IsobusControllerServices = nullptr;
