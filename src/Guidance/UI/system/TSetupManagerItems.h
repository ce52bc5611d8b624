#ifndef TSETUPMANAGERITEMS_H
#define TSETUPMANAGERITEMS_H

// The handles of the setup contents' items, shared by the contents builder and the rules
// that offer the items; -1 for an item that was not created.
namespace SetupItems {

// The table of contents.
extern int User;
extern int System;
extern int Vehicle;
extern int Implement;
extern int Product;
// User menu.
extern int UserControls;
// System menu.
extern int Features;
extern int GPS;
extern int SerialPorts;
extern int Alarms;
extern int FlagPoints;
extern int Cameras;
extern int ISOBUS;
extern int Utilities;
// Features menu.
extern int ConsoleFeatures;
extern int GuidanceFeatures;
extern int ImplementFeatures;
extern int Wireless;
extern int QuickStart;
// GPS menu.
extern int Receiver;
extern int AdvancedConfiguration;
extern int Correction;
extern int NTRIP;
extern int RTK;
extern int GPSOutput;
extern int Radar;
// Vehicle menu.
extern int VehicleSelect;
extern int VehicleNew;
extern int VehicleGeometry;
extern int Steering;
extern int Antenna;
// Alarms menu.
extern int ImplementAlarms;
extern int SprayerAlarms;
extern int SpreaderAlarms;
extern int SeederAlarms;
extern int HarvesterAlarms;
// Cameras menu.
extern int CameraGeneral;
extern int CameraColour;
extern int CameraEnhance;
extern int CameraOptions;
extern int CameraTriggers;
extern int CameraDefaults;
// ISOBUS menu.
extern int VirtualTerminal;
extern int TaskController;
// Implement menu.
extern int ImplementSelect;
extern int ImplementNew;
extern int ECU;
extern int ImplementGeometry;
extern int SectionControl;
extern int ECUMapCoverage;
extern int MasterSwitch;
extern int OperatorInputs;
extern int Sprayer;
extern int Spreader;
extern int Seeder;
extern int Planter;
extern int Harvester;
extern int ImplementBin;
extern int ImplementTank;
extern int Speed;
// ECU menu.
extern int ECUSetup;
extern int ECUSimulation;
// Sprayer menu.
extern int SprayerTank;
extern int SprayerFlow;
extern int SprayerPressure;
extern int SprayerPressureControl;
extern int SprayerControlValve;
extern int SprayerPumpSpeed;
extern int SprayerSpeedSource;
// Spreader menu.
extern int SpreaderBin;
extern int SpreaderBinControlValve;
extern int SpreaderActuator;
extern int SpreaderSpinner;
extern int SpreaderSpinnerControlValve;
extern int SpreaderSpeedSource;
// Seeder menu and its sub-menus.
extern int SeederGranular;
extern int SeederLiquid;
extern int SeederNH3;
extern int SeederPumps;
extern int SeederDrillControl;
extern int SeederSpeedSource;
extern int GranularTank;
extern int GranularTankGrouping;
extern int GranularControlSetup;
extern int Sensors;
extern int GranularSection;
extern int GeneralInputs;
extern int Encoders;
extern int GeneralOutputs;
extern int DrillFold;
extern int DownForce;
extern int DownForceControl;
extern int PackForce;
extern int MultiRange;
// Section Control menu.
extern int Sections;
extern int Timing;
extern int SpreaderTiming;
extern int SectionSwitch;
extern int SectionGeneral;
// Operator Inputs menu: the switch box, a Zephon seeder's master switch.
extern int SwitchBox;
extern int Keypad;

} // namespace SetupItems

#endif
