/*
 * Checks the dialog in which the operator picks a section and, on a machine with tanks, a tank.
 * Setup() decides from the configuration whether there is a tank row, ShowWindow() loads the
 * stored choice, and the OK button writes it back. Sections are stored from 0 and shown from 1.
 * Open() runs the steps up to the showing in this order, so a test sets its parameters before
 * calling it.
 */
#include "TDiagnosticConfigureSectionDialog.h"

#include "TConfigManager.h"
#include "TParamWriteRecorder.h"
#include "TPropertyWidget.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests also write this parameter and the next one by number, as 12633 and 12634, through
// Set().
constexpr EParamID CyclesSection = EParamID(12633);
constexpr EParamID Tank = EParamID(12634);

class TSectionDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ConfigManager = &m_config; }
    void TearDown() override
    {
        // The dialog goes first, while ConfigManager still points to a live configuration.
        m_dialog.reset();
        ConfigManager = nullptr;
    }

    void Set(int id, const QVariant &value) { m_config.SetParam(EParamID(id), value, false); }

    // A seeder that feeds its sections from tanks: channel i is of the type and tank
    // given, served by ECU i, whose section count is given too.
    void UseTanks(const std::vector<std::tuple<int, int, int>> &channels)
    {
        Set(6565, 3);
        Set(6568, 1);
        Set(9182, int(channels.size()));
        for (int i = 0; i < int(channels.size()); ++i) {
            // The first three blocks are indexed by channel: type, tank and ECU. The section count
            // at 48 is indexed by ECU, and 48 + i is right only because the line before assigns
            // ECU i to channel i.
            Set(6816 + i, std::get<0>(channels[i]));
            Set(6852 + i, std::get<1>(channels[i]));
            Set(6843 + i, i);
            Set(48 + i, std::get<2>(channels[i]));
        }
    }

    TDiagnosticConfigureSectionDialog &Open()
    {
        m_dialog = std::make_unique<TDiagnosticConfigureSectionDialog>(nullptr, CyclesSection);
        m_dialog->Setup();
        m_dialog->ShowWindow(false);
        // The fixture keeps ownership, so the reference is valid until m_dialog is replaced or
        // reset.
        return *m_dialog;
    }

    static QStringList Options(const TPropertyWidget *row) { return row->GetProperties().Options.values(); }

    TConfigManager m_config;
    std::unique_ptr<TDiagnosticConfigureSectionDialog> m_dialog;
};

TEST_F(TSectionDialogTest, WithoutTanksTheSectionRunsFromOneToThirtyTwo)
{
    Set(12633, 4);
    TDiagnosticConfigureSectionDialog &dialog = Open();
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Set Section Number"));
    EXPECT_EQ(dialog.GetTankRow(), nullptr);
    EXPECT_EQ(dialog.GetWindowContentHeight(), 210);
    EXPECT_EQ(dialog.GetPresetSize(), 300);
    const TEditItem &item = dialog.GetSectionRow()->GetProperties();
    EXPECT_EQ(item.Kind, TEditItem::NumberKind);
    EXPECT_EQ(item.Minimum, 1.0);
    EXPECT_EQ(item.Maximum, 32.0);
    EXPECT_TRUE(item.NumericEntry);
    EXPECT_EQ(dialog.GetSectionRow()->GetNumericalValue(), 5.0) << "stored from 0, shown from 1";
    EXPECT_EQ(dialog.GetSectionRow()->GetPropertyName(), QStringLiteral("Section Number"));
    EXPECT_EQ(dialog.GetSectionRow()->pos(), QPoint(0, 4));

    // OK without a change writes the same index back, as an unsigned number; the tank
    // parameter is left alone without the tank row.
    dialog.GetOkButton()->click();
    EXPECT_EQ(m_config.GetParam(CyclesSection).toUInt(), 4u);
    EXPECT_EQ(m_config.GetParam(CyclesSection).type(), QVariant::UInt);
    EXPECT_FALSE(m_config.HasParam(Tank));
    EXPECT_TRUE(dialog.isHidden());
}

