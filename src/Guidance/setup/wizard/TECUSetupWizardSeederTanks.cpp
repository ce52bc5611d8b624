/*
 * Writes one tank's answers, or the grouping of the granular tanks, from the wizard's members to
 * parameters. Both methods do nothing without a ConfigManager. A tank index is added to a block's
 * first id, so StoreSeederTank also refuses an index outside the slots.
 */
#include "TECUSetupWizard.h"

#include "GPSSetupRows.h"
#include "ParamIds.h"
#include "SetupShared.h"
#include "TConfigManager.h"

#include <algorithm>

// A seeder tank's answers and the default tank grouping, as the completed set-up and the
// edit of the active seeder write them.

namespace {

constexpr int FirstTankDrivenParams[] = {6834, 7023};
constexpr int FirstTankEnabledParam = 7343;
constexpr EParamID FirstGroupingParam = EParamID(9514);
constexpr EParamID FirstGroupingNameParam = EParamID(9524);

} // namespace

void TECUSetupWizard::StoreSeederTank(int tank)
{
    if (!ConfigManager || tank < 0 || tank >= TankSlots)
        return;
    const std::size_t t = std::size_t(tank);
    const bool driven = m_tankDrive[t] > 0;
    GPSSetupRows::SetParam(ParamIds::FirstChannelType + tank, m_tankType[t]);
    GPSSetupRows::SetParam(ParamIds::FirstChannelName + tank, m_tankName[t]);
    // The wizard counts drives from 1 with 0 for none, the parameter from 0 with -1 for none:
    // drive 3 is stored as 2.
    GPSSetupRows::SetParam(ParamIds::FirstChannelDrive + tank, m_tankDrive[t] - 1);
    GPSSetupRows::SetParam(ParamIds::FirstChannelDriveName + tank, m_driveName[t]);
    for (const int first : FirstTankDrivenParams)
        GPSSetupRows::SetParam(first + tank, driven);
    GPSSetupRows::SetParam(FirstTankEnabledParam + tank, 1);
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
        // Tank numbers start at 1 and each is followed by a slash: granular tanks at index 0 and 2
        // give 1/3/.
        if (m_tankType[std::size_t(tank)] == GranularTank)
            grouping += QString::number(tank + 1) + QLatin1Char('/');
    }
    GPSSetupRows::SetParam(FirstGroupingParam, grouping);
    GPSSetupRows::SetParam(FirstGroupingNameParam, tr("Default Grouping"));
}
