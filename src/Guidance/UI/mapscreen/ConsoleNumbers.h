#ifndef CONSOLENUMBERS_H
#define CONSOLENUMBERS_H

// Numbers of the configuration store's parameters, features, screens and stored choices
// that several pages use, named once for all of them.

#include "ControllersNumbers.h"
#include "EFeature.h"
#include "GpsNumbers.h"
#include "TConfigManager.h"

// The active client, farm and field.
constexpr EParamID ActiveJobParam = EParamID(12700);
constexpr EParamID BoomTypeParam = EParamID(6433);
constexpr EParamID CDGPSFrequencyParam = EParamID(12601);
constexpr EParamID CDGPSRegionParam = EParamID(12573);
constexpr EParamID ChannelEnabledParam = EParamID(6834);
constexpr EParamID ChannelNameParam = EParamID(6825);
constexpr EParamID ChannelTypeParam = EParamID(6816);
constexpr EParamID ControlledTrafficGuidanceModeParam = EParamID(12820);
constexpr EParamID ControllerModelParam = EParamID(12913);
constexpr EParamID ControllerVariantParam = EParamID(6568);
constexpr EParamID CoverageBoomParam = EParamID(6585);
constexpr EParamID CustomGuidelineNameParam = EParamID(12818);
constexpr EParamID CustomJobNameParam = EParamID(12817);
constexpr EParamID DirectSpoolParam = EParamID(12958);
constexpr EParamID DisengageSensorTypeParam = EParamID(12931);
constexpr EParamID DrillControlParam = EParamID(9580);
constexpr EParamID FieldActionParam = EParamID(12814);
// The first of the sixteen active home screen states, one per slot.
constexpr EParamID FirstActiveStateParam = EParamID(12776);
// The implement's boom names, one per boom.
constexpr EParamID FirstBoomNameParam = EParamID(60);
// How a short press of the home key restores (1 toggles through the active screens).
constexpr EParamID GlobalHomeScreenModeParam = EParamID(12767);
constexpr EParamID HeadlandWidthParam = EParamID(12821);
constexpr EParamID ImplementControllerTypeParam = EParamID(6565);
constexpr EParamID ImplementKindParam = EParamID(6564);
constexpr EParamID InnerModeParam = EParamID(73);
constexpr EParamID LBandFrequencyParam = EParamID(12597);
constexpr EParamID LBandRegionParam = EParamID(12572);
constexpr EParamID LanguageParam = EParamID(12823);
constexpr EParamID LastSetupScreenParam = EParamID(12827);
constexpr EParamID MasterOverrideParam = EParamID(9130);
constexpr EParamID MaxSectionsParam = EParamID(6439);
// The unit system: true for metric units.
constexpr EParamID MetricUnitsParam = EParamID(12742);
constexpr EParamID OuterModeParam = EParamID(79);
constexpr EParamID PreviousControllerTypeParam = EParamID(6579);
constexpr EParamID PreviousImplementParam = EParamID(12716);
constexpr EParamID RTKProtocolParam = EParamID(12574);
constexpr EParamID SetHeadlandParam = EParamID(12810);
constexpr EParamID TaskActionParam = EParamID(12822);
constexpr EParamID TwentyFourHourParam = EParamID(12825);
constexpr EParamID USUnitsParam = EParamID(12743);
constexpr EParamID VolumeParam = EParamID(12764);

constexpr EFeature AdvancedCamerasFeature = EFeature(27);
constexpr EFeature CamerasFeature = EFeature(26);
constexpr EFeature CoreConsoleFeature = EFeature(0);
constexpr EFeature KinletsFeature = EFeature(31);
constexpr EFeature OnRoadFeature = EFeature(75);
constexpr EFeature PlanterFeature = EFeature(7);
constexpr EFeature ProductsFeature = EFeature(66);
constexpr EFeature QuickStartFeature = EFeature(29);
constexpr EFeature RemoteAssistanceFeature = EFeature(60);
constexpr EFeature SeederFeature = EFeature(8);
constexpr EFeature SpreaderFeature = EFeature(6);
constexpr EFeature VirtualTerminalFeature = EFeature(15);
constexpr EFeature WirelessFeature = EFeature(57);

// Screens that several pages open by number.
constexpr int SelectFileScreen = 21;
constexpr int NewFileScreen = 29;
constexpr int ExportFailedScreen = 53;

// Implement controllers, as the ECU type parameter keeps them.
constexpr int TarkelController = 0;
constexpr int ZephonController = 3;

// What an implement does, as the implement function parameter keeps it.
constexpr int SprayerKind = 0;
constexpr int SpreaderKind = 1;
constexpr int SeederKind = 4;

#endif
