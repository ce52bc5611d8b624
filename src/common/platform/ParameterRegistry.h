#ifndef PARAMETERREGISTRY_H
#define PARAMETERREGISTRY_H

// The parameter numbers that a state keeps per coverage path, boom, section, channel or
// row: each such state owns every number of its range, and no other state may take one
// of them (a number inside a range is that state's value for one path, boom or channel,
// written and read as such). The registry's test holds every number the sources name
// against these ranges and the ranges against each other.
//
// A number that the console needs and that no one gives is taken from the console's own
// range below, which no one uses, and is listed there.
namespace ParameterRegistry {

struct SRange
{
    int first;
    int count;
    const char *state;
};

constexpr SRange Ranges[] = {
    {48, 6, "section count, per boom"},
    {6433, 6, "boom type, per boom"},
    {6816, 9, "rate channel type, per channel"},
    {6825, 9, "channel name, per channel"},
    {6834, 9, "channel enabled, per channel"},
    {6843, 9, "channel's boom, per channel"},
    {13785, 6, "job's worked area, per coverage path"},
    {13800, 200, "job's section widths, per section"},
    {14001, 9, "job's map source kind, per channel"},
    {14010, 9, "job's map source, per channel"},
    {14019, 9, "job's map attribute, per channel"},
    {14028, 9, "job's attribute index, per channel"},
    {14037, 9, "job's channel index, per channel"},
    {14046, 9, "job's map units text, per channel"},
    {14055, 9, "job's map units code, per channel"},
    {14086, 9, "job's task element, per channel"},
    {14095, 9, "job's lowest applied rate, per channel"},
    {14104, 9, "job's highest applied rate, per channel"},
    {14128, 25, "job's product name, per product"},
    {14153, 25, "job's product rate, per product"},
    {14178, 25, "job's product units text, per product"},
    {14203, 25, "job's product units code, per product"},
    {14285, 6, "job plan's field name, per row"},
    {14291, 6, "job plan's field size, per row"},
    {14298, 6, "job plan's agent name, per row"},
    {14304, 6, "job plan's agent rate, per row"},
    {14310, 6, "job plan's agent units text, per row"},
    {14316, 6, "job plan's agent units code, per row"},
    {14334, 9, "job's recorded channel type, per channel"},
    {14345, 6, "job's recorded section count, per boom"},
};

// Values of one path, boom or channel that the sources name on their own: the number
// belongs to its range's state.
struct SElement
{
    int number;
    const char *name;
};

constexpr SElement NamedElements[] = {
    {6851, "DrillControlBoomParam"},
};

// The console's own numbers, from a range no one else uses.
constexpr int OwnFirst = 18000;
constexpr int OwnCount = 100;

struct SOwn
{
    int number;
    const char *state;
};

constexpr int DrivingDirectionNumber = OwnFirst;
// Alarms no one numbered; each is known by, and switched by, a number of its own.
constexpr int BusLinkAlarmNumber = OwnFirst + 1;
constexpr int AddressLostAlarmNumber = OwnFirst + 2;
constexpr int ImplementUnreachedAlarmNumber = OwnFirst + 3;
constexpr int ClientRefusedAlarmNumber = OwnFirst + 4;
constexpr int AddressMovedAlarmNumber = OwnFirst + 5;
constexpr int PositionJumpAlarmNumber = OwnFirst + 6;

constexpr SOwn Own[] = {
    {DrivingDirectionNumber, "driver's station direction the steering controller last reported"},
    {BusLinkAlarmNumber, "alarm of a CAN bus whose interface cannot be opened or takes no frames, and its switch"},
    {AddressLostAlarmNumber, "alarm of a control function of the console left without an address, and its switch"},
    {ImplementUnreachedAlarmNumber, "alarm of an implement the task controller no longer commands, and its switch"},
    {ClientRefusedAlarmNumber, "alarm of a control function whose messages are refused for want of its address claim, and its switch"},
    {AddressMovedAlarmNumber, "alarm of a control function of the console moved away from its own address, and its switch"},
    {PositionJumpAlarmNumber, "alarm of a GPS position that jumped to a place taken as the vehicle's, and its switch"},
};

// Every alarm of the console by its number, which is also the parameter of its on/off
// switch: no two alarms share one, or switching one off would silence the other. The
// registry's test holds every alarm the sources make, and every switch the setup pages
// list, against this table.
struct SAlarm
{
    int number;
    const char *alarm;
    // The places that make an alarm of that number: more than one only where one switch is
    // meant for several alarms.
    int places = 1;
};

constexpr SAlarm Alarms[] = {
    {12998, "End Of Row"},
    {13001, "Steering Disengaged"},
    {13004, "Steering Disengage (Visual)"},
    {13005, "Steering Engaged"},
    {13008, "Steering Engage (Visual)"},
    {13009, "Steering Unable To Engage"},
    {13012, "New Local Time"},
    {13015, "No GPS Time"},
    {13018, "No GPS"},
    {13021, "GPS Lost"},
    {13024, "NTRIP ERROR"},
    {13027, "GPS Drift Correction"},
    {13030, "Applying Guideline Nudge Offset"},
    {13033, "Parameters Mismatch"},
    {13036, "Steering Profile Mismatch"},
    {13039, "Invalid Vehicle Profile"},
    {13042, "Resources Exhausted"},
    {13045, "Receiver Disconnected"},
    {13048, "Steering Restart Needed"},
    {13051, "Low Resources"},
    {13054, "Exclusion Map Distant"},
    {13057, "Prescription Map Distant"},
    {13060, "Project Line Too far"},
    {13063, "Max Guideline Length Exceeded"},
    {13066, "Far Away"},
    {13069, "GPS Receiver Firmware Mismatch"},
    {13072, "Tarkel ECU Firmware Mismatch"},
    {13081, "Drill Raised"},
    {13084, "No Softstep Down Pressure"},
    {13090, "Zephon Hardware Warnings"},
    {13093, "Speed Source Fallback"},
    {13141, "Spinner Rpm Low"},
    {13144, "Spinner 1 Stopped"},
    {13147, "Spinner Rpm High"},
    {13156, "Spinner 2 Stopped"},
    {13165, "Conveyor Speed High"},
    {13171, "Conveyor 1 Stopped"},
    {13174, "Conveyor 2 Stopped"},
    {13177, "Spreader Incorrect Rate"},
    {13183, "Zero Rate"},
    {13189, "No Active Spinner"},
    {13195, "Left Belt Stuck Valve"},
    {13198, "Right Belt Stuck Valve"},
    {13201, "Spinner 1 Stuck Valve"},
    {13204, "Spinner 2 Stuck Valve"},
    {13207, "Tank Empty"},
    {13210, "Spreader Tank Low"},
    {13213, "Tank Low (Sensor)"},
    {13216, "Spreader No Comms"},
    {13219, "No Ground Speed"},
    {13225, "Spinner Rpm Diff"},
    {13231, "Seeder Incorrect Rate"},
    {13234, "Seeder Tank Empty"},
    {13237, "Seeder Tank Low"},
    {13240, "Seeder No Comms"},
    {13243, "Drill Fold Comms"},
    {13246, "Seeder High Pump Speed"},
    {13249, "Seeder Low Pump Speed"},
    {13252, "Seeder Pressure High"},
    {13255, "Seeder Pressure Low"},
    {13258, "High Fan Speed"},
    {13261, "Low Fan Speed"},
    {13264, "High Fan Pressure"},
    {13267, "Low Fan Pressure"},
    {13270, "High Auxiliary Rpm Speed"},
    {13273, "Low Auxiliary Rpm Speed"},
    {13279, "Flow Sensor Failure"},
    {13282, "Blocked Distribution Head"},
    {13285, "Shaft Moving Tank Off"},
    {13288, "No Ground Speed"},
    {13291, "Case Drain"},
    {13294, "Ladder Down"},
    {13300, "No Liquid Flow"},
    {13303, "Section Switching Problem"},
    {13306, "Section Off, Flow Detected"},
    {13309, "Gear Ratio"},
    {13312, "Stopped Shaft"},
    {13315, "Tank Active, No Rate"},
    {13318, "Tank Off"},
    {13321, "Down Force Off"},
    {13324, "Drill Raised, Master On"},
    {13327, "Hydraulic Pressure Low"},
    {13330, "Cabin Keypad Not Communicating"},
    {13333, "Frame Keypad Not Communicating"},
    {13336, "Moving with QDA raised"},
    {13339, "Implement Raised"},
    {13342, "Fluctuating Rpm"},
    {13346, "Down Force Incorrect Rate"},
    {13359, "Virtual terminal High Priority"},
    {13362, "Virtual terminal Medium Priority"},
    {13365, "Virtual terminal Low Priority"},
    {13368, "Virtual terminal working set warning"},
    {13371, "Fallback"},
    {13374, "Master Switch Off"},
    {13377, "Base Station Location Mismatch"},
    {13380, "Reverse Station"},
    {13383, "Weather Station Device Not Found"},
    {13386, "Weather Station requires calibration"},
    {13389, "COM Port 1 Fail (the alarms of ports 2 to 4 follow every third number)"},
    {13392, "COM Port 2 Fail"},
    {13395, "COM Port 3 Fail"},
    {13398, "COM Port 4 Fail"},
    {13401, "NVRAM Fault Detected"},
    {13407, "Path Too Far Away"},
    {13410, "Prescription Map/Guidance Shapefile Load Fail: one switch for both alarms", 2},
    {13413, "Invalid/Obsolete Profile Loaded: one switch for both alarms", 2},
    {13419, "Field Unloaded"},
    {13422, "Wireless Connection"},
    {13425, "VDC Connection"},
    {14324, "Alarm Action Enabled"},
    {14369, "Smart Refill Limit"},
    {14371, "Suggest Refill"},
    {BusLinkAlarmNumber, "CAN bus cannot be opened or takes no frames"},
    {AddressLostAlarmNumber, "no ISOBUS address left for the console's functions"},
    {ImplementUnreachedAlarmNumber, "implement not controlled: the task controller stopped hearing it"},
    {ClientRefusedAlarmNumber, "ISOBUS control function refused: it answers no request for its address claim"},
    {AddressMovedAlarmNumber, "a console's ISOBUS function moved to another address: another took its own"},
    {PositionJumpAlarmNumber, "GPS position jumped: steering engages on the new place once acknowledged"},
};

// Trouble codes of those alarms, of the console's component 0, from a range no one uses:
// an alarm sharing another's code would clear that alarm's code when it clears.
constexpr int OwnTroubleCodeFirst = 20100;
constexpr int BusLinkTroubleCode = OwnTroubleCodeFirst;
constexpr int AddressLostTroubleCode = OwnTroubleCodeFirst + 1;
constexpr int ImplementUnreachedTroubleCode = OwnTroubleCodeFirst + 2;
constexpr int ClientRefusedTroubleCode = OwnTroubleCodeFirst + 3;
constexpr int AddressMovedTroubleCode = OwnTroubleCodeFirst + 4;
constexpr int PositionJumpTroubleCode = OwnTroubleCodeFirst + 5;

} // namespace ParameterRegistry

#endif
