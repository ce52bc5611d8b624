#ifndef TSELECTFEATURESHARED_H
#define TSELECTFEATURESHARED_H

#include "EFeature.h"

#include <QVariant>

// What the feature page's parts share: the features and parameters they read and write.
namespace SelectFeature {

// Features by what they switch.
enum : int
{
    VariableRateControlFeature = 11,
    ThessorFeature = 12,
    CropvaneFeature = 13,
    AutoSectionControlFeature = 14,
    VirtualTerminalFeature = 15,
    ControlledTrafficFeature = 18,
    FileServerFeature = 23,
    CamerasFeature = 26,
    PerPointDataLoggingFeature = 28,
    QuickStartFeature = 29,
    JobAssistFeature = 30,
    KinletsFeature = 31,
    FirstKinletFeature = 32,
    WaterConservationFeature = 42,
    YieldMonitoringFeature = 43,
    HardKeySupportFeature = 44,
    AdvancedConfigurationFeature = 56,
    WirelessFeature = 57,
    HotSpotFeature = 58,
    WirelessClientFeature = 59,
    RemoteAssistanceFeature = 60,
    TaskDataFeature = 61,
    AreaCountersFeature = 64,
    WorkToZeroFeature = 74,
    FirstGuidanceModeFeature = 80,
    GuidelockFeature = 86,
    SmartRefillFeature = 92,
    NitrovaFeature = 96,
    YaraFeature = 97,
    WeatherStationFeature = 100,
};

// Parameters by what they hold.
enum : int
{
    ImplementTypeParam = 6564,
    ControllerTypeParam = 6565,
    ReceiverTypeParam = 12570,
    AreaCounterModeParam = 12622,
    AreaCounterResetParam = 12623,
    ManualReverseParam = 12664,
    LockSetupMenuParam = 12673,
    AutoSteerParam = 12910,
    TiltCalibrationParam = 12915,
    VTFunctionInstanceParam = 15620,
    VTIdentityParam = 15621,
    WeatherStationPortParam = 16446,
};

// The implement controller types the in-use checks know: the first other maker's
// controller (the Kinlet rows follow in order), the scraper and the harvester.
enum : int
{
    FirstKinletController = 4,
    ScraperController = 14,
    HarvesterController = 17,
};

inline EFeature Feature(int feature)
{
    return EFeature(feature);
}

// The stored value, invalid without a configuration manager.
QVariant Param(int id);
// Written with notification; nothing without a configuration manager.
void SetParam(int id, const QVariant &value);
// Whether the feature is offered on this console, and so its row shown.
bool Visible(int feature);

} // namespace SelectFeature

#endif
