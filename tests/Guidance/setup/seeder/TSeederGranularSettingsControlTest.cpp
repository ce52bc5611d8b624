/*
 * Checks the drive settings of granular tanks: which rows appear, which parameters they read and
 * write, and when tanks may be linked. The group sits on a tabbed page made by Open(), or stands
 * alone where a test calls StoreChannel() directly. The tank's drive type, 1 for a valve and 3 for
 * a motor, selects the rows and the set of parameters; maker, ECU model and motor selection then
 * narrow the rows. Edits stay on the page until SafeToCloseWindow() stores them.
 */
#include "TSeederGranularSettingsControl.h"

#include "SeederGroupFixture.h"
#include "TMessageDialog.h"
#include "TPushButton.h"

namespace seeder_granular_settings_control_test {

namespace {

using TControl = TSeederGranularSettingsControl;

// Indexed by tank from zero, as is Links: DriveType + 1 belongs to the second tank.
constexpr int DriveType = 7343;
constexpr int ECUModel = 6861;
constexpr int Links = 16415;

class GranularControlTest : public SeederGroupTest
{
protected:
    // One granular tank with its drive type, shown on its tab.
    std::unique_ptr<TMultiChannelLinkInlineEdit> OpenTank(int driveType, TControl **group = nullptr)
    {
        // The tank and its drive type have to be stored before Open(), because the rows shown on
        // opening depend on them.
        Tanks({6});
        Set(DriveType, driveType);
        return Open<TControl>(0, group);
    }
};

TEST_F(GranularControlTest, TheRowsFollowTheDriveTheMakerAndTheECU)
{
    const struct
    {
        const char *name;
        int driveType;
        int maker;
        // Narrows the valve's rows: compared with QXU-4, J7W-1 loses rows 4 and 10, and QSU-2 B
        // loses row 4 alone.
        const char *ecu;
        int motorSelection;
        QList<int> shown;
    } cases[] = {
        {"valve", 1, 0, "QXU-4", 0, {0, 1, 2, 3, 4, 9, 10}},
        {"valve on a J7W", 1, 0, "J7W-1", 0, {0, 1, 2, 3, 9}},
        {"valve on a QSU-2", 1, 0, "QSU-2 B", 0, {0, 1, 2, 3, 9, 10}},
        {"valve of maker 1", 1, 1, "QXU-4", 0, {1, 2, 3}},
        {"two-pulse motor", 3, 0, "QXU-4", 0, {5, 9}},
        {"motor of another kind", 3, 0, "QXU-4", 2, {5, 6, 7, 8, 9}},
        {"motor of maker 1", 3, 1, "QXU-4", 2, {5, 6, 7, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Set(9186, c.maker);
        Set(ECUModel, QString::fromLatin1(c.ecu));
        Set(9367, c.motorSelection);
        auto page = OpenTank(c.driveType);
        // Rows that do not apply are hidden, not removed, so the row constants stay valid as
        // indexes in all these cases.
        ASSERT_EQ(page->GetPropertyCount(), int(TControl::RowCount));
        EXPECT_EQ(ShownRows(*page, TControl::RowCount), c.shown);
    }
}

TEST_F(GranularControlTest, TheRowsReadTheTanksParametersByItsDrive)
{
    Set(9322, true);
    Set(7694, 3);
    Set(7685, 2);
    Set(7712, 1);
    Set(9331, true);
    Set(9340, true);
    Set(9349, true);
    Set(9376, 6.0);
    auto valve = OpenTank(1);
    EXPECT_EQ(Options(*valve, TControl::MinimumPwmRow).value(3), QStringLiteral("20%"));
    EXPECT_EQ(Options(*valve, TControl::MaximumPwmRow).value(2), QStringLiteral("90%"));
    // A row with options holds the option's index and a flag reads as 0 or 1, so the 3 stored in
    // 7694 comes back as 3 and not as a percentage.
    const double expected[] = {1, 3, 2, 1, 1};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Value(*valve, row), expected[row]) << row;
    EXPECT_EQ(valve->GetProperty(TControl::SoftStartRow)->ReferenceValue, 1.0);
    EXPECT_EQ(valve->GetProperty(TControl::AddDitherRow)->IllustrationKeys, QStringList {"add-dither"});

    // The motor's soft start is a parameter of its own.
    Set(9367, 2);
    Set(9385, 40);
    auto motor = OpenTank(3);
    // 9331 and 9340 are still true, yet the row gives 0: for a motor it reads 9403, which is unset
    // here.
    EXPECT_EQ(Value(*motor, TControl::SoftStartRow), 0.0);
    EXPECT_EQ(Value(*motor, TControl::PulsesRow), 6.0);
    EXPECT_EQ(Value(*motor, TControl::MinimumRpmRow), 40.0);
}

TEST_F(GranularControlTest, TheLinkTabShowsNoGroupRowAndReadsNothing)
{
    Tanks({6, 6});
    Set(DriveType, 1);
    Set(DriveType + 1, 1);
    Set(9322, true);
    TControl *group = nullptr;
    auto page = Open<TControl>(-1, &group);
    ASSERT_TRUE(page->HasLinkRows());
    EXPECT_TRUE(ShownRows(*page, TControl::RowCount).isEmpty());
    // -1 stands for the link tab, which has no tank behind it, so restoring it must cope with
    // having no parameters to read.
    group->RestoreChannel(-1);
    // This button opens the first tank: the 1 below comes from 9322, while the second tank's 9323
    // is not set.
    page->GetTabButton(1)->click();
    EXPECT_EQ(Value(*page, TControl::AddDitherRow), 1.0);
}

TEST_F(GranularControlTest, ChoosingAnotherMotorShowsItsRowsAtOnceWithoutStoring)
{
    auto page = OpenTank(3);
    EXPECT_EQ(ShownRows(*page, TControl::RowCount), (QList<int> {5, 9}));
    ASSERT_TRUE(Edit(*page, TControl::MotorSelectionRow, 2));
    EXPECT_EQ(ShownRows(*page, TControl::RowCount), (QList<int> {5, 6, 7, 8, 9}));
    // The visible rows follow the edited value, but the parameter is still unset because the page
    // has not been closed.
    EXPECT_FALSE(Param(9367).isValid());
}

TEST_F(GranularControlTest, StoringAMotorWritesItsPresetWhateverTheRowsHeld)
{
    // Selections 0 and 1 carry presets that replace the edited 7, 100 and 900 on storing, for
    // example 2 pulses and 30 to 1500 for selection 0. Selection 2 has no preset and keeps the
    // edited values.
    const struct
    {
        int selection;
        double pulses;
        int minimum;
        int maximum;
    } cases[] = {{0, 2.0, 30, 1500}, {1, 4.0, 30, 2000}, {2, 7.0, 100, 900}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selection);
        auto page = OpenTank(3);
        ASSERT_TRUE(Edit(*page, TControl::MotorSelectionRow, 2));
        ASSERT_TRUE(Edit(*page, TControl::PulsesRow, 7));
        ASSERT_TRUE(Edit(*page, TControl::MinimumRpmRow, 100));
        ASSERT_TRUE(Edit(*page, TControl::MaximumRpmRow, 900));
        // Changed last, so that the rows still hold the values typed under selection 2 when the
        // page stores.
        ASSERT_TRUE(Edit(*page, TControl::MotorSelectionRow, c.selection));
        ASSERT_TRUE(page->SafeToCloseWindow());
        EXPECT_EQ(Param(9367).toInt(), c.selection);
        EXPECT_EQ(Param(9376).toDouble(), c.pulses);
        EXPECT_EQ(Param(9385).toInt(), c.minimum);
        EXPECT_EQ(Param(9394).toInt(), c.maximum);
    }
}

TEST_F(GranularControlTest, TheDumpValveIsTwoFlags)
{
    const struct
    {
        bool fitted;
        bool reversed;
        // 0 is no dump valve, 1 a fitted one and 2 a fitted and reversed one; reversed without
        // fitted also reads as 0.
        int value;
    } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 2}, {false, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        Set(9349, c.fitted);
        Set(9358, c.reversed);
        Set(7694, 0);
        auto page = OpenTank(1);
        EXPECT_EQ(Value(*page, TControl::DumpValveRow), c.value);
        // Stored back, the pair says the same; the reversed flag alone is cleared.
        ASSERT_TRUE(Edit(*page, TControl::MinimumPwmRow, 1));
        // The edit was made in another row, yet both flags are written from the dump valve's
        // value. In the last case that turns 9358 from true to false.
        ASSERT_TRUE(page->SafeToCloseWindow());
        EXPECT_EQ(Param(9349).toBool(), c.value != 0);
        EXPECT_EQ(Param(9358).toBool(), c.value == 2);
    }
}

TEST_F(GranularControlTest, CopyingAValveTankOntoAMotorTankWritesOnlyTheMotorsParameters)
{
    Tanks({6, 6});
    Set(DriveType, 1);
    Set(DriveType + 1, 3);
    Set(9322, true);
    Set(9331, true);
    Set(9367, 2);
    Set(9376, 5.0);
    Set(9385, 50);
    Set(9394, 700);
    Set(9403, false);
    TControl group;
    // The second tank's parameters, one above the first tank's: 9322 + 1 = 9323 for the valve and
    // 9367 + 1 = 9368 for the motor.
    const QList<int> valve = {9323, 7695, 7686, 7713, 9350, 9359, 9332, 9341};
    const QList<int> motor = {9368, 9404, 9377, 9386, 9395};
    for (const QList<int> &ids : {valve, motor}) {
        for (int id : ids)
            Listen({id});
    }
    // Stores into tank 1 with tank 0 as the source. The target's drive type decides what is
    // copied, so the motor values kept for tank 0 are used even though that tank is a valve.
    group.StoreChannel(1, true, 0);
    EXPECT_EQ(WrittenIds(), motor);
    EXPECT_EQ(Param(9368).toInt(), 2);
    EXPECT_EQ(Param(9377).toDouble(), 5.0);
    EXPECT_EQ(Param(9395).toInt(), 700);
    EXPECT_FALSE(Param(9404).toBool()) << "the motor's soft start, not the valve's";

    m_Recorder.writes.clear();
    // Tank 9 is tried as the target and then as the source. The runs are nine apart, so without a
    // bound 9367 + 9 would land on 9376, the first tank's pulses.
    group.StoreChannel(9, false, 0);
    group.StoreChannel(1, true, 9);
    EXPECT_TRUE(WrittenIds().isEmpty()) << "tanks above 8 are not touched";
}

TEST_F(GranularControlTest, TabsAndLinksFollowTheDriveTypes)
{
    Tanks({6, 6, 6, 6});
    // Valve, motor, linear actuator, a valve without an input.
    Set(DriveType, 1);
    Set(DriveType + 1, 3);
    Set(DriveType + 2, 2);
    Set(DriveType + 3, 1);
    // Without an input the tab stays hidden, although the drive type alone would show it, as it
    // does for the first tank.
    Set(6852 + 3, -1);
    // A link holds the other tank's number counted from one, with 0 for none, so this ties the
    // second tank to the first, the "tanks 2 and 1" of the message.
    Set(Links + 1, 1);
    auto page = Open<TControl>(-1);
    EXPECT_TRUE(page->IsChannelTabVisible(0));
    EXPECT_TRUE(page->IsChannelTabVisible(1));
    EXPECT_FALSE(page->IsChannelTabVisible(2));
    EXPECT_FALSE(page->IsChannelTabVisible(3));
    // Opening the page is enough to drop a link between different drives; the stored value is
    // cleared and the operator is told.
    EXPECT_EQ(Param(Links + 1).toInt(), 0) << "a valve and a motor cannot share settings";
    ASSERT_NE(page->GetMessageDialog(), nullptr);
    EXPECT_EQ(page->GetMessageDialog()->GetMessage(), QStringLiteral("Link between tanks 2 and 1 removed.\n"));
}

} // namespace

} // namespace seeder_granular_settings_control_test
