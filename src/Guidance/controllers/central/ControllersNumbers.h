#ifndef CONTROLLERSNUMBERS_H
#define CONTROLLERSNUMBERS_H

// Features, configuration parameters, modes and controller types that more than one of the
// controllers' sources reads, each defined once.

#include "ControlledTrafficShared.h"
#include "EFeature.h"
#include "ParameterRegistry.h"
#include "TConfigManager.h"

constexpr EFeature AutoSectionControlFeature = EFeature(14);
constexpr EFeature ControlledTrafficFeature = EFeature(18);
constexpr EFeature CropSensorFeature = EFeature(96);
constexpr EFeature CropvaneFeature = EFeature(13);
constexpr EFeature FieldHierarchyFeature = EFeature(87);
constexpr EFeature FileServerFeature = EFeature(23);
constexpr EFeature FirstPartnerControllerFeature = EFeature(32);
constexpr EFeature HeadlandFeature = EFeature(69);
constexpr EFeature LightbarFeature = EFeature(65);
constexpr EFeature LimitFeature = EFeature(72);
constexpr EFeature PerPointDataFeature = EFeature(28);
constexpr EFeature RadarOutputFeature = EFeature(22);
constexpr EFeature SmartRefillFeature = EFeature(92);
constexpr EFeature StartTaskWithMasterFeature = EFeature(104);
constexpr EFeature TaskDataFeature = EFeature(61);
constexpr EFeature WaterConservationFeature = EFeature(42);
constexpr EFeature WorkToZeroFeature = EFeature(74);
constexpr EFeature YieldMonitoringFeature = EFeature(43);
constexpr EParamID ActiveBoomParam = EParamID(72);
constexpr EParamID ActiveClientParam = EParamID(12713);
constexpr EParamID ActiveFarmParam = EParamID(12714);
constexpr EParamID ActiveFieldParam = EParamID(12715);
constexpr EParamID ActivePathParam = EParamID(72);
// The id of the task the active job is, in task-data mode; 0 for none.
constexpr EParamID ActiveTaskParam = EParamID(15617);
constexpr EParamID AdaptiveCurveModeParam = EParamID(12728);
constexpr EParamID BoomCountParam = EParamID(6572);
constexpr EParamID ChannelBoomParam = EParamID(6843);
constexpr EParamID ChannelCountParam = EParamID(6571);
constexpr EParamID ControllerTypeParam = EParamID(6565);
constexpr EParamID CoverageVersionParam = EParamID(13783);
constexpr EParamID FanCountParam = EParamID(9183);
constexpr EParamID FirstBoomTypeParam = EParamID(6433);
constexpr EParamID FirstSectionCountParam = EParamID(48);
constexpr EParamID FrontHitchParam = EParamID(12920);
constexpr EParamID FrontImplementParam = EParamID(5);
constexpr EParamID GPSAntennaLocationParam = EParamID(12924);
constexpr EParamID GPSSteeringLocationParam = EParamID(12916);
constexpr EParamID GuidanceBoomParam = EParamID(72);
// The headland width in swaths; 0 switches headland handling off.
constexpr EParamID HeadlandSwathsParam = EParamID(14113);
constexpr EParamID HitchPointParam = EParamID(12923);
constexpr EParamID HitchTypeParam = EParamID(0);
constexpr EParamID ImplementTypeParam = EParamID(6564);
constexpr EParamID JobImplementParam = EParamID(14330);
constexpr EParamID JobNameParam = EParamID(12700);
constexpr EParamID LastTowOffsetParam = EParamID(1);
constexpr EParamID LightbarWidthParam = EParamID(12736);
constexpr EParamID LimitModeParam = EParamID(9131);
constexpr EParamID LookAheadParam = EParamID(12689);
constexpr EParamID PreviousVehicleParam = EParamID(12717);
constexpr EParamID ReceiverBaudParam = EParamID(12569);
constexpr EParamID ReceiverTypeParam = EParamID(12570);
constexpr EParamID RigidConnectionParam = EParamID(4);
constexpr EParamID SectionCountParam = EParamID(48);
constexpr EParamID SectionWidthParam = EParamID(1633);
constexpr EParamID SmoothingRadiusParam = EParamID(15626);
constexpr EParamID SwathWidthParam = EParamID(12);
constexpr EParamID TankCountParam = EParamID(6571);
constexpr EParamID VehicleTypeParam = EParamID(12917);
// The driver's station direction the steering controller last reported (1 reversed, 0
// facing forwards), kept for the guidance across standstills and restarts. Not the
// dealer's swap of the valve's drive direction, which is the tuning window's alone.
constexpr EParamID DrivingDirectionParam = EParamID(ParameterRegistry::DrivingDirectionNumber);
constexpr EParamID VirtualMasterSwitchParam = EParamID(6513);
constexpr EParamID VirtualMasterSwitchSettingParam = EParamID(6586);
constexpr EParamID WheelFactorParam = EParamID(6497);
constexpr EParamID WheelbaseParam = EParamID(12918);
constexpr int AdaptiveCurveMode = 1;
constexpr int BoomDepthParam = 24;
constexpr int BoomSignedDepthParam = 30;
constexpr int BoomWidthParam = 12;
constexpr int GuidelockMode = 6;
constexpr int ISOBUSController = 1;
constexpr int IdenticalCurveMode = 2;
constexpr int MakersSeederController = 3;
constexpr int NewJobLogNumber = 11;
constexpr int NoController = 2;
constexpr int OtherMakersReceiver = 3;
// The pending coverage quads carry the path's rate values.
constexpr int PendingQuadValues = 10;
constexpr int PivotGuidanceMode = 3;
constexpr int PivotMode = 3;
constexpr int QuillonReceiver = 4;
constexpr int RX9Receiver = 6;
constexpr int Sable3Receiver = 2;
constexpr int Sable4Receiver = 5;
constexpr int ScraperController = 14;
constexpr int SeederController = 3;
constexpr int SeederImplementType = 4;
constexpr int SwatherVehicleType = 5;
constexpr int TowCountParam = 3;
constexpr int TurnFollowingAdaptiveMode = 2;

// The guidance mode is the controlled-traffic lines' parameter; one entity under both names.
using ControlledTraffic::GuidanceModeParam;

#endif
