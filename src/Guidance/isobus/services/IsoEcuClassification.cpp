/*
 * Reduces a live implement ECU to a few plain values: the kind from the device class in its NAME,
 * the capability from its section and rate interfaces. SummariseEcu combines both with the NAME
 * and designator.
 */
#include "IsoEcuClassification.h"

#include "Binary_message.h"
#include "ECU.h"
#include "Implement_control_interfaces.h"

#include <algorithm>
#include <iterator>

namespace {

// ISO 11783-1 device classes of the agricultural industry group.
constexpr int PlantersSeeders = 4;
constexpr int Fertilizers = 5;
constexpr int Sprayers = 6;

constexpr int SprayerKind = 0;
constexpr int SpreaderKind = 1;
constexpr int OtherKind = 2;
constexpr int SeederKind = 3;

// ISO 11783-11 setpoint application rates: volume, mass and count per area.
constexpr quint16 RateDdis[] = {1, 6, 11};

bool HasSettableSections(const Implement_control::ECU *ecu)
{
    const Implement_control::Function_control_interface functions(ecu);
    for (int function = 0; function < functions.get_num_functions(); ++function) {
        bool settable = false;
        // A return of 0 counts as a successful query; settable is looked at only then. One such
        // function is enough.
        if (functions.has_setable_sections(function, settable) == 0 && settable)
            return true;
    }
    return false;
}

bool ControlsARate(const Implement_control::ECU *ecu)
{
    const Implement_control::Rate_control_interface rates(ecu);
    for (int function = 0; function < rates.get_num_functions(); ++function) {
        quint16 ddi = 0;
        // The list has no count here: index runs until get_ddi returns something other than 0,
        // which also ends it at once for an empty list.
        for (int index = 0; rates.get_ddi(function, 0, index, ddi) == 0; ++index) {
            if (std::find(std::begin(RateDdis), std::end(RateDdis), ddi) != std::end(RateDdis))
                return true;
        }
    }
    return false;
}

} // namespace

int GetImplementKindFromEcu(Implement_control::ECU *ecu)
{
    if (!ecu)
        return OtherKind;
    // The device class is the upper seven bits of byte 6, above one skipped bit: a byte of 0x0C
    // yields 6, a sprayer.
    switch (int(Binary_message::get_bits_lsb(ecu->get_iso_rawname(), 6, 1, 7))) {
    case Sprayers:
        return SprayerKind;
    case Fertilizers:
        return SpreaderKind;
    case PlantersSeeders:
        return SeederKind;
    default:
        return OtherKind;
    }
}

int EcuHasSectionControl(Implement_control::ECU *ecu)
{
    // A null ECU leaves both flags false without touching an interface, and so answers 3.
    const bool sections = ecu && HasSettableSections(ecu);
    const bool rate = ecu && ControlsARate(ecu);
    return sections ? (rate ? 0 : 1) : (rate ? 2 : 3);
}

SIsoEcuSummary SummariseEcu(Implement_control::ECU *ecu)
{
    SIsoEcuSummary summary;
    if (!ecu)
        return summary;
    summary.name = Binary_message::get_uint64_be(ecu->get_iso_rawname(), 0);
    // The designator needs both lookups to succeed; if either yields null it stays empty and the
    // rest is still filled in.
    if (const Implement_control::TC_info *pool = ecu->tc_info_by_index(0)) {
        if (const Implement_control::Device *device = ecu->get_device(pool->object_id))
            summary.designator = device->designator;
    }
    summary.kind = GetImplementKindFromEcu(ecu);
    summary.capability = EcuHasSectionControl(ecu);
    return summary;
}
