#ifndef ISO_LOCALE_H
#define ISO_LOCALE_H

#include <QtGlobal>

namespace Iso {

// An ISO 639 language code as ISO 11783 carries it: two Latin-1 letters.
struct Language
{
    char Letters[2] = {'e', 'n'};

    char &operator[](int index) { return Letters[index & 1]; }
    char operator[](int index) const { return Letters[index & 1]; }
};

// An ISO 11783-7 locale: language, number, time and date formats and the unit systems,
// each as the small code of the language command. A default locale is English, metric,
// decimal point, 24-hour time and day-month-year dates.
struct Locale
{
    ::Iso::Language Language;
    // 0 comma, 1 point.
    quint8 DecimalSymbol = 1;
    // 0 24-hour, 1 12-hour.
    quint8 TimeFormat = 0;
    // 0 ddmmyyyy, 1 ddyyyymm, 2 mmyyyydd, 3 mmddyyyy, 4 yyyymmdd, 5 yyyyddmm.
    quint8 DateFormat = 0;
    // 0 metric, 1 imperial/US (volume and mass: 1 imperial, 2 US).
    quint8 DistanceUnits = 0;
    quint8 AreaUnits = 0;
    quint8 VolumeUnits = 0;
    quint8 MassUnits = 0;
    quint8 TemperatureUnits = 0;
    quint8 PressureUnits = 0;
    quint8 ForceUnits = 0;
    // 0 metric, 1 imperial, 2 US.
    quint8 GenericUnits = 0;
};

// The seven label bytes of the language command (ISO 11783-7), as the stack sends them.
inline void Locale_label(const Locale &locale, quint8 label[7])
{
    label[0] = quint8(locale.Language[0]);
    label[1] = quint8(locale.Language[1]);
    label[2] = quint8((locale.DecimalSymbol << 6) | (locale.TimeFormat << 4) | 0x0F);
    label[3] = locale.DateFormat;
    label[4] = quint8((locale.DistanceUnits << 6) | (locale.AreaUnits << 4) | (locale.VolumeUnits << 2)
                      | locale.MassUnits);
    label[5] = quint8((locale.TemperatureUnits << 6) | (locale.PressureUnits << 4) | (locale.ForceUnits << 2)
                      | locale.GenericUnits);
    label[6] = 0xFF;
}

} // namespace Iso

#endif
