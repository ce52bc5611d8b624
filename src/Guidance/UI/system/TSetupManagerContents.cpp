// The setup contents: the table of contents and the menus below it, their items, and
// what outside libraries add to them. Which items are offered is the rules' matter
// (TSetupManagerMenus.cpp).
#include "TSetupManager.h"

#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TAlarmSetup.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConfigMenu.h"
#include "TISO_Manager.h"
#include "TLabel.h"
#include "TSharedPixmapManager.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupManagerItems.h"
#include "TSetupPixmapManager.h"
#include "TStackableWidget.h"
#include "TVerdaController.h"

#include "Iso_manager.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace SetupItems {

// Each handle is -1 until BuildMenuItems creates its item and stores what AddItem returned. An
// item this console does not get stays at -1, which GetMenu reads as no menu, so code using a
// handle has to allow for that value.
int User = -1;
int System = -1;
int Vehicle = -1;
int Implement = -1;
int Product = -1;
int UserControls = -1;
int Features = -1;
int GPS = -1;
int SerialPorts = -1;
int Alarms = -1;
int FlagPoints = -1;
int Cameras = -1;
// BuildSetupContents passes this item's sub-menu to the ISOBUS library so that it can add its own
// pages there; the handle must therefore be set before the library is called.
int ISOBUS = -1;
int Utilities = -1;
int ConsoleFeatures = -1;
int GuidanceFeatures = -1;
int ImplementFeatures = -1;
int Wireless = -1;
int QuickStart = -1;
int Receiver = -1;
int AdvancedConfiguration = -1;
int Correction = -1;
int NTRIP = -1;
int RTK = -1;
int GPSOutput = -1;
int Radar = -1;
int VehicleSelect = -1;
int VehicleNew = -1;
int VehicleGeometry = -1;
int Steering = -1;
int Antenna = -1;
int ImplementAlarms = -1;
// This handle and the next three are what OnAlarmSetupScreen compares against to tell an implement
// kind's own alarm page from the general ones. A new implement alarm page needs adding to the list
// there too.
int SprayerAlarms = -1;
int SpreaderAlarms = -1;
int SeederAlarms = -1;
int HarvesterAlarms = -1;
int CameraGeneral = -1;
int CameraColour = -1;
int CameraEnhance = -1;
int CameraOptions = -1;
int CameraTriggers = -1;
// The address of this variable also identifies its row: BuildMenuItems compares the row's handle
// pointer with it to pick another icon. Pointing a second row at it would change that row as well.
int CameraDefaults = -1;
int VirtualTerminal = -1;
int TaskController = -1;
int ImplementSelect = -1;
// Two rows of the table share this handle, one opening the sub-menu and one opening the type page
// directly. Their conditions exclude each other, so at most one of them writes it.
int ImplementNew = -1;
int ECU = -1;
int ImplementGeometry = -1;
int SectionControl = -1;
int ECUMapCoverage = -1;
int MasterSwitch = -1;
int OperatorInputs = -1;
int Sprayer = -1;
int Spreader = -1;
int Seeder = -1;
int Planter = -1;
int Harvester = -1;
// Screen 136 is offered from three menus. This handle is for the row directly in the implement
// menu; the spreader's row has a handle of its own and the harvester's row keeps none.
int ImplementBin = -1;
int ImplementTank = -1;
int Speed = -1;
int ECUSetup = -1;
int ECUSimulation = -1;
int SprayerTank = -1;
int SprayerFlow = -1;
int SprayerPressure = -1;
int SprayerPressureControl = -1;
int SprayerControlValve = -1;
int SprayerPumpSpeed = -1;
int SprayerSpeedSource = -1;
int SpreaderBin = -1;
int SpreaderBinControlValve = -1;
int SpreaderActuator = -1;
int SpreaderSpinner = -1;
int SpreaderSpinnerControlValve = -1;
int SpreaderSpeedSource = -1;
int SeederGranular = -1;
int SeederLiquid = -1;
int SeederNH3 = -1;
int SeederPumps = -1;
int SeederDrillControl = -1;
int SeederSpeedSource = -1;
int GranularTank = -1;
int GranularTankGrouping = -1;
int GranularControlSetup = -1;
int Sensors = -1;
int GranularSection = -1;
int GeneralInputs = -1;
int Encoders = -1;
int GeneralOutputs = -1;
int DrillFold = -1;
int DownForce = -1;
int DownForceControl = -1;
int PackForce = -1;
int MultiRange = -1;
int Sections = -1;
int Timing = -1;
// Both timing items have the same caption and key and sit in the same menu, but they open screens
// 96 and 97. The handles are what tells them apart.
int SpreaderTiming = -1;
int SectionSwitch = -1;
int SectionGeneral = -1;
// Also marks its row for BuildMenuItems, which gives the item another key, caption and icon on a
// Zephon system. GetSpecialMenuHandle hands it out as kind 2.
int SwitchBox = -1;
int Keypad = -1;

} // namespace SetupItems

