/*
 * Maps each configured tank straight through: index 0 has number 1 and location 0. The shared
 * instance reads the tank count on first use and keeps it until UpdateMapping runs again.
 */
#include "TTankMapping.h"

#include "TConfigManager.h"

#include <algorithm>

namespace {

constexpr int TankCountParam = 6571;
// The configuration keeps at most nine tanks.
constexpr int MaxTanks = 9;

} // namespace

TTankMapping::TTankMapping()
{
    UpdateMapping();
}

TTankMapping *TTankMapping::GetInstance()
{
    static TTankMapping mapping;
    return &mapping;
}

int TTankMapping::GetTankIDFromTankIndex(int index) const
{
    return index >= 0 && index < m_ids.size() ? m_ids[index] : 0;
}

int TTankMapping::GetTankLocation(int index) const
{
    return index >= 0 && index < m_locations.size() ? m_locations[index] : -1;
}

void TTankMapping::UpdateMapping()
{
    // A count of 12 maps nine tanks; a negative one, or no configuration yet, maps none.
    const int count =
        ConfigManager ? std::clamp(ConfigManager->GetParam(EParamID(TankCountParam)).toInt(), 0, MaxTanks) : 0;
    m_ids.resize(count);
    m_locations.resize(count);
    for (int index = 0; index < count; ++index) {
        m_ids[index] = index + 1;
        m_locations[index] = index;
    }
}
