#include "TControlledTrafficManager.h"

TControlledTrafficManager::TControlledTrafficManager()
    : TThreadedObject(QStringLiteral("TControlledTrafficManager"))
{
}

// No shapefile lines are read yet, so there is nothing to restore.
void TControlledTrafficManager::OnRestoreGuidanceShapefile()
{
}

void TControlledTrafficManager::Initialise()
{
}

void TControlledTrafficManager::Finalise()
{
}