namespace {

constexpr EParamID SetupManagerContentsControllerTypeParam = EParamID(6565);
constexpr EParamID ZephonFamilyParam = EParamID(6568);
// A value of 1 leaves the Yield Monitor item out of the harvester menu; with another value, or
// without a configuration manager, the item is created.
constexpr EParamID NoYieldMonitorParam = EParamID(7095);
constexpr int ISOBUSControllerType = 1;
constexpr int ZephonControllerType = 3;
constexpr int RemoteViewECUControllerType = 15;
constexpr int UpOverlayHeight = 130;
// Must stay equal to the screen id in the Implement row of the alarms menu, since
// OnAlarmSetupScreen goes there when an implement's own page is hidden.
constexpr int ImplementAlarmsScreenId = 143;
// The main screen's picture behind the contents on a second screen.
constexpr SharedPixmapId SecondScreenPixmap = SharedPixmapId(178);

// Feature 0 is a real feature that many rows require, so "no feature needed" has to be a negative
// number.
constexpr int NoFeature = -1;
constexpr int ImplementControl = 2;
constexpr int SprayerFeature = 5;
constexpr int EventSoundsFeature = 10;
constexpr int YieldMonitorFeature = 43;
constexpr int FactoryImplementsFeature = 73;
constexpr int RemoteViewECUFeature = 93;

// The menus of the contents, in the order they are created.
enum EMenu
{
    // Must stay first: BuildMenuItems fills element 0 of its menu array with the existing root
    // menu and starts creating the others at UserMenu.
    RootMenu,
    UserMenu,
    SystemMenu,
    VehicleMenu,
    ImplementMenu,
    ProductMenu,
    RegionMenu,
    FeaturesMenu,
    GPSMenu,
    AlarmsMenu,
    CamerasMenu,
    ISOBUSMenu,
    NewImplementMenu,
    SprayerMenu,
    SpreaderMenu,
    SeederMenu,
    PlanterMenu,
    SectionControlMenu,
    HarvesterMenu,
    ECUMenu,
    OperatorInputsMenu,
    SeederLiquidMenu,
    SeederGranularMenu,
    SeederNH3Menu,
    SeederAccessoriesMenu,
    SeederDrillControlMenu,
    // Gives the size of both the name table and the array of created menus, so new menus go above
    // it.
    MenuCount
};

// One past the last menu, so it must not be used as an index. BuildMenuItems compares a row's
// sub-menu with it before looking that sub-menu up.
constexpr EMenu NoMenu = MenuCount;

// Indexed by EMenu, so the two lists must keep the same order: element 12, for example, is
// "NewImplementMenu" and NewImplementMenu is 12. A menu inserted in one list alone would shift the
// titles of all menus after it.
const char *const MenuNames[MenuCount] = {
    "",           "UserMenu",          "SystemMenu",       "VehicleMenu",        "ImplementMenu",
    "ProductMenu", "RegionMenu",       "FeatureMenu",      "GPSMenu",            "AlarmsMenu",
    "CamerasMenu", "ISOBUSMenu",       "NewImplementMenu", "SprayerMenu",        "SpreaderMenu",
    "SeederMenu",  "PlanterMenu",      "SectionControlMenu", "",                 "ECUMenu",
    "OperatorInputsMenu", "SeederLiquidMenu", "SeederGranularMenu", "SeederNH3Menu", "SeederAccessoriesMenu",
    "SeederDrillControlMenu"};

// What an item needs, besides its feature, to be created; decided once, when the
// contents are built.
enum ECreate
{
    // The default of a row's condition, which lets most rows end after their handle or key.
    SetupManagerContentsAlways,
    // The implement's New item opens the implement type page without factory templates.
    WithoutNewImplementMenu,
    // The remote-view ECU's coverage page takes the master switch's place.
    RemoteViewECU,
    // Excludes the remote-view case above, so the implement menu gets the coverage page or the
    // master switch page but not both. A brand that hides the master switch setup gets neither
    // when it has no remote-view ECU.
    MasterSwitchPage,
    ZephonSystem,
    SetupManagerContentsISOBUSController,
    // For pages offered when either of two features is there. A row can name just one feature, so
    // these rows carry NoFeature and leave the test to IsCreated.
    SprayerOrSpreader,
    // The hard-key module's features page, while its feature is enabled.
    HardKeyModule,
    YieldMonitor,
    // This and the next two ask whether the supported products contain kind 0 for granular, 1 for
    // liquid or 2 for NH3.
    SetupManagerContentsGranularProduct,
    SetupManagerContentsLiquidProduct,
    SetupManagerContentsNH3Product,
};

// One item: the menu it is in, caption (also its key), icon, the screen it opens or the
// menu it opens, the feature it needs to be created, and its handle.
struct SItem
{
    // When this menu was not created, the row is dropped along with it, whatever its own
    // conditions say.
    EMenu menu;
    // Kept untranslated here and translated when the item is built. Null in the two rows whose
    // caption comes from the brand; such a row needs a branch in BuildMenuItems that supplies the
    // text.
    const char *caption;
    int icon;
    // -1 in a row that opens a menu; GetItemScreenId returns the same -1 for it.
    int screenId;
    // NoMenu in a row that opens a page. If the menu named here was not created, the row is
    // dropped, so no item leads nowhere.
    EMenu subMenu;
    // Tested for being available and combined with the condition in "when": both must hold.
    int feature;
    // Where to store the created item's handle, or null when no other code needs to find the item.
    // Several rows may share one variable if at most one of them can be created on a console.
    int *handle;
    // The item's key where it differs from its caption.
    const char *key = nullptr;
    ECreate when = SetupManagerContentsAlways;
};

// QT_TRANSLATE_NOOP leaves the literal as it is and marks it for Qt's translation tools under the
// context "TSetupManager". That is the context tr() searches in this class, so the caption can be
// translated when the item is built while the plain text still serves as key.
#define TR(text) QT_TRANSLATE_NOOP("TSetupManager", text)

// The contents in the order they are built, menu by menu; an item's place in its menu
// is its place here.
const SItem Items[] = {
    // The table of contents.
    {RootMenu, TR("User"), 72, -1, UserMenu, NoFeature, &SetupItems::User},
    {RootMenu, TR("System"), 67, -1, SystemMenu, NoFeature, &SetupItems::System},
    {RootMenu, TR("Vehicle"), 74, -1, VehicleMenu, ImplementControl, &SetupItems::Vehicle},
    {RootMenu, TR("Implement"), 32, -1, ImplementMenu, ImplementControl, &SetupItems::Implement},
    {RootMenu, TR("Product"), 101, -1, ProductMenu, ImplementControl, &SetupItems::Product},
    // User.
    {UserMenu, TR("Region"), 45, -1, RegionMenu, NoFeature, nullptr},
    {UserMenu, TR("Lightbar"), 39, 75, NoMenu, 65, nullptr},
    {UserMenu, TR("Environment"), 58, 76, NoMenu, NoFeature, nullptr},
    {UserMenu, TR("Map"), 40, 107, NoMenu, 0, nullptr},
    {UserMenu, TR("Access Level"), 0, 78, NoMenu, 1, nullptr},
    {UserMenu, TR("User Controls"), 73, 79, NoMenu, 1, &SetupItems::UserControls},
    {RegionMenu, TR("Language"), 38, 74, NoMenu, NoFeature, nullptr},
    {RegionMenu, TR("Time/Date"), 69, 81, NoMenu, NoFeature, nullptr},
    {RegionMenu, TR("Units"), 46, 82, NoMenu, NoFeature, nullptr},
    // System.
    {SystemMenu, TR("Features"), 23, -1, FeaturesMenu, NoFeature, &SetupItems::Features},
    {SystemMenu, TR("GPS"), 27, -1, GPSMenu, 0, &SetupItems::GPS},
    {SystemMenu, TR("Serial Ports"), 4, 73, NoMenu, 20, &SetupItems::SerialPorts},
    {SystemMenu, TR("Alarms"), 2, -1, AlarmsMenu, NoFeature, &SetupItems::Alarms},
    {SystemMenu, TR("Flag Points"), 24, 141, NoMenu, 88, &SetupItems::FlagPoints},
    {SystemMenu, TR("Cameras"), 6, -1, CamerasMenu, NoFeature, &SetupItems::Cameras},
    {SystemMenu, TR("ISOBUS"), 106, -1, ISOBUSMenu, NoFeature, &SetupItems::ISOBUS},
    {SystemMenu, TR("Utilities"), 105, 88, NoMenu, NoFeature, &SetupItems::Utilities},
    {FeaturesMenu, TR("Console"), 67, 89, NoMenu, NoFeature, &SetupItems::ConsoleFeatures},
    {FeaturesMenu, TR("Guidance"), 40, 90, NoMenu, 0, &SetupItems::GuidanceFeatures},
    {FeaturesMenu, TR("Implement"), 32, 91, NoMenu, ImplementControl, &SetupItems::ImplementFeatures},
    {FeaturesMenu, TR("Kinlets"), 17, 92, NoMenu, KinletsFeature, nullptr},
    // Captioned and keyed by the brand's name of its hard-key module.
    {FeaturesMenu, nullptr, 12, 93, NoMenu, NoFeature, nullptr, nullptr, HardKeyModule},
    {FeaturesMenu, TR("Wireless"), 13, 94, NoMenu, 57, &SetupItems::Wireless},
    {FeaturesMenu, TR("Quick Start"), 110, 155, NoMenu, 29, &SetupItems::QuickStart},
    {GPSMenu, TR("Receiver"), 30, 83, NoMenu, NoFeature, &SetupItems::Receiver},
    {GPSMenu, TR("Advanced Configuration"), 31, 84, NoMenu, NoFeature, &SetupItems::AdvancedConfiguration},
    {GPSMenu, TR("Correction"), 28, 85, NoMenu, NoFeature, &SetupItems::Correction},
    {GPSMenu, TR("NTRIP"), 26, 86, NoMenu, NoFeature, &SetupItems::NTRIP},
    {GPSMenu, TR("RTK"), 26, 87, NoMenu, NoFeature, &SetupItems::RTK},
    {GPSMenu, TR("Output"), 29, 69, NoMenu, 19, &SetupItems::GPSOutput},
    {GPSMenu, TR("Radar"), 44, 72, NoMenu, 22, &SetupItems::Radar},
    // Vehicle.
    {VehicleMenu, TR("Select"), 57, 104, NoMenu, 0, &SetupItems::VehicleSelect},
    {VehicleMenu, TR("New"), 76, 106, NoMenu, 0, &SetupItems::VehicleNew},
    {VehicleMenu, TR("Geometry"), 75, 71, NoMenu, 0, &SetupItems::VehicleGeometry},
    {VehicleMenu, TR("Steering"), 3, 80, NoMenu, 0, &SetupItems::Steering},
    {VehicleMenu, TR("Antenna"), 21, 148, NoMenu, 0, &SetupItems::Antenna},
    // Implement.
    {ImplementMenu, TR("Select"), 57, 105, NoMenu, ImplementControl, &SetupItems::ImplementSelect},
    {ImplementMenu, TR("New"), 34, -1, NewImplementMenu, ImplementControl, &SetupItems::ImplementNew},
    {ImplementMenu, TR("New"), 36, 99, NoMenu, ImplementControl, &SetupItems::ImplementNew, nullptr, WithoutNewImplementMenu},
    {ImplementMenu, TR("ECU"), 17, -1, ECUMenu, ImplementControl, &SetupItems::ECU},
    {ImplementMenu, TR("Geometry"), 35, 70, NoMenu, ImplementControl, &SetupItems::ImplementGeometry},
    {ImplementMenu, TR("Section Control"), 47, -1, SectionControlMenu, ImplementControl, &SetupItems::SectionControl},
    {ImplementMenu, TR("ECU Map Coverage"), 88, 110, NoMenu, ImplementControl, &SetupItems::ECUMapCoverage, nullptr,
     RemoteViewECU},
    {ImplementMenu, TR("Master Switch"), 109, 109, NoMenu, ImplementControl, &SetupItems::MasterSwitch, nullptr,
     MasterSwitchPage},
    {ImplementMenu, TR("Operator Inputs"), 111, -1, OperatorInputsMenu, ImplementControl, &SetupItems::OperatorInputs},
    {ImplementMenu, TR("Sprayer"), 60, -1, SprayerMenu, SprayerFeature, &SetupItems::Sprayer},
    {ImplementMenu, TR("Spreader"), 61, -1, SpreaderMenu, SpreaderFeature, &SetupItems::Spreader},
    {ImplementMenu, TR("Seeder"), 62, -1, SeederMenu, SeederFeature, &SetupItems::Seeder},
    {ImplementMenu, TR("Planter"), 63, -1, PlanterMenu, PlanterFeature, &SetupItems::Planter},
    {ImplementMenu, TR("Harvester"), 64, -1, HarvesterMenu, YieldMonitorFeature, &SetupItems::Harvester},
    {ImplementMenu, TR("Bin"), 5, 136, NoMenu, KinletsFeature, &SetupItems::ImplementBin},
    {ImplementMenu, TR("Tank"), 68, 120, NoMenu, KinletsFeature, &SetupItems::ImplementTank},
    {ImplementMenu, TR("Speed"), 22, 149, NoMenu, ImplementControl, &SetupItems::Speed},
    {NewImplementMenu, TR("Custom"), 36, 99, NoMenu, NoFeature, nullptr},
    {NewImplementMenu, TR("Factory"), 33, 100, NoMenu, NoFeature, nullptr},
    // Product, by the kinds of product the console keeps.
    {ProductMenu, TR("Liquid"), 103, 151, NoMenu, ImplementControl, nullptr, nullptr, SetupManagerContentsLiquidProduct},
    {ProductMenu, TR("Granular"), 102, 150, NoMenu, ImplementControl, nullptr, nullptr, SetupManagerContentsGranularProduct},
    {ProductMenu, TR("NH3"), 104, 152, NoMenu, ImplementControl, nullptr, nullptr, SetupManagerContentsNH3Product},
    {PlanterMenu, TR("Settings"), 106, 139, NoMenu, PlanterFeature, nullptr},
    {HarvesterMenu, TR("Yield Monitor"), 65, 140, NoMenu, YieldMonitorFeature, nullptr, nullptr, YieldMonitor},
    {HarvesterMenu, TR("Bin"), 5, 136, NoMenu, YieldMonitorFeature, nullptr},
    {HarvesterMenu, TR("Settings"), 106, 139, NoMenu, YieldMonitorFeature, nullptr},
    // ECU.
    {ECUMenu, TR("ECU Setup"), 17, 130, NoMenu, NoFeature, &SetupItems::ECUSetup},
    {ECUMenu, TR("Add/Replace ECU"), 18, 131, NoMenu, ImplementControl, nullptr, nullptr, ZephonSystem},
    {ECUMenu, TR("Upgrade ECU"), 19, 132, NoMenu, ImplementControl, nullptr, nullptr, ZephonSystem},
    {ECUMenu, TR("ECU Simulation"), 20, 133, NoMenu, NoFeature, &SetupItems::ECUSimulation},
    // Alarms.
    {AlarmsMenu, TR("General"), 67, 142, NoMenu, NoFeature, nullptr},
    {AlarmsMenu, TR("Implement"), 32, 143, NoMenu, ImplementControl, &SetupItems::ImplementAlarms},
    {AlarmsMenu, TR("Sprayer"), 60, 144, NoMenu, SprayerFeature, &SetupItems::SprayerAlarms},
    {AlarmsMenu, TR("Spreader"), 61, 145, NoMenu, SpreaderFeature, &SetupItems::SpreaderAlarms},
    {AlarmsMenu, TR("Seeder"), 62, 146, NoMenu, SeederFeature, &SetupItems::SeederAlarms},
    {AlarmsMenu, TR("Harvester"), 64, 147, NoMenu, YieldMonitorFeature, &SetupItems::HarvesterAlarms},
    // Cameras.
    {CamerasMenu, TR("General"), 7, 172, NoMenu, NoFeature, &SetupItems::CameraGeneral},
    {CamerasMenu, TR("Colour"), 8, 173, NoMenu, AdvancedCamerasFeature, &SetupItems::CameraColour},
    {CamerasMenu, TR("Enhance"), 9, 174, NoMenu, AdvancedCamerasFeature, &SetupItems::CameraEnhance},
    {CamerasMenu, TR("Options"), 67, 175, NoMenu, AdvancedCamerasFeature, &SetupItems::CameraOptions},
    {CamerasMenu, TR("Triggers"), 88, 177, NoMenu, NoFeature, &SetupItems::CameraTriggers},
    // The network icon with the advanced camera pages, the system icon without them.
    {CamerasMenu, TR("Defaults"), 67, 176, NoMenu, NoFeature, &SetupItems::CameraDefaults},
    // ISOBUS; the virtual terminal is captioned by the brand's name of it.
    {ISOBUSMenu, nullptr, 107, 153, NoMenu, NoFeature, &SetupItems::VirtualTerminal, "Virtual Terminal"},
    {ISOBUSMenu, TR("TC"), 108, 154, NoMenu, ImplementControl, &SetupItems::TaskController, "Task Controller"},
    // Sprayer.
    {SprayerMenu, TR("Settings"), 106, 139, NoMenu, SprayerFeature, nullptr, nullptr, SetupManagerContentsISOBUSController},
    {SprayerMenu, TR("Tank"), 68, 120, NoMenu, SprayerFeature, &SetupItems::SprayerTank},
    {SprayerMenu, TR("Flow"), 25, 115, NoMenu, SprayerFeature, &SetupItems::SprayerFlow},
    {SprayerMenu, TR("Pressure"), 41, 116, NoMenu, SprayerFeature, &SetupItems::SprayerPressure},
    {SprayerMenu, TR("Pressure Control"), 42, 117, NoMenu, SprayerFeature, &SetupItems::SprayerPressureControl},
    {SprayerMenu, TR("Control Valve"), 14, 118, NoMenu, NoFeature, &SetupItems::SprayerControlValve, nullptr, SprayerOrSpreader},
    {SprayerMenu, TR("Pump Speed"), 43, 119, NoMenu, SprayerFeature, &SetupItems::SprayerPumpSpeed},
    {SprayerMenu, TR("Speed Source"), 77, 112, NoMenu, NoFeature, &SetupItems::SprayerSpeedSource, nullptr, SprayerOrSpreader},
    // Spreader.
    {SpreaderMenu, TR("Settings"), 106, 139, NoMenu, SpreaderFeature, nullptr, nullptr, SetupManagerContentsISOBUSController},
    {SpreaderMenu, TR("Bin"), 5, 136, NoMenu, SpreaderFeature, &SetupItems::SpreaderBin},
    {SpreaderMenu, TR("Bin Control Valve"), 15, 137, NoMenu, SpreaderFeature, &SetupItems::SpreaderBinControlValve},
    {SpreaderMenu, TR("Actuator"), 1, 156, NoMenu, SpreaderFeature, &SetupItems::SpreaderActuator},
    {SpreaderMenu, TR("Spinner"), 59, 135, NoMenu, SpreaderFeature, &SetupItems::SpreaderSpinner},
    {SpreaderMenu, TR("Spinner Control Valve"), 16, 138, NoMenu, SpreaderFeature, &SetupItems::SpreaderSpinnerControlValve},
    {SpreaderMenu, TR("Speed Source"), 77, 112, NoMenu, NoFeature, &SetupItems::SpreaderSpeedSource, nullptr, SprayerOrSpreader},
    // Seeder.
    {SeederMenu, TR("Granular"), 91, -1, SeederGranularMenu, SeederFeature, &SetupItems::SeederGranular},
    {SeederMenu, TR("Liquid"), 92, -1, SeederLiquidMenu, SeederFeature, &SetupItems::SeederLiquid},
    {SeederMenu, TR("NH3"), 93, -1, SeederNH3Menu, SeederFeature, &SetupItems::SeederNH3},
    {SeederMenu, TR("Fans"), 78, 157, NoMenu, SeederFeature, nullptr},
    {SeederMenu, TR("Pumps"), 79, 158, NoMenu, SeederFeature, &SetupItems::SeederPumps},
    {SeederMenu, TR("Drill Control"), 80, -1, SeederDrillControlMenu, SeederFeature, &SetupItems::SeederDrillControl},
    {SeederMenu, TR("Accessories"), 96, -1, SeederAccessoriesMenu, SeederFeature, nullptr},
    {SeederMenu, TR("Speed Source"), 77, 112, NoMenu, SeederFeature, &SetupItems::SeederSpeedSource},
    {SeederLiquidMenu, TR("Tank"), 68, 121, NoMenu, SeederFeature, nullptr},
    {SeederLiquidMenu, TR("Flow"), 25, 122, NoMenu, SeederFeature, nullptr},
    {SeederLiquidMenu, TR("Control Valve"), 14, 124, NoMenu, SeederFeature, nullptr},
    {SeederLiquidMenu, TR("Pressure"), 41, 123, NoMenu, SeederFeature, nullptr},
    {SeederGranularMenu, TR("Tank"), 94, 129, NoMenu, SeederFeature, &SetupItems::GranularTank},
    {SeederGranularMenu, TR("Tank Grouping"), 97, 159, NoMenu, SeederFeature, &SetupItems::GranularTankGrouping},
    {SeederGranularMenu, TR("Drive Setup"), 98, 162, NoMenu, SeederFeature, nullptr},
    {SeederGranularMenu, TR("Control Setup"), 99, 163, NoMenu, SeederFeature, &SetupItems::GranularControlSetup},
    {SeederNH3Menu, TR("Tank"), 100, 125, NoMenu, SeederFeature, nullptr},
    {SeederNH3Menu, TR("Flow"), 25, 126, NoMenu, SeederFeature, nullptr},
    {SeederNH3Menu, TR("Control Valve"), 14, 128, NoMenu, SeederFeature, nullptr},
    {SeederNH3Menu, TR("Pressure"), 41, 127, NoMenu, SeederFeature, nullptr},
    {SeederAccessoriesMenu, TR("Sensors"), 90, 114, NoMenu, SeederFeature, &SetupItems::Sensors, "Sensor Setup"},
    {SeederAccessoriesMenu, TR("Blocked Head"), 86, 160, NoMenu, SeederFeature, nullptr, "Blocked Head Monitor"},
    {SeederAccessoriesMenu, TR("Granular Section"), 87, 161, NoMenu, SeederFeature, &SetupItems::GranularSection,
     "Granular Section Monitor"},
    {SeederAccessoriesMenu, TR("General Inputs"), 88, 164, NoMenu, SeederFeature, &SetupItems::GeneralInputs},
    {SeederAccessoriesMenu, TR("Encoders"), 89, 113, NoMenu, SeederFeature, &SetupItems::Encoders, "Encoder Setup"},
    {SeederAccessoriesMenu, TR("General Outputs"), 112, 192, NoMenu, SeederFeature, &SetupItems::GeneralOutputs},
    {SeederAccessoriesMenu, TR("Drill Fold Setup"), 113, 194, NoMenu, SeederFeature, &SetupItems::DrillFold},
    {SeederDrillControlMenu, TR("Lift/Lower"), 81, 165, NoMenu, SeederFeature, nullptr, "Drill Control"},
    {SeederDrillControlMenu, TR("Down Force"), 82, 166, NoMenu, SeederFeature, &SetupItems::DownForce},
    {SeederDrillControlMenu, TR("Control Settings"), 83, 167, NoMenu, SeederFeature, &SetupItems::DownForceControl},
    {SeederDrillControlMenu, TR("Pack Force"), 84, 168, NoMenu, SeederFeature, &SetupItems::PackForce, "Pack Force Setup"},
    {SeederDrillControlMenu, TR("Multi-Range"), 85, 169, NoMenu, SeederFeature, &SetupItems::MultiRange,
     "Fixed Pack Force Control"},
    // The event sounds of each implement kind.
    {SprayerMenu, TR("Audio"), 58, 77, NoMenu, EventSoundsFeature, nullptr},
    {SpreaderMenu, TR("Audio"), 58, 77, NoMenu, EventSoundsFeature, nullptr},
    {SeederMenu, TR("Audio"), 58, 77, NoMenu, EventSoundsFeature, nullptr},
    {PlanterMenu, TR("Audio"), 58, 77, NoMenu, EventSoundsFeature, nullptr},
    // Section Control.
    {SectionControlMenu, TR("Sections"), 51, 95, NoMenu, ImplementControl, &SetupItems::Sections},
    {SectionControlMenu, TR("Timing"), 53, 96, NoMenu, ImplementControl, &SetupItems::Timing},
    {SectionControlMenu, TR("Timing"), 53, 97, NoMenu, ImplementControl, &SetupItems::SpreaderTiming},
    {SectionControlMenu, TR("Section Switch"), 66, 111, NoMenu, ImplementControl, &SetupItems::SectionSwitch},
    {SectionControlMenu, TR("General"), 95, 98, NoMenu, SeederFeature, &SetupItems::SectionGeneral},
    // Operator Inputs: a Zephon seeder's switch box is its master switch.
    {OperatorInputsMenu, TR("Switch Box"), 66, 109, NoMenu, ImplementControl, &SetupItems::SwitchBox},
    {OperatorInputsMenu, TR("Keypad"), 37, 191, NoMenu, ImplementControl, &SetupItems::Keypad},
};

#undef TR

// The icon of the implement menu's own Master Switch row. It equals that row's screen id by number
// alone; icons and screens are counted separately.
constexpr int MasterSwitchIcon = 109;
constexpr int NetworkIcon = 10;

// The value is read anew at each call. Without a configuration manager it is -1, which matches
// none of the controller types tested here.
int ControllerType()
{
    return ConfigManager ? ConfigManager->GetParam(SetupManagerContentsControllerTypeParam).toInt() : -1;
}

// The makers' Zephon seeder ECU (controller type 3, family 1).
bool IsZephonSystem()
{
    // Type 3 alone is not enough: the family parameter must be 1 as well. Without a configuration
    // manager ControllerType gives -1 and the test ends there.
    return ControllerType() == ZephonControllerType && ConfigManager
        && ConfigManager->GetParam(ZephonFamilyParam).toInt() == 1;
}

// Treats a missing feature object as a console without features. It asks whether a feature is
// available, which is a different question from IsEnabled, used for the hard-key module.
bool Has(const TAppFeatures *features, int feature)
{
    return features && features->IsAvailable(EFeature(feature));
}

} // namespace

