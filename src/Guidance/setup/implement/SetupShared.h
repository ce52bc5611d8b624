#ifndef SETUPSHARED_H
#define SETUPSHARED_H

// What more than one set-up page or wizard uses: the configuration's parameter numbers,
// the codes they hold and a few readers; each page keeps the ones only it needs.

#include "ControllersNumbers.h"
#include "ConsoleAccess.h"
#include "EUnitsType.h"
#include "TConfigManager.h"

#include <cmath>

constexpr int SectionRowsParam = 48;
constexpr EParamID SwitchCountParam = EParamID(54);
constexpr int BoomNameParam = 60;
constexpr EParamID SectionOnTimeParam = EParamID(4033);
constexpr EParamID SectionOffTimeParam = EParamID(5233);
constexpr int BoomTypeParam = 6433;
constexpr int BoomSectionsParam = 6439;
constexpr int SwitchBoxTypeParam = 6506;
constexpr int ImplementKindParam = 6564;
constexpr int ControlModeParam = 6565;
constexpr int MotorOptionParam = 6568;
constexpr int SeederModelParam = 6568;
constexpr int ModuleCountParam = 6570;
constexpr EParamID WheelSensorChannelParam = EParamID(6575);
constexpr int RK62NameParam = 6591;
constexpr int PX47NameParam = 6645;
constexpr int ChannelKindParam = 6816;
constexpr int ChannelTypeParam = 6816;
constexpr int ChannelNameParam = 6825;
constexpr int TankNameParam = 6825;
constexpr int TankEnabledParam = 6834;
constexpr int TankDriveParam = 6852;
constexpr int CapacityParam = 6888;
constexpr int ProductAsNameParam = 7097;
constexpr int ProductTitlesParam = 7097;
constexpr int CloseWhenOffParam = 7325;
constexpr int SamplingParam = 7334;
constexpr int ReverseValveParam = 7388;
constexpr int GainParam = 7397;
constexpr int MaximumOnTimeParam = 7469;
constexpr int MinimumOnTimeParam = 7541;
constexpr int PwmSettingParam = 7613;
constexpr int MaximumPwmParam = 7685;
constexpr int MinimumPwmParam = 7694;
constexpr int ResponseParam = 7712;
constexpr int SensorTypeParam = 7766;
constexpr EParamID SeederTankCountParam = EParamID(9182);
constexpr int PumpCountParam = 9184;
constexpr int ManufacturerParam = 9186;
constexpr EParamID SeederMakerParam = EParamID(9186);
constexpr int AuxiliaryRPMParam = 9508;
constexpr EParamID FlexTankParam = EParamID(9578);
constexpr int DrillControlParam = 9580;
constexpr int CaseDrainAlarmParam = 9632;
constexpr int LadderDownAlarmParam = 9633;
// The sensor input slots' arrays, by slot.
constexpr int SectionParam = 9662;
constexpr int BoomParam = 10142;
constexpr int InputNameParam = 10622;
constexpr int InUseParam = 11102;
constexpr int SignalLevelParam = 11582;
constexpr int InputKindParam = 11822;

constexpr int MonitoringStyleParam = 12127;
constexpr int MasterSwitchSourceParam = 12151;
constexpr EParamID BinCountParam = EParamID(12186);
constexpr int GateSpreaderParam = 12281;
constexpr int MetricParam = 12742;

constexpr int BogballeSpreader = 8;
constexpr unsigned DitherBit = 4;
constexpr int DrillControlBoomType = 3;
constexpr int DrillFoldFeature = 46;
constexpr int DrivesPerModule = 4;
// Dump valve: neither a J7W nor a QSU-2; soft stop: not a J7W.
constexpr unsigned DumpValveECU = 2;
constexpr unsigned SoftStopECU = 3;
constexpr int FirstRowY = 100;
constexpr int ForceUnits = 95;
constexpr int GranularBoomType = 1;
constexpr int GranularTank = 6;
constexpr int ImplementMasterSwitch = 3;
constexpr int ImplementProfile = 3;
// A chemical injection channel senses no pump of its own.
constexpr int InjectionChannel = 1;
constexpr int KilopascalUnits = 82;
constexpr int LiquidBoomType = 2;
constexpr int LiquidKind = 1;
// The configuration keeps nine tanks and six booms; a larger count read from a damaged
// configuration must not reach into the next block of parameters.
constexpr int MaxBooms = 6;
constexpr int MaxTanks = 9;
constexpr int MillisecondsUnits = 129;
constexpr int MostZephonDrives = 8;
constexpr int NH3Kind = 3;
constexpr int NoChannelType = 2;
constexpr int NoDrive = -1;
constexpr int NoECU = 2;
constexpr int PartnerControllersFeature = 31;
// Units kind of a pressure.
constexpr int PressureUnits = 82;
constexpr int ProportionalValve = 1;
constexpr int PsiUnits = 83;
constexpr int RavenSprayer = 4;
constexpr int RegulatorValve = 0;
constexpr int RelayTwoWire = 1;
constexpr EUnitsType RotationalSpeed = EUnitsType(137);
constexpr int RpmUnits = 137;
constexpr int SecondsUnits = 128;
constexpr int Seeder = 4;
constexpr int SeederECUController = 3;
constexpr int SeederKind = 4;
constexpr int SpeedUnits = 13;
constexpr int SpreaderTankType = 4;
constexpr int TankLowThreshold = 6924;
constexpr int TarkelController = 0;
constexpr int Vezirorev = 1;
constexpr int VezirorevMaker = 1;
constexpr int ZephonECU = 3;
constexpr int ZephonModel = 1;

inline bool IsSeeder()
{
    return ConsoleParam(ImplementKindParam).toInt() == SeederKind;
}

// An edited value with its fraction dropped.
inline int Whole(double value)
{
    return int(std::trunc(value));
}

// The same, and 0 for a value that is not a number.
inline int Truncated(double value)
{
    return std::isfinite(value) ? int(std::trunc(value)) : 0;
}

#endif
