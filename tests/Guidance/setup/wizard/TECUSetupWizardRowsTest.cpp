/*
 * Sets the wizard's answers directly, shows one step and reads back what its rows or table offer:
 * ranges, available options, enabled cells and displayed text. Show works these out from the
 * answers, features and console capabilities of that moment, so a test sets them first and shows
 * the step again after a change. Other tests edit a row or a cell and check that dependent answers
 * and limits follow without leaving the step. Nothing here applies the answers to the
 * configuration.
 */
#include "TECUSetupWizardFixture.h"

#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TRemoteViewECUManager.h"
#include "TTableWidget.h"

#include <QLabel>
#include <QStyle>

// What each step offers in its rows and tables, and how edits change them at once.

namespace {

using W = TECUSetupWizard;

// The choices an operator can reach in a row, in ascending order: a key counts when it lies
// between Minimum and Maximum and is marked available. A key without an entry reads as false and
// is left out.
QList<int> OfferedKeys(const TEditItem &item)
{
    QList<int> keys;
    for (int key = int(item.Minimum); key <= int(item.Maximum); ++key) {
        if (item.OptionsAvailable.value(key))
            keys.append(key);
    }
    return keys;
}

// Where a label draws its text, in its parent's coordinates.
QRect TextArea(const QLabel &label)
{
    const QRect room = label.contentsRect();
    // The height of wrapped text depends on the width it is given, while a single line needs just
    // the height of the font.
    const int height = label.wordWrap() ? label.heightForWidth(label.width()) - label.contentsMargins().top()
                                        : label.fontMetrics().height();
    // The text is placed inside the label by its own alignment and cut to the room there is. Using
    // the text's height instead of the label's matters for tall labels: one 200 pixels high with a
    // 20 pixel line at its top covers 20 pixels, and a table may lie over the empty rest.
    return QStyle::alignedRect(label.layoutDirection(), label.alignment(), QSize(room.width(), qMin(height, room.height())),
                               room)
        .translated(label.pos());
}

} // namespace

// The ECU types on offer follow the control, the console's capabilities and the partner
// features; a stored type that is not on offer shows as the lowest one that is.
TEST_F(TECUSetupWizardTest, TheECUTypeRowOffersWhatTheControlAndTheConsoleAllow)
{
    TRemoteViewECUManager remote;
    m_Controller.m_remoteViewECUManager = &remote;
    const struct
    {
        const char *name;
        bool tarkel;
        int control;
        int ecuType;
        bool remoteDetails;
        // The option the row displays, as against ecuTypeAfter, the answer that stays behind it.
        // Type 4 with section control is not on offer, so the row shows 0 while the answer remains
        // 4.
        int shown;
        int ecuTypeAfter;
        QList<int> offered;
    } cases[] = {
        {"no Tarkel ECU on this console", false, 1, 0, false, 1, 1, {1}},
        {"Raven with section control", true, 0, 4, false, 0, 4, {0, 1, 5, 8, 10, 11, 12, 13}},
        {"Raven without Tarkel", false, 0, 4, false, 1, 4, {1, 5, 8, 10, 11, 12, 13}},
        {"Raven with rate control only", true, 2, 4, false, 4, 4, {1, 4, 5, 6, 7, 8, 9, 10}},
        {"remote-view ECU without its details", true, 1, 15, false, 0, 15, {0, 1}},
        {"remote-view ECU with them", true, 1, 15, true, 14, 15, {0, 1, 14}},
        {"no ECU", true, 0, 2, false, 0, 2, {0, 1, 5, 8, 10, 11, 12, 13}},
    };
    m_Features.SetAvailable({Kinlets});
    m_Features.SetEnabledSet({32, 33, 34, 35, 36, 37, 38, 39, 40, 41});
    Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Changed while the wizard is open; the next Show takes it into account.
        m_Features.capabilities.tarkelECUSupported = c.tarkel;
        // The announced type stays in the manager for the cases that follow, so the case without
        // details has to come before the one with them.
        if (c.remoteDetails)
            remote.SetECUType(QStringLiteral("Mapper"));
        Answers().Control() = c.control;
        Answers().ECUType() = c.ecuType;
        Answers().Show(W::ECUTypeStep);
        const TEditItem &item = Row(1)->GetProperties();
        EXPECT_EQ(Row(1)->GetPropertyName(), QStringLiteral("ECU Type"));
        EXPECT_EQ(OfferedKeys(item), c.offered);
        EXPECT_EQ(int(Row(1)->GetNumericalValue()), c.shown);
        EXPECT_EQ(Answers().ECUType(), c.ecuTypeAfter) << "the answer follows only when the operator goes on";
        // The row has a text for option 15 although none of the cases offers it: a text alone does
        // not make an option available.
        EXPECT_EQ(item.Options.value(15), QStringLiteral("None"));
        EXPECT_EQ(item.Options.value(5), QStringLiteral("V") + QChar(0xE4) + QStringLiteral("derstad Seeder"));
        EXPECT_EQ(item.Options.value(10), QStringLiteral("Amatron+"));
        // Asks the manager and not the case's remoteDetails, because the last case still finds the
        // type announced by the one before it.
        EXPECT_EQ(item.Options.value(14), remote.HasECUInfo() ? QStringLiteral("Mapper") : QStringLiteral("N/A"));
    }
    // Withdrawing the feature shows in the option texts once the step is shown again.
    m_Features.SetAvailable({});
    Answers().Show(W::ECUTypeStep);
    EXPECT_TRUE(Row(1)->GetProperties().Options.value(4).isEmpty()) << "partners are named only with their feature";
    // The manager is a local of this test, so the controller must let go of it before it is
    // destroyed.
    m_Controller.m_remoteViewECUManager = nullptr;
}