// Frame f of the perspective contents sits at x(f) on a logarithmic scale: frame 4 at 1,
// the frames before it larger and lower, those after it smaller and higher.
void TSetupManager::ComputePerspectiveTables()
{
    for (int frame = 0; frame < FrameCount; ++frame) {
        // Each frame moves x by 0.25: frame 4 gives 1, frame 8 gives 2 and frame 19 gives 4.75. By
        // the same formula frame 0 would give 0, whose logarithm is minus infinity, so it is set
        // to 0.01 instead.
        const float x = frame == 0 ? 0.01f : 1.0f + float(frame - 4) * 4.0f * 0.0625f;
        // Depth falls as x grows: 3 at frame 0, 1 at frame 4, about 0.7 at frame 8 and about 0.32
        // at frame 19.
        const double depth = 1.0 - std::log10(double(x));
        // With a scale factor of 1 the sizes are 430 at frame 0, 143 at frame 4, 100 at frame 8
        // and 46 at frame 19; the conversion to int drops the fraction.
        m_SizeTable[frame] = int(depth * 430.0 / 3.0 * double(TABLE_OF_CONTENTS_SCALE_FACTOR));
        // A depth of 1 lands exactly on the target, so a level at frame 4 rests at
        // TABLE_OF_CONTENTS_TARGET_Y. Smaller depths approach the minimum without reaching it
        // within the table; frame 0 lies three times the distance from minimum to target.
        m_YTable[frame] =
            int(depth * double(TABLE_OF_CONTENTS_TARGET_Y - TABLE_OF_CONTENTS_MIN_Y) + double(TABLE_OF_CONTENTS_MIN_Y));
    }
}

