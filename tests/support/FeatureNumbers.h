#ifndef FEATURENUMBERS_H
#define FEATURENUMBERS_H

// The console knows its features by number only; the numbers that several test files
// switch on or off.
constexpr int VirtualTerminalFeature = 15;
constexpr int ControlledTrafficFeature = 18;
constexpr int TaskDataFeature = 61;
constexpr int TaskDataParentFeature = 64;
constexpr int LightbarFeature = 65;
constexpr int HeadlandFeature = 69;
constexpr int OnRoadFeature = 75;
constexpr int ClientFarmFeature = 87;
constexpr int PlanningRecordFeature = 91;
constexpr int SmartRefillFeature = 92;
constexpr int TaskControllerFeature = 96;

#endif