// Control 5 moves the row's range to start at 5. The same wizard then goes back to control 0,
// which proves that the range is worked out anew and 0, 1 and 3 can be reached again.
TEST_F(TECUSetupWizardTest, AYieldMonitorsFunctionIsTheOnlyOneInRange)
{
    Open();
    Answers().Control() = 5;
    Answers().Show(W::ImplementFunctionStep);
    EXPECT_EQ(Row(1)->GetProperties().Minimum, 5);
    EXPECT_EQ(Row(1)->GetProperties().Options.value(5), QStringLiteral("Harvester"));
    Answers().Control() = 0;
    Answers().ECUType() = 1;
    Answers().Show(W::ImplementFunctionStep);
    EXPECT_EQ(OfferedKeys(Row(1)->GetProperties()), (QList<int> {0, 1, 3})) << "ISOBUS: sprayer, spreader, planter";
}

// The two boom rows share the ECUs' multi-section booms; a count above the new limit is
// lowered before it shows.
TEST_F(TECUSetupWizardTest, TheSectionControlRowsFollowTheECUsLimits)
{
    const struct
    {
        const char *name;
        int zephon;
        int configuration;
        int granular;
        int liquid;
        // With Zephon each limit is 4 less the booms of the other kind: 3 granular leave 1 liquid,
        // and 2 liquid leave 2 granular.
        int granularMaximum;
        int liquidMaximum;
        // A row is disabled when its maximum is 0, since there is nothing left to choose.
        bool granularEnabled;
        bool liquidEnabled;
        // The relay row appears for Zephon with at least one granular boom; the liquid-only case
        // and the VX-3 cases hide it.
        bool relayShown;
    } cases[] = {
        {"Zephon, 3 granular", 1, 0, 3, 0, 4, 1, true, true, true},
        {"Zephon, 4 granular", 1, 0, 4, 0, 4, 0, true, false, true},
        {"Zephon, liquid only", 1, 0, 0, 2, 2, 4, true, true, false},
        {"VX-3 with a J7W and a granular boom", 0, 5, 1, 0, 1, 0, true, false, false},
        {"VX-3 with one QDU-5", 0, 0, 1, 1, 0, 0, false, false, false},
        {"VX-3 with two QSU-2s", 0, 3, 3, 1, 2, 2, true, true, false},
    };
    Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Answers().ECUType() = 3;
        Answers().Zephon() = c.zephon;
        Answers().Configuration() = c.configuration;
        Answers().Granular() = c.granular;
        Answers().Liquid() = c.liquid;
        Answers().Show(W::SectionControlStep);
        EXPECT_EQ(Row(1)->GetProperties().Maximum, c.granularMaximum);
        EXPECT_EQ(Row(2)->GetProperties().Maximum, c.liquidMaximum);
        EXPECT_EQ(Row(1)->isEnabled(), c.granularEnabled);
        EXPECT_EQ(Row(2)->isEnabled(), c.liquidEnabled);
        // isHidden reports whether the row itself was hidden, so the result does not depend on the
        // window being on screen.
        EXPECT_EQ(!Row(3)->isHidden(), c.relayShown);
        // In the case with two QSU-2s the 3 granular booms become 2, and with one QDU-5 the 1
        // becomes 0. The answer is lowered, not just the number displayed.
        EXPECT_LE(Answers().Granular(), c.granularMaximum);
        EXPECT_EQ(Row(1)->GetNumericalValue(), Answers().Granular());
    }
}