// Builds the contents in a fixed order: the area, the menu stack if used, the root menu, the
// items, the ISOBUS library's additions, then the first level. The buttons and the hint label must
// exist beforehand. Each call makes new widgets and connections, so it belongs to one run per
// setup manager.
void TSetupManager::BuildSetupContents()
{
    // A child of the setup window, which therefore deletes it, and with it the menus and labels
    // made as its children.
    m_ContentsArea = new QWidget(this);
    m_ContentsArea->move(0, 0);
    m_ContentsArea->setFixedSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    // The picture is made before the other children of the contents area, and Qt stacks later
    // siblings above earlier ones, so the menus are drawn over it.
    if (TWO_SCREEN_SETUP_MANAGER) {
        m_SecondScreenLabel = new TLabel(m_ContentsArea);
        m_SecondScreenLabel->move(0, 0);
        m_SecondScreenLabel->setFixedSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        m_SecondScreenLabel->setPixmap(TSharedPixmapManager::GetPixmap(SecondScreenPixmap));
    }
    // The stack serves the flat contents alone. With perspective contents m_MenuStack stays null,
    // so code using it has to check.
    if (!PERSPECTIVE_TABLE_OF_CONTENTS) {
        m_MenuStack = new TStackableWidget(m_ContentsArea, MIN_MENU_HEIGHT, MAX_MENU_HEIGHT, false);
        m_MenuStack->SetDragRatio(TABLE_OF_CONTENTS_DRAG_RATIO);
        // The stack's height is a number of menu heights chosen by screen: a screen of 768 lines
        // or more shows three full menus and one at minimum height. A height matching none of the
        // three cases keeps the widget's own size.
        if (SCREEN_HEIGHT > 767)
            m_MenuStack->setFixedSize(SCREEN_WIDTH, 3 * MAX_MENU_HEIGHT + MIN_MENU_HEIGHT);
        else if (SCREEN_HEIGHT == 600)
            m_MenuStack->setFixedSize(SCREEN_WIDTH, int(2.5 * MAX_MENU_HEIGHT));
        else if (SCREEN_HEIGHT == 272)
            m_MenuStack->setFixedSize(SCREEN_WIDTH, 3 * MAX_MENU_HEIGHT);
        // Puts the stack's lower edge 10 pixels below the screen's: the top is at screen height
        // minus stack height plus 10. It reads the height, so it has to follow the sizing above.
        m_MenuStack->move(0, SCREEN_HEIGHT - m_MenuStack->height() + 10);
        m_MenuStack->SetLevelOffset(MAX_MENU_HEIGHT - LEVEL_SPACER);
    }
    m_ContentsArea->setObjectName(QStringLiteral("Setup Table Buttons"));
    m_ContentsArea->show();

    m_UpOverlayButton->setEnabled(true);
    // Changing a widget's parent in Qt hides it and moves it to the new parent's origin, which is
    // why position and visibility are set after this line.
    m_UpOverlayButton->setParent(m_ContentsArea);
    m_UpOverlayButton->setFixedSize(SCREEN_WIDTH - 2 * NAVIGATION_BUTTON_WIDTH, UpOverlayHeight);
    m_UpOverlayButton->SetBackgroundSelected(QStringLiteral("UpButtonOverlay"));
    m_UpOverlayButton->SetIcon(QString(), QSize(-1, -1), true);
    m_UpOverlayButton->move(NAVIGATION_BUTTON_WIDTH, SETUP_AREA_HEIGHT);
    m_UpOverlayButton->SetToolTip(tr("Up to the previous menu", "ToolTip"));
    // Without perspective contents the button stays hidden and is not connected either; the Up
    // step then has to come from elsewhere.
    m_UpOverlayButton->setVisible(PERSPECTIVE_TABLE_OF_CONTENTS);
    if (PERSPECTIVE_TABLE_OF_CONTENTS)
        connect(m_UpOverlayButton, &QPushButton::clicked, this, &TSetupManager::OnUp);
    // The contents area covers the whole window and would otherwise lie over buttons that are its
    // siblings, hiding them and taking their clicks. Raising them has to come after the area is
    // made.
    for (TPushButton *button : {m_ReturnButton, m_ExitButton, m_UpButton, m_NextButton, m_PreviousButton})
        button->raise();

    // Made directly and not by CreateSetupMenu, as its flag and title differ and it is not hidden
    // at first. BuildMenuItems makes up for the rest, connecting its signals and setting its
    // height limits.
    m_RootMenu = new TConfigMenu(m_ContentsArea, false, 0, QString());
    BuildMenuItems();
    // Without a controller or an ISOBUS manager the library adds nothing, and the contents consist
    // of the table's items.
    if (TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr) {
        // The library's stack is asked for only while the manager runs; otherwise the pointer is
        // null and the step is skipped.
        Iso_manager *stack = iso->isRunning() ? iso->GetIsoManager() : nullptr;
        if (stack) {
            // The library calls back into this object's AddSubMenu, AddScreenItem and similar
            // methods. It therefore comes after BuildMenuItems, when the root menu is filled and
            // the ISOBUS handle is known.
            stack->create_config_menus(this, this, GetMenu(SetupItems::ISOBUS));
            stack->create_vt_config_menus(this, this, m_RootMenu);
        }
    }
    if (PERSPECTIVE_TABLE_OF_CONTENTS) {
        // The root menu starts as level 0 at frame 4, its resting place, with 4 as the frame to
        // settle at too, so there is no opening animation.
        m_Levels[0] = {4, 4, m_RootMenu};
        m_TransitionState = IdleTransition;
        SetCurrentLevel(0);
        // The tables hold zeros until this call, so it comes before the level is positioned.
        ComputePerspectiveTables();
        PositionLevel(0);
    } else {
        // The flat contents have no levels to place: the root menu gets half the screen width as
        // its hint and is shown through the same slot that opens sub-menus.
        m_RootMenu->SetLayoutHint(SCREEN_WIDTH / 2);
        OnShowSetupMenu(m_RootMenu, true);
    }
    m_RootMenu->show();
    m_HintLabel->show();
    if (ConfigManager) {
        // The page is only remembered here and opened later by RestoreScreen. A parameter without
        // a valid value becomes -1, meaning there is nothing to restore.
        const QVariant last = ConfigManager->GetParam(LastSetupScreenParam);
        m_ScreenToRestore = last.isValid() ? last.toInt() : -1;
    }
    // Set once the menus are complete and the page to restore is known, just before the contents
    // are shown and laid out.
    m_Active = true;
    ShowContents(true);
    LayOutControls();
}

