/*
 * Feeds a seeder's answers to the wizard, has it write them out and reads the implement profile
 * back by numeric parameter id. Most tests set the answers directly and call Apply; the last one
 * walks the steps with OnNext and finishes with OnOk. Where a row of a step is used, the step is
 * shown, its row filled and then stored, in that order. Tables whose cases check that a parameter
 * is absent run each case in a configuration of its own, as a value written by an earlier case
 * would spoil the check. Many ids are a block's base plus a tank, boom or unit index from 0, so
 * the tests also look just past the last slot.
 */
#include "TECUSetupWizardProfileFixture.h"

#include "TFeatureManager.h"
#include "TTableWidget.h"

// What a seeder's set-up writes into its implement profile: tanks, drives and the maker's
// defaults, booms and their section outputs, and the Zephon units found.

namespace {

using W = TECUSetupWizard;

// Holds no state of its own: both helpers work on the wizard that is open at the time, so one must
// exist before they are called.
class TECUSetupWizardSeederTest : public TECUSetupWizardProfileTest
{
protected:
    // A new seeder of the VX-3 line or a Zephon system, with section and rate control.
    void NewSeeder(bool zephon, int maker)
    {
        // Control 0 is section and rate control, function 4 the seeder. ECU type 3 stands for both
        // lines, so only the flag after it tells them apart.
        Answers().Control() = 0;
        Answers().ECUType() = 3;
        Answers().Zephon() = zephon ? 1 : 0;
        Answers().Function() = 4;
        Answers().Manufacturer() = maker;
    }

    // A Zephon unit reported by the detection.
    void Detect(int ecuClass, quint64 name, const QString &label)
    {
        // The class decides how a unit counts: 1 and 2 are modules, 3 is an IO unit. The ISO name
        // must differ between units that are to be told apart.
        TECUPtr ecu(new TECU);
        ecu->SetECUClass(ecuClass);
        ecu->SetISOName(name);
        ecu->SetName(label);
        m_Wizard->OnECUDetected(ecu);
    }
};

} // namespace

