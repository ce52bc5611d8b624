#include "TImplementSoundEventManager.h"

void TImplementSoundEventManager::CheckSoundEvents()
{
    // No implement state is followed yet, so nothing can have changed.
}

void TImplementSoundEventManager::Refresh()
{
}