// Whether an item that needs more than its feature is created on this console.
bool TSetupManager::IsCreated(int condition, bool newImplementMenu) const
{
    // Asked per item while the menus are built: each condition reads only what it needs.
    const auto remoteViewECU = [this] {
        // Both are needed: the feature says the console supports this ECU, and controller type 15
        // says it is the one in use.
        return Has(m_Features, RemoteViewECUFeature) && ControllerType() == RemoteViewECUControllerType;
    };
    const auto supportsProduct = [this](int kind) {
        return m_Features && m_Features->GetSupportedProducts().contains(kind);
    };
    // The parameter is an int because ECreate is known in this file alone while the method is
    // declared in the class.
    switch (ECreate(condition)) {
    case WithoutNewImplementMenu:
        // The counterpart of the row that opens the sub-menu. With factory templates that row is
        // kept and this one dropped; without them it is the other way round, so there is one New
        // item.
        return !newImplementMenu;
    case RemoteViewECU:
        return remoteViewECU();
    case MasterSwitchPage:
        // Without a feature object nothing asks for the page to be hidden, so it is created.
        return !remoteViewECU() && !(m_Features && m_Features->HideMasterSwitchSetup());
    case ZephonSystem:
        return IsZephonSystem();
    case SetupManagerContentsISOBUSController:
        return ControllerType() == ISOBUSControllerType;
    case SprayerOrSpreader:
        return Has(m_Features, SprayerFeature) || Has(m_Features, SpreaderFeature);
    case HardKeyModule:
        // Asks for enabled, not just available. The answer is taken when the contents are built,
        // so enabling the feature later does not add the item by itself.
        return m_Features && m_Features->IsEnabled(EFeature(44));
    case YieldMonitor:
        // Phrased as a negative so that the item is kept when there is no configuration manager to
        // ask.
        return !(ConfigManager && ConfigManager->GetParam(NoYieldMonitorParam).toInt() == 1);
    case SetupManagerContentsGranularProduct:
        return supportsProduct(0);
    case SetupManagerContentsLiquidProduct:
        return supportsProduct(1);
    case SetupManagerContentsNH3Product:
        return supportsProduct(2);
    case SetupManagerContentsAlways:
        break;
    }
    // Reached by rows without a condition: what decides for them is their feature and their menus,
    // checked in BuildMenuItems.
    return true;
}

