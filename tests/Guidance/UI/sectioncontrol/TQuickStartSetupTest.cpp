/*
 * Drives the quick start page through its own slots, against a configuration held in memory and a
 * feature set switched by hand. The fixture publishes both through globals before a page exists. A
 * test then presets parameters and features, opens a page, selects a step, edits its option rows
 * and reads the stored parameters back. Row edits reach the configuration at once, while the
 * steps' own on/off flags wait in the page until it closes.
 */
#include "TQuickStartSetup.h"

#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TMessageDialog.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace quick_start_setup_test {

namespace {

// A feature set switched by hand.
class TFeatureSet : public TAppFeatures
{
public:
    // An enabled feature also counts as available, so a test that fills just m_Enabled need not
    // repeat the number in m_Available.
    bool IsAvailable(EFeature feature) const override
    {
        return m_Available.count(int(feature)) || IsEnabled(feature);
    }
    bool IsEnabled(EFeature feature) const override { return m_Enabled.count(int(feature)) > 0; }
    // Switches a feature and tells the listeners. Tests that assign m_Enabled or m_Available
    // directly send no signal, so an open page learns of such a change later, when it is
    // reselected or refreshed.
    void Enable(int feature, bool on)
    {
        if (on)
            m_Enabled.insert(feature);
        else
            m_Enabled.erase(feature);
        // Sent after the set has changed, so that a receiver asking IsEnabled() from its slot
        // already gets the new answer.
        emit FeaturesEnabledChanged({EFeature(feature)});
    }

    std::set<int> m_Available;
    std::set<int> m_Enabled;
};

// Positions of the option rows beside the step list, as GetProperty() and OnEditOption() take
// them. They have to follow the page's own row order.
enum ERow
{
    State = 0,
    Action = 1,
    Naming = 2,
    Name = 3,
    Headland = 4,
    Mode = 5,
};

// Step numbers, which are also rows of the step table. Added to 12794 they give the parameter of
// the step's flag, e.g. 12794 + 16 = 12810 for the headland step.
constexpr int ChangeJob = 3;
constexpr int HeadlandStep = 16;
constexpr int GuidanceStep = 17;
constexpr int ChangeGuideline = 18;

class TQuickStartSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both pointers are in place before Open() builds a page, since the page's reads and
        // writes are checked against this configuration.
        ConfigManager = &m_Config;
        m_Controller.m_features = &m_Features;
    }

    void TearDown() override
    {
        // The page goes first, while the features and the configuration it was opened on can still
        // be reached.
        m_Page.reset();
        m_Controller.m_features = nullptr;
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }

    // Builds a new page and shows it. The new page is constructed before the one it replaces is
    // destroyed, so for a moment both exist.
    TQuickStartSetup &Open()
    {
        m_Page = std::make_unique<TQuickStartSetup>(nullptr, &m_Features);
        m_Page->ShowWindow(true);
        return *m_Page;
    }

    // Clicks a step as the operator would. The page may refuse to leave the current step, so a
    // caller that depends on the change checks GetSelectedStep().
    void Select(int step) { m_Page->OnItemClicked(step, 0); }

    // Edits a row through its editor and returns false if none opened. For a row with options the
    // value is the option's index, not the number stored: Naming option 1 ends up as 2 in
    // parameter 12815.
    bool EditRow(int row, double value)
    {
        m_Page->OnEditOption(row);
        if (!m_Page->IsEditing())
            return false;
        m_Page->SetEditedValue(value);
        m_Page->OnFinishedEditing();
        return true;
    }

    // True means that the editor opened and was finished, not that the name was accepted. A
    // refused name shows in the parameter and the dialog.
    bool EditName(const QString &name)
    {
        m_Page->OnEditOption(Name);
        if (!m_Page->IsEditing())
            return false;
        m_Page->SetEditedText(name);
        m_Page->OnFinishedEditing();
        return true;
    }

    const TEditProperty &Row(int row) const { return *m_Page->GetProperty(row); }
    // The row's value is taken as a position in its option texts. A position outside the list
    // yields an empty string, so a wrong value fails the comparison instead of crashing.
    QString RowText(int row) const { return Row(row).Options.values().value(int(Row(row).Value)); }

    // Collects the rows that are not hidden, in ascending order. Unlisted steps stay in the table
    // as hidden rows, which keeps the row number equal to the step number.
    std::vector<int> ListedSteps() const
    {
        std::vector<int> steps;
        for (int step = 0; step < TQuickStartSetup::StepCount; ++step) {
            if (!m_Page->GetTable()->isRowHidden(step))
                steps.push_back(step);
        }
        return steps;
    }

    TConfigManager m_Config;
    TFeatureSet m_Features;
    TVerdaController m_Controller;
    std::unique_ptr<TQuickStartSetup> m_Page;
};

} // namespace