// The console's limits are set before Open. The bin row uses its limit as it is, while the tank
// row gives up one place when the FLEX tank is on: 6 - 1 = 5.
TEST_F(TECUSetupWizardTest, TheBinAndTankCountsStayWithinTheConsolesLimits)
{
    m_Features.capabilities.maxSpreaderBins = 2;
    m_Features.capabilities.maxSeederTanks = 6;
    Open();
    Answers().SpinnerMode() = 1;
    Answers().SpreaderType() = 0;
    Answers().Show(W::BinsStep);
    EXPECT_EQ(Row(1)->GetProperties().Maximum, 2);
    EXPECT_EQ(Row(2)->GetPropertyName(), QStringLiteral("Split Belt"));

    Answers().Manufacturer() = 1;
    Answers().Flex() = true;
    Answers().Show(W::TanksStep);
    EXPECT_EQ(Row(1)->GetProperties().Maximum, 5) << "the FLEX tank takes one";
    EXPECT_EQ(Row(2)->GetPropertyName(), QStringLiteral("Plus FLEX tank"));
    EXPECT_EQ(Row(2)->GetNumericalValue(), 1);
}

// Walks one boom table through three states: Zephon with a single section ECU, another step that
// uses the same table, and no Zephon.
TEST_F(TECUSetupWizardTest, TheBoomTableOfAZephonSystemWithOneSectionECU)
{
    Open();
    Answers().ECUType() = 3;
    Answers().Zephon() = 1;
    Answers().SectionECUs() = {7};
    Answers().Booms() = 4;
    Answers().BoomType()[1] = 1;
    Answers().BoomType()[2] = 2;
    Answers().BoomSections()[1] = 8;
    Answers().Show(W::BoomSummaryStep);
    TTableWidget *table = m_Wizard->GetTable();
    ASSERT_FALSE(table->isHidden());
    EXPECT_EQ(table->rowCount(), 3) << "the drill-control boom has no row";
    EXPECT_EQ(table->columnCount(), 4);
    // GetColumn takes the wizard's own column number, while the cell checks below count the
    // columns on display: column 8 here is the ECU choice shown at index 2.
    EXPECT_EQ(m_Wizard->GetColumn(8).Options.values(), QStringList {"Zephon PX-47 3"});
    EXPECT_FALSE(table->IsCellEditable(1, 2)) << "one ECU leaves nothing to choose";
    // The full-width boom in the first row has no section ECU to name.
    EXPECT_EQ(table->GetTableStringValue(0, 2), QStringLiteral("---"));
    EXPECT_EQ(table->GetTableStringValue(1, 1), QStringLiteral("Granular"));
    EXPECT_EQ(table->GetTableStringValue(1, 3), QStringLiteral("8"));
    EXPECT_TRUE(table->IsCellEditable(1, 0)) << "the names may be changed";
    // The table is shared between steps, so a cell disabled for one step must not stay disabled
    // for the next.
    Answers().Show(W::FanStep);
    EXPECT_TRUE(table->IsItemEnabled(0, 2)) << "the next step finds the cell enabled again";

    Answers().Zephon() = 0;
    Answers().Show(W::BoomSummaryStep);
    // Without Zephon the ECU and section columns go, and the section limit moves into the text of
    // the boom type.
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->GetTableStringValue(0, 1), QStringLiteral("Generic (Full Width)"));
    EXPECT_EQ(table->GetTableStringValue(1, 1), QStringLiteral("Granular (Max 8 Sections)"));
}

