#include "TUnits.h"

#include "TConfigManager.h"
#include "TUnitAbbreviations.h"

#include <QLocale>

#include <cmath>

namespace {

QStringList quantityNames;

// A number with the formatter's default decimals (precision -1): seven significant
// digits with the trailing zeros dropped, so that an area of 1.25 ha or a latitude of
// 52.123456 keeps its decimals while a whole number shows none.
QString FormatNumber(double value, int precision)
{
    if (precision == TUnits::DynamicPrecision && std::isfinite(value)) {
        const double size = std::fabs(value);
        precision = size < 9.995 ? 2 : size < 99.95 ? 1 : 0;
    }
    if (precision >= 0 || !std::isfinite(value))
        return QString::number(value, 'f', qMax(0, precision));
    const int wholeDigits = value == 0.0 ? 1 : int(std::floor(std::log10(std::fabs(value)))) + 1;
    QString text = QString::number(value, 'f', qBound(0, 7 - wholeDigits, 6));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Units of length against the metre, by unit type; values of other types are shown as
// they are stored.
double FromMetricBase(EUnitsType type)
{
    switch (type) {
    case 2: return 0.001;
    case 3: return 100.0;
    case 4: return 1000.0;
    case 5: return 3.280839895;
    case 6: return 1.0 / 1609.344;
    case 7: return 39.37007874;
    case 17: return 1.093613298;
    default: return 1.0;
    }
}

// The console's units are metric.
constexpr EUnitsType LitresPerHectare = EUnitsType(30);
constexpr EUnitsType KilogramsPerHour = EUnitsType(62);
constexpr EUnitsType KilogramsPerHectare = EUnitsType(99);
constexpr EUnitsType Litres = EUnitsType(20);
constexpr EUnitsType Kilograms = EUnitsType(56);
constexpr EUnitsType KilogramsPerLitre = EUnitsType(118);

} // namespace

void TUnits::InitializeUCI()
{
    quantityNames = QStringList {tr("Distance"), tr("Speed"), tr("Area"), tr("Volume"), tr("Mass"),
                     tr("Pressure"), tr("Temperature"), tr("Application Rate")};
}

const QStringList &TUnits::GetQuantityNames()
{
    return quantityNames;
}

double TUnits::ConvertMetersPerSecondToKilometersPerHour(double metresPerSecond)
{
    return metresPerSecond * 3.6;
}

QString TUnits::GetValueString(double value, EUnitsType type, int precision, double threshold, float factor)
{
    double shown = value * double(factor) * FromMetricBase(type);
    if (threshold >= 0.0 && std::fabs(shown) < threshold)
        shown = 0.0;
    return FormatNumber(shown, precision);
}

void TUnits::GetValueAndUnitString(double value, QString &valueText, QString &unitText, EUnitsType type,
                                   int precision, double threshold, float factor)
{
    valueText = GetValueString(value, type, precision, threshold, factor);
    unitText = type > 0 && type < TUnitAbbreviations::UnitCount ? TUnitAbbreviations::UnitAbbreviations[type]
                                                                 : QString();
}

void TUnits::GetValueAndUnitStringInContext(double value, QString &valueText, QString &unitText, EUnitsType type,
                                            EUnitsContext, int precision, double threshold, float factor)
{
    // Each rate unit names its context already.
    GetValueAndUnitString(value, valueText, unitText, type, precision, threshold, factor);
}

EUnitsType TUnits::GetLiquidVolumePerAreaUnits()
{
    return LitresPerHectare;
}

EUnitsType TUnits::GetAreaUnits()
{
    constexpr EUnitsType Hectares = EUnitsType(8);
    constexpr EUnitsType Acres = EUnitsType(9);
    constexpr EParamID MetricUnitsParam = EParamID(12742);
    constexpr EParamID AreaUnitDefaultParam = EParamID(12747);
    constexpr EParamID AreaUnitParam = EParamID(12755);
    if (!ConfigManager)
        return Hectares;
    // The row's default follows the units system; a unit chosen is kept apart.
    if (ConfigManager->GetParam(AreaUnitDefaultParam).toBool())
        return ConfigManager->GetParam(MetricUnitsParam).toBool() ? Hectares : Acres;
    return ConfigManager->GetParam(AreaUnitParam).toInt() == 1 ? Acres : Hectares;
}

double TUnits::HectaresInAreaUnits(double hectares)
{
    constexpr double AcresPerHectare = 2.4710538146716532;
    return GetAreaUnits() == EUnitsType(9) ? hectares * AcresPerHectare : hectares;
}

EUnitsType TUnits::GetDryVolumePerAreaUnits()
{
    return KilogramsPerHectare;
}

bool TUnits::IsUnitAbbrDynamicPrecisionSupported(EUnitsType type, EUnitsContext)
{
    return type == KilogramsPerHectare;
}

EUnitsType TUnits::GetDryVolumePerHourUnits()
{
    return KilogramsPerHour;
}

double TUnits::GetConversionFactor(const QString &unitText)
{
    // Imperial rates per acre to the metric rates per hectare the channels control.
    static const struct
    {
        const char *unit;
        double factor;
    } factors[] = {
        {"gal/ac", 9.35396}, {"gpa", 9.35396}, {"qt/ac", 2.33849}, {"pt/ac", 1.16925}, {"floz/ac", 0.0730778},
        {"oz/ac", 0.0700532}, {"lb/ac", 1.12085}, {"lbs/ac", 1.12085}, {"ton/ac", 2.24170},
        {"seeds/ac", 2.47105}, {"ksds/ac", 2.47105}, {"plants/ac", 2.47105}, {"bu/ac", 2.47105},
        // A small metric liquid rate to litres per hectare.
        {"ml/ha", 0.001},
    };
    QString key = unitText.trimmed().toLower();
    key.remove(QLatin1Char(' '));
    for (const auto &entry : factors) {
        if (key == QLatin1String(entry.unit))
            return entry.factor;
    }
    return 1.0;
}

QString TUnits::GetDistanceString(float metres, bool largeUnits, int precision, const double *thresholds)
{
    double shown = largeUnits ? metres / 1000.0 : double(metres);
    if (thresholds && std::fabs(shown) < thresholds[0])
        shown = 0.0;
    return FormatNumber(shown, precision) + (largeUnits ? QStringLiteral(" km") : QStringLiteral(" m"));
}

QString TUnits::InternalToDisplayableFloatStr(const QString &text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

double TUnits::ConvertSqMetersToHectares(double squareMetres)
{
    return squareMetres / 10000.0;
}

QString TUnits::EitherToDisplayableFloatStr(double value)
{
    return InternalToDisplayableFloatStr(QString::number(value, 'g', 15));
}

namespace {

// The value in the unit type with its unit, as the volume and rate strings show it.
QString ValueWithUnit(double value, bool withoutUnit, EUnitsType type, float factor, int precision,
                      const double *thresholds)
{
    const double threshold = thresholds ? thresholds[0] : TUnits::NoThreshold;
    QString valueText;
    QString unitText;
    TUnits::GetValueAndUnitString(value, valueText, unitText, type, precision < 0 ? 1 : precision, threshold, factor);
    valueText = TUnits::InternalToDisplayableFloatStr(valueText);
    return withoutUnit || unitText.isEmpty() ? valueText : valueText + QLatin1Char(' ') + unitText;
}

} // namespace

QString TUnits::GetVolumePerAreaString(bool, bool, double value, bool withoutUnit, EUnitsType type, int,
                                       float factor, int precision, const double *thresholds)
{
    return ValueWithUnit(value, withoutUnit, type, factor, precision, thresholds);
}

QString TUnits::GetVolumeString(bool, bool, double value, EUnitsType type, int precision, const double *thresholds,
                                float factor)
{
    return ValueWithUnit(value, false, type, factor, precision, thresholds);
}

QString TUnits::GetVolumePerTimeString(bool, bool, double value, bool withoutUnit, EUnitsType type, int,
                                       float factor, int precision, const double *thresholds)
{
    return ValueWithUnit(value, withoutUnit, type, factor, precision, thresholds);
}

double TUnits::ConvertKilopascalsToPoundsPerSquareInch(double kilopascals)
{
    // One pound-force per square inch is 6.894757293168 kPa.
    return kilopascals / 6.894757293168;
}

double TUnits::ConvertPoundsToKilograms(double pounds)
{
    // The international pound.
    return pounds * 0.45359237;
}

double TUnits::ConvertKilopascalsToBar(double kilopascals)
{
    return kilopascals / 100.0;
}

QString TUnits::GetFormattedDurationString(double minutes)
{
    return GetDurationString(minutes / 60.0);
}

QString TUnits::GetDistanceStringAdaptive(bool metric, float metres, bool withUnit, bool largeUnits)
{
    constexpr double MetresPerFoot = 0.3048;
    constexpr double MetresPerMile = 1609.344;
    const double size = std::fabs(double(metres));
    double shown = metres;
    int decimals = 2;
    EUnitsType unit = EUnitsType(1);
    if (metric) {
        if (largeUnits && size >= 1000.0) {
            shown = metres / 1000.0;
            unit = EUnitsType(2);
        } else if (size < 1.0) {
            shown = metres * 100.0;
            decimals = 1;
            unit = EUnitsType(3);
        }
    } else if (largeUnits && size >= MetresPerMile) {
        shown = metres / MetresPerMile;
        unit = EUnitsType(6);
    } else if (size < MetresPerFoot) {
        shown = metres / 0.0254;
        decimals = 1;
        unit = EUnitsType(7);
    } else {
        shown = metres / MetresPerFoot;
        decimals = 1;
        unit = EUnitsType(5);
    }
    QString text = InternalToDisplayableFloatStr(QString::number(shown, 'f', decimals));
    if (withUnit && unit < TUnitAbbreviations::UnitCount && !TUnitAbbreviations::UnitAbbreviations[unit].isEmpty())
        text += QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[unit];
    return text;
}

QString TUnits::GetUnitValueString(EUnitsType type, float value, bool metric, int precision,
                                   const double *thresholds)
{
    // The imperial counterpart of each metric unit and the factor into it.
    double factor = 1.0;
    int shownType = type;
    if (!metric) {
        switch (int(type)) {
        case 1: shownType = 5; factor = 3.280839895; break;
        case 3: shownType = 7; factor = 1.0 / 2.54; break;
        case 8: shownType = 9; factor = 2.471053815; break;
        case 13: shownType = 14; factor = 1.0 / 1.609344; break;
        case 15: shownType = 16; factor = 3.280839895; break;
        default: break;
        }
    }
    double shown = double(value) * factor;
    if (thresholds && std::fabs(shown) < thresholds[0])
        shown = 0.0;
    QString text = InternalToDisplayableFloatStr(QString::number(shown, 'f', precision < 0 ? 1 : precision));
    if (shownType > 0 && shownType < TUnitAbbreviations::UnitCount
        && !TUnitAbbreviations::UnitAbbreviations[shownType].isEmpty())
        text += QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[shownType];
    return text;
}

float TUnits::ConvertInchesToMeters(float inches)
{
    return inches * 0.0254f;
}

QString TUnits::GetValueStringInContext(double value, EUnitsType type, EUnitsContext context, int precision,
                                        double threshold, float factor)
{
    QString valueText;
    QString unitText;
    GetValueAndUnitStringInContext(value, valueText, unitText, type, context, precision, threshold, factor);
    return unitText.isEmpty() ? valueText : valueText + QLatin1Char(' ') + unitText;
}

QString TUnits::GetValueString(double value, const QString &unitText, int precision, double threshold,
                               float factor)
{
    const QString valueText = GetValueString(value, EUnitsType(0), precision, threshold, factor);
    return unitText.isEmpty() ? valueText : valueText + QLatin1Char(' ') + unitText;
}

QString TUnits::GetDateString(const QDate &date, int format)
{
    switch (format) {
    case 1: return date.toString(QStringLiteral("MM/dd/yyyy"));
    case 2: return date.toString(QStringLiteral("yyyy-MM-dd"));
    default: return date.toString(QStringLiteral("dd/MM/yyyy"));
    }
}

QString TUnits::GetDurationString(double hours)
{
    const qint64 minutes = hours > 0.0 ? qint64(std::llround(hours * 60.0)) : 0;
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString TUnits::GetDistanceStringAdaptive(bool imperial, double metres)
{
    if (imperial) {
        const double feet = metres * 3.280839895;
        if (std::fabs(feet) < 5280.0)
            return QString::number(feet, 'f', 0) + QStringLiteral(" ft");
        return QString::number(feet / 5280.0, 'f', 2) + QStringLiteral(" mi");
    }
    if (std::fabs(metres) < 1000.0)
        return QString::number(metres, 'f', 0) + QStringLiteral(" m");
    return QString::number(metres / 1000.0, 'f', 2) + QStringLiteral(" km");
}

EUnitsType TUnits::GetLiquidVolumeUnits()
{
    return Litres;
}

EUnitsType TUnits::GetLiquidVolumePerMinUnits()
{
    return EUnitsType(62);
}

EUnitsType TUnits::GetLiquidFlowCalFactorUnits()
{
    return EUnitsType(87);
}

EUnitsType TUnits::GetDryVolumeUnits()
{
    return Kilograms;
}

EUnitsType TUnits::GetLiquidCapacityUnits()
{
    return Litres;
}

EUnitsType TUnits::GetDryCapacityUnits()
{
    return Litres;
}

double TUnits::ConvertFeetToMeters(double feet)
{
    return feet * 0.3048;
}

EUnitsType TUnits::DetermineActualUnitFromUnitsType(EUnitsType type, EUnitsContext)
{
    return type;
}

double TUnits::GetValueInCurrentUnit(double value, const TUnitInfo &unit, float factor)
{
    return value * double(factor) * FromMetricBase(unit.unitsType);
}

QString TUnits::GetAreaString(double hectares, int, int precision, const double *thresholds)
{
    double shown = hectares;
    if (thresholds && std::fabs(shown) < thresholds[0])
        shown = 0.0;
    return InternalToDisplayableFloatStr(QString::number(shown, 'f', precision < 0 ? 2 : precision)) +
        QStringLiteral(" ha");
}

QString TUnits::GetDistanceStringInMetricOrImperialFeet(float metres, int precision, const double *thresholds)
{
    double shown = metres;
    if (thresholds && std::fabs(shown) < thresholds[0])
        shown = 0.0;
    return InternalToDisplayableFloatStr(QString::number(shown, 'f', precision < 0 ? 1 : precision))
        + QStringLiteral(" m");
}

double TUnits::ConvertToKilometersPerHour(double speed, EUnitsType type)
{
    constexpr int MetresPerSecond = 12;
    return int(type) == MetresPerSecond ? speed * 3.6 : speed;
}

EUnitsType TUnits::GetShortDistanceUnits(bool largeUnits, int)
{
    return EUnitsType(largeUnits ? 2 : 1);
}

double TUnits::GetUnitValue(EUnitsType type, double value, bool metric, EUnitsType &unit)
{
    constexpr int KilometresPerHour = 13;
    constexpr int MilesPerHour = 14;
    unit = type;
    if (int(type) == KilometresPerHour && !metric) {
        unit = EUnitsType(MilesPerHour);
        return value / 1.609344;
    }
    return value;
}

double TUnits::GetVolumePerAreaValue(EUnitsType &unit, bool, bool, double value, bool, EUnitsType type, int,
                                     float factor)
{
    unit = type;
    return value * double(factor);
}

QString TUnits::GetRateAndRelativeErrorString(double rate, EUnitsType unit, bool show, double relativeError)
{
    QString text = int(unit) > 0 ? GetSimpleValueString(unit, rate, 2, nullptr)
                                 : InternalToDisplayableFloatStr(QString::number(rate, 'f', 2));
    if (show)
        text += QStringLiteral(" (+/-%1%)").arg(InternalToDisplayableFloatStr(QString::number(relativeError, 'f', 1)));
    return text;
}

QString TUnits::GetSimpleValueString(EUnitsType unit, double value, int precision, const double *thresholds)
{
    if (thresholds && std::fabs(value) < thresholds[0])
        value = 0.0;
    QString text = InternalToDisplayableFloatStr(QString::number(value, 'f', precision < 0 ? 1 : precision));
    if (unit > 0 && unit < TUnitAbbreviations::UnitCount && !TUnitAbbreviations::UnitAbbreviations[unit].isEmpty())
        text += QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[unit];
    return text;
}

EUnitsType TUnits::GetDryDensityUnits()
{
    return KilogramsPerLitre;
}

EUnitsType TUnits::GetLiquidDensityUnits()
{
    return KilogramsPerLitre;
}

EUnitsType TUnits::GetTankCalFactorUnits(int, EUnitsContext &context, bool)
{
    // The console's factors are plain numbers in every tank.
    context = EUnitsContext(0);
    return EUnitsType(0);
}
