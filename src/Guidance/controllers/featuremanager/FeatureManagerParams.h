#pragma once

// The implement configuration's parameter numbers that more than one of the feature
// manager's and the event manager's sources reads; each source keeps the ones only it needs.

#include "ControllersNumbers.h"
#include "TConfigManager.h"

namespace {

constexpr EParamID Id(int id)
{
    return static_cast<EParamID>(id);
}

constexpr int ControlModeParam = 6580;
constexpr int SimulationParam = 6581;
// Per channel, nine each.
constexpr int ChannelECUNameParam = 6807;
constexpr int ChannelKindParam = 6816;
constexpr int ChannelNameParam = 6825;
constexpr int ChannelDriveParam = 6852;
constexpr int AuxiliaryEnabledParam = 9580;
constexpr int AuxiliaryCountParam = 9589;
constexpr int CondensedBoom0Param = 6445;
constexpr int SectionControlChannelParam = 6574;
constexpr int WheelSensorChannelParam = 6575;

} // namespace
