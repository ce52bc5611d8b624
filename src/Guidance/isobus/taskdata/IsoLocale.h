#ifndef ISOLOCALE_H
#define ISOLOCALE_H

#include <QtGlobal>

// The console's ISO 11783 locale: language, decimal symbol, time and date formats and
// the unit systems, as the localisation label codes them.
struct SIsoLocale
{
    char Language[2] = {'e', 'n'};
    // 0 comma, 1 point.
    quint8 DecimalSymbol = 1;
    // 0 24-hour, 1 12-hour.
    quint8 TimeFormat = 0;
    // 0 ddmmyyyy ... 5 yyyyddmm.
    quint8 DateFormat = 0;
    // 0 metric, 1 imperial, 2 US.
    quint8 DistanceUnits = 0;
    quint8 AreaUnits = 0;
    quint8 VolumeUnits = 0;
    quint8 MassUnits = 0;
    quint8 TemperatureUnits = 0;
    quint8 PressureUnits = 0;
    quint8 ForceUnits = 0;
    quint8 GenericUnits = 0;
};

// The locale the region settings give.
SIsoLocale GetIsoLocale();
// The 7-byte ISO 11783 localisation label of the locale; byte 6 is the reserved 0xFF.
void IsoLocaleToLabel(const SIsoLocale &locale, quint8 label[7]);

#endif
