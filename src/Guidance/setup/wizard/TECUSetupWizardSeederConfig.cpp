/*
 * Turns the seeder answers kept in the wizard's members into parameters, in one pass through
 * ApplySeederConfiguration. Counts are written first, then the maker's defaults, fans, tanks and
 * booms, and after them the Zephon hardware. ConfigManager is read as well as written: later steps
 * read back the fan count, the boom types and the boom count, so the order of the writes matters.
 * Many parameter ids are a block's first id plus an index, which is why tank, boom and unit counts
 * are held to their slots.
 */
#include "TECUSetupWizard.h"

#include "DrillControlSettings.h"
#include "GPSSetupRows.h"
#include "ParamIds.h"
#include "SetupShared.h"
#include "TConfigManager.h"

#include <algorithm>

// The configuration a seeder's set-up writes: tanks, fans and booms, the maker's
// defaults, and for a Zephon system the booms' section outputs and the units found.

namespace {

constexpr int MasterModuleKind = 1;
constexpr int FurtherModuleKind = 2;
constexpr int IOUnitKind = 3;
constexpr int SectionEcuEntryOffset = 5;
// Each PX-47 IO unit has a group of blocked-head sensor inputs of its own.
constexpr int InputsPerIOUnit = 40;

constexpr EParamID AvailableDrivesParam = EParamID(9184);
constexpr EParamID ECUConfigurationParam = EParamID(9185);
constexpr EParamID FlexTankCountParam = EParamID(9579);
constexpr EParamID SeederSpeedParam = EParamID(6516);
constexpr EParamID FirstChannelNumberParam = EParamID(6576);
constexpr EParamID SingleBoomControlParam = EParamID(12146);
constexpr EParamID RateDefaultParam = EParamID(12107);
// A plain int from here on is the first id of a run, and the fan, boom or input index is added to
// it.
constexpr int FirstFanInUseParam = 9448;
constexpr int FirstFanNumberParam = 12072;
constexpr int FirstBoomSwitchedParam = 6463;
constexpr int FirstBoomRelayParam = 6457;
constexpr int FirstInputUnusedParam = 11822;
constexpr int FirstInputMonitoredParam = 11582;
constexpr EParamID BoomSectionEcuParam = EParamID(1441);
constexpr EParamID BoomFirstOutputParam = EParamID(673);
constexpr EParamID UnitOutputUsedParam = EParamID(6663);
constexpr EParamID BoomSecondOutputParam = EParamID(865);
constexpr EParamID BoomSecondOutputUsedParam = EParamID(1057);

// The drives of each VX-3 ECU configuration, by its option.
constexpr int VX3Drives[] = {2, 4, 3, 4, 4, 3};

// The maker's defaults of each tank: parameter block and value.
const struct
{
    // The id belongs to the first tank. Ids such as 9286, 9295 and 9304 stand nine apart, so tank
    // index 2 of 9295 is 9297, and index 9 would already be 9304.
    int id;
    QVariant value;
} VezirorevTankDefaults[] = {
    {9295, 1},      {9322, true},   {9331, true},   {9340, true},   {9304, 1},
    {9286, false},  {9196, 0},      {9250, 1},      {9259, 0},      {9241, false},
    {9268, 0},      {9277, 0},      {9187, false},  {13536, true},  {13545, false},
    {13554, true},  {13563, false}, {13572, false}, {13590, false}, {13599, false},
};

int Read(EParamID id)
{
    return ConfigManager->GetParam(id).toInt();
}

} // namespace