// Without task data the list holds steps 0 to 3, with it 5 to 9 and 11 to 15, and 16 to 19 follow
// in both. Variable rate adds one step to whichever set is listed: 4 to the first, 10 to the
// second.
TEST_F(TQuickStartSetupTest, TaskDataAndVariableRateDecideTheListedSteps)
{
    const struct
    {
        bool taskData;
        bool variableRate;
        std::vector<int> steps;
    } cases[] = {
        {false, false, {0, 1, 2, 3, 16, 17, 18, 19}},
        {false, true, {0, 1, 2, 3, 4, 16, 17, 18, 19}},
        {true, false, {5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {true, true, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.taskData);
        SCOPED_TRACE(c.variableRate);
        m_Features.m_Enabled = {};
        if (c.taskData)
            m_Features.m_Enabled.insert(61);
        if (c.variableRate)
            m_Features.m_Enabled.insert(11);
        Open();
        EXPECT_EQ(m_Page->windowTitle(), "Quick Start Settings");
        EXPECT_EQ(m_Page->IsTaskDataMode(), c.taskData);
        EXPECT_EQ(ListedSteps(), c.steps);
    }
    EXPECT_EQ(m_Page->GetTableStringValue(7, 0), "Export Job Report for previous job");
    EXPECT_EQ(m_Page->GetTableStringValue(19, 0), "Auto-hide on Success");
}

TEST_F(TQuickStartSetupTest, SwitchingTaskDataOnSwapsTheListAtOnceAndItsFlagsAtTheNextShow)
{
    SetParam(12794 + 6, true);
    Open();
    // The signal swaps the rows of the open page, but the flag preset for step 6 still reads false
    // until ShowWindow() runs again.
    m_Features.Enable(61, true);
    EXPECT_EQ(ListedSteps().front(), 5);
    EXPECT_FALSE(m_Page->IsStepEnabled(6));
    m_Page->hide();
    m_Page->ShowWindow(true);
    EXPECT_TRUE(m_Page->IsStepEnabled(6));
    m_Features.Enable(11, true); // another feature leaves the set alone
    EXPECT_TRUE(m_Page->IsTaskDataMode());
}

TEST_F(TQuickStartSetupTest, TheJobStepShowsItsNamingAndCreatingKeepsANamingChoice)
{
    // Parameter 12815 holds action and naming in one number: 0 for the other action, and for
    // creating a job the naming option plus one. The stored 3 therefore shows as option 2,
    // "Prompt".
    SetParam(12815, 3);
    SetParam(12817, "North");
    Open();
    Select(ChangeJob);
    EXPECT_TRUE(Row(State).Shown);
    EXPECT_EQ(RowText(Action), "Create Job");
    ASSERT_TRUE(Row(Naming).Shown);
    EXPECT_EQ(Row(Naming).Label, "Set Job Name");
    EXPECT_EQ(RowText(Naming), "Prompt");
    EXPECT_FALSE(Row(Name).Shown);

    // Writing 0 overwrites the 3, so the earlier naming is lost and the next switch to creating
    // has to start from 1.
    ASSERT_TRUE(EditRow(Action, 0));
    EXPECT_EQ(Param(12815).toInt(), 0);
    EXPECT_FALSE(Row(Naming).Shown);
    ASSERT_TRUE(EditRow(Action, 1));
    EXPECT_EQ(Param(12815).toInt(), 1) << "the default name, not the former choice";
    EXPECT_EQ(RowText(Naming), "Default");

    ASSERT_TRUE(EditRow(Naming, 1));
    EXPECT_EQ(Param(12815).toInt(), 2);
    ASSERT_TRUE(Row(Name).Shown);
    EXPECT_EQ(Row(Name).Texts.value(0), "North");
    // Choosing "Create Job" while already creating must not reset the naming: the 2 stays.
    ASSERT_TRUE(EditRow(Action, 1));
    EXPECT_EQ(Param(12815).toInt(), 2) << "creating keeps the custom name";
    ASSERT_TRUE(EditRow(Naming, 2));
    EXPECT_EQ(Param(12815).toInt(), 3);
}

TEST_F(TQuickStartSetupTest, TheOtherActionsAreWrittenAsChosen)
{
    SetParam(12814, 2.0);
    Open();
    Select(1);
    EXPECT_EQ(RowText(Action), "Create Field");
    // Here the option index is stored unchanged, 1 as 1.0, without the shift by one of the job
    // naming.
    ASSERT_TRUE(EditRow(Action, 1));
    EXPECT_EQ(Param(12814).toDouble(), 1.0);

    m_Features.Enable(61, true);
    Select(9);
    EXPECT_EQ(RowText(Action), "Select Task");
    ASSERT_TRUE(EditRow(Action, 1));
    EXPECT_EQ(Param(12822).toDouble(), 1.0);

    Select(19);
    EXPECT_TRUE(Row(State).Shown);
    // The last step has nothing to configure beyond its on/off state.
    for (int row : {Action, Naming, Name, Headland, Mode})
        EXPECT_FALSE(Row(row).Shown) << row;
}

TEST_F(TQuickStartSetupTest, TheHeadlandWidthMapsBetweenSwathsAndOptions)
{
    m_Features.m_Available = {69};
    const struct
    {
        double swaths;
        int option;
    } cases[] = {{0, 0}, {0.5, 1}, {1, 2}, {2, 3}, {5, 6}};
    // The options are not evenly spaced: 0 swaths is option 0, half a swath option 1, and from one
    // swath on the option is the count plus one, so 5 swaths give option 6.
    Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.swaths);
        SetParam(12821, c.swaths);
        // Leaving the step and coming back makes the page read the parameter just set.
        Select(0);
        Select(HeadlandStep);
        ASSERT_TRUE(Row(Headland).Shown);
        EXPECT_EQ(Row(Headland).Value, c.option);
        // A width that occurs in no case is stored first, so the check below can pass only if the
        // edit really wrote the parameter.
        SetParam(12821, 4.0);
        ASSERT_TRUE(EditRow(Headland, c.option));
        EXPECT_EQ(Param(12821).toDouble(), c.swaths);
    }
    EXPECT_EQ(Row(Headland).Options.values(),
              QStringList({"Disabled", "0.5 swaths", "1 swath(s)", "2 swath(s)", "3 swath(s)", "4 swath(s)",
                           "5 swath(s)"}));

    m_Features.m_Available = {};
    Select(0);
    Select(HeadlandStep);
    EXPECT_FALSE(Row(Headland).Shown) << "without headland management";
}