// A step's table begins below the step's number, title and instruction, which the frame
// lays out from the top of the window: it hides none of them.
TEST_F(TECUSetupWizardTest, AStepsTableLiesBelowTheStepsTexts)
{
    Open();
    const struct
    {
        const char *summary;
        int function;
        int step;
    } tables[] = {
        {"the sprayer's ECU summary", W::Sprayer, W::ECUSummaryStep},
        {"the spreader's bin ECUs", W::Spreader, W::ECUSummaryStep},
        {"the boom summary", W::Seeder, W::BoomSummaryStep},
    };
    for (const auto &table : tables) {
        SCOPED_TRACE(table.summary);
        Answers().Control() = 0;
        Answers().ECUType() = 0;
        Answers().Function() = table.function;
        // Two tanks and two booms put rows in whichever table the step shows, and LayoutBins
        // assigns the bins before the summary reads them.
        Answers().Tanks() = 2;
        Answers().Booms() = 2;
        Answers().LayoutBins();
        Answers().Show(table.step);
        const TTableWidget *shown = m_Wizard->GetTable();
        ASSERT_FALSE(shown->isHidden());
        // Counts the labels that were really compared; without it the test would pass if the
        // search found none.
        int texts = 0;
        // Direct children of the table's parent share its coordinates, so their text areas can be
        // compared with the table's geometry as they are.
        for (const QLabel *label : shown->parentWidget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->isHidden() || label->text().isEmpty())
                continue;
            ++texts;
            EXPECT_FALSE(shown->geometry().intersects(TextArea(*label)))
                << "the table lies over \"" << label->text().toStdString() << "\"";
        }
        EXPECT_GE(texts, 3) << "the step shows its number, title and instruction";
    }
}

// Editing the active seeder keeps its tanks and the drives they use.
TEST_F(TECUSetupWizardTest, TheTankSummaryOfAnEditedSeederKeepsTheExistingTanksDrives)
{
    Open();
    Answers().Function() = 4;
    Answers().ECUType() = 3;
    Answers().Zephon() = 0;
    Answers().Configuration() = 1;
    Answers().Editing() = true;
    Answers().Tanks() = 3;
    // The first two of the three tanks already exist: their rows are locked, and the third is
    // still open to editing.
    Answers().ExistingTanks() = 2;
    Answers().TankDrive()[0] = 1;
    Answers().TankDrive()[1] = 3;
    Answers().TankDrive()[2] = 12; // past the list
    Answers().Show(W::ECUSummaryStep);
    const TEditItem &drive = m_Wizard->GetColumn(5);
    EXPECT_EQ(drive.Maximum, 8);
    // Drive 0 means none and stays available however many tanks use it; 1 and 3 are taken by the
    // existing tanks.
    EXPECT_TRUE(drive.OptionsAvailable.value(0));
    EXPECT_FALSE(drive.OptionsAvailable.value(1));
    EXPECT_FALSE(drive.OptionsAvailable.value(3));
    EXPECT_TRUE(drive.OptionsAvailable.value(2));
    TTableWidget *table = m_Wizard->GetTable();
    EXPECT_FALSE(table->IsCellEditable(0, 5));
    EXPECT_FALSE(table->IsCellEditable(1, 2));
    EXPECT_TRUE(table->IsCellEditable(2, 5));
    EXPECT_EQ(Answers().TankDrive()[2], 0) << "a drive past the list is none";

    // A drive meters one tank only: the tank that had it loses it.
    Answers().ExistingTanks() = 0;
    // With no existing tanks the first row is unlocked, but not until the step is shown again.
    Answers().Show(W::ECUSummaryStep);
    ASSERT_TRUE(table->ChooseValue(0, 5, 4));
    ASSERT_TRUE(table->ChooseValue(2, 5, 4));
    EXPECT_EQ(table->GetTableValue(0, 5), 0);
    EXPECT_EQ(table->GetTableValue(2, 5), 4);
}

// The row works with positions in the list of rate channels and the answer with channel numbers.
// Channels 2 and 5 sit at positions 0 and 1, so a stored 5 shows as 1, and going on with position
// 0 stores channel 2.
TEST_F(TECUSetupWizardTest, TheWheelSensorRowListsTheRateChannels)
{
    Open();
    Answers().RateChannelCount() = 2;
    Answers().RateChannels()[0] = 2;
    Answers().RateChannels()[1] = 5;
    Answers().TankName()[2] = QStringLiteral("Left");
    Answers().TankName()[5] = QStringLiteral("Right");
    Answers().WheelSensor() = 5;
    Answers().Show(W::WheelSensorECUStep);
    EXPECT_EQ(Row(1)->GetProperties().Options.values(), (QStringList {"Left", "Right"}));
    EXPECT_EQ(Row(1)->GetNumericalValue(), 1);
    Next(0);
    EXPECT_EQ(Answers().WheelSensor(), 2);
}

