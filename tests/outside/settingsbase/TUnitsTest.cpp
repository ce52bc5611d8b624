/*
 * Checks how numbers become text in a unit: the abbreviation and conversion that go with a type
 * code, the count of decimals, the zero threshold and the scaling factor. The tests of text first
 * fill the abbreviation table through TUnitAbbreviations::Initialize, then compare the string
 * functions with tables of expected results. The area test depends on settings instead, so it puts
 * a configuration of its own behind the global ConfigManager pointer and gives the old one back at
 * the end.
 */
#include "TConfigManager.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitsTest, ValuesShowInTheUnitOfTheirType)
{
    TUnitAbbreviations::Initialize();
    const struct
    {
        double value;
        int type;
        int precision;
        double threshold;
        float factor;
        const char *valueText;
        const char *unitText;
    } cases[] = {
        {12.345, 0, 1, TUnits::NoThreshold, 1.0f, "12.3", ""},
        {0.456, 1, 2, TUnits::NoThreshold, 1.0f, "0.46", "m"},
        // Lengths are kept in metres and shown in the type's unit.
        {2.0, 3, 0, TUnits::NoThreshold, 1.0f, "200", "cm"},
        {10.0, 5, 2, TUnits::NoThreshold, 1.0f, "32.81", "ft"},
        // The factor scales the stored value; a threshold shows small values as 0.
        {150.0, 30, 0, TUnits::NoThreshold, 2.0f, "300", "L/ha"},
        {0.04, 99, 1, 0.05, 1.0f, "0.0", "kg/ha"},
        {-3.0, 99, 0, TUnits::NoThreshold, 1.0f, "-3", "kg/ha"},
        // The default decimals (-1) keep seven significant digits and drop trailing zeros.
        {1.25, 0, -1, TUnits::NoThreshold, 1.0f, "1.25", ""},
        {52.1234567, 0, -1, TUnits::NoThreshold, 1.0f, "52.12346", ""},
        {6572.0, 0, -1, TUnits::NoThreshold, 1.0f, "6572", ""},
        {-0.0000001, 0, -1, TUnits::NoThreshold, 1.0f, "0", ""},
    };
    // 10.0 metres come out as 10 / 0.3048 = 32.808, so 32.81 at two decimals; 0.04 lies below its
    // threshold of 0.05 and shows as 0.0, with its decimal kept. The tiny negative value must
    // become a plain 0 without a minus sign.
    for (const auto &c : cases) {
        QString value;
        QString unit;
        TUnits::GetValueAndUnitString(c.value, value, unit, EUnitsType(c.type), c.precision, c.threshold, c.factor);
        EXPECT_EQ(value, QString::fromUtf8(c.valueText)) << c.value << " type " << c.type;
        EXPECT_EQ(unit, QString::fromUtf8(c.unitText)) << c.value << " type " << c.type;
        // The function that gives the value alone has to agree with the one that also gives the
        // unit.
        EXPECT_EQ(TUnits::GetValueString(c.value, EUnitsType(c.type), c.precision, c.threshold, c.factor), value);
    }
}

