/*
 * Checks what the rows of the feature selection pages offer: labels, option texts, picture keys,
 * ranges, and when a row is locked or refuses to open. The cases set parameters and feature sets
 * first, then make a page and read its rows, because the rows are worked out from that state.
 * Several rows depend on more than one source, such as two features behind one choice or a pair of
 * parameters that must agree, and small tables walk through the combinations. The last case runs a
 * guideline operation beside the pages and checks the shared dialog that gives the reason for a
 * refusal.
 */
#include "SelectFeatureConsole.h"

#include "TGuidelineController.h"
#include "TSelectFeatureConsole.h"
#include "TSelectFeatureGuidance.h"
#include "TSelectFeatureImplement.h"
#include "TSelectFeatureKinlets.h"

namespace {

using R = TSelectFeature;

class TSelectFeatureRowsTest : public SelectFeatureConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Console({});
    }

    // Drops the option numbers and keeps the texts, so that a row can be compared with a plain
    // list.
    QStringList Options(int row) { return Row(row).Options.values(); }
    QStringList Keys(int row) { return Row(row).OptionKeys.values(); }
};

} // namespace

TEST_F(TSelectFeatureRowsTest, EveryRowHasItsLabelOptionsAndKeys)
{
    // One page is enough for the whole table: its rows can be read by number even where they
    // belong to another screen, such as the Kinlet or console rows.
    Make<TSelectFeatureGuidance>();
    const struct
    {
        int row;
        const char *label;
        QStringList options;
        // The number of keys need not match the number of options: Configuration has two options
        // and one key, Auto Section Control two options and three keys.
        QStringList keys;
        // The highest option number, counted from 0: four area counter options give 3, and the
        // single upgrade text gives 0.
        double maximum;
    } rows[] = {
        {R::GuidanceRow, "Guidance", {"Disabled", "Enabled"}, {"GuidanceDisabled", "GuidanceEnabled"}, 1},
        {R::ConfigurationRow, "Configuration", {"Basic", "Advanced"}, {"OrlaConfigurationMax"}, 1},
        {R::AutoSectionControlRow,
         "Auto Section Control",
         {"Disabled", "Enabled"},
         {"AutoSectionControlDisabled", "AutoSectionControlEnabled", "AutoSectionControl"},
         1},
        {R::AreaCountersRow,
         "Area Counters",
         {"Disabled", "Enabled (Stored per Job)", "Enabled (Stored per Implement)",
          "Enabled (Stored per Job and Implement)"},
         {"SubAreaDisabled", "SubAreaEnabled", "SubAreaEnabled", "SubAreaEnabled"},
         3},
        {R::ResetJobAreaCountersRow, "Reset Job Area Counters", {"Never", "Prompt", "Auto"}, {"Reset"}, 2},
        {R::FirstKinletRow + 1,
         "V\u00e4derstad Seeder",
         {"Disabled", "Enabled"},
         {"VaderstadKinletDisabled", "VaderstadKinletEnabled"},
         1},
        {R::LastKinletRow, "Kuhn Spreader", {"Disabled", "Enabled"}, {"KuhnKinletDisabled", "KuhnKinletEnabled"}, 1},
        {R::ControlledTrafficRow,
         "Controlled Traffic",
         {"Disabled", "Enabled"},
         {"ControlledTraffic-Disable", "ControlledTraffic-Enable"},
         1},
        {R::ConsoleSoftwareUpgradeRow,
         "Console Software Upgrade",
         {"Click to upgrade the console software"},
         {"REQ_ICON"},
         0},
        {R::CloudServicesRow,
         "Cloud Based Services",
         {"Disabled", "Cropvane", "THESSOR"},
         {"CloudServices_disabled", "CloudServices_enabled", "CloudServices_enabled"},
         2},
        {R::HardKeySupportRow, "MMI Support", {"Disabled", "Enabled"}, {"VDC_disabled", "VDC_enabled"}, 1},
        {R::WeatherStationRow,
         "Weather Station",
         {"Disabled", "Enabled (CAN_1)", "Enabled (CAN_2)", "Enabled (CAN_3)", "Enabled (CAN_4)"},
         {"WeatherDisabled", "WeatherEnabled", "WeatherEnabled", "WeatherEnabled", "WeatherEnabled"},
         4},
        {R::LastGuidanceModeRow, "Guidelock", {"Disabled", "Enabled"}, {"guidelock", "guidelock"}, 1},
        {R::LockSetupMenuRow, "Lock Setup Menu When Master Switch On", {"Disabled", "Enabled"}, {"unlock", "lock"}, 1},
    };
    for (const auto &c : rows) {
        SCOPED_TRACE(c.label);
        // One label has a letter outside ASCII, which takes two bytes in UTF-8, so the labels
        // cannot be read as Latin-1 here.
        EXPECT_EQ(Row(c.row).Label, QString::fromUtf8(c.label));
        EXPECT_EQ(Options(c.row), c.options);
        EXPECT_EQ(Keys(c.row), c.keys);
        EXPECT_EQ(Row(c.row).Maximum, c.maximum);
        EXPECT_EQ(Row(c.row).Minimum, 0);
        EXPECT_EQ(Row(c.row).Kind, TEditItem::ChoiceKind);
    }
    EXPECT_TRUE(Row(R::ConsoleSoftwareUpgradeRow).CustomAction);
    // This goes with the keys above: Configuration has a single key for both options, the weather
    // station one key for each of its five.
    EXPECT_FALSE(Row(R::ConfigurationRow).IllustrationPerOption);
    EXPECT_TRUE(Row(R::WeatherStationRow).IllustrationPerOption);
    // The guidance row always shows its feature on and cannot be changed.
    EXPECT_EQ(Row(R::GuidanceRow).Value, 1);
    EXPECT_FALSE(Row(R::GuidanceRow).Enabled);
}

