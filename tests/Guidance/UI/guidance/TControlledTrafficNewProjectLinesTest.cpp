/*
 * Follows the operator from the new project lines wizard into one of three generation wizards and
 * back again. All four are registered with TScreenNavigator under the numbers 179 to 182 and
 * fetched by number, so the tests exercise the handover between real screens. Back in a generation
 * wizard returns to the page that opened it, while its Cancel or OK also ends the first wizard.
 * Answers last across Back and Next, but a new showing after a cancel starts from the defaults.
 */
#include "../../controllers/field/ControlledTrafficConsole.h"

#include "TControlledTrafficAsDrivenWizard.h"
#include "TControlledTrafficNewProjectLines.h"
#include "TControlledTrafficOffsetLinesWizard.h"
#include "TControlledTrafficSplitLinesWizard.h"
#include "TFileListControl.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TSystemSettings.h"

#include <QSignalSpy>
#include <QWidget>

namespace {

// The new project lines wizard and the three generation wizards it hands over to, as
// the application registers them, over a field with the project lines "Rows".
class TControlledTrafficNewProjectLinesTest : public ControlledTrafficConsole
{
protected:
    void SetUp() override
    {
        ControlledTrafficConsole::SetUp();
        SetMode(5);
        WriteLines(SetPath(TSystemSettings::ProjectLinesFolder, "Rows"), {NorthLine(0, 100), NorthLine(30, 100)});
        m_Background.resize(800, 600);
        m_Background.show();
        TScreenNavigator::AddScreen<TControlledTrafficNewProjectLines>(179, &m_Background);
        TScreenNavigator::AddScreen<TControlledTrafficAsDrivenWizard>(180, &m_Background);
        TScreenNavigator::AddScreen<TControlledTrafficSplitLinesWizard>(181, &m_Background);
        TScreenNavigator::AddScreen<TControlledTrafficOffsetLinesWizard>(182, &m_Background);
        // Comes after all four screens are added and before the first one is fetched in the next
        // line.
        TScreenNavigator::SetupAllScreens();
        m_Wizard = static_cast<TControlledTrafficNewProjectLines *>(TScreenNavigator::GetScreen(179));
    }

    void TearDown() override
    {
        // The screens go before the base fixture takes down the field they work on. Their parent
        // m_Background is a member and outlives this call.
        TScreenNavigator::RemoveAllScreens();
        ControlledTrafficConsole::TearDown();
    }

    // The cast holds for 180, 181 and 182, the numbers registered with generation wizards. 179 is
    // this fixture's own m_Wizard.
    TControlledTrafficGenerationWizard *Generator(int screen) const
    {
        return static_cast<TControlledTrafficGenerationWizard *>(TScreenNavigator::GetScreen(screen));
    }
    QPushButton *Next() const { return m_Wizard->GetControlButton(TWizardWindow::NextButton); }
    QPushButton *Back() const { return m_Wizard->GetControlButton(TWizardWindow::BackButton); }
    TPropertyWidget *Choice() const { return m_Wizard->GetPropertyWidget(); }
    // The operator answers the question of the page and presses Next.
    void Answer(int option)
    {
        Choice()->ChooseOption(option);
        Next()->click();
    }

    QWidget m_Background;
    TControlledTrafficNewProjectLines *m_Wizard = nullptr;
};

} // namespace

TEST_F(TControlledTrafficNewProjectLinesTest, TheAnswersAreKeptAcrossBackAndNext)
{
    m_Wizard->ShowWindow(false);
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("New Project Lines"));
    EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 1 of 8"));
    EXPECT_EQ(m_Wizard->GetInstructionText(),
              QStringLiteral("This wizard will guide you through the process of creating a new set of project "
                             "lines.\n\nPress \"Next\" to continue."));
    EXPECT_FALSE(Back()->isVisible());
    EXPECT_FALSE(m_Wizard->GetOkButton()->isVisible());
    EXPECT_FALSE(Choice()->isVisible());

    Next()->click();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 2);
    EXPECT_TRUE(Back()->isVisible());
    EXPECT_EQ(Choice()->GetPropertyName(), QStringLiteral("Method"));
    EXPECT_EQ(Choice()->GetPropertyValue(), QStringLiteral("Generate As-Driven Lines"));
    // Option 1 is "Modify Existing Project Lines", which asks a further question on step 3. Option
    // 0 would hand over to the as-driven wizard straight away.
    Answer(1);
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_EQ(Choice()->GetPropertyName(), QStringLiteral("Modification Type"));
    EXPECT_EQ(Choice()->GetPropertyValue(), QStringLiteral("Split Lines"));
    Answer(1);
    // The second answer opened the offset wizard, screen 182. Its OnBack returns to step 3 here,
    // and the Back after it leads to step 2.
    Generator(182)->OnBack();
    Back()->click();
    EXPECT_EQ(Choice()->GetPropertyValue(), QStringLiteral("Modify Existing Project Lines"));
    Next()->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    // No option was chosen this time, so the value is the one answered earlier and not the default
    // "Split Lines".
    EXPECT_EQ(Choice()->GetPropertyValue(), QStringLiteral("Add Offset Lines"));
    EXPECT_FALSE(m_Wizard->GetOkButton()->isVisible());
}