// The flags in choices follow the option order and the chosen index is stored as it is. Controlled
// traffic writes 12820, the other two cases 12819, and the parameter not in use must keep its
// value.
TEST_F(TQuickStartSetupTest, ControlledTrafficOffersItsOwnGuidanceModes)
{
    const struct
    {
        const char *name;
        std::set<int> available, enabled;
        QList<bool> choices;
        int chosen;
        int param, other;
    } cases[] = {
        {"controlled traffic", {81, 86}, {18}, {false, false, false, false, true, true, false}, 5, 12820, 12819},
        {"plain", {}, {}, {true, false, true, true, false, false, false}, 2, 12819, 12820},
        {"adaptive curves and guidelock", {81, 86}, {}, {true, true, true, true, false, false, true}, 6, 12819,
         12820},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Features.m_Available = c.available;
        m_Features.m_Enabled = c.enabled;
        // Both start from values that differ from the option chosen in the case, so a missing
        // write and a write to the wrong parameter both show.
        SetParam(12819, 0.0);
        SetParam(12820, 4.0);
        Open();
        Select(GuidanceStep);
        ASSERT_TRUE(Row(Mode).Shown);
        EXPECT_EQ(Row(Mode).OptionAvailable, c.choices);
        ASSERT_TRUE(EditRow(Mode, c.chosen));
        EXPECT_EQ(Param(c.param).toDouble(), c.chosen);
        EXPECT_EQ(Param(c.other).toDouble(), c.other == 12819 ? 0.0 : 4.0);
    }
    // Guidelock leaves no guideline to change.
    EXPECT_TRUE(m_Page->GetTable()->isRowHidden(ChangeGuideline));
    // Assigned without a signal, so the visibility is refreshed by hand. With feature 18 on, mode
    // 6 in 12819 no longer hides the step.
    m_Features.m_Enabled = {18};
    m_Page->RefreshRowVisibility();
    EXPECT_FALSE(m_Page->GetTable()->isRowHidden(ChangeGuideline));
}