// Needs a ConfigManager, and ECUType, ZephonSystem and ImplementControl stored beforehand, because
// the steps below read them back; ApplyConfiguration sees to both.
void TECUSetupWizard::ApplySeederConfiguration()
{
    const bool zephon = m_zephonSystem == 1;
    // The FLEX tank follows the tanks, without a drive; there is no slot for it after the
    // ninth tank.
    if (m_flexTank && m_tankCount >= 0 && m_tankCount < TankSlots) {
        // Drive 0 is stored as -1 by StoreSeederTank. The member itself grows, so that
        // StoreDefaultGrouping, which reads it, covers this tank too: four tanks become five, with
        // the FLEX tank at index 4.
        m_tankDrive[std::size_t(m_tankCount)] = 0;
        ++m_tankCount;
    }
    // Past its slots a tank's or a boom's parameters would be those of the next block.
    const int tanks = std::clamp(m_tankCount, 0, int(TankSlots));
    const int booms = std::clamp(m_boomCount, 0, int(BoomSlots));

    GPSSetupRows::SetParam(SeederTankCountParam, unsigned(tanks));
    GPSSetupRows::SetParam(FanCountParam, m_fanCount);
    GPSSetupRows::SetParam(ECUConfigurationParam, m_ecuConfiguration);
    GPSSetupRows::SetParam(ParamIds::TankCount, unsigned(tanks));
    GPSSetupRows::SetParam(ParamIds::BoomCount, booms);
    GPSSetupRows::SetParam(SeederMakerParam, m_seederManufacturer);
    // For a Zephon system the fans are read back from FanCountParam, so this has to come after
    // that write.
    GPSSetupRows::SetParam(AvailableDrivesParam, CountAvailableDrives(zephon));
    GPSSetupRows::SetParam(FlexTankParam, m_flexTank);
    GPSSetupRows::SetParam(FlexTankCountParam, unsigned(tanks));
    GPSSetupRows::SetParam(SeederSpeedParam, 8.0);
    GPSSetupRows::SetParam(WheelSensorChannelParam, -1);
    GPSSetupRows::SetParam(FirstChannelNumberParam, 0);

    if (m_seederManufacturer == VezirorevMaker) {
        ApplyVezirorevDefaults();
        ApplyVezirorevRateDefault();
    }
    for (int fan = 0; fan < m_fanCount; ++fan) {
        GPSSetupRows::SetParam(FirstFanInUseParam + fan, true);
        GPSSetupRows::SetParam(FirstFanNumberParam + fan, fan + 1);
    }
    for (int tank = 0; tank < tanks; ++tank)
        StoreSeederTank(tank);
    if (tanks > 1)
        StoreDefaultGrouping();

    for (int boom = 0; boom < booms; ++boom) {
        const std::size_t b = std::size_t(boom);
        GPSSetupRows::SetParam(ParamIds::FirstBoomName + boom, m_boomName[b]);
        // Written before the switching below, which reads the type back: a liquid boom starts with
        // false, other types with true.
        GPSSetupRows::SetParam(ParamIds::FirstBoomType + boom, m_boomType[b]);
        GPSSetupRows::SetParam(ParamIds::FirstBoomSectionCount + boom, m_boomSections[b]);
        // A boom's switching that the profile holds already stays as it is.
        if (!ConfigManager->HasParam(EParamID(FirstBoomSwitchedParam + boom)))
            GPSSetupRows::SetParam(FirstBoomSwitchedParam + boom, Read(EParamID(ParamIds::FirstBoomType + boom)) != LiquidBoomType);
    }

    // The booms between the full-width and the drill-control boom are sections of the unit
    // chosen for them.
    if (zephon && booms > 2) {
        // With five booms this covers 1, 2 and 3, leaving out the full-width boom 0 and the last
        // one.
        for (int boom = 1; boom <= booms - 2; ++boom) {
            const std::size_t b = std::size_t(boom);
            const int entry = m_boomEcu[b] >= 0 ? SectionEcuAt(unsigned(m_boomEcu[b])) : 0;
            // The boom stores the entry itself, while the used outputs go by unit: entry 7 is unit
            // 2, and entries up to 5 give unit 0.
            const int unit = entry > 0 ? std::max(entry - SectionEcuEntryOffset, 0) : 0;
            const int output = std::max(m_boomFirstSection[b], 0);
            ConfigManager->SetParamIndexed(BoomSectionEcuParam, boom, 0, entry, true);
            ConfigManager->SetParamIndexed(BoomFirstOutputParam, boom, 0, output, true);
            ConfigManager->SetParamIndexed(UnitOutputUsedParam, unit, output, 1, true);
            if (m_boomType[b] != GranularBoomType)
                continue;
            GPSSetupRows::SetParam(FirstBoomRelayParam + boom, m_relayMode);
            if (m_relayMode == RelayTwoWire) {
                // Two-wire switching takes a pair of outputs, so first output 4 also claims output
                // 5, which is marked as used on the unit.
                ConfigManager->SetParamIndexed(BoomSecondOutputParam, boom, 0, output + 1, true);
                ConfigManager->SetParamIndexed(BoomSecondOutputUsedParam, boom, 0, 1, true);
                ConfigManager->SetParamIndexed(UnitOutputUsedParam, unit, output + 1, 1, true);
            }
        }
    }

    // Written false first, so that an earlier true does not remain when the boom count is not 1 or
    // ImplementControl is not 0.
    GPSSetupRows::SetParam(SingleBoomControlParam, false);
    if (Read(ParamIds::BoomCount) == 1 && Read(ParamIds::ImplementControl) == 0)
        GPSSetupRows::SetParam(SingleBoomControlParam, true);

    if (zephon) {
        // The profile has room for four modules and six IO units; the sensor inputs of a
        // seventh unit would run into the parameters after them.
        const int modules = std::min(m_detectedKindCount[MasterModuleKind] + m_detectedKindCount[FurtherModuleKind],
                                     int(ParamIds::ZephonModuleSlots));
        const int ioUnits = std::clamp(m_detectedKindCount[IOUnitKind], 0, int(ParamIds::ZephonIOUnitSlots));
        GPSSetupRows::SetParam(ParamIds::ZephonModuleCount, std::max(modules, 0));
        GPSSetupRows::SetParam(ParamIds::ZephonIOUnitCount, ioUnits);
        // Two units give 80 inputs. At six units the 240 monitored ids run from 11582 to 11821,
        // right up to FirstInputUnusedParam at 11822.
        for (int input = 0; input < InputsPerIOUnit * ioUnits; ++input) {
            GPSSetupRows::SetParam(FirstInputUnusedParam + input, 1);
            GPSSetupRows::SetParam(FirstInputMonitoredParam + input, 1);
        }
        // Modules and IO units fill their slots separately, without gaps: kinds 1, 3, 2 put the
        // first and third unit in module slots 0 and 1 and the second in IO slot 0. A unit of
        // another kind takes no slot.
        int module = 0;
        int ioUnit = 0;
        const int units = std::clamp(m_ecuCount, 0, int(ECUSlots));
        for (int unit = 0; unit < units; ++unit) {
            const std::size_t u = std::size_t(unit);
            const int kind = m_ecuKind[u];
            if ((kind == MasterModuleKind || kind == FurtherModuleKind) && module < ParamIds::ZephonModuleSlots) {
                GPSSetupRows::SetParam(ParamIds::FirstZephonModuleInUse + module, true);
                GPSSetupRows::SetParam(ParamIds::FirstZephonModuleISOName + module, m_ecuName[u]);
                GPSSetupRows::SetParam(ParamIds::FirstZephonModuleName + module, m_ecuLabel[u]);
                ++module;
            } else if (kind == IOUnitKind && ioUnit < ParamIds::ZephonIOUnitSlots) {
                GPSSetupRows::SetParam(ParamIds::FirstZephonIOUnitInUse + ioUnit, true);
                GPSSetupRows::SetParam(ParamIds::FirstZephonIOUnitISOName + ioUnit, m_ecuName[u]);
                GPSSetupRows::SetParam(ParamIds::FirstZephonIOUnitName + ioUnit, m_ecuLabel[u]);
                ++ioUnit;
            }
        }
    }

    StoreDrillControlBoom();
}

