#include "TECUSetupWizard.h"

#include "ParamIds.h"
#include "TConfigManager.h"

#include <algorithm>

// A seeder tank's answers and the default tank grouping, as the completed set-up and the
// edit of the active seeder write them.

namespace {

constexpr int GranularTank = 6;
constexpr int VezirorevMaker = 1;
constexpr int FirstTankDrivenParams[] = {6834, 7023};
constexpr int FirstTankEnabledParam = 7343;
constexpr EParamID FirstGroupingParam = EParamID(9514);
constexpr EParamID FirstGroupingNameParam = EParamID(9524);

void Write(int id, const QVariant &value)
{
    ConfigManager->SetParam(EParamID(id), value, true);
}

} // namespace

void TECUSetupWizard::StoreSeederTank(int tank)
{
    if (!ConfigManager || tank < 0 || tank >= TankSlots)
        return;
    const std::size_t t = std::size_t(tank);
    const bool driven = m_tankDrive[t] > 0;
    Write(ParamIds::FirstChannelType + tank, m_tankType[t]);
    Write(ParamIds::FirstChannelName + tank, m_tankName[t]);
    Write(ParamIds::FirstChannelDrive + tank, m_tankDrive[t] - 1);
    Write(ParamIds::FirstChannelDriveName + tank, m_driveName[t]);
    for (const int first : FirstTankDrivenParams)
        Write(first + tank, driven);
    Write(FirstTankEnabledParam + tank, 1);
    if (m_seederManufacturer == VezirorevMaker)
        StoreVezirorevTankDefaults(tank);
}

void TECUSetupWizard::StoreDefaultGrouping()
{
    if (!ConfigManager)
        return;
    QString grouping;
    const int tanks = std::clamp(m_tankCount, 0, int(TankSlots));
    for (int tank = 0; tank < tanks; ++tank) {
        if (m_tankType[std::size_t(tank)] == GranularTank)
            grouping += QString::number(tank + 1) + QLatin1Char('/');
    }
    Write(FirstGroupingParam, grouping);
    Write(FirstGroupingNameParam, tr("Default Grouping"));
}
