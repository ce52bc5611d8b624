#include "TVerdaController.h"

void TVerdaController::MigrateSPSprayerImplements()
{
}

// The active vehicle's profile is bound to the configuration store when profiles are
// loaded; before that the store keeps what it holds.
void TVerdaController::AttachVehicleProfile()
{
}

