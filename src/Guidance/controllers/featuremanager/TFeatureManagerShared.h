#pragma once

#include "FeatureManagerParams.h"

#include "ECULogicEntryPoints.h"
#include "EFeature.h"
#include "FeatureNumber.h"
#include "TBaseParamGetter.h"
#include "TFeatureManager.h"

// What the feature manager's source files share: the implement's parameter, type and controller
// numbers, and the readers of an implement's settings. Internal to the feature manager; no other
// class includes it.
namespace FeatureManagerShared {

// Configuration parameters of the implement.
constexpr int ZephonFamilyParam = 6568;
constexpr int ChannelEnabledParam = 6834;
constexpr int ChannelECUModelParam = 6861;
constexpr int ChannelRateParam = 6870;
constexpr int TankProductParam = 7014;
constexpr int NameTanksByProductParam = 7097;
constexpr int RateSelectionParam = 14351;
constexpr int DefaultRateSelectionParam = 9597;
constexpr int PartnerPortNotifyParam = 7099;
constexpr int ChannelFirstRateParam = 7136;
constexpr int ChannelDriveModeParam = 7343;
constexpr int ChannelRateModeParam = 7766;
constexpr int ChannelSecondRateAParam = 7775;
constexpr int ChannelSecondRateBParam = 7820;
constexpr int SeederTankCountParam = 9182;
constexpr int DriveECUConfigurationParam = 9185;
constexpr int TankCalibrationParam = 9187;
constexpr int ChannelDriveSourceParam = 9556;
constexpr int SharedTankParam = 9578;
constexpr int TankGroupTextParam = 9514;
constexpr int GroupedTankGroupTextParam = 9534;
constexpr int TankGroupTexts = 20;
constexpr int TankGroupsGroupedParam = 9554;
constexpr int TankGroupNumberParam = 9555;
constexpr int SeederBinsParam = 12147;
constexpr int ProductNameAttribute = 1;
// A product's three rate settings, and the channel values that must agree with them.
constexpr int ProductRateAttributes[] = {5, 6, 7};
constexpr int ChannelRateValues[] = {7, 8, 9};
// Rates stored as doubles may differ by rounding alone.
constexpr double RateTolerance = 1e-7;
constexpr int ImplementDownForceParam = 9597;
constexpr int CalibrationDriveEnabledParam = 12148;
constexpr int CalibrationDriveParam = 12150;
constexpr int SpreaderBinCountParam = 12186;
constexpr int PartnerComPortParam = 12674;
constexpr int PartnerBaudParam = 12675;
constexpr int JobDownForceParam = 14351;
constexpr int ImplementCapabilitiesParam = 14352;
constexpr int BoomTypeParam = 6433;

// Implement types.
constexpr int Sprayer = 0;
constexpr int Spreader = 1;
constexpr int ImplementKind3 = 3;
constexpr int Seeder = 4;
constexpr int Scraper = 5;

// Controller types.
constexpr int TarkelController = 0;
constexpr int ZephonController = 3;
constexpr int FirstPartnerController = 4;
constexpr int VaderstadController = 5;
constexpr int AmatronController = 6;
constexpr int KvernelandController = 9;
constexpr int BravoController = 12;
constexpr int LastPartnerController = 13;
constexpr int RemoteECUController = 15;
constexpr int HarvesterController = 17;

constexpr int VRCFeature = 11;
constexpr int ProductWizardFeature = 66;
constexpr int ProductWizardOptionAFeature = 67;
constexpr int ProductWizardOptionBFeature = 68;
constexpr int GuidelockFeature = 86;

constexpr int ProductChannels = TFeatureManager::FirstAuxiliaryChannel;

using ECULogicEntryPoints::DrillFoldStopComms;
using ECULogicEntryPoints::SeederStopComms;

inline bool IsPartnerController(int type)
{
    return type >= FirstPartnerController && type <= LastPartnerController;
}

// The speed the makers' controllers talk at on the console's serial port.
inline int PartnerBaudRate(int type)
{
    switch (type) {
    case VaderstadController:
    case KvernelandController:
        return 4800;
    case AmatronController:
        return 57600;
    case BravoController:
        return 19200;
    default:
        return IsPartnerController(type) ? 9600 : 0;
    }
}

inline int ParamInt(const TBaseParamGetter &src, int id)
{
    return src.GetParam(Id(id)).toInt();
}

inline int ControllerType(const TBaseParamGetter &src)
{
    return ParamInt(src, ControllerTypeParam);
}

inline int ImplementType(const TBaseParamGetter &src)
{
    return ParamInt(src, ImplementTypeParam);
}

// The product channels configured; channels from 8 on are auxiliary ones.
inline int ProductChannelCount(const TBaseParamGetter &src)
{
    return qBound(0, ParamInt(src, ChannelCountParam), ProductChannels);
}

inline int ChannelKind(const TBaseParamGetter &src, int channel)
{
    return src.GetParamIndexed(Id(ChannelKindParam), channel).toInt();
}

inline bool IsChannelEnabled(const TBaseParamGetter &src, int channel)
{
    return src.GetParamIndexed(Id(ChannelEnabledParam), channel).toBool();
}

// A single channel of kind 2 carries no rate.
inline bool IsSingleKind2Channel(const TBaseParamGetter &src)
{
    return ParamInt(src, ChannelCountParam) == 1 && ChannelKind(src, 0) == 2;
}

} // namespace FeatureManagerShared