TEST_F(TQuickStartSetupTest, ACustomNameMustBeAUsableFileNameBeforeTheStepIsLeft)
{
    const struct
    {
        const char *name;
        QString stored;
        bool emptyDialog;
        bool invalidDialog;
    } cases[] = {
        {"empty", "", true, false},
        {"ends in a dot", "line.", false, true},
        {"a path", "a/b", false, true},
        {"valid", "Line A", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // With 2 stored the guideline takes its custom name from 12818, so that name is checked on
        // leaving the step.
        SetParam(12816, 2);
        SetParam(12818, c.stored);
        Open();
        Select(ChangeGuideline);
        ASSERT_EQ(m_Page->GetSelectedStep(), ChangeGuideline);
        Select(GuidanceStep);
        const bool refused = c.emptyDialog || c.invalidDialog;
        EXPECT_EQ(m_Page->GetSelectedStep(), refused ? ChangeGuideline : GuidanceStep);
        EXPECT_EQ(m_Page->GetEmptyNameDialog()->isVisible(), c.emptyDialog);
        EXPECT_EQ(m_Page->GetInvalidFileNameDialog()->isVisible(), c.invalidDialog);
        if (c.emptyDialog) {
            EXPECT_EQ(m_Page->GetEmptyNameDialog()->GetMessage(), "Custom name cannot be empty.");
        }
        if (refused) {
            EXPECT_FALSE(m_Page->SafeToCloseWindow()) << "nor is the page closed";
            // The signal stands in for the operator's Ok. The table's current row must then be the
            // refused step again, in line with the selection.
            emit m_Page->GetEmptyNameDialog()->Ok();
            EXPECT_EQ(m_Page->GetTable()->currentRow(), ChangeGuideline);
        }
        m_Page->GetEmptyNameDialog()->hide();
        m_Page->GetInvalidFileNameDialog()->hide();
    }
}

TEST_F(TQuickStartSetupTest, AnEnteredNameIsStoredOnlyWhenItCanNameAFile)
{
    SetParam(12815, 2);
    SetParam(12817, "North");
    Open();
    Select(ChangeJob);
    ASSERT_TRUE(EditName("South."));
    EXPECT_EQ(Param(12817).toString(), "North");
    EXPECT_TRUE(m_Page->GetInvalidFileNameDialog()->isVisible());
    emit m_Page->GetInvalidFileNameDialog()->Ok();
    EXPECT_EQ(m_Page->GetSelectedStep(), ChangeJob) << "the step stays selected";
    EXPECT_EQ(Row(Name).Texts.value(0), "North");
    ASSERT_TRUE(EditName("South"));
    EXPECT_EQ(Param(12817).toString(), "South");
}

TEST_F(TQuickStartSetupTest, StepFlagsAreWrittenOnlyWhenThePageCloses)
{
    SetParam(12794 + 2, true);
    SetParam(12794 + 7, true); // a task step, not listed without task data
    SetParam(12794 + HeadlandStep, true);
    Open();
    EXPECT_TRUE(m_Page->IsStepEnabled(2));
    EXPECT_FALSE(m_Page->IsStepEnabled(7));
    EXPECT_FALSE(m_Page->IsStepEnabled(HeadlandStep)) << "not read without headland management";
    EXPECT_TRUE(m_Page->GetTable()->IsItemIconEnabled(2, 0));

    Select(2);
    EXPECT_EQ(Row(State).Texts.value(0), "Enabled");
    // The state row has no editor: one call flips the flag, so a second call restores it.
    m_Page->OnEditOption(State);
    EXPECT_FALSE(m_Page->IsStepEnabled(2));
    EXPECT_FALSE(m_Page->GetTable()->IsItemIconEnabled(2, 0));
    EXPECT_EQ(Row(State).Texts.value(0), "Disabled");
    EXPECT_TRUE(Param(12794 + 2).toBool()) << "written only on closing";
    m_Page->OnEditOption(State);
    EXPECT_TRUE(m_Page->IsStepEnabled(2));

    Select(19);
    // Step 19 started out false, so this single flip must reach its parameter once the page
    // closes.
    m_Page->OnEditOption(State);
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_TRUE(Param(12794 + 2).toBool());
    EXPECT_TRUE(Param(12794 + 19).toBool());
    EXPECT_TRUE(Param(12794 + 7).toBool()) << "the unlisted set is left alone";
    EXPECT_FALSE(Param(12794 + 0).toBool());
}

} // namespace quick_start_setup_test
