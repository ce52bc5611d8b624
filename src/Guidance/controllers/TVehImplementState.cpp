#include "TVehImplementState.h"

#include "TConfigManager.h"
#include "TSteeringSettings.h"

namespace {

constexpr int BoomWidthParam = 12;
constexpr int BoomOverlapParam = 18;
constexpr EParamID ActiveBoomParam = EParamID(72);

double Param(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)).toDouble() : 0.0;
}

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

void TVehImplementState::UpdatePosition(const TWorldPoint &position, const TWorldPoint &heading)
{
    m_GPSPosition = position;
    m_HeadingVector = heading;
}

void TVehImplementState::UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings)
{
    // The implement chain is placed once the implement geometry is built; the one-shot
    // flags are spent by every update all the same.
    static_cast<void>(heading);
    static_cast<void>(rigid);
    static_cast<void>(updateHeadings);
    m_ResetPending = false;
    m_ReuseTowVectors = false;
}

void TVehImplementState::SetReuseTowVectors(bool reuse)
{
    m_ReuseTowVectors = reuse;
}

float TVehImplementState::GetWorkingWidth() const
{
    const int boom = ConfigManager ? ConfigManager->GetParam(ActiveBoomParam).toInt() : 0;
    return float(Param(BoomWidthParam + boom) - Param(BoomOverlapParam + boom));
}
