/*
 * Takes the offset and the split wizard from the source set through name and distance to the
 * result, checking refusals, the request sent and the files made. The two ask the same things but
 * number their pages differently: offset goes through steps 2, 4, 3 and ends on 6, split goes
 * through 2, 3, 4 and generates on 5. The offset run uses the started m_Manager, while the split
 * test opens its wizard unconnected and reports the end of the run itself.
 */
#include "LinesWizardConsole.h"

#include "TControlledTrafficOffsetLinesWizard.h"
#include "TControlledTrafficSplitLinesWizard.h"
#include "TProgressDialog.h"
#include "TestSupport.h"

#include <QSignalSpy>

namespace {

// Ends the result text of an aborted run as well as that of a failed one.
const QString RetryText =
    QStringLiteral("\n\nPress \"Back\" to choose different options and try again or \"Cancel\" to abort.");

// The offset and split wizards over the project lines of the active field: "Rows" near
// the vehicle, "Far" 20 km away, "Broken" not a shapefile and "Empty" without one.
class TControlledTrafficLinesWizardsTest : public LinesWizardConsole
{
protected:
    void SetUp() override
    {
        LinesWizardConsole::SetUp();
        WriteLines(SetPath(TSystemSettings::ProjectLinesFolder, "Rows"),
                   {NorthLine(0, 100), NorthLine(30, 100), NorthLine(60, 100)}, {{12627, 1}});
        WriteLines(SetPath(TSystemSettings::ProjectLinesFolder, "Far"), {NorthLine(20000, 100)});
        ASSERT_TRUE(TestSupport::WriteFile(SetPath(TSystemSettings::ProjectLinesFolder, "Broken"), "not a shapefile"));
        ASSERT_TRUE(QDir().mkpath(LinesFolder() + "/Empty"));
    }

    TControlledTrafficOffsetLinesWizard &OpenOffset(bool connected = true)
    {
        return OpenWizard<TControlledTrafficOffsetLinesWizard>(connected);
    }
    TControlledTrafficSplitLinesWizard &OpenSplit(bool connected = true)
    {
        return OpenWizard<TControlledTrafficSplitLinesWizard>(connected);
    }
};

} // namespace

TEST_F(TControlledTrafficLinesWizardsTest, TheSourceSetMustOpenNearTheVehicle)
{
    TSystemSettingsProxy().SetActiveProjectLinesShapeFile("Rows");
    OpenSplit();
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Split Lines"));
    EXPECT_EQ(List()->GetPath(), TSystemSettings::ProjectLinesFolder);
    EXPECT_EQ(List()->GetSelectedItem(), QStringLiteral("Rows"));
    EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 4 of 8"));
    // An unreadable shapefile and a missing one get the same message; only the distance has one of
    // its own. Each refusal keeps the wizard on step 2.
    const struct
    {
        const char *set;
        const char *message;
    } cases[] = {{"Far", "Invalid Settings: Selected file is too far away."},
                 {"Broken", "Invalid Settings: Selected file is invalid."},
                 {"Empty", "Invalid Settings: Selected file is invalid."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set);
        m_Wizard->GetMessageDialog().hide();
        Pick(QString::fromLatin1(c.set));
        Next()->click();
        EXPECT_EQ(Message(), QString::fromLatin1(c.message));
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
    }
}

TEST_F(TControlledTrafficLinesWizardsTest, TheOffsetWizardAsksTheNameBeforeTheRowSpacing)
{
    // Serves twice: it moves the proposed name on to "Rows_offset_01", and it is the taken name
    // that is typed in further down.
    ASSERT_TRUE(QDir().mkpath(LinesFolder() + "/Rows_offset"));
    OpenOffset();
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Offset Lines"));
    Pick("Rows");
    Next()->click();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 4);
    EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 6 of 8"));
    EXPECT_EQ(m_Wizard->GetInstructionText(),
              QStringLiteral("Enter a name for the new set of project lines and then press \"Next\" to begin."));
    EXPECT_EQ(Row()->GetPropertyValue(), QStringLiteral("Rows_offset_01"));
    Type("Rows_offset");
    EXPECT_EQ(Message(), QStringLiteral("Invalid Settings: A file with that name already exists. Please enter a "
                                        "different name for the new file."));
    EXPECT_FALSE(Next()->isEnabled());
    Type("../Wide");
    EXPECT_FALSE(Next()->isEnabled());
    Type("Wide");
    ASSERT_TRUE(Next()->isEnabled());
    Next()->click();

    // The name page is step 4 and the row spacing page step 3, so Next lowers the step here and
    // the caption goes from 6 back to 5. The caption follows the step number, not the order of the
    // visits.
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 5 of 8"));
    EXPECT_EQ(Row()->GetPropertyName(), QStringLiteral("Row Spacing"));
    EXPECT_DOUBLE_EQ(Row()->GetNumericalValue(), 1.0);
    EXPECT_DOUBLE_EQ(Row()->GetProperties().Maximum, 20.0);
    // The row lets a zero be entered and Next stays pressable; the refusal comes on the click. A
    // bad name, by contrast, disables Next as soon as it is typed.
    Enter(0.0);
    Next()->click();
    EXPECT_EQ(Message(), QStringLiteral("Invalid Settings: Row spacing must be greater than zero."));
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    // Back follows the order of the visits, so from step 3 it leads to step 4, where the typed
    // name is still in place.
    Back()->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 4);
    EXPECT_EQ(Row()->GetPropertyValue(), QStringLiteral("Wide"));
}

