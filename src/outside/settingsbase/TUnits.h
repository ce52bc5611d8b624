#ifndef TUNITS_H
#define TUNITS_H

#include "EUnitsContext.h"
#include "EUnitsType.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

// The kinds of quantity the console converts between unit systems, by their names in
// the current language.
class TUnits
{
    Q_DECLARE_TR_FUNCTIONS(TUnits)

public:
    // Translates the quantity names again; called after every change of language.
    static void InitializeUCI();

    static const QStringList &GetQuantityNames();

    static double ConvertMetersPerSecondToKilometersPerHour(double metresPerSecond);

    // The unit of a product rate: its unit type and the kind of rate it belongs to, or
    // a unit text of its own for a rate without a unit type.
    struct TUnitInfo
    {
        EUnitsType unitsType = EUnitsType(0);
        EUnitsContext unitsContext = EUnitsContext(0);
        const void *unitTable = nullptr;
        QString customUnit;
        // Decimals the rate is shown with; -1 for the formatter's default.
        int precision = -1;

        void Clear() { *this = TUnitInfo(); }
    };

    // Shows every value as it is, however small.
    static constexpr double NoThreshold = -1.0;
    // The precision that lets the size of the value choose its decimals: two below 10,
    // one below 100, none from 100, so that a figure keeps about three digits.
    static constexpr int DynamicPrecision = 100;
    // Whether the unit, in the context, is shown with DynamicPrecision: the console's dry
    // amounts per area, whose figures run from fractions to thousands.
    static bool IsUnitAbbrDynamicPrecisionSupported(EUnitsType type, EUnitsContext context);

    // A value in the unit of the type: the value times factor, converted from the
    // quantity's metric base unit when the type is another unit of length, with
    // precision decimals; a value smaller in size than threshold shows as 0.
    static QString GetValueString(double value, EUnitsType type, int precision, double threshold, float factor);
    // The same as a number text and the unit's abbreviation.
    static void GetValueAndUnitString(double value, QString &valueText, QString &unitText, EUnitsType type,
                                      int precision, double threshold, float factor);
    // The same for a rate whose unit belongs to the context.
    static void GetValueAndUnitStringInContext(double value, QString &valueText, QString &unitText, EUnitsType type,
                                               EUnitsContext context, int precision, double threshold,
                                               float factor);

    // The operator's units of liquid and dry rates per area and of dry rates per hour.
    static EUnitsType GetLiquidVolumePerAreaUnits();
    // The unit of areas the operator chose (the Area Units of the regional units, or the
    // default of the units system): hectares (8) or acres (9); and a figure in hectares,
    // or hectares an hour, in that unit.
    static EUnitsType GetAreaUnits();
    static double HectaresInAreaUnits(double hectares);
    // The units a granular and a liquid product's density are shown in.
    static EUnitsType GetDryDensityUnits();
    static EUnitsType GetLiquidDensityUnits();
    // The units of a tank's calibration factors, and the context they are shown in;
    // perRevolution: the implement keeps them per revolution of its metering drive.
    static EUnitsType GetTankCalFactorUnits(int tankType, EUnitsContext &context, bool perRevolution);
    static EUnitsType GetDryVolumePerAreaUnits();
    static EUnitsType GetDryVolumePerHourUnits();

    // The multiplier from a rate in the named unit ("gal/ac", "lb/ac", "l/ha", ...) to
    // the console's metric rate of the same kind; 1 for a metric or unknown unit text.
    static double GetConversionFactor(const QString &unitText);
    // A distance in metres as the operator reads it, with its unit: in kilometres when
    // largeUnits is set, else in metres; precision decimals. A value smaller in size
    // than the first entry of thresholds (when given) shows as 0.
    static QString GetDistanceString(float metres, bool largeUnits, int precision, const double *thresholds);
    // A number written with a point as decimal separator, in the operator's separator.
    static QString InternalToDisplayableFloatStr(const QString &text);

    static double ConvertSqMetersToHectares(double squareMetres);
    // A number as the operator reads it: written with the shortest decimals that keep
    // its value, in the operator's decimal separator.
    static QString EitherToDisplayableFloatStr(double value);
    // A liquid or dry rate per area with its unit: the value times factor in the unit
    // type with precision decimals (-1: one decimal); withoutUnit leaves the unit off.
    // The metric and US flags are those the unit type was chosen for; a value smaller
    // in size than the first entry of thresholds (when given) shows as 0.
    static QString GetVolumePerAreaString(bool metric, bool us, double value, bool withoutUnit, EUnitsType type,
                                          int context, float factor, int precision, const double *thresholds);
    // A volume, and a volume per time, shown as GetVolumePerAreaString shows a rate.
    static QString GetVolumeString(bool metric, bool us, double value, EUnitsType type, int precision,
                                   const double *thresholds, float factor);
    static QString GetVolumePerTimeString(bool metric, bool us, double value, bool withoutUnit, EUnitsType type,
                                          int context, float factor, int precision, const double *thresholds);
    // A duration given in minutes as hours and minutes ("1:05").
    static QString GetFormattedDurationString(double minutes);
    // Pressures held in kilopascals, in the operator's other pressure units.
    static double ConvertKilopascalsToPoundsPerSquareInch(double kilopascals);
    static double ConvertKilopascalsToBar(double kilopascals);
    // A weight in pounds, in kilograms.
    static double ConvertPoundsToKilograms(double pounds);

