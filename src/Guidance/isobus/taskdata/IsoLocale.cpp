#include "IsoLocale.h"

#include "TConfigManager.h"
#include "TRegionSettingsProxy.h"

namespace {

// Parameter 12826: the date is written month first.
constexpr int MonthFirstDateParam = 12826;
constexpr quint8 DayMonthYear = 0;
constexpr quint8 MonthDayYear = 2;
// The low four bits of the label's byte 2 are reserved and set.
constexpr quint8 ReservedLowBits = 0x0F;
constexpr quint8 ReservedByte = 0xFF;

} // namespace

SIsoLocale GetIsoLocale()
{
    SIsoLocale locale;
    const QString extension = TRegionSettingsProxy::GetLanguageExtension();
    if (extension.size() == 3) {
        locale.Language[0] = extension.at(1).toLatin1();
        locale.Language[1] = extension.at(2).toLatin1();
    }
    const bool monthFirst = ConfigManager && ConfigManager->GetParam(EParamID(MonthFirstDateParam)).toBool();
    locale.DateFormat = monthFirst ? MonthDayYear : DayMonthYear;
    return locale;
}

void IsoLocaleToLabel(const SIsoLocale &locale, quint8 label[7])
{
    label[0] = quint8(locale.Language[0]);
    label[1] = quint8(locale.Language[1]);
    label[2] = quint8(((locale.DecimalSymbol & 0x3) << 6) | ((locale.TimeFormat & 0x3) << 4) | ReservedLowBits);
    label[3] = locale.DateFormat;
    label[4] = quint8(((locale.DistanceUnits & 0x3) << 6) | ((locale.AreaUnits & 0x3) << 4)
                      | ((locale.VolumeUnits & 0x3) << 2) | (locale.MassUnits & 0x3));
    label[5] = quint8(((locale.TemperatureUnits & 0x3) << 6) | ((locale.PressureUnits & 0x3) << 4)
                      | ((locale.ForceUnits & 0x3) << 2) | (locale.GenericUnits & 0x3));
    label[6] = ReservedByte;
}