TEST_F(TECUSetupWizardTest, TheProgressFollowsTheDetectedECUs)
{
    Open();
    Answers().Function() = 1;
    Answers().BinECUs() = 2;
    Answers().DetectedBinECUs() = 1;
    Answers().Show(W::ECUDetectedStep);
    EXPECT_FLOAT_EQ(m_Wizard->GetProgress(), 53.75f);
    Answers().Show(W::ECUSummaryStep);
    EXPECT_FLOAT_EQ(m_Wizard->GetProgress(), 67.5f);
    // The summary step has just left 67.5. With no bin ECUs there is no detected share to work
    // out, so that value must still stand after this Show.
    Answers().BinECUs() = 0;
    Answers().Show(W::ECUDetectedStep);
    EXPECT_FLOAT_EQ(m_Wizard->GetProgress(), 67.5f) << "no bin ECU leaves the progress";
    Answers().Function() = 4;
    Answers().ECUCount() = 3;
    Answers().Show(W::ECUStep);
    EXPECT_FLOAT_EQ(m_Wizard->GetProgress(), 36.0f);
    // No section ECUs are set in this test, so both lookups are out of range and must answer 0.
    EXPECT_EQ(m_Wizard->SectionEcuAt(0), 0) << "past the end of no section ECU";
    EXPECT_EQ(m_Wizard->SectionEcuNumber(3), 0);
}

// Split bins hold three bins at most, but only when they are switched on.
TEST_F(TECUSetupWizardTest, SwitchingSplitBinsOnLowersTheBinsToThree)
{
    Open();
    Answers().SpinnerMode() = 1;
    Answers().Show(W::BinsStep);
    const struct
    {
        int bins;
        int split;
        int expected;
    } edits[] = {{4, 1, 3}, {3, 0, 3}, {3, 1, 3}};
    // The edits run one after another in the same wizard: the first lowers 4 bins to 3, the second
    // switches splitting off and keeps 3, and the third switches it on with nothing to lower.
    for (const auto &edit : edits) {
        Row(1)->SetNumericalValue(edit.bins);
        Row(2)->ChooseOption(edit.split);
        // Read without a Store: choosing the option changes the answers at once.
        EXPECT_EQ(Answers().Bins(), edit.expected);
        EXPECT_EQ(Answers().SplitBin(), edit.split == 1);
    }
    EXPECT_EQ(Row(1)->GetProperties().Maximum, 3);
}

// All 4 places are in use when the FLEX tank is switched on, so both the tank count and the row's
// maximum drop to 4 - 1 = 3 as part of the same edit.
TEST_F(TECUSetupWizardTest, TheFlexTankTakesTheLastTankPlace)
{
    m_Features.capabilities.maxSeederTanks = 4;
    Open();
    Answers().Manufacturer() = 1;
    Answers().Tanks() = 4;
    Answers().Show(W::TanksStep);
    Row(2)->ChooseOption(1);
    EXPECT_TRUE(Answers().Flex());
    EXPECT_EQ(Answers().Tanks(), 3);
    EXPECT_EQ(Row(1)->GetNumericalValue(), 3);
    EXPECT_EQ(Row(1)->GetProperties().Maximum, 3);
}