void TECUSetupWizard::StoreVezirorevTankDefaults(int tank)
{
    if (!ConfigManager || tank < 0 || tank >= TankSlots)
        return;
    for (const auto &value : VezirorevTankDefaults)
        GPSSetupRows::SetParam(value.id + tank, value.value);
}

void TECUSetupWizard::ApplyVezirorevDefaults()
{
    GPSSetupRows::SetParam(EParamID(9632), true);
    GPSSetupRows::SetParam(EParamID(6511), true);
    GPSSetupRows::SetParam(EParamID(12124), 1);
    // Both values come from the configuration, not from the members, so they must be stored before
    // the defaults are applied.
    if (Read(ParamIds::ECUType) == 3 && Read(ParamIds::ZephonSystem) == 1) {
        ApplyVezirorevFanSetting();
        ApplyVezirorevSwitchBoxSetting();
    }
}

void TECUSetupWizard::ApplyVezirorevRateDefault()
{
    GPSSetupRows::SetParam(RateDefaultParam, 156);
}

// A Zephon system's drives grow with the modules found, less the fans and two more, up to
// MostZephonDrives. Otherwise the ECU configuration picks the count from VX3Drives: option 2 has 3
// drives, and one fan leaves 2. An option outside the table counts as no drives, and more fans
// than drives gives 0.
int TECUSetupWizard::CountAvailableDrives(bool zephon) const
{
    if (zephon) {
        const int modules = std::clamp(m_detectedKindCount[MasterModuleKind] + m_detectedKindCount[FurtherModuleKind],
                                       0, int(ParamIds::ZephonModuleSlots));
        const int fans = ConfigManager ? Read(FanCountParam) : m_fanCount;
        return std::min(DrivesPerModule * modules - fans - 2, MostZephonDrives);
    }
    const int configurations = int(sizeof(VX3Drives) / sizeof(VX3Drives[0]));
    const int drives = m_ecuConfiguration >= 0 && m_ecuConfiguration < configurations ? VX3Drives[m_ecuConfiguration] : 0;
    return std::max(drives - m_fanCount, 0);
}
