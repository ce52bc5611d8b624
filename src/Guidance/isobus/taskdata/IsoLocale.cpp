#include "IsoLocale.h"

#include "ConsoleParams.h"

#include "TConfigManager.h"
#include "TRegionSettingsProxy.h"

namespace {

constexpr int MetricParam = 12742;
constexpr int UsUnitsParam = 12743;
constexpr int PressureUnitParam = 12746;
constexpr int AreaUnitParam = 12755;
constexpr int DecimalSymbolParam = 12824;
constexpr int TwentyFourHourParam = 12825;
constexpr int MonthFirstDateParam = 12826;

constexpr quint8 Imperial = 1;
constexpr quint8 Us = 2;
constexpr quint8 Other = 3;
constexpr quint8 TwelveHour = 1;
constexpr quint8 MonthDayYear = 3;
// The low four bits of byte 2 are reserved and set, as is the whole of byte 6.
constexpr unsigned char ReservedLowBits = 0x0F;
constexpr unsigned char ReservedByte = 0xFF;

// The console's decimal-symbol setting: 0 point, 1 comma.
int DecimalSetting()
{
    // The number format a running VT server and the stored device labels were given
    // must not change under them: the setting counts from the next start on.
    static const int setting = ConsoleParam(DecimalSymbolParam).toInt();
    return setting;
}

} // namespace

Iso::Locale GetIsoLocale()
{
    Iso::Locale locale;
    if (!ConsoleParam(MetricParam).toBool()) {
        const bool us = ConsoleParam(UsUnitsParam).toBool();
        locale.DistanceUnits = Imperial;
        locale.VolumeUnits = us ? Us : Imperial;
        locale.MassUnits = us ? Us : Imperial;
        locale.TemperatureUnits = Imperial;
        locale.ForceUnits = Imperial;
        locale.GenericUnits = us ? Us : Imperial;
    }

    QString language = TRegionSettingsProxy::GetLanguageExtension();
    if (language.startsWith(QLatin1Char('_')))
        language.remove(0, 1);
    // ISO 639 gives Norwegian Bokmål no code of its own in ISO 11783.
    if (language == QLatin1String("nb"))
        language = QStringLiteral("no");
    if (language.size() >= 2) {
        const QByteArray letters = language.left(2).toLatin1();
        locale.Language[0] = letters.at(0);
        locale.Language[1] = letters.at(1);
    }

    const int decimal = DecimalSetting();
    locale.DecimalSymbol = decimal == 0 ? 1 : decimal == 1 ? 0 : Other;
    if (!ConsoleParam(TwentyFourHourParam).toBool())
        locale.TimeFormat = TwelveHour;
    if (ConsoleParam(MonthFirstDateParam).toBool())
        locale.DateFormat = MonthDayYear;

    const int area = ConsoleParam(AreaUnitParam).toInt();
    if (area != 0)
        locale.AreaUnits = area == 1 ? Imperial : Other;
    const int pressure = ConsoleParam(PressureUnitParam).toInt();
    if (pressure == 1 || pressure == 2)
        locale.PressureUnits = Imperial;
    else if (pressure != 0)
        locale.PressureUnits = Other;
    return locale;
}

// Every code is 0 to 3 and shifted into place as it is.
void IsoLocaleToLabel(const Iso::Locale &locale, unsigned char label[7])
{
    label[0] = static_cast<unsigned char>(locale.Language[0]);
    label[1] = static_cast<unsigned char>(locale.Language[1]);
    label[2] = static_cast<unsigned char>((locale.DecimalSymbol << 6) | (locale.TimeFormat << 4) | ReservedLowBits);
    label[3] = locale.DateFormat;
    label[4] = static_cast<unsigned char>((locale.DistanceUnits << 6) | (locale.AreaUnits << 4)
                                          | (locale.VolumeUnits << 2) | locale.MassUnits);
    label[5] = static_cast<unsigned char>((locale.TemperatureUnits << 6) | (locale.PressureUnits << 4)
                                          | (locale.ForceUnits << 2) | locale.GenericUnits);
    label[6] = ReservedByte;
}