TEST_F(TControlledTrafficNewProjectLinesTest, EachChoiceOpensItsGenerationWizard)
{
    // A modification of -1 means that the second question is not asked, as with method 0, which
    // leads from step 2 directly to screen 180.
    const struct
    {
        int method;
        int modification;
        int screen;
    } cases[] = {{0, -1, 180}, {1, 0, 181}, {1, 1, 182}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        m_Wizard->ShowWindow(false);
        Next()->click();
        Answer(c.method);
        if (c.modification >= 0)
            Answer(c.modification);
        EXPECT_FALSE(m_Wizard->isVisible());
        TControlledTrafficGenerationWizard *generator = Generator(c.screen);
        ASSERT_TRUE(generator->isVisible());
        EXPECT_EQ(generator->GetCurrentStep(), 2);
        // Its Back brings this wizard back where it was left; its Cancel ends both.
        generator->GetControlButton(TWizardWindow::BackButton)->click();
        EXPECT_FALSE(generator->isVisible());
        ASSERT_TRUE(m_Wizard->isVisible());
        // The page left was step 3 where a modification was asked and step 2 where the method
        // alone decided.
        EXPECT_EQ(m_Wizard->GetCurrentStep(), c.modification >= 0 ? 3 : 2);
        // Neither question is answered again; the kept answers open the same generation wizard
        // once more.
        Next()->click();
        // The spy watches the first wizard although the cancel is made in the generation wizard,
        // which shows that the cancel is passed on.
        QSignalSpy cancelled(m_Wizard, &TWindow::Cancel);
        generator->OnCancel();
        EXPECT_EQ(cancelled.count(), 1);
        m_Wizard->ShowWindow(false);
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 1);
        Next()->click();
        // For the cases with method 1 this proves that the cancel dropped the earlier answer, as
        // option 0 is shown again.
        EXPECT_EQ(Choice()->GetPropertyValue(), QStringLiteral("Generate As-Driven Lines"));
        m_Wizard->OnCancel();
    }
}

TEST_F(TControlledTrafficNewProjectLinesTest, TheFileNameModeReachesTheWizardOpenedNext)
{
    // Set on the first wizard before it is shown; the name has to travel to whichever generation
    // wizard is opened from it.
    m_Wizard->SetFileNameMode(TControlledTrafficNewProjectLines::GivenName, QStringLiteral("Tramlines"));
    m_Wizard->ShowWindow(false);
    Next()->click();
    Answer(1);
    Answer(0);
    TControlledTrafficGenerationWizard *split = Generator(181);
    TFileListControl *list = split->GetFileList();
    // Empties any selection the list opened with, so that "Rows" is the one source picked by the
    // loop.
    list->ClearSelection();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (list->GetItemText(row) == QLatin1String("Rows"))
            list->ReleaseOnRow(row);
    }
    split->OnNext();
    ASSERT_EQ(split->GetCurrentStep(), 3);
    // Without the mode the split wizard would propose a name made from the source, "Rows_split".
    EXPECT_EQ(split->GetPropertyWidget()->GetPropertyValue(), QStringLiteral("Tramlines"));
    EXPECT_EQ(split->GetFileName(), QStringLiteral("Tramlines"));
    // The generation wizard's OK ends this one, which forgets the mode.
    split->OnOk();
    // The mode is back at 0, so "Tramlines" is not carried over to the next set of lines.
    EXPECT_EQ(m_Wizard->GetNameMode(), 0);
    EXPECT_FALSE(m_Wizard->isVisible());
}