    // A short distance in the unit that suits its size: metric below 1 m in
    // centimetres, else in metres (kilometres from 1000 m with largeUnits); imperial
    // below 1 ft in inches, else in feet (miles from one mile with largeUnits). withUnit
    // appends the unit's abbreviation.
    static QString GetDistanceStringAdaptive(bool metric, float metres, bool withUnit, bool largeUnits);
    // A value given in the metric unit of the type (1 m, 3 cm, 8 ha, 13 km/h, 15 m/s) in
    // the operator's unit of that quantity, with its abbreviation; precision -1 takes
    // one decimal. A value smaller in size than the first threshold shows as 0.
    static QString GetUnitValueString(EUnitsType type, float value, bool metric, int precision,
                                      const double *thresholds);
    static float ConvertInchesToMeters(float inches);
    // A value with the unit of the type in the context, as one text ("12.5 L/ha"); the
    // number as GetValueString gives it.
    static QString GetValueStringInContext(double value, EUnitsType type, EUnitsContext context, int precision,
                                           double threshold, float factor);
    // A value followed by a unit text of its own; no unit text gives the number alone.
    static QString GetValueString(double value, const QString &unitText, int precision, double threshold,
                                  float factor);
    // A date as the operator reads it: format 1 month first (MM/dd/yyyy), 2 year first
    // (yyyy-MM-dd), any other day first (dd/MM/yyyy).
    static QString GetDateString(const QDate &date, int format);
    // A duration in hours as hours and minutes, "h:mm"; a negative duration reads as 0.
    static QString GetDurationString(double hours);
    // A distance in metres in the unit that suits its size: with imperial set feet below
    // a mile, else miles; otherwise metres below a kilometre, else kilometres.
    static QString GetDistanceStringAdaptive(bool imperial, double metres);
    // The operator's units of liquid and dry volumes (amounts of product).
    static EUnitsType GetLiquidVolumeUnits();
    // The units of a liquid flow (litres per minute, the console's own flow unit) and of
    // a flow meter's calibration factor (pulses per litre).
    static EUnitsType GetLiquidVolumePerMinUnits();
    static EUnitsType GetLiquidFlowCalFactorUnits();
    static EUnitsType GetDryVolumeUnits();
    // The units a tank's or bin's capacity is shown in: the console keeps capacities in
    // litres, liquid and dry alike.
    static EUnitsType GetLiquidCapacityUnits();
    static EUnitsType GetDryCapacityUnits();
    // --- Conversions of the report's scale bar ---
    static double ConvertFeetToMeters(double feet);
    // The unit a type stands for in a context: this console's unit types name their unit
    // themselves, whatever the context.
    static EUnitsType DetermineActualUnitFromUnitsType(EUnitsType type, EUnitsContext context);
    // A stored value (metric base unit) times factor in the unit of the unit information,
    // as GetValueString shows it, unrounded.
    static double GetValueInCurrentUnit(double value, const TUnitInfo &unit, float factor);
    // An area given in hectares with its unit, in the unit of the type (hectares for a
    // type without an area unit of its own) with precision decimals (-1: two); a value
    // smaller in size than the first entry of thresholds (when given) shows as 0.
    static QString GetAreaString(double hectares, int unitsType, int precision, const double *thresholds);
    // A height or short distance in metres, or in feet where the operator's units are
    // imperial (the console's are metric), with the unit; precision -1 takes one
    // decimal, and a value smaller in size than the first threshold shows as 0.
    static QString GetDistanceStringInMetricOrImperialFeet(float metres, int precision, const double *thresholds);

    // A speed of the unit type (12 m/s, 13 km/h) in km/h; any other type as it is.
    static double ConvertToKilometersPerHour(double speed, EUnitsType type);

    // The unit of short distances: metres, kilometres with largeUnits; the kind (0 a
    // distance, 5 a height) does not change it on a metric console.
    static EUnitsType GetShortDistanceUnits(bool largeUnits, int kind);
    // A value of the type (13 a speed in km/h) in the unit system: metric keeps it, else
    // a speed is given in mph. unit is the unit of the result.
    static double GetUnitValue(EUnitsType type, double value, bool metric, EUnitsType &unit);
    // A rate per area times factor in the unit of the type, unrounded; unit is the unit
    // of the result. The metric and US flags are those the unit type was chosen for.
    static double GetVolumePerAreaValue(EUnitsType &unit, bool metric, bool us, double value, bool liquid,
                                        EUnitsType type, int context, float factor);
    // A rate in its unit (two decimals) and, when show is set, its relative error in per
    // cent after it: "12.50 l/ha (+/-1.5%)". Unit 0 gives the number alone.
    static QString GetRateAndRelativeErrorString(double rate, EUnitsType unit, bool show, double relativeError);
    // The value in its unit with precision decimals (-1: one) and the unit's abbreviation
    // after a blank; a value smaller in size than the first threshold (when given) shows
    // as 0.
    static QString GetSimpleValueString(EUnitsType unit, double value, int precision, const double *thresholds);
};

#endif
