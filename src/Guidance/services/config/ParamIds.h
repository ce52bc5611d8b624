#ifndef PARAMIDS_H
#define PARAMIDS_H

#include "TConfigManager.h"

// Names of the configuration parameters that several subsystems read and write. A
// number stays what stored profiles say it is: a name here never changes its number.
// Each subsystem keeps a block of its own; add a parameter at the end of your block,
// or start a new block at the end of the file.
namespace ParamIds {

// --- Implement description and set-up ------------------------------------------------
// The number of rate channels the implement has.
constexpr EParamID RateChannelCount = EParamID(6563);
// 0 sprayer, 1 spreader, 2 other, 3 planter, 4 seeder, 5 scraper, 6 harvester.
constexpr EParamID ImplementFunction = EParamID(6564);
// 0 Tarkel, 1 ISOBUS, 2 none, 3 VX-3 or Zephon, 4-13 other makers', 14 scraper,
// 15 remote-view ECU, 17 harvester.
constexpr EParamID ECUType = EParamID(6565);
// The mask of the assigned ISOBUS ECU's NAME.
constexpr EParamID ISOBUSECUNameMask = EParamID(6567);
// With ECU type 3: 1 a Zephon system, 0 VX-3.
constexpr EParamID ZephonSystem = EParamID(6568);
constexpr EParamID ZephonModuleCount = EParamID(6569);
constexpr EParamID ZephonIOUnitCount = EParamID(6570);
constexpr EParamID TankCount = EParamID(6571);
constexpr EParamID BoomCount = EParamID(6572);
// 2 once the implement has been set up.
constexpr EParamID ECUSetupState = EParamID(6578);
// The ECU type in effect before the implement set-up began.
constexpr EParamID PreviousECUType = EParamID(6579);
// 0 section and rate control, 1 section control only, 2 rate control only, 3 none,
// 4 scraper control, 5 yield monitor.
constexpr EParamID ImplementControl = EParamID(6580);
// The ECU detection answers from the feature manager's simulation, not from the bus.
constexpr EParamID ECUSimulation = EParamID(6581);
// Zephon modules (slot 0 the master, 1-3 slaves): in use, ISO NAME, name; base + slot.
constexpr EParamID FirstZephonModuleInUse = EParamID(6587);
constexpr EParamID FirstZephonModuleISOName = EParamID(6591);
constexpr EParamID FirstZephonModuleName = EParamID(6595);
constexpr int ZephonModuleSlots = 4;
// Zephon PX-47 IO units: in use, ISO NAME, name; base + unit.
constexpr EParamID FirstZephonIOUnitInUse = EParamID(6639);
constexpr EParamID FirstZephonIOUnitISOName = EParamID(6645);
constexpr EParamID FirstZephonIOUnitName = EParamID(6651);
constexpr int ZephonIOUnitSlots = 6;

// Per channel (tank), base + channel 0-8.
constexpr int ChannelSlots = 9;
// The Tarkel ECU's ISO NAME as 16 hexadecimal digits.
constexpr EParamID FirstChannelECUName = EParamID(6807);
constexpr EParamID FirstChannelType = EParamID(6816);
constexpr EParamID FirstChannelName = EParamID(6825);
// The drive of a seeder tank, one less than its place in the drive list (-1 none).
constexpr EParamID FirstChannelDrive = EParamID(6852);
constexpr EParamID FirstChannelDriveName = EParamID(6861);

// Per boom, base + boom 0-5.
constexpr int BoomSlots = 6;
constexpr EParamID FirstBoomName = EParamID(60);
// 0 full width, 1 granular multi-section, 2 liquid or NH3 multi-section, 3 down force.
constexpr EParamID FirstBoomType = EParamID(6433);
constexpr EParamID FirstBoomSectionCount = EParamID(6439);

// The set-up screen the setup manager opens when it starts.
constexpr EParamID SetupScreenToOpen = EParamID(12827);
// The implement and the vehicle that were active before the last change of profile.
constexpr EParamID PreviousImplementName = EParamID(12716);
constexpr EParamID PreviousVehicleName = EParamID(12717);

// --- Vehicle geometry (metres) -------------------------------------------------------
// Sideways offset of the antenna from the centre line, positive to the left.
constexpr EParamID GPSSteer = EParamID(12916);
// 0 tracked, 1 articulated, 2 front steer, 3 harvester, 4 self-propelled sprayer,
// 5 swather.
constexpr EParamID VehicleType = EParamID(12917);
constexpr EParamID Wheelbase = EParamID(12918);
constexpr EParamID ArticulationPoint = EParamID(12919);
constexpr EParamID FrontHitch = EParamID(12920);
constexpr EParamID AxleHeight = EParamID(12921);
constexpr EParamID TrackSpacing = EParamID(12922);
constexpr EParamID TowPoint = EParamID(12923);
// Fore-and-aft distance of the antenna from the rear axle, positive ahead of it.
constexpr EParamID GPSAntenna = EParamID(12924);
constexpr EParamID GPSHeight = EParamID(12925);

} // namespace ParamIds

#endif