// Works in three passes: create the menus this console has, reset every handle, then add the rows
// whose menu, feature, sub-menu and condition all allow it. Because the menus exist before any
// item, a row may open a menu that stands later in the list.
void TSetupManager::BuildMenuItems()
{
    // The menus that only some consoles have.
    const bool products = Has(m_Features, ProductsFeature) && !m_Features->HideProductsSetup();
    // The feature alone does not bring the sub-menu; there must also be factory implements to
    // choose from.
    const bool newImplement = Has(m_Features, FactoryImplementsFeature) && TVerdaController::HasFactoryImplements();
    // The elements after the first start as null, and null is how the item pass below recognises a
    // menu that was not created.
    TConfigMenu *menus[MenuCount] = {m_RootMenu};
    for (int menu = UserMenu; menu < MenuCount; ++menu) {
        // Leaving a menu out is enough to remove everything about it: rows inside it and the row
        // that opens it are both dropped below.
        if ((menu == ProductMenu && !products) || (menu == CamerasMenu && !Has(m_Features, CamerasFeature))
            || (menu == NewImplementMenu && !newImplement))
            continue;
        menus[menu] = CreateSetupMenu(QString::fromLatin1(MenuNames[menu]));
    }
    // The other menus were connected by CreateSetupMenu. The root menu is connected here, and just
    // once, since a second Qt connection would deliver each signal twice.
    ConnectSetupMenu(m_RootMenu);
    // A setup manager built again keeps no handle of the one before.
    for (const SItem &item : Items) {
        // This needs a pass of its own. If each handle were reset just before its row is handled,
        // the second New row, which is dropped when there are factory templates, would wipe the
        // handle the first one had just stored.
        if (item.handle)
            *item.handle = -1;
    }
    const bool zephon = IsZephonSystem();
    TBrandSpecifics *brand = m_Features ? m_Features->GetBrandSpecifics() : nullptr;
    for (const SItem &item : Items) {
        // The order matters: the sub-menu is looked up only after the comparison with NoMenu,
        // which lies past the array's end. Without factory templates, for example, the New row
        // that leads to the sub-menu fails here, as do Custom and Factory inside it, and the other
        // New row opens screen 99 directly.
        if (!menus[item.menu] || (item.feature != NoFeature && !Has(m_Features, item.feature))
            || (item.subMenu != NoMenu && !menus[item.subMenu]) || !IsCreated(item.when, newImplement))
            continue;
        TConfigMenu *subMenu = item.subMenu == NoMenu ? nullptr : menus[item.subMenu];
        // The key stays in the source language so that it is the same in every language, while the
        // caption is translated. The task controller item, for instance, shows "TC" but has the
        // key "Task Controller".
        QString key = QString::fromLatin1(item.key ? item.key : item.caption);
        QString caption = item.caption ? tr(item.caption) : QString();
        int icon = item.icon;
        // On a Zephon system the item takes the master switch's key, caption and icon. It still
        // opens screen 109, the page it shares with the implement menu's Master Switch row.
        if (item.handle == &SetupItems::SwitchBox && zephon) {
            key = QStringLiteral("Master Switch");
            caption = tr("Master Switch");
            icon = MasterSwitchIcon;
        } else if (item.when == HardKeyModule) {
            // This row has neither caption nor key in the table, so both are set here, to the
            // brand's name or to "MMI" without one. The key thus differs between brands.
            key = caption = brand ? brand->GetMMIName() : QStringLiteral("MMI");
        } else if (item.handle == &SetupItems::VirtualTerminal) {
            // Only the caption follows the brand; the key remains "Virtual Terminal", which is
            // also the caption when no brand is known.
            caption = brand ? brand->GetVTInitialisedName() : key;
        } else if (item.handle == &SetupItems::CameraDefaults && Has(m_Features, AdvancedCamerasFeature)) {
            icon = NetworkIcon;
        } else if (item.caption && item.key == nullptr && QLatin1String(item.caption) == QLatin1String("Kinlets")) {
            // The second argument is Qt's disambiguation text. It is part of the translation
            // lookup and tells translators that the word is a name, so changing it also changes
            // which translation is found.
            caption = tr(item.caption, "Kinlets is a product name");
        }
        // Items are added in table order, which fixes their place in the menu. A row passes either
        // a screen id or a sub-menu, with -1 or null for the other.
        const int handle = menus[item.menu]->AddItem(icon, caption, key, item.screenId, subMenu);
        if (item.handle)
            *item.handle = handle;
    }
    // The root menu did not pass through CreateSetupMenu, so it gets the same height limits here.
    m_RootMenu->SetMinimumMenuHeight(MIN_MENU_HEIGHT);
    m_RootMenu->SetMaximumMenuHeight(MAX_MENU_HEIGHT);
    m_RootMenu->show();
}