TEST_F(TSectionDialogTest, AnEnteredSectionIsStoredOnOkOnly)
{
    TDiagnosticConfigureSectionDialog &dialog = Open();
    // An entry changes the dialog's own section at once, but the store only on OK, where 12 is
    // written as 11. After Cancel the store still reads as 0, so the next showing gives 1.
    dialog.GetSectionRow()->EnterNumber(12);
    EXPECT_EQ(dialog.GetSection(), 12);
    dialog.GetCancelButton()->click();
    EXPECT_EQ(m_config.GetParam(CyclesSection).toUInt(), 0u) << "Cancel stores nothing";
    dialog.ShowWindow(false);
    EXPECT_EQ(dialog.GetSection(), 1) << "each showing reads the stored section again";
    dialog.GetSectionRow()->EnterNumber(12);
    // Attached after the cancelled round and just before OK, so the one write it counts can only
    // come from that click.
    TParamWriteRecorder recorder;
    recorder.Listen(m_config, CyclesSection);
    dialog.GetOkButton()->click();
    ASSERT_EQ(recorder.writes.size(), 1) << "stored with notification";
    EXPECT_EQ(recorder.writes[0].second.toUInt(), 11u);
}

TEST_F(TSectionDialogTest, TheTanksAreTheChannelsOfTheTankTypeThatHaveATank)
{
    // Channel 1 has no tank, channel 2 is of another type.
    UseTanks({{6, 0, 12}, {6, -1, 8}, {4, 2, 10}, {6, 3, 6}});
    Set(12634, 3u);
    TDiagnosticConfigureSectionDialog &dialog = Open();
    ASSERT_NE(dialog.GetTankRow(), nullptr);
    EXPECT_EQ(dialog.GetWindowContentHeight(), 250);
    EXPECT_EQ(dialog.GetTankRow()->pos(), QPoint(0, 69));
    // Channels are stored, but the row works with positions in this list. Channel 3 is the second
    // entry, so the stored 3 shows as option 1, labelled "Tank 4", and its ECU's count of 6 limits
    // the section.
    EXPECT_EQ(dialog.GetTankChannels(), QVector<uint>({0, 3}));
    EXPECT_EQ(Options(dialog.GetTankRow()), QStringList({"Tank 1", "Tank 4"}));
    EXPECT_EQ(dialog.GetTankRow()->GetNumericalValue(), 1.0);
    EXPECT_EQ(dialog.GetSectionRow()->GetProperties().Maximum, 6.0) << "the sections of the tank's ECU";

    // Takes an option's position, not a channel. Option 0 is channel 0, whose ECU has 12 sections,
    // so the limit rises from 6 to 12 before OK is pressed.
    dialog.GetTankRow()->ChooseOption(0);
    EXPECT_EQ(dialog.GetTank(), 0);
    EXPECT_EQ(dialog.GetSectionRow()->GetProperties().Maximum, 12.0);
    dialog.GetOkButton()->click();
    EXPECT_EQ(m_config.GetParam(Tank).toUInt(), 0u);
}

TEST_F(TSectionDialogTest, AStoredTankThatIsNotOfferedIsKeptUntilAnotherIsChosen)
{
    UseTanks({{6, 0, 12}, {6, 1, 6}, {4, 2, 10}});
    // Channel 2 is of type 4 and so is not offered. The row then displays its first option while
    // GetTank() keeps 2, and OK without a choice writes that 2 back instead of the tank displayed.
    Set(12634, 2u);
    TDiagnosticConfigureSectionDialog &dialog = Open();
    EXPECT_EQ(dialog.GetTankRow()->GetNumericalValue(), 0.0) << "the first tank is shown";
    EXPECT_EQ(dialog.GetTank(), 2);
    dialog.GetOkButton()->click();
    EXPECT_EQ(m_config.GetParam(Tank).toUInt(), 2u);
}

TEST_F(TSectionDialogTest, WithoutQualifyingChannelsTheTankRowOffersNothing)
{
    UseTanks({{4, 0, 12}, {6, -1, 6}});
    Set(12634, 1u);
    TDiagnosticConfigureSectionDialog &dialog = Open();
    EXPECT_TRUE(Options(dialog.GetTankRow()).isEmpty());
    EXPECT_EQ(dialog.GetTank(), 1);
    // There is no option 0 in an empty list, so the choice has no effect and the stored tank 1
    // remains.
    dialog.GetTankRow()->ChooseOption(0);
    EXPECT_EQ(dialog.GetTank(), 1);
}

TEST_F(TSectionDialogTest, TheTankRowIsDecidedWhenTheDialogIsSetUp)
{
    m_dialog = std::make_unique<TDiagnosticConfigureSectionDialog>(nullptr, CyclesSection);
    m_dialog->Setup();
    // The tanks arrive between Setup() and the showing. ShowWindow() adds no row for them, and the
    // section limit stays at 32 instead of following the ECU's 12.
    UseTanks({{6, 0, 12}});
    m_dialog->ShowWindow(false);
    EXPECT_EQ(m_dialog->GetTankRow(), nullptr);
    EXPECT_EQ(m_dialog->GetSectionRow()->GetProperties().Maximum, 32.0);
}

} // namespace
