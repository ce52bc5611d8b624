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

constexpr SOwn Own[] = {
    {DrivingDirectionNumber, "driver's station direction the steering controller last reported"},
    {BusLinkAlarmNumber, "alarm of a CAN bus whose interface cannot be opened or takes no frames, and its switch"},
    {AddressLostAlarmNumber, "alarm of a control function of the console left without an address, and its switch"},
};

// Trouble codes of those alarms, of the console's component 0, from a range no one uses:
// an alarm sharing another's code would clear that alarm's code when it clears.
constexpr int OwnTroubleCodeFirst = 20100;
constexpr int BusLinkTroubleCode = OwnTroubleCodeFirst;
constexpr int AddressLostTroubleCode = OwnTroubleCodeFirst + 1;

} // namespace ParameterRegistry

#endif