// Used for the built-in menus and for those added through AddSubMenu, so both behave alike. The
// contents area must exist, since it becomes the parent and owner.
TConfigMenu *TSetupManager::CreateSetupMenu(const QString &title)
{
    auto *menu = new TConfigMenu(m_ContentsArea, true, 0, title);
    menu->moveToThread(thread());
    ConnectSetupMenu(menu);
    menu->SetMinimumMenuHeight(MIN_MENU_HEIGHT);
    menu->SetMaximumMenuHeight(MAX_MENU_HEIGHT);
    // A sub-menu stays out of sight until the item that opens it is clicked.
    menu->hide();
    return menu;
}

// All menus report to the same slots of the setup manager, so a click or a level change is handled
// alike at any depth. Call it once per menu; CreateSetupMenu already does so for the menus it
// makes.
void TSetupManager::ConnectSetupMenu(TConfigMenu *menu)
{
    connect(menu, &TConfigMenu::ShowSetupScreen, this, &TSetupManager::OnShowSetupScreen);
    connect(menu, &TConfigMenu::ShowSetupMenu, this, &TSetupManager::OnShowSetupMenu);
    connect(menu, &TConfigMenu::ConfigMenuItemClicked, this, &TSetupManager::OnConfigMenuItemClicked);
    connect(menu, &TConfigMenu::LevelTransition, this, &TSetupManager::OnLevelTransition);
    connect(menu, &TConfigMenu::SelectionChanged, this, &TSetupManager::OnSelectionChanged);
    connect(menu, &TConfigMenu::MenuSizeChanged, this, &TSetupManager::OnMenuSizeChanged);
}

TConfigMenu *TSetupManager::GetMenu(int handle) const
{
    // Before the contents are built this returns null even for handle 0, so callers have to check
    // the menu and not the handle.
    if (handle == 0)
        return m_RootMenu;
    if (handle == -1 || !m_RootMenu)
        return nullptr;
    return m_RootMenu->GetSubMenu(handle);
}

// The id is an alarm's parameter id, not a screen id. The alarm pages are searched in menu order
// and the first one that contains the parameter is shown with that alarm selected; if none does,
// the screen stays as it is.
void TSetupManager::OnAlarmSetupScreen(int id)
{
    TConfigMenu *menu = GetMenu(SetupItems::Alarms);
    if (!menu)
        return;
    // Brings the items' visibility up to date first, because the choice between an implement's own
    // page and the general one below depends on it.
    UpdateMenus();
    const int implementPages[] = {SetupItems::SprayerAlarms, SetupItems::SpreaderAlarms, SetupItems::SeederAlarms, SetupItems::HarvesterAlarms};
    for (const TConfigMenuElement *element : menu->GetItems()) {
        // The cast gives null both for an item without a screen and for a page of another type,
        // and such items are passed over.
        auto *page = qobject_cast<TAlarmSetup *>(TScreenNavigator::GetScreen(element->GetScreenId()));
        if (!page || !page->ContainsElementWithParamId(EParamID(id)))
            continue;
        // An implement's own alarm page that does not apply now leads to the general
        // implement page, with no alarm chosen.
        const int handle = element->GetHandle();
        // If a sprayer alarm is asked for while the sprayer page is hidden, screen 143 opens in
        // place of 144. Hidden pages outside the list are still shown.
        if (std::find(std::begin(implementPages), std::end(implementPages), handle) != std::end(implementPages)
            && !menu->IsItemVisible(handle)) {
            OnShowScreen(ImplementAlarmsScreenId);
            return;
        }
        OnShowScreen(element->GetScreenId());
        // The page is brought up first and the alarm chosen on it afterwards. The id is the same
        // parameter that matched the page above.
        page->SelectAlarmWithParamId(EParamID(id));
        return;
    }
}