// Offset lines are made in the manager's thread from the chosen set, become the active
// project lines, and the row spacing is kept for the next run.
TEST_F(TControlledTrafficLinesWizardsTest, OffsetLinesAreMadeInTheManagersThread)
{
    m_Manager.start();
    OpenOffset();
    // OpenOffset is called again just to get the typed reference for the spy. The test relies on
    // this handing back the wizard already on screen.
    QSignalSpy closed(&OpenOffset(), &TControlledTrafficOffsetLinesWizard::OffsetLinesWizardClosed);
    Pick("Rows");
    Next()->click();
    Type("Wide");
    Next()->click();
    Enter(0.1);
    Next()->click();
    WaitForStep(6);
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("Offset lines have been generated."));
    // The file carries the set's name with an "A" added, while the setting for the active lines
    // holds the plain "Wide".
    EXPECT_TRUE(QFileInfo::exists(LinesFolder() + "/Wide/WideA.shp"));
    EXPECT_EQ(TSystemSettingsProxy().GetActiveProjectLinesShapeFile(), QStringLiteral("Wide"));
    m_Wizard->GetOkButton()->click();
    EXPECT_EQ(closed.count(), 1);

    OpenOffset();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
    Pick("Rows");
    Next()->click();
    // Accepts the proposed name unchanged; the first run made only "Wide", so nothing stands in
    // its way. The page that follows shows the kept 0.1 and not the 1.0 of a first run.
    Next()->click();
    EXPECT_NEAR(Row()->GetNumericalValue(), 0.1, 1e-6);
}

TEST_F(TControlledTrafficLinesWizardsTest, SplitLinesGoFromTheNameToTheOffsetAndCancelNeverAborts)
{
    OpenSplit(false);
    // This and the later OpenSplit(false) calls must return the visible wizard without starting it
    // over, or the pages reached between them would be lost.
    QSignalSpy requests(&OpenSplit(false), &TControlledTrafficSplitLinesWizard::RequestSplitLines);
    QSignalSpy aborts(&OpenSplit(false), &TControlledTrafficSplitLinesWizard::AbortSplitLines);
    Pick("Rows");
    Next()->click();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_EQ(Row()->GetPropertyValue(), QStringLiteral("Rows_split"));
    Next()->click();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 4);
    EXPECT_EQ(Row()->GetPropertyName(), QStringLiteral("Offset"));
    Enter(0.0);
    Next()->click();
    EXPECT_EQ(Message(), QStringLiteral("Invalid Settings: Offset must be greater than zero."));
    Enter(2.5);
    Next()->click();
    ASSERT_EQ(requests.count(), 1);
    // The source goes out as the full path of its shapefile, followed by the target folder, the
    // new name and the offset.
    EXPECT_EQ(requests.at(0).at(0).toString(), SetPath(TSystemSettings::ProjectLinesFolder, "Rows"));
    EXPECT_EQ(requests.at(0).at(1).toString(), LinesFolder());
    EXPECT_EQ(requests.at(0).at(2).toString(), QStringLiteral("Rows_split"));
    EXPECT_FLOAT_EQ(requests.at(0).at(3).toFloat(), 2.5f);
    EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 7 of 8"));
    EXPECT_TRUE(m_Wizard->GetCancelButton()->isEnabled());

    // The progress dialog's Cancel aborts; the wizard's own Cancel only closes.
    m_Wizard->GetProgressDialog()->OnCancel();
    EXPECT_EQ(aborts.count(), 1);
    // Stands in for the manager's answer. The argument false is the same for an abort and a
    // failure; the wizard tells them apart by the cancel of the progress dialog that came before
    // it.
    OpenSplit(false).OnSplitLinesFinished(false);
    EXPECT_EQ(m_Wizard->GetInstructionText(), "Generation of split lines was aborted." + RetryText);
    Back()->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 4);
    // Starting again forgets the earlier cancel: the same false now reads as "could not be
    // generated".
    Next()->click();
    OpenSplit(false).OnSplitLinesFinished(false);
    EXPECT_EQ(m_Wizard->GetInstructionText(), "Split lines could not be generated." + RetryText);
    Back()->click();
    Next()->click();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 5);
    m_Wizard->OnCancel();
    // Still the one abort from the progress dialog, so closing the wizard in the middle of a run
    // sent none. The as-driven wizard does send one in that case.
    EXPECT_EQ(aborts.count(), 1);
    EXPECT_FALSE(m_Wizard->isVisible());
}