// The expected values come from the case, except for the tank drives, which are read from the
// answers after Apply and compared with what was written.
TEST_F(TECUSetupWizardSeederTest, TanksDrivesAndTheMakersDefaultsAreWritten)
{
    const struct
    {
        const char *what;
        bool zephon;
        int maker;
        // Used only where the flag above is false; the other cases take their drives from the
        // detected units and leave this at 0.
        int configuration;
        int fans;
        QVector<int> tankTypes;
        // Adds one tank behind those in tankTypes, so two types with this set make three tanks.
        bool flex;
        QVector<int> units;
        // What parameter 9184 holds once the fans have taken their drives: configuration 2 has
        // three drives, and with one fan 2 are left.
        int drives;
        // The tank numbers from 1, each followed by a slash, without the liquid ones: types 6, 6,
        // 7, 6 give "1/2/4/". An invalid QVariant means that no grouping is written, as with a
        // single tank.
        QVariant grouping;
    } cases[] = {
        {"Vezirorev with the FLEX tank", false, 1, 0, 2, {6, 6}, true, {}, 0, QStringLiteral("1/2/3/")},
        {"one tank", false, 0, 2, 1, {6}, false, {}, 2, QVariant()},
        {"granular and liquid tanks", false, 3, 5, 1, {6, 6, 7, 6}, false, {}, 2, QStringLiteral("1/2/4/")},
        {"an ECU configuration past the table", false, 0, 6, 1, {6, 6}, false, {}, 0, QStringLiteral("1/2/")},
        {"Zephon with two modules", true, 0, 0, 1, {6, 6}, false, {1, 2, 3}, 5, QStringLiteral("1/2/")},
        {"Zephon with five modules", true, 1, 0, 1, {6}, false, {1, 2, 2, 2, 2}, 8, QVariant()},
        {"Zephon with no module", true, 0, 0, 1, {6}, false, {3}, -3, QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The Param declared inside hides the fixture's helper of the same name, so that reads go
        // to the case's own configuration.
        InOwnConfiguration([&](TConfigManager &config) {
            auto Param = [&config](int id) { return config.GetParam(EParamID(id)); };
            auto Has = [&config](int id) { return config.HasParam(EParamID(id)); };
            NewSeeder(c.zephon, c.maker);
            // Counted up before each use, so three units get 0x101, 0x102 and 0x103 and none
            // passes for one already found.
            quint64 name = 0x100;
            for (const int unit : c.units)
                Detect(unit, ++name, QStringLiteral("Unit"));
            if (!c.zephon) {
                Answers().Show(W::ECUStep);
                Row(1)->SetNumericalValue(c.configuration);
                Answers().Store();
                // Set once more after Store so that Apply gets the case's number whatever the row
                // made of it; the case with 6 depends on that.
                Answers().Configuration() = c.configuration;
            }
            Answers().Show(W::TanksStep);
            Row(1)->SetNumericalValue(c.tankTypes.size());
            Row(2)->SetNumericalValue(c.flex ? 1 : 0);
            Answers().Store();
            // Filled in after Store, so that nothing the step presets can replace the types of the
            // case.
            for (int tank = 0; tank < c.tankTypes.size(); ++tank)
                Answers().TankType()[std::size_t(tank)] = c.tankTypes[tank];
            Answers().DriveName()[0] = QStringLiteral("Drive A");
            Answers().Fans() = c.fans;
            Answers().Apply();

            const int tanks = c.tankTypes.size() + (c.flex ? 1 : 0);
            // Three parameters carry the same total, the flex tank included: two types and flex
            // give 3 in each.
            for (const int id : {9182, 6571, 9579})
                EXPECT_EQ(Param(id).toUInt(), unsigned(tanks)) << id;
            EXPECT_EQ(Answers().Tanks(), tanks);
            EXPECT_EQ(Param(9184).toInt(), c.drives);
            EXPECT_EQ(Param(9183).toInt(), c.fans);
            EXPECT_EQ(Param(9578).toBool(), c.flex);
            EXPECT_EQ(Param(9186).toInt(), c.maker);
            EXPECT_DOUBLE_EQ(Param(6516).toDouble(), 8.0);
            EXPECT_EQ(Param(6575).toInt(), -1);
            // The ids count fans from 0 but the stored number counts from 1: the second fan is
            // 12073 with the value 2. With two fans 9450 must be absent.
            for (int fan = 0; fan < c.fans; ++fan) {
                EXPECT_TRUE(Param(9448 + fan).toBool());
                EXPECT_EQ(Param(12072 + fan).toInt(), fan + 1);
            }
            EXPECT_FALSE(Has(9448 + c.fans));
            for (int tank = 0; tank < tanks; ++tank) {
                SCOPED_TRACE(tank);
                // The flex tank takes the slot after the last ordinary one and has no type or
                // drive among the answers, hence the fixed 6 and 0.
                const bool flex = c.flex && tank == tanks - 1;
                // Answers number drives from 1 with 0 for none, the profile from 0 with -1 for
                // none. Drive 1 is written as 0 with both flags on; the flex tank is written as -1
                // with both off.
                const int drive = flex ? 0 : Answers().TankDrive()[std::size_t(tank)];
                EXPECT_EQ(Param(6816 + tank).toInt(), flex ? 6 : c.tankTypes[tank]);
                EXPECT_EQ(Param(6852 + tank).toInt(), drive - 1);
                EXPECT_EQ(Param(6834 + tank).toBool(), drive > 0);
                EXPECT_EQ(Param(7023 + tank).toBool(), drive > 0);
                EXPECT_EQ(Param(7343 + tank).toInt(), 1);
                // The maker's defaults of every tank, the first and the last of them.
                EXPECT_EQ(Has(9295 + tank), c.maker == 1);
                if (c.maker == 1) {
                    EXPECT_EQ(Param(9295 + tank).toInt(), 1);
                    EXPECT_TRUE(Param(13554 + tank).toBool());
                    EXPECT_FALSE(Param(13599 + tank).toBool());
                    // The false above could also come from a value that was not written, so its
                    // presence is checked separately.
                    EXPECT_TRUE(Has(13599 + tank));
                }
            }
            EXPECT_EQ(Param(6825).toString(), QStringLiteral("Tank 1"));
            EXPECT_EQ(Param(6861).toString(), QStringLiteral("Drive A"));
            if (c.flex) {
                EXPECT_EQ(Param(6825 + tanks - 1).toString(), QStringLiteral("FLEX"));
            }
            EXPECT_FALSE(Has(6816 + tanks)) << "nothing past the last tank";
            // Comparing the QVariant itself covers the cases without a grouping too, where both
            // sides must be invalid. The name at 9524 comes and goes with the list.
            EXPECT_EQ(Param(9514), c.grouping);
            EXPECT_EQ(Has(9524), c.grouping.isValid());
            if (c.grouping.isValid()) {
                EXPECT_EQ(Param(9524).toString(), QStringLiteral("Default Grouping"));
            }
            EXPECT_EQ(Has(12107), c.maker == 1);
            EXPECT_EQ(Has(9632), c.maker == 1);
            if (c.maker == 1) {
                EXPECT_EQ(Param(12107).toInt(), 156);
            }
            // The fan and switch-box settings come with a Vezirorev Zephon system only.
            EXPECT_EQ(Has(9474), c.maker == 1 && c.zephon);
            EXPECT_EQ(Has(6582), c.maker == 1 && c.zephon);
        });
    }
}

// Nine tanks leave no slot for the FLEX tank: it is left out rather than written over the
// tank names.
TEST_F(TECUSetupWizardSeederTest, NineTanksLeaveNoRoomForTheFLEXTank)
{
    // Tank types fill 6816 to 6824 and the names start at 6825. A tenth type would land on 6816 +
    // 9 = 6825, the name of the first tank, which is why that name is read back below.
    Open();
    NewSeeder(false, 1);
    Answers().Show(W::TanksStep);
    Row(1)->SetNumericalValue(9);
    Row(2)->SetNumericalValue(1);
    Answers().Store();
    // The answer stays true; it is Apply that leaves the tank out, so the counts below are 9 and
    // not 10.
    ASSERT_TRUE(Answers().Flex());
    Answers().Apply();
    EXPECT_EQ(Param(6571).toUInt(), 9u);
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Tank 1"));
    EXPECT_EQ(Param(6824).toInt(), 6) << "the ninth tank";
    EXPECT_EQ(Param(9514).toString(), QStringLiteral("1/2/3/4/5/6/7/8/9/"));
}

// Each boom's name, type and sections; a boom's switching only when the profile has none;
// and the section outputs of the booms between the full-width and the drill-control boom,
// on a Zephon system only.
TEST_F(TECUSetupWizardSeederTest, TheBoomsAndTheirSectionOutputsAreWritten)
{
    const struct
    {
        const char *what;
        bool zephon;
        // 0 is one wire for each relay, 1 is two.
        int relayMode;
        // Boom 3 shares its unit with boom 2 and starts where that one ends: at output 12 with
        // one-wire relays, at 8 with two-wire ones.
        int thirdBoomFirstOutput;
    } cases[] = {
        {"VX-3", false, 1, 8},
        {"Zephon, one-wire relays", true, 0, 12},
        {"Zephon, two-wire relays", true, 1, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InOwnConfiguration([&](TConfigManager &config) {
            auto Param = [&config](int id) { return config.GetParam(EParamID(id)); };
            auto Has = [&config](int id) { return config.HasParam(EParamID(id)); };
            auto Output = [&config](int id, int i, int j) { return config.GetParamIndexed2(EParamID(id), i, j); };
            auto HasOutput = [&config](int id, int i, int j) { return config.HasParamIndexed(EParamID(id), i, j); };
            // Switching starts at 6463, so this is boom 1 (6463 + 1). It must be set before Apply,
            // and to false, because a granular boom without a value of its own would get true.
            config.SetParam(EParamID(6464), false, false);
            NewSeeder(c.zephon, 0);
            // Full width; granular on the first PX-47; liquid and granular on the second;
            // drill control.
            Answers().SectionECUs() = {5, 7};
            Answers().Granular() = 2;
            Answers().Liquid() = 1;
            Answers().Booms() = 5;
            Answers().RelayMode() = c.relayMode;
            // 0 is full width, 1 granular, 2 liquid and 3 drill control; the middle three match
            // the two granular booms and the one liquid boom set above.
            const int types[] = {0, 1, 2, 1, 3};
            // Positions in SectionECUs, not unit numbers: 1 means the entry 7. The full-width and
            // drill-control booms get no outputs, so their 0 leads to none.
            const int ecus[] = {0, 0, 1, 1, 0};
            for (std::size_t boom = 0; boom < 5; ++boom) {
                Answers().BoomType()[boom] = types[boom];
                Answers().BoomECU()[boom] = ecus[boom];
                Answers().BoomName()[boom] = QStringLiteral("B%1").arg(boom);
            }
            Answers().BoomSections()[4] = 1;
            // Must follow the relay mode and the boom answers, since the first sections depend on
            // them. The assertion after it stops the case early, because the value serves as an
            // output index further down.
            Answers().LayoutBooms();
            ASSERT_EQ(Answers().BoomFirstSection()[3], c.thirdBoomFirstOutput);
            Answers().Apply();

            EXPECT_EQ(Param(6572).toInt(), 5);
            for (int boom = 0; boom < 5; ++boom) {
                SCOPED_TRACE(boom);
                EXPECT_EQ(Param(60 + boom).toString(), QStringLiteral("B%1").arg(boom));
                EXPECT_EQ(Param(6433 + boom).toInt(), types[boom]);
                EXPECT_EQ(Param(6439 + boom).toInt(), Answers().BoomSections()[std::size_t(boom)]);
            }
            EXPECT_FALSE(Has(60 + 5));
            EXPECT_TRUE(Param(6463).toBool());
            EXPECT_FALSE(Param(6464).toBool()) << "the profile's own switching stays";
            EXPECT_FALSE(Param(6465).toBool()) << "a liquid boom";
            EXPECT_TRUE(Param(6466).toBool());
            EXPECT_TRUE(Param(6467).toBool());

            EXPECT_FALSE(HasOutput(1441, 0, 0)) << "the full-width boom";
            EXPECT_FALSE(HasOutput(1441, 4, 0)) << "the drill-control boom";
            EXPECT_EQ(HasOutput(1441, 1, 0), c.zephon);
            if (!c.zephon) {
                EXPECT_FALSE(Has(6458));
                // Leaves only the lambda, so the loop goes on with the next case.
                return;
            }
            const bool twoWire = c.relayMode == 1;
            // Boom 1 on unit 0 from output 0, boom 2 on unit 2 from 0, boom 3 on unit 2 after it.
            EXPECT_EQ(Output(1441, 1, 0).toInt(), 5);
            // Parameter 1441 keeps the entry from SectionECUs, while 6663 is indexed by the unit
            // from 0, which is that entry less 5: 7 becomes unit 2.
            EXPECT_EQ(Output(1441, 2, 0).toInt(), 7);
            EXPECT_EQ(Output(1441, 3, 0).toInt(), 7);
            EXPECT_EQ(Output(673, 3, 0).toInt(), c.thirdBoomFirstOutput);
            EXPECT_EQ(Output(6663, 0, 0).toInt(), 1);
            EXPECT_EQ(Output(6663, 2, 0).toInt(), 1);
            EXPECT_EQ(Output(6663, 2, c.thirdBoomFirstOutput).toInt(), 1);
            // The second wire takes the output after the first: 8 and 9 are both in use with two
            // wires, whereas with one wire 12 is and 13 is not.
            EXPECT_EQ(HasOutput(6663, 2, c.thirdBoomFirstOutput + 1), twoWire);
            EXPECT_FALSE(HasOutput(6663, 2, 1)) << "a liquid boom has one wire";
            // Relay wiring has no slot for the full-width boom: boom 1 is at 6458, boom 2 at 6459
            // and boom 3 at 6460.
            EXPECT_EQ(Param(6458).toInt(), c.relayMode);
            EXPECT_EQ(Param(6460).toInt(), c.relayMode);
            EXPECT_FALSE(Has(6459)) << "a liquid boom has no relay wiring";
            EXPECT_EQ(HasOutput(865, 3, 0), twoWire);
            EXPECT_FALSE(HasOutput(865, 2, 0));
            if (twoWire) {
                // The second wire of boom 3, one output after its first: 8 + 1 = 9.
                EXPECT_EQ(Output(865, 3, 0).toInt(), c.thirdBoomFirstOutput + 1);
                EXPECT_EQ(Output(1057, 3, 0).toInt(), 1);
            }
        });
    }
}

// More tanks or booms than the profile has slots for: the parameters after the last slot
// belong to other blocks and keep their values.
TEST_F(TECUSetupWizardSeederTest, TanksAndBoomsPastTheirSlotsAreNotWritten)
{
    // Boom names run from 60 and section counts from 6439, six of each. A seventh boom would fall
    // on 60 + 6 = 66 and 6439 + 6 = 6445, so both are given values that a stray write would
    // change.
    SetParam(66, true);
    SetParam(6445, QStringLiteral("1,0,10"));
    Open();
    NewSeeder(false, 0);
    Answers().Tanks() = 12;
    Answers().Booms() = 8;
    for (std::size_t tank = 0; tank < 9; ++tank)
        Answers().TankName()[tank] = QStringLiteral("Tank %1").arg(tank + 1);
    Answers().Apply();
    // The counts are cut as well, 12 tanks to 9 and 8 booms to 6, so they agree with the slots
    // that were filled.
    EXPECT_EQ(Param(6571).toUInt(), 9u);
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Tank 1"));
    EXPECT_EQ(Param(6833).toString(), QStringLiteral("Tank 9"));
    EXPECT_EQ(Param(6572).toInt(), 6);
    EXPECT_TRUE(Param(66).toBool());
    EXPECT_EQ(Param(6445).toString(), QStringLiteral("1,0,10"));
}

// The cases share one configuration, and the one that expects true comes first. The later ones
// therefore show that Apply takes the flag back, not merely that it leaves it unset.
TEST_F(TECUSetupWizardSeederTest, OnlyASingleBoomWithSectionAndRateControlIsControlledAsOne)
{
    const struct
    {
        int booms;
        int control;
        bool single;
    } cases[] = {{1, 0, true}, {1, 2, false}, {2, 0, false}};
    Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.booms << " booms, control " << c.control);
        // Sets the control to 0 each time, so the case's own control has to be assigned after it.
        NewSeeder(false, 0);
        Answers().Booms() = c.booms;
        Answers().Control() = c.control;
        Answers().Apply();
        EXPECT_EQ(Param(12146).toBool(), c.single);
    }
}

