/*
 * Supplies the generation wizard base class with what is particular to offset lines: the pages,
 * the texts, the check of the source file and the signals to the controlled traffic manager.
 * TakeSource checks the chosen file and proposes a name, and RequestGeneration emits the job. The
 * manager works in its own thread, so the outcome is not known when the emit returns; progress and
 * result arrive later through two slots that pass them to the base class.
 */
#include "TControlledTrafficOffsetLinesWizard.h"

#include "TControlledTrafficManager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

namespace {

enum EControlledTrafficOffsetLinesWizardStep
{
    // The operator names the set before giving the row spacing, yet the name page counts
    // as step 4 and the value page as step 3.
    FileStep = 2,
    ValueStep = 3,
    NameStep = 4,
    ControlledTrafficOffsetLinesWizardGeneratingStep = 5,
    ControlledTrafficOffsetLinesWizardResultStep = 6,
};

} // namespace

// The pages are listed in the order the operator meets them, so the step numbers run 2, 4, 3, 5,
// 6.
TControlledTrafficOffsetLinesWizard::TControlledTrafficOffsetLinesWizard(QWidget *parent)
    : TControlledTrafficGenerationWizard(parent, {{FileStep, FilePage},
                                                  {NameStep, NamePage},
                                                  {ValueStep, ValuePage},
                                                  {ControlledTrafficOffsetLinesWizardGeneratingStep, GeneratingPage},
                                                  {ControlledTrafficOffsetLinesWizardResultStep, ResultPage}})
{
}

void TControlledTrafficOffsetLinesWizard::Setup()
{
    SetupFlow(TSystemSettings::ProjectLinesFolder, tr("Generating Offset Lines"));
    SetTitle(tr("Offset Lines"));
    SetTitleIcon(QStringLiteral("ControlledTraffic-NewProjectLines"));
    SetInstruction(FileStep, tr("Select the file with project lines that will be offset."));
    SetInstruction(NameStep, tr("Enter a name for the new set of project lines and then press \"Next\" to begin."));
    SetInstruction(ValueStep, tr("Enter the row spacing used in the selected project lines file."));
    SetInstruction(ControlledTrafficOffsetLinesWizardGeneratingStep, tr("The offset lines are being generated. Please wait..."));
    SetValueRow(tr("Row Spacing"));
    SetCancelWhileGenerating(true);

    // The request goes into the manager's thread; the abort must reach it at once, while
    // that thread is busy with the run.
    if (TControlledTrafficManager *manager = VerdaControllerPtr ? VerdaControllerPtr->m_controlledTrafficManager
                                                                : nullptr) {
        // The connection type is left to Qt, which queues the call, with copies of its arguments,
        // when the receiver lives in another thread.
        connect(this, &TControlledTrafficOffsetLinesWizard::RequestOffsetLines, manager,
                &TControlledTrafficManager::OnRequestOffsetLines);
        // A direct connection runs the slot in the emitting thread, alongside the run itself, so
        // the slot may touch only state meant for use from two threads.
        connect(this, &TControlledTrafficOffsetLinesWizard::AbortOffsetLines, manager,
                &TControlledTrafficManager::OnAbortOffsetLines, Qt::DirectConnection);
        // Both reports are delivered in this wizard's thread, where its widgets may be changed.
        connect(manager, &TControlledTrafficManager::OffsetLinesFinished, this,
                &TControlledTrafficOffsetLinesWizard::OnOffsetLinesFinished);
        connect(manager, &TControlledTrafficManager::OffsetLinesProgress, this,
                &TControlledTrafficOffsetLinesWizard::OnOffsetLinesProgress);
    }
}

QString TControlledTrafficOffsetLinesWizard::ListRoot() const
{
    // Put together anew at each call, so the path follows the settings when they change.
    return TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath();
}

QString TControlledTrafficOffsetLinesWizard::ActiveEntry() const
{
    return TSystemSettingsProxy().GetActiveProjectLinesShapeFile();
}

bool TControlledTrafficOffsetLinesWizard::TakeSource()
{
    // Without a controller the file counts as invalid, so the method ends with the message and
    // false.
    const int status = VerdaControllerPtr ? VerdaControllerPtr->IsGuidanceShapefileNear(
                                                SourcePath(TSystemSettings::ShpExtension))
                                          : int(TVerdaController::ShapefileInvalid);
    if (status == TVerdaController::ShapefileNear) {
        // A source named North gets the proposal North_offset. The suffix is translated, so it
        // differs with the language.
        ProposeName(SelectedName() + QLatin1Char('_') + tr("offset"));
        return true;
    }
    ShowMessage(tr("Invalid Settings"), status == TVerdaController::ShapefileTooFar
                                            ? tr("Selected file is too far away.")
                                            : tr("Selected file is invalid."));
    return false;
}

void TControlledTrafficOffsetLinesWizard::RequestGeneration()
{
    // The new set is passed by name only, without a folder, unlike the request of the split
    // wizard.
    emit RequestOffsetLines(SourcePath(TSystemSettings::ShpExtension), GetFileName(), GetValue());
}

QString TControlledTrafficOffsetLinesWizard::ValueRefusal() const
{
    return tr("Row spacing must be greater than zero.");
}

QString TControlledTrafficOffsetLinesWizard::SuccessText() const
{
    return tr("Offset lines have been generated.");
}

QString TControlledTrafficOffsetLinesWizard::FailureText() const
{
    return tr("Offset lines could not be generated.");
}

QString TControlledTrafficOffsetLinesWizard::AbortedText() const
{
    return tr("Generation of offset lines was aborted.");
}

QString TControlledTrafficOffsetLinesWizard::RetryText() const
{
    return tr("Press \"Back\" to choose different options and try again or \"Cancel\" to abort.");
}

void TControlledTrafficOffsetLinesWizard::OnOffsetLinesFinished(bool succeeded)
{
    // The flag says success or not and has no separate value for an aborted run.
    Finished(succeeded);
}

void TControlledTrafficOffsetLinesWizard::OnOffsetLinesProgress(int percentComplete)
{
    Progress(percentComplete);
}

void TControlledTrafficOffsetLinesWizard::OnOk()
{
    // The first argument is what separates Ok from Cancel here. The New Project Lines wizard
    // listens to the Ok and Cancel signals of this screen and ends with it.
    Close(true, false);
}

void TControlledTrafficOffsetLinesWizard::OnCancel()
{
    Close(false, false);
}