// The names of a detected bin ECU's bins must differ from each other and from the
// other bins; keeping or swapping them needs no check.
TEST_F(TECUSetupWizardTest, BinNamesAreCheckedAsTheyAreTyped)
{
    // The controller gets its feature manager before Open, so the wizard finds it from the start.
    TFeatureManager features(&m_Config, nullptr, nullptr, &m_Features);
    m_Controller.m_featureManager = &features;
    TECUSetupWizard &wizard = Open();
    Answers().Function() = 1;
    Answers().Bins() = 3;
    Answers().SpreaderType() = 1;
    Answers().LayoutBins();
    Answers().CurrentBinECU() = 1; // bins 1 and 2
    Answers().Show(W::ECUDetectedStep);
    // The cases rely on these starting names: the swap is accepted because both names belong to
    // this ECU, and Bin 3 is refused because it belongs to the bin that is not shown.
    ASSERT_EQ(Row(1)->GetPropertyValue(), QStringLiteral("Bin 1"));
    ASSERT_EQ(Row(2)->GetPropertyValue(), QStringLiteral("Bin 2"));
    QPushButton *next = wizard.GetControlButton(TECUSetupWizard::NextButton);
    TMessageDialog *message = wizard.GetInvalidSettingsDialog();
    const struct
    {
        const char *first;
        const char *second;
        bool accepted;
        const char *message;
    } cases[] = {
        {"Barley", "Barley", false, "Both bins have the same name. Please ensure each bin has a different name."},
        {"Bin 2", "Bin 1", true, ""},
        {"Bin 3", "Bin 2", false, "The name Bin 3 is already being used. Please enter a different name for this bin."},
        {"Bin 1", "Spinner", false,
         "The name Spinner is already being used. Please enter a different name for this bin."},
        {"Bin 1", "Bin 2", true, ""},
        {"Wheat", "Oats", true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        message->HideWindow();
        // The previous case's text is wiped, so an empty message afterwards proves that this case
        // raised none.
        message->SetMessage(QString());
        Row(1)->SetPropertyValue(QString::fromLatin1(c.first));
        Row(2)->SetPropertyValue(QString::fromLatin1(c.second));
        // The check is run once both names are in place, so that it judges the pair and not a
        // half-typed state.
        wizard.OnPropertyWidgetValueChanged();
        EXPECT_EQ(next->isEnabled(), c.accepted);
        EXPECT_EQ(message->GetMessage(), QString::fromLatin1(c.message));
    }
    message->HideWindow();
    // Accepted names stay in the rows until Store moves them into the answers; the last case's
    // pair is what arrives.
    Answers().Store();
    EXPECT_EQ(Answers().TankName()[0], QStringLiteral("Wheat"));
    EXPECT_EQ(Answers().TankName()[1], QStringLiteral("Oats"));
}

// Booms on the same section ECU share its 24 outputs. In relay mode 1 a granular section takes two
// outputs and a liquid one takes one, so boom 1 has 8 sections on outputs 0 to 15 and boom 2 has 8
// on 16 to 23.
TEST_F(TECUSetupWizardTest, SectionsAreLaidOutOnTheOutputsOfTheirECU)
{
    Open();
    Answers().SectionECUs() = {5, 6};
    Answers().Granular() = 2;
    Answers().Liquid() = 1;
    Answers().Booms() = 5;
    Answers().RelayMode() = 1;
    const int types[] = {0, 1, 2, 1, 3};
    // Positions in SectionECUs, not ECU numbers: 0 stands for ECU 5 and 1 for ECU 6. Booms 0 and 4
    // are also on the first ECU but take no share of its outputs.
    const int ecus[] = {0, 0, 0, 1, 0};
    for (int boom = 0; boom < 5; ++boom) {
        Answers().BoomType()[std::size_t(boom)] = types[boom];
        Answers().BoomECU()[std::size_t(boom)] = ecus[boom];
    }
    Answers().LayoutBooms();
    EXPECT_EQ(Answers().BoomSections()[1], 8) << "24 / (1 + 2)";
    EXPECT_EQ(Answers().BoomFirstSection()[1], 0);
    EXPECT_EQ(Answers().BoomFirstSection()[2], 16) << "two outputs per granular section";
    EXPECT_EQ(Answers().BoomSections()[3], 12) << "at most 12 on the second ECU";
    EXPECT_EQ(Answers().BoomSections()[4], 1) << "the drill-control boom is not laid out";
    // In relay mode 0 a granular section needs a single output, so the two booms split the ECU
    // evenly: 24 / (1 + 1) = 12 sections each, the second starting at output 12. LayoutBooms has
    // to run again for the change to count.
    Answers().RelayMode() = 0;
    Answers().LayoutBooms();
    EXPECT_EQ(Answers().BoomSections()[1], 12);
    EXPECT_EQ(Answers().BoomFirstSection()[2], 12);
}
