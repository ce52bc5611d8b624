#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace Walking;

namespace {

// The consoles the run command starts with a seed: each offers setup pages that the
// run console's sprayer, switched by the console without a rate controller of its own,
// does not. Each row opens its page from its item as an operator would and closes the
// setup window again.
const std::vector<SStep> SeederWalk = {
    // The granular, liquid and NH3 tanks of the Zephon seeder and their pages. With two
    // granular tanks the drive and control pages open on the tab that copies one tank's
    // settings to another; the link pages of the liquid and NH3 control valves are titled
    // as their group is.
    {"Tank", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TSeederGranularSettingsTank", "Tank Setup",
     "Exit Setup"},
    {"Drive Setup", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TMultiChannelLinkInlineEdit",
     "Drive Setup", "Exit Setup"},
    {"Control Setup", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TMultiChannelLinkInlineEdit",
     "Drive Setup", "Exit Setup"},
    {"Tank", "Setup>Implement>Seeder>Liquid", EOutcome::Window, "TSeederLiquidSettingsTank", "Tank Setup",
     "Exit Setup"},
    {"Flow", "Setup>Implement>Seeder>Liquid", EOutcome::Window, "TSeederLiquidSettingsFlow", "Flow Setup",
     "Exit Setup"},
    {"Control Valve", "Setup>Implement>Seeder>Liquid", EOutcome::Window, "TMultiChannelLinkInlineEdit",
     "Drive Setup", "Exit Setup"},
    {"Pressure", "Setup>Implement>Seeder>Liquid", EOutcome::Window, "TSeederLiquidSettingsPressure",
     "Pressure Sensor Setup", "Exit Setup"},
    {"Tank", "Setup>Implement>Seeder>NH3", EOutcome::Window, "TSeederNH3SettingsTank", "Tank Setup", "Exit Setup"},
    {"Flow", "Setup>Implement>Seeder>NH3", EOutcome::Window, "TSeederNH3SettingsFlow", "Flow Setup", "Exit Setup"},
    {"Control Valve", "Setup>Implement>Seeder>NH3", EOutcome::Window, "TMultiChannelLinkInlineEdit", "Drive Setup",
     "Exit Setup"},
    {"Pressure", "Setup>Implement>Seeder>NH3", EOutcome::Window, "TSeederNH3SettingsPressure",
     "Pressure Sensor Setup", "Exit Setup"},
    // The Zephon system's accessories: its first sensor is fitted.
    {"Sensors", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TSensorSetup", "Sensor Setup",
     "Exit Setup"},
    {"General Inputs", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TImplementInputSetup",
     "General Input Setup", "Exit Setup"},
    {"Encoders", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TEncoderSetup", "Encoder Setup",
     "Exit Setup"},
    {"General Outputs", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TImplementOutputSetup",
     "General Output Setup", "Exit Setup"},
    {"Speed Source", "Setup>Implement>Seeder", EOutcome::Window, "TSpeedSetup", "Speed Setup", "Exit Setup"},
    {"Audio", "Setup>Implement>Seeder", EOutcome::Window, "TImplementEventAudio", "Implement Event Audio Setup",
     "Exit Setup"},
    // A Zephon seeder's switch box is its master switch; its keypad is in the cab.
    {"Master Switch", "Setup>Implement>Operator Inputs", EOutcome::Window, "TSwitchBoxSetup",
     "Seeder Master Switch Setup", "Exit Setup"},
    {"Keypad", "Setup>Implement>Operator Inputs", EOutcome::Window, "TKeypadSetup", "Keypad Setup", "Exit Setup"},
    // The seeder's ECU, set up, and its firmware.
    {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetup", "ECU Setup", "Exit Setup"},
    {"Upgrade ECU", "Setup>Implement>ECU", EOutcome::Window, "TECUUpgrade", "Upgrade ECU", "Exit Setup"},
    // The seeder's ECU simulated, its sensors and drives given fixed values.
    {"ECU Simulation", "Setup>Implement>ECU", EOutcome::Window, "TECUSimulationSettings", "ECU Simulation Setup",
     "Exit Setup"},
    // The Zephon system's modules, listed to be added, replaced or taken out.
    {"Add/Replace ECU", "Setup>Implement>ECU", EOutcome::Window, "TECUAdd", "Add/Replace ECU (Zephon) - Seeder",
     "Exit Setup"},
    {"Seeder", "Setup>System>Alarms", EOutcome::Window, "TSeederAlarmSetup", "Seeder Alarm Setup", "Exit Setup"},
    // At the Expert level with user controls on.
    {"User Controls", "Setup>User", EOutcome::Window, "TUserControls", "User Controls", "Exit Setup"},
    // The hard-key module's features page, with its feature enabled.
    {"MMI", "Setup>System>Features", EOutcome::Window, "TSelectFeatureMMI", "MMI Feature", "Exit Setup"},
    // The advanced camera pages.
    {"Colour", "Setup>System>Cameras", EOutcome::Window, "TCameraColourSettings", "Camera", "Exit Setup"},
    {"Enhance", "Setup>System>Cameras", EOutcome::Window, "TCameraEnhanceSettings", "Camera", "Exit Setup"},
    {"Options", "Setup>System>Cameras", EOutcome::Window, "TCameraOptionSettings", "Camera", "Exit Setup"},
    // The PX-47 modules' monitors, the fan and pump, the grouped granular
    // tanks and the fold, and the serial ports of their feature.
    {"Blocked Head", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TSeederSettingsBlockedHead",
     "Blocked Head Monitor Setup", "Exit Setup"},
    {"Granular Section", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TSeederGranularSectionSense",
     "Granular Section Monitor Setup", "Exit Setup"},
    {"Fans", "Setup>Implement>Seeder", EOutcome::Window, "TSeederSettingsFan", "Fan Setup", "Exit Setup"},
    {"Pumps", "Setup>Implement>Seeder", EOutcome::Window, "TSeederSettingsPump", "Pump Setup", "Exit Setup"},
    {"Tank Grouping", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TSeederTankGrouping", "Tank Grouping",
     "Exit Setup"},
    {"Drill Fold Setup", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TDrillFoldSetup",
     "Drill Fold Setup", "Exit Setup"},
    {"Serial Ports", "Setup>System", EOutcome::Window, "TSerialPortSetup", "Serial Ports Setup", "Exit Setup"},
    // The drill control menu of the Zephon system: lift and lower, the down force with its
    // valve, and the pack force with its multi-range packing; the menu's Lift/Lower is
    // keyed as its own item is captioned.
    {"Lift/Lower", "Setup>Implement>Seeder>Drill Control", EOutcome::Window, "TSeederSettingsDrillControl",
     "Drill Control Setup", "Exit Setup"},
    {"Down Force", "Setup>Implement>Seeder>Drill Control", EOutcome::Window, "TSeederSettingsDownforce",
     "Down Force Control Setup", "Exit Setup"},
    {"Control Settings", "Setup>Implement>Seeder>Drill Control", EOutcome::Window, "TSeederSettingsDownforceValve",
     "Down Force Valve Setup", "Exit Setup"},
    {"Pack Force", "Setup>Implement>Seeder>Drill Control", EOutcome::Window, "TSeederSettingsPackForceSetup",
     "Pack Force Setup", "Exit Setup"},
    {"Multi-Range", "Setup>Implement>Seeder>Drill Control", EOutcome::Window, "TSeederSettingsDownforcePackingFixed",
     "Packing Control Range Setup", "Exit Setup"},
    // The speed output of its feature, sent as the tractor's speed.
    {"Speed", "Setup>Implement", EOutcome::Window, "TVehicleSpeedOutputSetup", "GPS Speed Emulation Setup",
     "Exit Setup"},
    // With a factory template among the brand's, a new implement is made from scratch or
    // from a template: New opens a menu of the two, its first the implement types, its
    // second the template browser.
    {"Custom", "Setup>Implement>New", EOutcome::Window, "TImplementType", "New Implement Type", "Exit Setup"},
    {"Factory", "Setup>Implement>New", EOutcome::Window, "TNewFactoryImplement", "Select New Implement Template",
     "Exit Setup"},
    // The full job view takes the place of the job statistics, titled by the drive's job.
    {"Job Information", Column, EOutcome::Window, "TJobsFullView", "Wheat", nullptr},
};

// The seeder's ECU with one granular tank and section control by the section table.
const std::vector<SStep> DrillWalk = {
    {"Tank", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TSeederGranularSettingsTank", "Tank Setup",
     "Exit Setup"},
    {"Drive Setup", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TMultiChannelLinkInlineEdit",
     "Drive Setup", "Exit Setup"},
    {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetup", "ECU Setup", "Exit Setup"},
    {"Add/Replace ECU", "Setup>Implement>ECU", EOutcome::Window, "TECUAdd", "Add/Replace ECU (Zephon) - Drill",
     "Exit Setup"},
    // The section table's general settings, for its boom of seeding sections.
    {"General", "Setup>Implement>Section Control", EOutcome::Window, "TASCSettingsLocation",
     "General Section Control Setup", "Exit Setup"},
};

// The sprayer on the console's own rate controller: its tank, flow and pressure pages.
const std::vector<SStep> SprayerWalk = {
    {"Tank", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsTank", "Tank Setup", "Exit Setup"},
    {"Flow", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsFlow", "Flow Setup", "Exit Setup"},
    {"Pressure", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsPressure", "Pressure Sensor Setup",
     "Exit Setup"},
    {"Pressure Control", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsPressureControl",
     "Pressure Control Setup", "Exit Setup"},
    {"Control Valve", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsControlValve",
     "Control Valve Setup", "Exit Setup"},
    {"Pump Speed", "Setup>Implement>Sprayer", EOutcome::Window, "TSprayerSettingsPumpSpeed", "Pump Speed Setup",
     "Exit Setup"},
    {"Speed Source", "Setup>Implement>Sprayer", EOutcome::Window, "TSpeedSetup", "Speed Setup", "Exit Setup"},
    {"Audio", "Setup>Implement>Sprayer", EOutcome::Window, "TImplementEventAudio", "Implement Event Audio Setup",
     "Exit Setup"},
    {"Sprayer", "Setup>System>Alarms", EOutcome::Window, "TSprayerAlarmSetup", "Sprayer Alarm Setup", "Exit Setup"},
    {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetup", "ECU Setup", "Exit Setup"},
};

// A spreader on the console's own rate controller, its bin worked by an actuator.
const std::vector<SStep> SpreaderWalk = {
    {"Spinner Control Valve", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsControlValve",
     "Spinner", "Exit Setup"},
    {"Speed Source", "Setup>Implement>Spreader", EOutcome::Window, "TSpeedSetup", "Speed Setup", "Exit Setup"},
    {"Audio", "Setup>Implement>Spreader", EOutcome::Window, "TImplementEventAudio", "Implement Event Audio Setup",
     "Exit Setup"},
    {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetup", "ECU Setup", "Exit Setup"},
    // The bin, its actuator and spinners, the sections' timing and the spreader's alarms.
    {"Bin", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsBin", "Bin Setup", "Exit Setup"},
    {"Spinner", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsSpinner", "Spinner Setup",
     "Exit Setup"},
    {"Actuator", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsActuatorSetup", "Actuator Setup",
     "Exit Setup"},
    {"Timing", "Setup>Implement>Section Control", EOutcome::Window, "TSpreaderSectionTiming", "Controller Setup",
     "Exit Setup"},
    {"Spreader", "Setup>System>Alarms", EOutcome::Window, "TSpreaderAlarmSetup", "Spreader Alarm Setup",
     "Exit Setup"},
};

// The spreader with its bin worked by a control valve: the valve's page in place of the
// actuator's.
const std::vector<SStep> ValveSpreaderWalk = {
    {"Bin Control Valve", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsControlValve",
     "Bin Control Valve Setup", "Exit Setup"},
};

// A yield monitor.
const std::vector<SStep> HarvesterWalk = {
    // The plug-in's window opens in the mini-view strip on its current figures; a second
    // press closes it.
    {"NavYieldMonitor", Column, EOutcome::Window, "TYieldMonitorControllerMiniView", "Current", "NavYieldMonitor"},
    {"Yield Monitor", "Setup>Implement>Harvester", EOutcome::Window, "THarvesterSettingsYield",
     "Yield Monitor Setup", "Exit Setup"},
    {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetup", "ECU Setup", "Exit Setup"},
    {"Settings", "Setup>Implement>Harvester", EOutcome::Window, "TISOBUSImpFunctionSettings", "Harvester Setup",
     "Exit Setup"},
    {"Harvester", "Setup>System>Alarms", EOutcome::Window, "THarvesterAlarmSetup", "Harvester Alarm Setup", "Exit Setup"},
};

// The sprayer on the console's own controller without rate control: the general
// implement alarms, and its ECU's page, which Exit leaves for the map.
const std::vector<SStep> SwitchingWalk = {
    {"Implement", "Setup>System>Alarms", EOutcome::Window, "TImplementAlarmSetup", "Implement Alarm Setup",
     "Exit Setup"},
    {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetup", "ECU Setup", "Exit Setup"},
};

// A console without the full diagnostics view: its diagnostics button opens the small
// window in the button's place.
const std::vector<SStep> SmallDiagnosticsWalk = {
    {"System Diagnostics", Column, EOutcome::Window, "TDiagnostics", "Diagnostics", nullptr},
};

// A seeded console, its walk, and the alarms it raises at its start: each took its time
// from GPS. A console with an NH3 tank warns of the hazard first, for the operator to
// acknowledge.
struct SSeededConsole
{
    const char *seed;
    const std::vector<SStep> *walk;
    std::vector<const char *> alarms;
    bool nh3 = false;
};

const char *const TimeNotSet = "Time not set";

const SSeededConsole Consoles[] = {
    {"seeder", &SeederWalk, {TimeNotSet}, true},
    {"drill", &DrillWalk, {TimeNotSet}},
    {"sprayer", &SprayerWalk, {TimeNotSet}},
    {"spreader", &SpreaderWalk, {TimeNotSet}},
    {"valve", &ValveSpreaderWalk, {TimeNotSet}},
    {"harvester", &HarvesterWalk, {TimeNotSet}},
    {"switching", &SwitchingWalk, {TimeNotSet}},
    {"minidiag", &SmallDiagnosticsWalk, {TimeNotSet}},
};

class SeededConsoleWalk : public ::testing::TestWithParam<SSeededConsole>
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, QStringLiteral("walk-") + Seed(), m_Pictures);
    }

    static QString Seed() { return QString::fromLatin1(GetParam().seed); }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), QStringLiteral("walk-") + Seed(), Seed()};
};

// The seeded console starts on the run command's drive, its notice acknowledged; each
// row's item is offered and opens its titled page, and the main screen comes back whole
// after each; the console then ends as a power-off request ends it, its data saved.
TEST_P(SeededConsoleWalk, EachRowOpensItsTitledPageAndTheMainScreenComesBack)
{
    ASSERT_TRUE(m_Console.Start());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    if (GetParam().nh3) {
        AcknowledgeWindow(m_Console, QStringLiteral("TNH3AcknowledgeDialog"), QStringLiteral("OK"));
        ASSERT_FALSE(HasFatalFailure());
    }
    QStringList alarms;
    for (const char *alarm : GetParam().alarms)
        alarms << QString::fromLatin1(alarm);
    HideTheStartAlarms(m_Console, alarms);
    ASSERT_FALSE(HasFatalFailure());
    for (const SStep &step : *GetParam().walk) {
        WalkStep(m_Console, step, m_Pictures);
        ASSERT_FALSE(HasFatalFailure()) << "in the walk of the " << GetParam().seed << " console";
    }
    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededConsoleWalk, ::testing::ValuesIn(Consoles),
                         [](const ::testing::TestParamInfo<SSeededConsole> &info) {
                             return std::string(info.param.seed);
                         });

} // namespace

namespace {

// The sprayer keeping its jobs as task data, a USB drive with a farm office's task data
// inserted: the data-exchange menu of the task-data menu imports it.
const std::vector<SStep> TaskDataWalk = {
    {"TaskData/ImportTaskData", "Guidance/TaskDataMenu>TaskData/DataExchangeMenu", EOutcome::Window,
     "TImportTaskData", "Import Task Data From USB", nullptr},
};

// An implement not set up yet: its ECU Setup runs the implement setup wizard instead, and
// giving the set-up up, confirmed, leaves the console running on the same profile.
const std::vector<SStep> UnsetImplementWalk = {
    {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetupWizard", "New Implement Setup",
     "Cancel>OK>Exit Setup"},
};

// An implement worked through a remote-view application's ECU: the map coverage triggers.
// The application offers a dashboard block, which finds no room on the full strip until
// the operator leaves the GPS block out in the dashboard's list of blocks; the block then
// takes its place and opens its own list.
const std::vector<SStep> RemoteViewWalk = {
    {"ECU Map Coverage", "Setup>Implement", EOutcome::Window, "TRemoteViewECUSetup", "Map Coverage Triggers",
     "Exit Setup"},
    {"DashboardBlock13457", Column, EOutcome::Window, "TCustomizeEditWidget", "GPS", "Blocks>GPS>Done>DashboardBlock13726>Done"},
};

const SSeededConsole MoreConsoles[] = {
    {"taskdata", &TaskDataWalk, {TimeNotSet}},
    {"unset", &UnsetImplementWalk, {TimeNotSet}},
    {"remoteview", &RemoteViewWalk, {TimeNotSet}},
};

INSTANTIATE_TEST_SUITE_P(MoreSeeds, SeededConsoleWalk, ::testing::ValuesIn(MoreConsoles),
                         [](const ::testing::TestParamInfo<SSeededConsole> &info) {
                             return std::string(info.param.seed);
                         });

} // namespace
