#include "TUnitAbbreviations.h"

#include <QCoreApplication>

QString TUnitAbbreviations::UnitAbbreviations[TUnitAbbreviations::UnitCount];

const int LIQUID_UNITS[26] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
                              43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
const int GRANULAR_UNITS[4] = {99, 100, 68, 69};
const int NH3_UNITS[4] = {103, 104, 105, 106};
const int SEED_UNITS[2] = {126, 127};
const int ZENFA_SPRAYER_UNITS[4] = {30, 33, 99, 101};

namespace {

// Untranslated texts, one per unit type, ten to a row: lengths, areas and speeds;
// volumes; liquid rates (30 to 55); masses and mass flows; electrics, pressures and
// calibration factors; granular (99) and NH3 (103) rates; flows and densities;
// seeding (120); time, frequency, temperature and signal (128); degrees of latitude and
// longitude (141, 142). Temperatures are 135, as the console's screens ask for them.
const char *const UnitTexts[TUnitAbbreviations::UnitCount] = {
    /*   0 */ "", "m", "km", "cm", "mm", "ft", "mi", "in", "ha", "ac",
    /*  10 */ "m²", "ft²", "km²", "km/h", "mph", "m/s", "ft/s", "yd", "ha/h", "ac/h",
    /*  20 */ "L", "US gal", "UK gal", "mL", "m³", "fl oz", "pt", "qt", "bu", "hL",
    /*  30 */ "L/ha", "US gal/ac", "UK gal/ac", "mL/ha", "L/ac", "fl oz/ac", "pt/ac", "qt/ac", "mL/ac", "hL/ha",
    /*  40 */ "m³/ha", "L/m²", "mL/m²", "US gal/1000 ft²", "fl oz/1000 ft²", "L/100 m", "mL/100 m", "US gal/1000 ft", "fl oz/1000 ft", "L/min",
    /*  50 */ "US gal/min", "UK gal/min", "L/h", "US gal/h", "UK gal/h", "mL/min", "kg", "g", "t", "lb",
    /*  60 */ "oz", "ton", "kg/h", "t/h", "lb/h", "ton/h", "kg/min", "lb/min", "t/ha", "ton/ac",
    /*  70 */ "bu/ac", "bu/ha", "%", "dBm", "°F", "V", "mA", "A", "W", "kW",
    /*  80 */ "hp", "kPa", "bar", "psi", "MPa", "°", "°/s", "pulses/L", "pulses/US gal", "pulses/mL",
    /*  90 */ "pulses/km", "pulses/mi", "pulses/100 m", "pulses/rev", "N·m", "N", "kN", "lbf", "kg/m³", "kg/ha",
    /* 100 */ "lb/ac", "g/ha", "oz/ac", "kg N/ha", "lb N/ac", "kg NH3/ha", "lb NH3/ac", "L/s", "m³/h", "kg/s",
    /* 110 */ "km/L", "mi/US gal", "L/km", "kg/m", "lb/ft", "g/L", "kg/L", "lb/US gal", "lb/UK gal", "g/cm³",
    /* 120 */ "seeds", "seeds/m", "seeds/ft", "seeds/m²", "seeds/ft²", "plants/ha", "seeds/ha", "seeds/ac", "s", "ms",
    /* 130 */ "min", "h", "Hz", "kHz", "dB", "°C", "d", "rpm", "rev", "µs",
    /* 140 */ "ns", "°N", "°E",
};

} // namespace

void TUnitAbbreviations::Initialize()
{
    for (int unit = 0; unit < UnitCount; ++unit)
        UnitAbbreviations[unit] = QCoreApplication::translate("TUnitAbbreviations", UnitTexts[unit]);
    InitializeMonths();
}

QString TUnitAbbreviations::Months[12];

void TUnitAbbreviations::InitializeMonths()
{
    static const char *const MonthTexts[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int month = 0; month < 12; ++month)
        Months[month] = QCoreApplication::translate("TUnitAbbreviations", MonthTexts[month]);
}

int TUnitAbbreviations::GetUnitTypeFromString(const QString &text)
{
    if (text.isEmpty())
        return 0;
    for (int unit = 1; unit < UnitCount; ++unit) {
        if (text == UnitAbbreviations[unit] || text == QString::fromUtf8(UnitTexts[unit]))
            return unit;
    }
    return 0;
}