// The units found are written in their order into four module and six IO unit slots; the
// sensor inputs of the IO units stay inside the 240 inputs.
TEST_F(TECUSetupWizardSeederTest, TheZephonUnitsFoundAreWrittenIntoTheirSlots)
{
    // The first two cases exceed the slots by one: five modules for four slots and seven IO units
    // for six.
    const struct
    {
        const char *what;
        QVector<int> units;
        int modules;
        int ioUnits;
    } cases[] = {
        {"a master and four further modules", {1, 2, 2, 2, 2}, 4, 0},
        {"a master and seven IO units", {1, 3, 3, 3, 3, 3, 3, 3}, 1, 6},
        {"an IO unit before the modules", {3, 1, 2}, 2, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InOwnConfiguration([&](TConfigManager &config) {
            auto Param = [&config](int id) { return config.GetParam(EParamID(id)); };
            auto Has = [&config](int id) { return config.HasParam(EParamID(id)); };
            NewSeeder(true, 0);
            QStringList moduleNames;
            QStringList ioNames;
            for (int unit = 0; unit < c.units.size(); ++unit) {
                // Written as hexadecimal text without a prefix, so the second unit, 0xA1, is
                // expected as "a1".
                Detect(c.units[unit], quint64(0xA0 + unit), QStringLiteral("Unit %1").arg(unit));
                (c.units[unit] == 3 ? ioNames : moduleNames).append(QStringLiteral("%1").arg(0xA0 + unit, 0, 16));
            }
            Answers().Apply();
            EXPECT_EQ(Param(6569).toInt(), c.modules);
            EXPECT_EQ(Param(6570).toInt(), c.ioUnits);
            // Runs over all four slots and not just the used ones, to show that the rest stay
            // absent.
            for (int slot = 0; slot < 4; ++slot) {
                SCOPED_TRACE(slot);
                EXPECT_EQ(Has(6587 + slot), slot < c.modules);
                if (slot < c.modules) {
                    EXPECT_TRUE(Param(6587 + slot).toBool());
                    // Each kind keeps its own order. With units 3, 1, 2 the IO unit takes "a0", so
                    // module slot 0 holds "a1" and slot 1 "a2".
                    EXPECT_EQ(Param(6591 + slot).toString(), moduleNames[slot]);
                    EXPECT_TRUE(Param(6595 + slot).toString().startsWith(QStringLiteral("Unit")));
                }
            }
            for (int slot = 0; slot < 6; ++slot) {
                SCOPED_TRACE(slot);
                EXPECT_EQ(Has(6639 + slot), slot < c.ioUnits);
                if (slot < c.ioUnits) {
                    EXPECT_EQ(Param(6645 + slot).toString(), ioNames[slot]);
                }
            }
            // Each IO unit has 40 inputs, so six fill 240. The block at 11582 then ends right
            // before 11822, where the next begins, and a seventh unit would run from one into the
            // other.
            const int inputs = 40 * c.ioUnits;
            EXPECT_EQ(Has(11822), inputs > 0);
            if (inputs > 0) {
                EXPECT_EQ(Param(11822 + inputs - 1).toInt(), 1);
                EXPECT_EQ(Param(11582 + inputs - 1).toInt(), 1);
            }
            EXPECT_FALSE(Has(11822 + inputs)) << "no input past the last IO unit's";
        });
    }
}

// A Vezirorev VX-3 seeder with two tanks and the FLEX tank, from the first step to OK: what
// each step stored is what the profile gets, and the console restarts.
TEST_F(TECUSetupWizardSeederTest, AVezirorevSeederIsSetUpAndRestarts)
{
    m_Features.SetAvailable({8});
    TFeatureManager features(&m_Config, nullptr, nullptr, &m_Features);
    // The controller keeps a plain pointer to the local object, which therefore has to outlive the
    // wizard calls below.
    m_Controller.m_featureManager = &features;
    TECUSetupWizard &wizard = Open();
    // The wizard is on the step; its answer, then Next.
    auto step = [&](int index, const QVector<int> &rows) {
        // A failed ASSERT inside a lambda ends the lambda only; the test would carry on with the
        // next step and fail there too.
        ASSERT_EQ(wizard.GetStepIndex(), index);
        for (int row = 0; row < rows.size(); ++row)
            Row(row + 1)->SetNumericalValue(rows[row]);
        wizard.OnNext();
    };
    // A row takes the position in its list, which can differ from the stored answer, hence the
    // conversion. The ECU type after it shows the same: option 2 is stored as 3.
    step(W::ImplementControlStep, {W::ImplementControlToOption(0)});
    step(W::ECUTypeStep, {2}); // VX-3
    step(W::ImplementFunctionStep, {W::ImplementFunctionToOption(W::Seeder)});
    step(W::ECUStep, {2}); // one QDU-5 and one QSU-2
    step(W::SeederManufacturerStep, {1});
    step(W::SectionControlStep, {1, 1});
    step(W::FanStep, {1});
    step(W::BoomSummaryStep, {});
    step(W::TanksStep, {2, 1});
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    TTableWidget *table = wizard.GetTable();
    // The table lists the two ordinary tanks only; the flex tank is added to the count when the
    // profile is written.
    ASSERT_EQ(table->rowCount(), 2);
    // Rows count from 0, so this renames the second tank, and the value after it makes it liquid.
    table->SetTableStringValue(1, 2, QStringLiteral("Fertiliser"));
    table->SetTableValue(1, 3, 7);
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::SaveConfigurationStep);
    wizard.OnOk();

    EXPECT_EQ(Param(6565).toInt(), 3);
    EXPECT_EQ(Param(6568).toInt(), 0);
    EXPECT_EQ(Param(6564).toInt(), 4);
    EXPECT_EQ(Param(6571).toUInt(), 3u) << "two tanks and FLEX";
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Tank 1"));
    EXPECT_EQ(Param(6826).toString(), QStringLiteral("Fertiliser"));
    EXPECT_EQ(Param(6817).toInt(), 7);
    EXPECT_EQ(Param(6827).toString(), QStringLiteral("FLEX"));
    EXPECT_EQ(Param(6852).toInt(), 0) << "the first drive";
    EXPECT_EQ(Param(6861).toString(), QStringLiteral("QDU-5 - Drive 1"));
    EXPECT_EQ(Param(6854).toInt(), -1) << "FLEX has no drive";
    EXPECT_EQ(Param(9184).toInt(), 2) << "three drives, one for the fan";
    // The second tank is liquid now and drops out of the grouping; the flex tank, number 3, stays
    // in.
    EXPECT_EQ(Param(9514).toString(), QStringLiteral("1/3/"));
    EXPECT_EQ(Param(12107).toInt(), 156);
    // Full width, granular, liquid and drill control.
    EXPECT_EQ(Param(6572).toInt(), 4);
    EXPECT_EQ(Param(6434).toInt(), 1);
    EXPECT_EQ(Param(6435).toInt(), 2);
    EXPECT_EQ(Param(63).toString(), QStringLiteral("Drill Control"));
    EXPECT_FALSE(Param(6465).toBool());
    // Boom indexes start at 0, so the fourth boom is 3.
    EXPECT_EQ(Param(6851).toInt(), 3) << "the drill-control boom";
    EXPECT_FALSE(Param(69).toBool());
    EXPECT_FALSE(m_Config.HasParamIndexed(EParamID(1441), 1, 0)) << "a VX-3 has no section outputs";
    EXPECT_EQ(Param(6578).toInt(), 2);
    EXPECT_EQ(Param(12827).toInt(), 130);
    EXPECT_TRUE(m_Controller.IsRestartRequired());
}