TEST(UnitsTest, DynamicPrecisionKeepsAboutThreeDigitsWhereTheUnitAllowsIt)
{
    TUnitAbbreviations::Initialize();
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0.00"},       {1.234, "1.23"},   {9.994, "9.99"},    {9.996, "10.0"},  {12.34, "12.3"},
        {99.94, "99.9"},     {99.96, "100"},    {1234.5, "1235"},   {-3.456, "-3.46"}, {-45.67, "-45.7"},
    };
    const EUnitsType perArea = TUnits::GetDryVolumePerAreaUnits();
    // The decimals follow the rounded value, not the raw one: 9.996 at two decimals would be
    // 10.00, which is four digits, so it shows as 10.0, and 99.96 likewise becomes 100. A minus
    // sign does not count as a digit, and digits before the point are kept even beyond three, as
    // 1234.5 shows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TUnits::GetValueString(c.value, perArea, TUnits::DynamicPrecision, TUnits::NoThreshold, 1.0f),
                  QString::fromLatin1(c.text));
        EXPECT_EQ(TUnits::GetValueStringInContext(c.value, perArea, EUnitsContext(6), TUnits::DynamicPrecision,
                                                  TUnits::NoThreshold, 1.0f),
                  QString::fromLatin1(c.text) + QStringLiteral(" kg/ha"));
    }
    // The factor is applied before the decimals are chosen.
    EXPECT_EQ(TUnits::GetValueString(5.0, perArea, TUnits::DynamicPrecision, TUnits::NoThreshold, 4.0f),
              QStringLiteral("20.0"));

    EXPECT_TRUE(TUnits::IsUnitAbbrDynamicPrecisionSupported(perArea, EUnitsContext(6)));
    for (EUnitsType other : {TUnits::GetDryVolumePerHourUnits(), TUnits::GetDryVolumeUnits(),
                             TUnits::GetLiquidVolumePerAreaUnits(), EUnitsType(0)})
        EXPECT_FALSE(TUnits::IsUnitAbbrDynamicPrecisionSupported(other, EUnitsContext(6))) << other;
}

TEST(UnitsTest, TheConsolesRateUnitsAreMetric)
{
    TUnitAbbreviations::Initialize();
    EXPECT_EQ(TUnitAbbreviations::UnitAbbreviations[TUnits::GetLiquidVolumePerAreaUnits()], QStringLiteral("L/ha"));
    EXPECT_EQ(TUnitAbbreviations::UnitAbbreviations[TUnits::GetDryVolumePerAreaUnits()], QStringLiteral("kg/ha"));
    EXPECT_EQ(TUnitAbbreviations::UnitAbbreviations[TUnits::GetDryVolumePerHourUnits()], QStringLiteral("kg/h"));
    TUnits::TUnitInfo info;
    // Both members first get values other than the cleared ones, or the checks after Clear would
    // prove nothing.
    info.unitsType = EUnitsType(30);
    info.customUnit = QStringLiteral("%");
    info.Clear();
    EXPECT_EQ(info.unitsType, 0);
    EXPECT_TRUE(info.customUnit.isEmpty());
}

// Areas follow the unit of areas the operator chose: the units system's default (hectares
// on a metric console, acres on another) or the unit picked apart from it.
TEST(UnitsTest, AreasAreInTheUnitChosen)
{
    TConfigManager config;
    TConfigManager *previous = ConfigManager;
    // The area functions take their settings through this global pointer. config lives on this
    // test's stack, so the pointer has to be put back before the test returns; the loop uses
    // EXPECT checks, which do not leave the function early.
    ConfigManager = &config;
    const struct
    {
        bool metric;
        bool byDefault;
        int chosen;
        int unit;
    } cases[] = {
        {true, true, 1, 8},
        {false, true, 0, 9},
        {true, false, 1, 9},
        {false, false, 0, 8},
    };
    // chosen is 0 for hectares and 1 for acres and counts when byDefault is off. Each row sets it
    // against the default of its units system, so reading the wrong setting gives the wrong unit:
    // metric with the default on and chosen 1 must still give type 8.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "metric " << c.metric << ", default " << c.byDefault << ", chosen " << c.chosen);
        config.SetParam(EParamID(12742), c.metric, false);
        config.SetParam(EParamID(12747), c.byDefault, false);
        config.SetParam(EParamID(12755), c.chosen, false);
        EXPECT_EQ(int(TUnits::GetAreaUnits()), c.unit);
        // 1.8 hectares times 2.47105 are 4.4479 acres; with type 8 the number stays as it is.
        EXPECT_NEAR(TUnits::HectaresInAreaUnits(1.8), c.unit == 9 ? 4.4479 : 1.8, 1e-4);
    }
    ConfigManager = previous;
}

} // namespace