TEST_F(TSelectFeatureRowsTest, TheBrandNamesTheTerminalAndTheHardKeyRows)
{
    const struct
    {
        int brand;
        const char *terminal;
        const char *hardKeys;
    } brands[] = {{0, "Universal Terminal", "MMI Support"}, {2, "Partner Terminal", "Partner MMI Support"}};
    for (const auto &c : brands) {
        // The brand is the fourth argument. The page is made after the console, so its labels are
        // read with the new brand in place.
        Console({}, {}, {}, c.brand);
        Make<TSelectFeatureConsole>(m_Levels.get());
        EXPECT_EQ(Row(R::VirtualTerminalRow).Label, QLatin1String(c.terminal));
        EXPECT_EQ(Row(R::HardKeySupportRow).Label, QLatin1String(c.hardKeys));
    }
}

TEST_F(TSelectFeatureRowsTest, TheJobHelperRowOffersTheModesThisConsoleHas)
{
    const struct
    {
        std::set<int> available;
        std::set<int> enabled;
        QStringList options;
        // The value is a position in the list this console offers, not a fixed mode number.
        // Feature 29, Quick Start, is 1 when it is alone on offer but 2 when feature 30 is there
        // too, because Job Assist then takes place 1.
        double value;
    } cases[] = {
        {{29}, {29}, {"Disabled", "Quick Start"}, 1},
        {{30}, {}, {"Disabled", "Job Assist"}, 0},
        {{29, 30}, {29}, {"Disabled", "Job Assist", "Quick Start"}, 2},
        {{29, 30}, {30}, {"Disabled", "Job Assist", "Quick Start"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(',').toStdString());
        Console(c.available, c.enabled);
        Make<TSelectFeatureGuidance>();
        EXPECT_EQ(Options(R::JobHelperModeRow), c.options);
        // Two options give a maximum of 1, three give 2.
        EXPECT_EQ(Row(R::JobHelperModeRow).Maximum, c.options.size() - 1);
        EXPECT_EQ(Row(R::JobHelperModeRow).Value, c.value);
        // Nothing has been edited yet, so the value and the one it is compared with must agree.
        EXPECT_EQ(Row(R::JobHelperModeRow).ReferenceValue, c.value);
    }

    // With only quick start on offer, "Disabled" switches both off and job assist stays off.
    Console({29}, {29, 30});
    Make<TSelectFeatureGuidance>();
    Edit(R::JobHelperModeRow, 0);
    EXPECT_FALSE(Enabled(29));
    EXPECT_FALSE(Enabled(30));
    // With feature 30 not on offer, 1 means Quick Start, so only feature 29 comes on.
    Edit(R::JobHelperModeRow, 1);
    EXPECT_TRUE(Enabled(29));
    EXPECT_FALSE(Enabled(30));
}

TEST_F(TSelectFeatureRowsTest, NitrogenSensingOffersTheYaraSensorOnlyWhenAvailable)
{
    Console({96});
    Make<TSelectFeatureImplement>(m_Levels.get());
    EXPECT_EQ(Options(R::NitrogenSensingRow), (QStringList {"Disabled", "Enabled (Belvor Nitrova)"}));
    EXPECT_EQ(Row(R::NitrogenSensingRow).Maximum, 1);

    const struct
    {
        std::set<int> enabled;
        // Features 96 and 97 exclude each other as modes: either one alone gives 1 or 2, while
        // both together read as 0, the same as neither.
        double mode;
    } modes[] = {{{}, 0}, {{96}, 1}, {{97}, 2}, {{96, 97}, 0}};
    for (const auto &c : modes) {
        Console({96, 97}, c.enabled);
        Make<TSelectFeatureImplement>(m_Levels.get());
        // The third option comes with feature 97 being on offer, whichever of the two is enabled.
        EXPECT_EQ(Options(R::NitrogenSensingRow).size(), 3);
        EXPECT_EQ(Row(R::NitrogenSensingRow).Maximum, 2);
        EXPECT_EQ(Row(R::NitrogenSensingRow).Value, c.mode);
        EXPECT_EQ(Page().GetNitrogenSensingMode(), int(c.mode));
    }
}

TEST_F(TSelectFeatureRowsTest, TaskDataIsLockedForAnIncompatibleImplementUnlessItIsOn)
{
    const struct
    {
        int controller;
        int implement;
        bool taskData;
        const char *disabledText;
        // The lock needs both numbers: 3 against 4 locks the row, while 3 against 0 or 0 against 4
        // does not. Task data that is already on leaves the row editable even for 3 against 4, so
        // it can still be switched off.
        bool enabled;
    } cases[] = {
        {3, 4, false, "Disabled (Incompatible Implement)", false},
        {3, 4, true, "Disabled", true},
        {3, 0, false, "Disabled", true},
        {0, 4, false, "Disabled", true},
    };
    for (const auto &c : cases) {
        // Gives 34, 34, 30 and 4 for the four cases; the first two differ only in whether task
        // data is on.
        SCOPED_TRACE(c.controller * 10 + c.implement);
        m_Config.SetParam(EParamID(6565), c.controller, false);
        m_Config.SetParam(EParamID(6564), c.implement, false);
        Console({61}, c.taskData ? std::set<int> {61} : std::set<int> {});
        Make<TSelectFeatureImplement>(m_Levels.get());
        EXPECT_EQ(Row(R::TaskDataRow).Options.value(0), QLatin1String(c.disabledText));
        EXPECT_EQ(Row(R::TaskDataRow).Enabled, c.enabled);
        EXPECT_EQ(Row(R::TaskDataRow).Value, c.taskData ? 1 : 0);
        // Variable rate control is left to the task data while that is on.
        EXPECT_EQ(Row(R::VariableRateControlRow).Enabled, !c.taskData);
    }
}

TEST_F(TSelectFeatureRowsTest, AutoSteerIsEditableOnlyWithItsReceivers)
{
    // Auto steer is stored as on for every receiver. The row keeps showing 1 even where it is
    // disabled, so an unsuitable receiver locks the row without clearing it.
    m_Config.SetParam(EParamID(12910), true, false);
    for (int receiver : {0, 1, 2, 3, 4, 5, 6}) {
        m_Config.SetParam(EParamID(12570), receiver, false);
        Make<TSelectFeatureGuidance>();
        EXPECT_EQ(Row(R::AutoSteerRow).Enabled, receiver == 2 || receiver == 5) << receiver;
        EXPECT_EQ(Row(R::AutoSteerRow).Value, 1) << receiver;
    }
    // The tilt calibration holds the controlled traffic row.
    m_Config.SetParam(EParamID(12915), true, false);
    // Works on the page left by the last pass of the loop. The parameter changed after that page
    // was made, so the rows have to be read again.
    Page().RefreshProperties();
    EXPECT_FALSE(Row(R::ControlledTrafficRow).Enabled);
}

TEST_F(TSelectFeatureRowsTest, TheGuardedRowsRefuseWithTheirReasonWhileAnOperationRuns)
{
    // Task data starts off and controlled traffic on, which fits the two refusals: the one cannot
    // be enabled, the other cannot be disabled.
    Console({61, 18}, {18});
    // Takes the feature set in use now, so it has to come after Console, which sets up the
    // features.
    TGuidelineController guidelines(m_Features.get());
    Make<TSelectFeatureImplement>(m_Levels.get());
    // A single dialog shared by the pages: this pointer, fetched with the implement page up, also
    // shows the guidance page's refusal below.
    TMessageDialog *refusal = TSelectFeature::GetSharedRefusalDialog();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->GetTitle(), QStringLiteral("Operation Not Permitted"));

    guidelines.OnGuidelineOperationStarted();
    Page().OnEditOption(R::TaskDataRow);
    EXPECT_FALSE(Page().IsEditing());
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->GetMessage(), QStringLiteral("Task data cannot be enabled while an operation is in progress."));
    // Hidden by hand, so that the next visibility check can only be met by a new refusal.
    refusal->hide();
    guidelines.OnGuidelineOperationFinished();
    Page().OnEditOption(R::TaskDataRow);
    EXPECT_TRUE(Page().IsEditing());
    // The edit was opened only to show that the row is free again; it is ended before another page
    // takes over.
    Page().OnCancelEditing();

    Make<TSelectFeatureGuidance>();
    guidelines.OnGuidelineOperationStarted();
    Page().OnEditOption(R::ControlledTrafficRow);
    EXPECT_FALSE(Page().IsEditing());
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->GetMessage(),
              QStringLiteral("Controlled traffic cannot be disabled while an operation is in progress."));
    refusal->hide();
    guidelines.OnGuidelineOperationFinished();
    Page().OnEditOption(R::ControlledTrafficRow);
    EXPECT_TRUE(Page().IsEditing());
    Page().OnCancelEditing();
}
