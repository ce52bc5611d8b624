#include "TWindowManager.h"

#include "TObstructionManager.h"

TWindowManager::TWindowManager(TObstructionManager *obstructions)
    : m_Obstructions(obstructions)
{
    connect(obstructions, &TObstructionManager::ObstructionLimitChanged, this,
            &TWindowManager::ObstructionLimitChanged);
}

int TWindowManager::GetObstructionLimit(EObstructionSide side, int position) const
{
    return m_Obstructions->GetObstructionLimitAt(side, position);
}

int TWindowManager::GetObstructionLimitBetween(EObstructionSide side, int from, int to) const
{
    return m_Obstructions->GetObstructionLimitBetween(side, from, to);
}
