#pragma once

#include "EFeature.h"
#include "FeatureNumber.h"
#include "TConfigManager.h"
#include "TMultiChannelLinkInlineEdit.h"
#include "TScreenNavigator.h"

// What the application object's source files share: the feature, parameter and screen numbers
// that more than one of them reads, and the small helpers they use. Internal to the application
// object; no other class includes it.
namespace VerdaApplicationShared {

template <typename T>
inline void DeleteAndClear(T *&object)
{
    delete object;
    object = nullptr;
}

// A block of an earlier screen set goes once the events in hand are processed.
template <typename TBlock>
inline void Replace(TBlock *&block, TBlock *replacement)
{
    if (block)
        block->deleteLater();
    block = replacement;
}

constexpr int CoreConsoleFeature = 0;
constexpr int RateControlFeature = 2;
constexpr int CamerasFeature = 26;
constexpr int HardKeyFunctionsFeature = 44;
constexpr int AssignableGlobalHomeFeature = 45;
// Wireless networking: the signals block and the wireless feature page need it.
constexpr int WirelessFeature = 57;
constexpr int SprayerFeature = 5;
constexpr int SeederFeature = 8;
// A remote-view program acting as an ECU of the console.
constexpr int RemoteViewECUFeature = 93;
constexpr int SpreaderFeature = 6;
constexpr int VirtualTerminalFeature = 15;
constexpr int ProductsFeature = 66;
constexpr int WorkToZeroFeature = 74;
constexpr int GuidelineFeature = 79;
constexpr int ClientFarmHierarchyFeature = 87;
constexpr int WeatherFeature = 100;
constexpr int ClientFarmLayoutFeature = 102;
constexpr int HeadlandFeature = 69;
constexpr int GPSOutputFeature = 19;
constexpr int ControlledTrafficFeature = 18;
constexpr int SectionControlFeature = 14;
// Links to the other makers' implement controllers.
constexpr int KinletsFeature = 31;
// The yield monitor of a harvester.
constexpr int YieldMonitorFeature = 43;
// The full-screen view of the selected task's totals.
constexpr int TaskTotalsViewFeature = 63;

constexpr EParamID ConsoleStringParam = EParamID(16435);
constexpr EParamID ExitCodeParam = EParamID(16436);
constexpr EParamID GlobalHomeKeyGroupParam = EParamID(14475);
constexpr EParamID GlobalHomeKeyFunctionParam = EParamID(14479);

// The dashboard keeps each block's settings under these parameters.
constexpr int FirstGuidanceBlockParam = 13428;
constexpr EParamID GPSBlockParam = EParamID(13457);
constexpr EParamID SignalsBlockParam = EParamID(13461);
constexpr EParamID TimeBlockParam = EParamID(13710);
constexpr EParamID MMIBlockParam = EParamID(13713);
constexpr EParamID WeatherBlockParam = EParamID(13718);
constexpr int FirstRemoteViewBlockParam = 13726;

constexpr int MapViewScreen = 0;
constexpr int VirtualTerminalScreen = 11;
constexpr int CameraFullViewScreen = 13;
constexpr int ProductTypeCount = 3;
constexpr int SelectFileScreen = 21;
constexpr int JobsScreen = 6;
constexpr int NewFileScreen = 29;
constexpr int NewFileWithMessageScreen = 30;
constexpr int NewFieldScreen = 31;
constexpr int JobInfoEditScreen = 32;
constexpr int BoundaryOffsetScreen = 35;
constexpr int FlagPointTaskScreen = 36;
constexpr int FlagPointEditorScreen = 37;
constexpr int EditFlagPointScreen = 38;
constexpr int BoundaryEditScreen = 39;
constexpr int JobRegionsScreen = 40;
constexpr int LegalNoticeScreen = 46;
constexpr int ConfirmPowerDownScreen = 47;
constexpr int IncorrectPowerDownScreen = 48;
constexpr int NH3AcknowledgeScreen = 49;
constexpr int InsertUSBScreen = 51;
constexpr int USBErrorScreen = 52;
constexpr int SectionSetupScreen = 95;
constexpr int VehicleProfileScreen = 104;
constexpr int ImplementProfileScreen = 105;
constexpr int SwitchBoxScreen = 108;
constexpr int LiquidControlValveScreen = 124;
constexpr int NH3ControlValveScreen = 128;
constexpr int GranularProductScreen = 150;
constexpr int QuickStartScreen = 155;
constexpr int QuickStartFeature = 29;
constexpr int GranularDriveScreen = 162;
constexpr int GranularControlScreen = 163;
constexpr int FirstTaskElementScreen = 185;
constexpr int TaskElementScreens = 3;
constexpr int ExportTaskDataScreen = 184;
constexpr int TaskChooserScreen = 188;
constexpr int SecondExportTaskDataScreen = 189;
constexpr int PrescriptionWizardScreen = 190;
constexpr int NewISOECUScreen = 195;
constexpr int NewISOImplementWizardScreen = 196;
constexpr int LoadImplementConfirmationScreen = 58;
constexpr int JobExportFailedScreen = 53;
constexpr int WeatherStationScreen = 10;
constexpr int TaskTotalsScreen = 66;
constexpr int MapOptionsScreen = 107;
// The remote views' windows: index 0 and index 1 follow each other.
constexpr int FirstRemoteViewPopupScreen = 18;
constexpr int RemoteViewCount = 2;
constexpr int ASCSetupScreen = 4;
constexpr int MasterStatusScreen = 63;
constexpr int StartTaskStatusScreen = 65;
constexpr int SectionTimingScreen = 96;
constexpr int TimeDateSetupScreen = 81;
constexpr int GPSReceiverSetupScreen = 83;
constexpr int ECUSetupScreen = 130;
constexpr int AlarmSetupScreen = 142;

constexpr int GlobalHomeScreensFeature = 4;
// The navigation buttons of the two remote views follow each other.
constexpr int FirstRemoteViewButton = 20;

constexpr int MainMapView = 0;
constexpr int MiniMapView = 1;

constexpr int CameraCount = 16;
// Separates the levels of a hard-key function's menu path.
constexpr char MenuLevelSeparator = '\x07';

constexpr int BackgroundPicture = 171;
constexpr int SetupMenuButtonInterval = 250;

// A multi-channel page takes its property group as soon as it is registered.
inline void AddMultiChannelPage(int id, QWidget *parent, TBaseChannelInlineProperty *(*makeGroup)())
{
    TScreenNavigator::AddScreen<TMultiChannelLinkInlineEdit>(id, parent);
    static_cast<TMultiChannelLinkInlineEdit *>(TScreenNavigator::GetScreen(id))->SetGroup(makeGroup());
}

template <typename TGroup>
inline TBaseChannelInlineProperty *NewGroup()
{
    return new TGroup;
}

} // namespace VerdaApplicationShared
