/*
 * Checks how the units page turns row edits into stored unit parameters, and how rows set to their
 * default follow other choices. A change of unit system can alter the liquid volume, which in turn
 * alters the application rate, so the tables check the end of such chains as well as the edited
 * row. Other tests cover which rows and options are offered, the reset of the pressure control
 * parameters and the notices to the virtual terminal. Each test seeds the parameters before it
 * creates the page, because the page loads them then.
 */
#include "TUnitsSetup.h"

#include "SystemPageFixture.h"

#include <vector>

namespace {

class TUnitsSetupTest : public SystemPageTest
{
protected:
    // Reads the application's own table, so expected texts are given by entry number and do not
    // repeat the wording.
    QString Abbreviation(int entry) const { return TUnitAbbreviations::UnitAbbreviations[entry]; }
};

} // namespace

TEST_F(TUnitsSetupTest, AnEditWritesTheUnitAndRowsOnDefaultFollowTheSystem)
{
    // Each case seeds parameters, makes one edit and compares the listed parameters; others are
    // not checked. The last case follows a whole chain: switching to US imperial moves the default
    // liquid volume from 0 to 3, and a rate on its default then moves from 0 to 5.
    const struct
    {
        const char *name;
        std::vector<std::pair<int, QVariant>> seed;
        int row;
        // The index of the option, not a quantity. On the dry volume and application rate rows, 10
        // is the default entry: it sets the row's default flag and stores the unit that the
        // default stands for.
        int value;
        std::vector<std::pair<int, QVariant>> expected;
    } cases[] = {
        {"metric to US imperial: pressure on its default follows, area on its unit stays",
         {{12742, true}, {12745, true}, {12746, 0}, {12747, false}, {12755, 0}},
         TUnitsSetup::UnitsRow, 1, {{12742, false}, {12743, true}, {12746, 1}, {12755, 0}}},
        {"UK imperial clears both system flags", {{12742, true}, {12743, true}}, TUnitsSetup::UnitsRow, 2,
         {{12742, false}, {12743, false}}},
        {"metric default dry volume is kilograms", {{12742, true}, {6564, 1}}, TUnitsSetup::DryVolumeRow, 10,
         {{12750, true}, {12758, 1}}},
        {"imperial default dry volume is pounds", {{12742, false}, {6564, 1}}, TUnitsSetup::DryVolumeRow, 10,
         {{12750, true}, {12758, 6}}},
        {"an explicit dry capacity clears its default flag", {{12742, true}, {12749, true}, {6564, 1}},
         TUnitsSetup::DryCapacityRow, 3, {{12749, false}, {12757, 3}}},
        {"gallons with the shown rate row on its default", {{6564, 0}, {12754, true}, {12763, 0}},
         TUnitsSetup::LiquidVolumeRow, 3, {{12752, false}, {12761, 3}, {12763, 5}}},
        {"gallons with the shown rate row on an explicit unit", {{6564, 0}, {12754, false}, {12763, 2}},
         TUnitsSetup::LiquidVolumeRow, 3, {{12761, 3}, {12763, 2}}},
        {"the rate row on its default takes the liquid volume's rate", {{6564, 0}, {12761, 4}},
         TUnitsSetup::ApplicationRateRow, 10, {{12754, true}, {12763, 6}}},
        {"an explicit rate", {{6564, 0}, {12754, true}}, TUnitsSetup::ApplicationRateRow, 7,
         {{12754, false}, {12763, 7}}},
        {"the increment type", {}, TUnitsSetup::IncrementTypeRow, 1, {{12762, 1}}},
        {"degrees, minutes and seconds", {}, TUnitsSetup::LatLonRow, 1, {{12744, true}}},
        {"the system switch rewrites the liquid volume and so the rate on its default",
         {{12742, true}, {12752, true}, {12761, 0}, {12754, true}, {12763, 0}, {6564, 0}}, TUnitsSetup::UnitsRow, 1,
         {{12761, 3}, {12763, 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one configuration, and parameters left by an earlier case remain. A case
        // therefore has to seed whatever its outcome depends on.
        m_Features.SetAvailable({0, 66});
        for (const auto &param : c.seed)
            Set(param.first, param.second);
        // A new page for each case, created after seeding so that it loads the seeded values.
        TUnitsSetup page(nullptr);
        page.show();
        ASSERT_TRUE(Edit(page, c.row, c.value));
        for (const auto &param : c.expected)
            EXPECT_EQ(Param(param.first), param.second) << param.first;
    }
}

TEST_F(TUnitsSetupTest, WithTheRateRowHiddenTheRateFollowsTheLiquidVolumeWhateverWasStored)
{
    // A sprayer without the product feature shows no rate row.
    m_Features.SetAvailable({0});
    Set(6564, 0);
    // An explicit rate unit, which a shown rate row would keep. With the row hidden the operator
    // could not correct it, so picking liquid volume 3 overwrites the stored 2 with 5.
    Set(12754, false);
    Set(12763, 2);
    TUnitsSetup page(nullptr);
    page.show();
    ASSERT_FALSE(page.GetProperty(TUnitsSetup::ApplicationRateRow)->Shown);
    ASSERT_TRUE(Edit(page, TUnitsSetup::LiquidVolumeRow, 3));
    EXPECT_EQ(Param(12763).toInt(), 5);
}

TEST_F(TUnitsSetupTest, TheDefaultOptionsNameTheSystemsUnitsAndTheRatesFollowTheAreaUnit)
{
    m_Features.SetAvailable({0, 66});
    Set(6564, 0);
    Set(12742, true);
    Set(12755, 1);
    TUnitsSetup page(nullptr);
    page.show();
    // On metric the pressure default names entry 82; after the switch to option 1 below it names
    // entry 83.
    EXPECT_EQ(Options(page, TUnitsSetup::PressureRow).value(3), QStringLiteral("Default (%1)").arg(Abbreviation(82)));
    EXPECT_EQ(Options(page, TUnitsSetup::DryVolumeRow).value(10), QStringLiteral("Default (Kilograms)"));
    EXPECT_EQ(Options(page, TUnitsSetup::UnitsRow),
              (QStringList {"Metric", "Imperial(US)", "Imperial(UK)"}));
    const QStringList rates = Options(page, TUnitsSetup::ApplicationRateRow);
    // The rate texts depend on the area unit as well. With 12755 at 1, options 0 and 7 use entries
    // 31 and 101; with 12755 at 0 they use 30 and 102.
    EXPECT_EQ(rates.value(0), Abbreviation(31));
    EXPECT_EQ(rates.value(7), Abbreviation(101));
    EXPECT_EQ(rates.value(3), Abbreviation(56));
    EXPECT_EQ(rates.value(10), QStringLiteral("Default (%1)").arg(Abbreviation(31)));
    // The capacities offer no masses.
    const TEditProperty *dryCapacity = page.GetProperty(TUnitsSetup::DryCapacityRow);
    for (const int option : {1, 6, 9})
        EXPECT_FALSE(dryCapacity->OptionsAvailable.value(option)) << option;
    EXPECT_TRUE(dryCapacity->OptionsAvailable.value(0));
    // Option 1 is withheld from the dry capacity but still offered for the dry volume, so the
    // restriction belongs to the row and not to the unit.
    EXPECT_TRUE(page.GetProperty(TUnitsSetup::DryVolumeRow)->OptionsAvailable.value(1));

    ASSERT_TRUE(Edit(page, TUnitsSetup::UnitsRow, 1));
    // The edit alone renews the default's text. A parameter set directly, as 12755 is next, needs
    // RefreshProperties().
    EXPECT_EQ(Options(page, TUnitsSetup::PressureRow).value(3), QStringLiteral("Default (%1)").arg(Abbreviation(83)));
    Set(12755, 0);
    page.RefreshProperties();
    EXPECT_EQ(Options(page, TUnitsSetup::ApplicationRateRow).value(0), Abbreviation(30));
    EXPECT_EQ(Options(page, TUnitsSetup::ApplicationRateRow).value(7), Abbreviation(102));
}

TEST_F(TUnitsSetupTest, RowsFollowTheImplementItsChannelsAndTheFeatures)
{
    using R = TUnitsSetup;
    // The features and the implement decide together. Comparing the cases, feature 0 brings the
    // latitude and longitude row, while 66 brings the pressure, density and increment rows. The
    // rate row needs 66 too, but the seeder does not get it even then.
    const struct
    {
        const char *name;
        std::set<int> features;
        int type;
        // One entry per channel. The seeder with types 0 and 6 gets both the liquid and the dry
        // quantity rows.
        QList<int> channelTypes;
        bool hideNonISOBUS;
        QList<int> shown;
    } cases[] = {
        {"a scraper shows only the dry volume of the quantities", {0, 66}, 5, {}, false,
         {R::UnitsRow, R::LatLonRow, R::PressureRow, R::ShortDistanceRow, R::AreaRow, R::DryVolumeRow,
          R::IncrementTypeRow}},
        {"a seeder with a liquid and a dry channel", {0, 66}, 4, {0, 6}, false,
         {R::UnitsRow, R::LatLonRow, R::PressureRow, R::ShortDistanceRow, R::AreaRow, R::DryCapacityRow,
          R::DryVolumeRow, R::DryDensityRow, R::LiquidCapacityRow, R::LiquidVolumeRow, R::IncrementTypeRow}},
        {"the same seeder without the product feature", {0}, 4, {0, 6}, false,
         {R::UnitsRow, R::LatLonRow, R::ShortDistanceRow, R::AreaRow, R::DryCapacityRow, R::DryVolumeRow,
          R::LiquidCapacityRow, R::LiquidVolumeRow}},
        {"a sprayer", {66}, 0, {}, false,
         {R::UnitsRow, R::PressureRow, R::ShortDistanceRow, R::AreaRow, R::LiquidCapacityRow,
          R::LiquidVolumeRow, R::ApplicationRateRow, R::IncrementTypeRow}},
        {"only the units an ISOBUS implement knows", {0, 66}, 0, {}, true,
         {R::UnitsRow, R::LatLonRow, R::PressureRow, R::AreaRow}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Features.SetAvailable(c.features);
        m_Features.SetHideNonISOBUSUnits(c.hideNonISOBUS);
        Set(6564, c.type);
        // The channel count goes to 6571 and the types to consecutive parameters from 6816.
        Set(6571, c.channelTypes.size());
        for (int channel = 0; channel < c.channelTypes.size(); ++channel)
            Set(6816 + channel, c.channelTypes[channel]);
        TUnitsSetup page(nullptr);
        page.show();
        // Rows are collected by ascending index, so the expected lists must be in that order too.
        // Going through the full range also catches rows that should be hidden.
        QList<int> shown;
        for (int row = 0; row < R::RowCount; ++row) {
            if (page.GetProperty(row)->Shown)
                shown << row;
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(TUnitsSetupTest, LeavingLitresAndGallonsForAnotherLiquidUnitSwitchesPressureControlOff)
{
    // The nine parameters from 7910 drop to 0 when the unit leaves 0 or 3 for something else.
    // Going from 0 to 3 stays within the pair, and going from 1 to 2 starts outside it, so both
    // keep the seeded 2.
    const struct
    {
        int shownWith;
        int changedTo;
        bool reset;
    } cases[] = {{0, 1, true}, {3, 4, true}, {1, 2, false}, {0, 3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.shownWith).arg(c.changedTo).toStdString());
        Set(6564, 0);
        // The stored unit has to count as an explicit choice, otherwise the row would start on its
        // default and not on the unit under test.
        Set(12752, false);
        Set(12761, c.shownWith);
        for (int channel = 0; channel < 9; ++channel)
            Set(7910 + channel, 2);
        TUnitsSetup page(nullptr);
        page.show();
        ASSERT_TRUE(Edit(page, TUnitsSetup::LiquidVolumeRow, c.changedTo));
        // The parameters are read after this call, so the test accepts a reset made either by the
        // edit or on closing.
        EXPECT_TRUE(page.SafeToCloseWindow());
        for (int channel = 0; channel < 9; ++channel)
            EXPECT_EQ(Param(7910 + channel).toInt(), c.reset ? 0 : 2) << channel;
    }
}

TEST_F(TUnitsSetupTest, TheVirtualTerminalHearsOfEachEditOnlyWhileItIsEnabled)
{
    const auto spy = RegisterTerminal();
    m_Features.SetAvailable({0, 15, 66});
    TUnitsSetup page(nullptr);
    page.show();
    ASSERT_TRUE(Edit(page, TUnitsSetup::UnitsRow, 1));
    EXPECT_EQ(spy->count(), 0) << "available but not enabled";
    m_Features.SetEnabledSet({15});
    ASSERT_TRUE(Edit(page, TUnitsSetup::UnitsRow, 0));
    ASSERT_TRUE(Edit(page, TUnitsSetup::AreaRow, 1));
    // Two edits were made since 15 was enabled; the earlier one is not reported afterwards.
    EXPECT_EQ(spy->count(), 2);
    // A finish without an edited row writes nothing and tells nobody.
    Listen({12742, 12743, 12744, 12762});
    // No row was opened since the last edit, so there is nothing to write.
    page.OnFinishedEditing();
    EXPECT_TRUE(m_Recorder.writes.isEmpty());
    EXPECT_EQ(spy->count(), 2);
}

TEST_F(TUnitsSetupTest, TheDefaultRateGoesWithTheLiquidVolumeUnit)
{
    // Paired by index with the volumes below: 0 to 2 map to themselves and 3, 4 and 5 map to 5, 6
    // and 7. The values 6 and -1 are outside the known units and fall back to 0.
    const int expected[] = {0, 1, 2, 5, 6, 7, 0, 0};
    const int volumes[] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (int index = 0; index < 8; ++index) {
        Set(12761, volumes[index]);
        EXPECT_EQ(TUnitsSetup::GetDefaultApplicationRateUnit(), expected[index]) << volumes[index];
    }
}

TEST_F(TUnitsSetupTest, AMassPickedAsACapacityIsNotTaken)
{
    // The refused options differ by row: 1, 6 and 9 for the dry capacity, 2 and 5 for the liquid
    // one.
    const struct
    {
        int row;
        int param;
        int stored;
        int mass;
    } cases[] = {
        {TUnitsSetup::DryCapacityRow, 12757, 3, 1},    {TUnitsSetup::DryCapacityRow, 12757, 3, 6},
        {TUnitsSetup::DryCapacityRow, 12757, 3, 9},    {TUnitsSetup::LiquidCapacityRow, 12760, 3, 2},
        {TUnitsSetup::LiquidCapacityRow, 12760, 4, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.mass);
        m_Features.SetAvailable({0, 66});
        // A granular implement shows the dry rows, a liquid one the liquid rows.
        Set(6564, c.row == TUnitsSetup::DryCapacityRow ? 1 : 0);
        Set(c.param, c.stored);
        // With both default flags off, the rows show the stored unit itself.
        Set(12749, false);
        Set(12751, false);
        TUnitsSetup page(nullptr);
        page.show();
        // Without this starting value the checks after the edit would not show that the old unit
        // was kept.
        ASSERT_EQ(page.GetProperty(c.row)->Value, c.stored);
        // The edit itself runs through normally; the refusal shows in the row and the parameter
        // keeping their old value, with no change left pending.
        ASSERT_TRUE(Edit(page, c.row, c.mass));
        EXPECT_EQ(page.GetProperty(c.row)->Value, c.stored);
        EXPECT_EQ(Param(c.param), c.stored);
        EXPECT_FALSE(page.HasAnyPropertyValueChanged());
    }
}
