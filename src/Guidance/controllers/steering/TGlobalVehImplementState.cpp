#include "TGlobalVehImplementState.h"

#include "TSteeringSettings.h"

QMutex TGlobalVehImplementState::Mutex;

TVehImplementState TGlobalVehImplementState::GetVehicleImplementState() const
{
    QMutexLocker locker(&Mutex);
    return *m_State;
}

namespace {

// The state and the steering settings share one allocation; members are destroyed in
// reverse order, so the steering settings go first.
struct SNavigationBlock
{
    TVehImplementState State;
    TSteeringSettings Steering;
};

SNavigationBlock BuiltInBlock;
SNavigationBlock *CurrentBlock = &BuiltInBlock;

} // namespace

TVehImplementState *NavigationSettings = &BuiltInBlock.State;

void CreateNavigationSettings()
{
    DestroyNavigationSettings();
    CurrentBlock = new SNavigationBlock;
    NavigationSettings = &CurrentBlock->State;
}

void DestroyNavigationSettings()
{
    if (CurrentBlock != &BuiltInBlock)
        delete CurrentBlock;
    CurrentBlock = nullptr;
    NavigationSettings = nullptr;
}

TSteeringSettings *GlobalSteeringSettings()
{
    return CurrentBlock ? &CurrentBlock->Steering : nullptr;
}
