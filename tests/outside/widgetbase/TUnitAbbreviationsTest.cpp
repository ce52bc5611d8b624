#include "TUnitAbbreviations.h"

#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace {

class TUnitAbbreviationsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TUnitAbbreviations::Initialize(); }
};

// Other parts of the console address these entries by number.
TEST_F(TUnitAbbreviationsTest, EntriesOthersRelyOnHoldTheirUnits)
{
    const std::vector<std::pair<int, const char *>> entries = {
        {1, "m"},    {2, "km"},      {5, "ft"},     {6, "mi"},     {8, "ha"},   {13, "km/h"},
        {20, "L"},   {30, "L/ha"},   {99, "kg/ha"}, {116, "kg/L"}, {128, "s"},  {129, "ms"},
        {132, "Hz"}, {137, "rpm"},
    };
    for (const auto &[unit, text] : entries)
        EXPECT_EQ(TUnitAbbreviations::UnitAbbreviations[unit], QString::fromUtf8(text)) << unit;
}

TEST_F(TUnitAbbreviationsTest, EveryTableNamesDistinctExistingUnits)
{
    struct STable
    {
        const char *name;
        std::vector<int> units;
        std::vector<int> mustHold;
    };
    const STable tables[] = {
        {"LIQUID_UNITS", {std::begin(LIQUID_UNITS), std::end(LIQUID_UNITS)}, {30}},
        {"GRANULAR_UNITS", {std::begin(GRANULAR_UNITS), std::end(GRANULAR_UNITS)}, {99}},
        {"NH3_UNITS", {std::begin(NH3_UNITS), std::end(NH3_UNITS)}, {104}},
        {"SEED_UNITS", {std::begin(SEED_UNITS), std::end(SEED_UNITS)}, {126}},
        {"ZENFA_SPRAYER_UNITS", {std::begin(ZENFA_SPRAYER_UNITS), std::end(ZENFA_SPRAYER_UNITS)}, {30, 33}},
    };
    for (const STable &table : tables) {
        SCOPED_TRACE(table.name);
        QSet<QString> texts;
        for (int unit : table.units) {
            ASSERT_GE(unit, 1);
            ASSERT_LT(unit, TUnitAbbreviations::UnitCount);
            const QString text = TUnitAbbreviations::UnitAbbreviations[unit];
            EXPECT_FALSE(text.isEmpty()) << unit;
            EXPECT_FALSE(texts.contains(text)) << unit;
            texts.insert(text);
        }
        for (int unit : table.mustHold)
            EXPECT_NE(std::find(table.units.begin(), table.units.end(), unit), table.units.end()) << unit;
    }
}

TEST_F(TUnitAbbreviationsTest, OnlyTheFirstEntryMeansNoUnit)
{
    EXPECT_TRUE(TUnitAbbreviations::UnitAbbreviations[0].isEmpty());
    QSet<QString> texts;
    for (int unit = 1; unit < TUnitAbbreviations::UnitCount; ++unit) {
        const QString text = TUnitAbbreviations::UnitAbbreviations[unit];
        EXPECT_FALSE(text.isEmpty()) << unit;
        EXPECT_FALSE(texts.contains(text)) << unit << " repeats " << text.toStdString();
        texts.insert(text);
    }
}

} // namespace