// Lets outside code name a main menu without knowing the handles. Kind 0 gives 0, which GetMenu
// takes as the table of contents. A menu this console lacks gives -1 like an unknown kind, and
// adding to it then fails with -1.
int TSetupManager::GetTopLevelMenuHandle(int kind)
{
    switch (kind) {
    case 0:
        return 0;
    case 1:
        return SetupItems::User;
    case 2:
        return SetupItems::System;
    case 3:
        return SetupItems::Vehicle;
    case 4:
        return SetupItems::Implement;
    case 5:
        return SetupItems::Product;
    default:
        return -1;
    }
}

// Kinds 1 and 3 are items that open a menu, while 0 and 2 are items that open a page. As above, -1
// stands for both an unknown kind and an item that was not created.
int TSetupManager::GetSpecialMenuHandle(int kind)
{
    switch (kind) {
    case 0:
        return SetupItems::ImplementGeometry;
    case 1:
        return SetupItems::ECU;
    case 2:
        return SetupItems::SwitchBox;
    case 3:
        return SetupItems::Alarms;
    default:
        return -1;
    }
}

// Turns the handle into a menu and leaves the rest to the other overload; a handle without a menu
// becomes null there and yields -1.
int TSetupManager::AddSubMenu(int parentHandle, const QString &icon, const QString &caption, const QString &key)
{
    return AddSubMenu(GetMenu(parentHandle), icon, caption, key);
}

int TSetupManager::AddSubMenu(TConfigMenu *parent, const QString &icon, const QString &caption, const QString &key)
{
    if (!parent)
        return -1;
    // The key doubles as the new menu's title. The menu arrives connected, sized and hidden, just
    // like the built-in ones.
    TConfigMenu *sub = CreateSetupMenu(key);
    // The icon comes by name and is registered with the pixmap manager, which returns the number
    // AddItem expects. The screen id is -1 because the item opens a menu.
    const int handle = parent->AddItem(m_PixmapManager->AddPixmapCollection(icon), caption, key, -1, sub);
    parent->Refresh();
    return handle;
}

int TSetupManager::AddScreenItem(int parentHandle, const QString &icon, const QString &caption, const QString &key,
                                 TWindow *window)
{
    return AddScreenItem(GetMenu(parentHandle), icon, caption, key, window);
}

int TSetupManager::AddScreenItem(TConfigMenu *parent, const QString &icon, const QString &caption, const QString &key,
                                 TWindow *window)
{
    // Checked before the window is touched, so on failure it keeps its parent and thread and still
    // belongs to the caller.
    if (!parent || !window)
        return -1;
    // A window made in another thread is brought to the GUI thread before it is adopted.
    if (window->parent() != this || window->thread() != thread()) {
        // Qt lets a child have only a parent living in its own thread, so the move comes before
        // the adoption. Qt also requires that an object being moved has no parent and that its own
        // thread makes the call, so a window from another thread must be handed over that way.
        window->moveToThread(thread());
        window->setParent(this);
    }
    // Changing the parent already hides a widget, but a window that was a child of the setup
    // manager skips that branch and is hidden here.
    window->hide();
    // The window has to be registered first, because the menu item refers to it by the id this
    // returns. From here on it is found by id like the built-in pages.
    const int id = TScreenNavigator::AddDynamicScreen(window);
    const int handle = parent->AddItem(m_PixmapManager->AddPixmapCollection(icon), caption, key, id, nullptr);
    parent->Refresh();
    return handle;
}

// Gives an existing item its page, where AddScreenItem creates a new item. Missing arguments or
// contents not yet built return 0, not the -1 used by the methods that add items.
int TSetupManager::AttachScreen(int handle, TWindow *window)
{
    if (handle == -1 || !window || !m_RootMenu)
        return 0;
    // The same order as in AddScreenItem, thread first and parent second, but done without asking
    // whether it is needed.
    window->moveToThread(thread());
    window->setParent(this);
    window->hide();
    return m_RootMenu->SetItemScreen(handle, TScreenNavigator::AddDynamicScreen(window));
}

// Resumes a step that was held back. Passing -1 for both arguments repeats the last item clicked;
// otherwise the given item of the given menu is clicked as if by the operator.
void TSetupManager::ContinueNavigation(int menuHandle, int itemIndex)
{
    // Read before the click is replayed, so the decision at the end rests on what was pending when
    // the call came, even if handling the click changes it.
    const int pending = m_PendingAction;
    if (menuHandle == -1 && itemIndex == -1) {
        // The pointer is a QPointer and turns null when the menu is deleted, in which case there
        // is no click to repeat.
        if (m_LastClickedMenu)
            m_LastClickedMenu->RestoreLastItemClicked();
    } else if (TConfigMenu *menu = GetMenu(menuHandle)) {
        menu->OnItemClicked(itemIndex);
    }
    // When the held-back step was leaving the setup, the window is closed as well, even if no menu
    // was found for the handle.
    if (pending == ExitAction)
        OnClose();
}

// The root menu is given the handle directly, so items in sub-menus need no lookup here. Before
// the contents are built the call has no effect.
void TSetupManager::SetItemState(int handle, bool state)
{
    if (m_RootMenu)
        m_RootMenu->SetItemState(handle, state);
}

bool TSetupManager::RemoveItem(int handle)
{
    // False means that there are no contents yet or that the handle was not found; the menus are
    // then not refreshed.
    if (!m_RootMenu || !m_RootMenu->RemoveItem(handle))
        return false;
    m_RootMenu->Refresh();
    // The hint belongs to the bare contents, so it is shown again only if no page is open.
    m_HintLabel->setVisible(m_CurrentScreenId == -1);
    return true;
}

// Opens the page remembered from the last session. If there is none, or no item leads to it, a
// console with two screens goes to the table of contents and others stay where they are.
void TSetupManager::RestoreScreen()
{
    // The remembered page may be absent from the present menus, as the items depend on features
    // and settings. The id is then kept, so a later call can still find the page once its item has
    // been added.
    if (m_ScreenToRestore != -1 && m_RootMenu && m_RootMenu->HasScreen(m_ScreenToRestore)) {
        // The way to the remembered page opens without frames.
        const bool atOnce = m_FinishTransitionsAtOnce;
        // The old value is saved and put back after the call, because it is already true with flat
        // contents and must not be switched off there.
        m_FinishTransitionsAtOnce = true;
        OnShowScreen(m_ScreenToRestore);
        m_FinishTransitionsAtOnce = atOnce;
        // The page is restored once; later calls find -1 and take the other branch.
        m_ScreenToRestore = -1;
    } else if (TWO_SCREEN_SETUP_MANAGER) {
        OnReturnToTOC();
    }
}

int TSetupManager::GetItemScreenId(int handle)
{
    const TConfigMenuElement *element = m_RootMenu ? m_RootMenu->FindItem(handle) : nullptr;
    // -1 covers three cases that callers cannot tell apart: contents not yet built, an unknown
    // handle, and an item that opens a menu.
    return element ? element->GetScreenId() : -1;
}
