/*
 * Walks through the wizard that inserts existing guidelines into the active set of optimal lines:
 * step 1 asks the type, step 2 the lines, step 3 reports the outcome. SetUp first stores the set
 * "Best" with one line and makes it active, then adds the AB lines to choose from and creates the
 * wizard. Success is measured by reading "Best" back and counting its lines, which grow by one
 * with each insert that works.
 */
#include "../../controllers/field/ControlledTrafficConsole.h"

#include "TABLinePattern.h"
#include "TControlledTrafficImportOptimalLines.h"
#include "TFileListControl.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TSystemSettings.h"
#include "ParamNumbers.h"

#include <QWidget>

namespace {


// The insert wizard over the active set of optimal lines "Best" of the field, which
// holds the AB lines "East" (defined) and "Blank" (never defined).
class TControlledTrafficImportOptimalLinesTest : public ControlledTrafficConsole
{
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, since the field folders and the
        // manager used in between belong to it.
        ControlledTrafficConsole::SetUp();
        WriteLines(SetPath(TSystemSettings::OptimalLinesFolder, "Best"), {NorthLine(0, 100)}, {{1, 1}});
        TSystemSettingsProxy().SetActiveOptimalLinesShapeFile("Best");
        SetMode(4);
        TABLinePattern line;
        line.SetBaseSegment(TSegment(TWorldPoint(70, 0), TWorldPoint(70, -90)), 6.0f);
        const QString lines = FieldFolder() + TSystemSettings::ABLinesFolder;
        ASSERT_TRUE(QDir().mkpath(lines + "/East"));
        ASSERT_TRUE(line.Save(lines + "/East/East.ini"));
        // Only the folder is made, with no file in it. That is enough for "Blank" to be listed and
        // selected, while inserting it fails.
        ASSERT_TRUE(QDir().mkpath(lines + "/Blank"));
        // Set before the wizard is created and cleared after it is deleted, so the pointer holds
        // for the wizard's whole life.
        m_Light.m_controlledTrafficManager = &m_Manager;
        m_Background.resize(800, 600);
        m_Background.show();
        m_Wizard = new TControlledTrafficImportOptimalLines(&m_Background);
    }

    void TearDown() override
    {
        delete m_Wizard;
        m_Light.m_controlledTrafficManager = nullptr;
        ControlledTrafficConsole::TearDown();
    }

    QPushButton *Next() const { return m_Wizard->GetControlButton(TWizardWindow::NextButton); }
    TFileListControl *List() const { return m_Wizard->GetFileList(); }
    // Releases on the row whose text equals the entry and adds it to what is already selected. An
    // entry that is not listed selects nothing and raises no failure, so callers check the
    // selection or the Next button afterwards.
    void Pick(const QString &entry)
    {
        for (int row = 0; row < List()->GetItemCount(); ++row) {
            if (List()->GetItemText(row) == entry)
                List()->ReleaseOnRow(row);
        }
    }

    QWidget m_Background;
    TControlledTrafficImportOptimalLines *m_Wizard = nullptr;
};

} // namespace

TEST_F(TControlledTrafficImportOptimalLinesTest, EveryShowingStartsWithTheTypeOfTheOptimalLinesSetting)
{
    const struct
    {
        int setting;
        const char *type;
    } cases[] = {{1, "AB Lines"}, {0, "Identical Curves"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // One wizard object serves both cases, so the second one passes only if the setting is
        // read again at each showing: 1 gives "AB Lines", 0 gives "Identical Curves".
        m_Config.SetParam(OptimalLinesModeParam, c.setting, false);
        m_Wizard->ShowWindow(false);
        EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Insert Existing Guideline"));
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
        EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 1 of 3"));
        EXPECT_FALSE(m_Wizard->GetControlButton(TWizardWindow::BackButton)->isVisible());
        EXPECT_EQ(m_Wizard->GetPropertyWidget()->GetPropertyName(), QStringLiteral("Guideline Type"));
        EXPECT_EQ(m_Wizard->GetPropertyWidget()->GetPropertyValue(), QString::fromLatin1(c.type));
        Next()->click();
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
        // Leaves the wizard on step 2, which makes the check for step 1 in the next case a real
        // test of the reset.
        m_Wizard->OnCancel();
    }
}

TEST_F(TControlledTrafficImportOptimalLinesTest, TheReportTellsEachLinesOutcome)
{
    m_Config.SetParam(OptimalLinesModeParam, 1, false);
    m_Wizard->ShowWindow(false);
    Next()->click();
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("Select the AB lines to insert and press \"Next\"."));
    EXPECT_EQ(List()->GetPath(), QStringLiteral("ABLines"));
    EXPECT_FALSE(List()->IsAnythingSelected());
    EXPECT_FALSE(Next()->isEnabled());
    Pick("East");
    Pick("Blank");
    // "East" was picked first, yet the selection names "Blank" first. The report on the next page
    // keeps this same order.
    ASSERT_EQ(List()->GetSelectedItems(), (QStringList {"Blank", "East"}));
    ASSERT_TRUE(Next()->isEnabled());
    Next()->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_EQ(m_Wizard->GetInstructionText(),
              QStringLiteral("One or more of the selected lines could not be inserted:\nBlank failed.\nEast "
                             "succeeded.\n"));
    // The failure of "Blank" does not undo or stop the others: the one line written in SetUp plus
    // "East" makes 2.
    EXPECT_EQ(ReadLines(SetPath(TSystemSettings::OptimalLinesFolder, "Best")).size(), 2u);
    EXPECT_TRUE(m_Wizard->GetOkButton()->isVisible());
    EXPECT_FALSE(Next()->isVisible());
    EXPECT_FALSE(m_Wizard->GetCancelButton()->isVisible());

    m_Wizard->ShowWindow(false);
    Next()->click();
    Pick("East");
    Next()->click();
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("All lines were successfully inserted."));
    // "East" is already in the set and is taken a second time without complaint, so 2 lines become
    // 3.
    EXPECT_EQ(ReadLines(SetPath(TSystemSettings::OptimalLinesFolder, "Best")).size(), 3u);
}
