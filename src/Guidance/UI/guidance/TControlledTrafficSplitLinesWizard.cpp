/*
 * Adapts the generation wizard base class to splitting: each existing line is to be replaced by
 * two lines at an offset the operator enters. The class provides pages, texts and the check of the
 * source, while the manager does the computing in its own thread. A run starts with the signal
 * from RequestGeneration and reports back through OnSplitLinesProgress and OnSplitLinesFinished,
 * which hand over to the base class. An abort takes a separate, direct path to the manager.
 */
#include "TControlledTrafficSplitLinesWizard.h"

#include "TControlledTrafficManager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

namespace {

// These numbers tie each page to its instruction text, so the constructor and Setup must use the
// same ones. Here they rise in the order of the pages, which is not so in the offset wizard.
enum EControlledTrafficSplitLinesWizardStep
{
    ControlledTrafficSplitLinesWizardFileStep = 2,
    ControlledTrafficSplitLinesWizardNameStep = 3,
    ControlledTrafficSplitLinesWizardValueStep = 4,
    ControlledTrafficSplitLinesWizardGeneratingStep = 5,
    ControlledTrafficSplitLinesWizardResultStep = 6,
};

} // namespace

TControlledTrafficSplitLinesWizard::TControlledTrafficSplitLinesWizard(QWidget *parent)
    : TControlledTrafficGenerationWizard(parent, {{ControlledTrafficSplitLinesWizardFileStep, FilePage},
                                                  {ControlledTrafficSplitLinesWizardNameStep, NamePage},
                                                  {ControlledTrafficSplitLinesWizardValueStep, ValuePage},
                                                  {ControlledTrafficSplitLinesWizardGeneratingStep, GeneratingPage},
                                                  {ControlledTrafficSplitLinesWizardResultStep, ResultPage}})
{
}

// The signals are connected only if the controller and its manager exist at this moment; a manager
// created later is not picked up here.
void TControlledTrafficSplitLinesWizard::Setup()
{
    SetupFlow(TSystemSettings::ProjectLinesFolder, tr("Generating Split Lines"));
    SetTitle(tr("Split Lines"));
    SetTitleIcon(QStringLiteral("ControlledTraffic-NewProjectLines"));
    SetInstruction(ControlledTrafficSplitLinesWizardFileStep, tr("Select the file with project lines that will be split."));
    SetInstruction(ControlledTrafficSplitLinesWizardNameStep, tr("Enter a name for the new file that will contain the split lines and then press "
                                "\"Next\" to begin."));
    SetInstruction(ControlledTrafficSplitLinesWizardValueStep, tr("Enter the required offset between an existing line and either split line."));
    SetInstruction(ControlledTrafficSplitLinesWizardGeneratingStep, tr("The split lines are being generated. Please wait..."));
    SetValueRow(tr("Offset"));
    SetCancelWhileGenerating(true);

    // The request goes into the manager's thread; the abort must reach it at once, while
    // that thread is busy with the run.
    if (TControlledTrafficManager *manager = VerdaControllerPtr ? VerdaControllerPtr->m_controlledTrafficManager
                                                                : nullptr) {
        // The path, folder and name are QString values, which a queued connection can copy safely
        // into the other thread.
        connect(this, &TControlledTrafficSplitLinesWizard::RequestSplitLines, manager,
                &TControlledTrafficManager::OnRequestSplitLines);
        // Queued like the request, the abort would wait in the manager's event loop until the run
        // had ended, and so come too late.
        connect(this, &TControlledTrafficSplitLinesWizard::AbortSplitLines, manager,
                &TControlledTrafficManager::OnAbortSplitLines, Qt::DirectConnection);
        connect(manager, &TControlledTrafficManager::SplitLinesFinished, this,
                &TControlledTrafficSplitLinesWizard::OnSplitLinesFinished);
        // Progress crosses from the working thread as queued calls, so the run does not wait for
        // the window to repaint.
        connect(manager, &TControlledTrafficManager::SplitLinesProgress, this,
                &TControlledTrafficSplitLinesWizard::OnSplitLinesProgress);
    }
}

QString TControlledTrafficSplitLinesWizard::ListRoot() const
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath();
}

QString TControlledTrafficSplitLinesWizard::ActiveEntry() const
{
    return TSystemSettingsProxy().GetActiveProjectLinesShapeFile();
}

bool TControlledTrafficSplitLinesWizard::TakeSource()
{
    // A missing controller is treated like an unreadable file: the status becomes invalid and no
    // name is proposed.
    const int status = VerdaControllerPtr ? VerdaControllerPtr->IsGuidanceShapefileNear(
                                                SourcePath(TSystemSettings::ShpExtension))
                                          : int(TVerdaController::ShapefileInvalid);
    if (status == TVerdaController::ShapefileNear) {
        // The name is proposed only for an accepted source; East becomes East_split, with the
        // suffix in the operator's language.
        ProposeName(SelectedName() + QLatin1Char('_') + tr("split"));
        return true;
    }
    // Too far away has its own text; any other status that is not near falls under invalid.
    ShowMessage(tr("Invalid Settings"), status == TVerdaController::ShapefileTooFar
                                            ? tr("Selected file is too far away.")
                                            : tr("Selected file is invalid."));
    return false;
}

void TControlledTrafficSplitLinesWizard::RequestGeneration()
{
    // The source goes as a full path with the shape file extension, the target as a folder and a
    // name kept apart.
    emit RequestSplitLines(SourcePath(TSystemSettings::ShpExtension), GetLinesFolder(), GetFileName(),
                           GetValue());
}

QString TControlledTrafficSplitLinesWizard::ValueRefusal() const
{
    // Zero is refused too, since both new lines would then fall on the existing one.
    return tr("Offset must be greater than zero.");
}

QString TControlledTrafficSplitLinesWizard::SuccessText() const
{
    return tr("Split lines have been generated.");
}

QString TControlledTrafficSplitLinesWizard::FailureText() const
{
    return tr("Split lines could not be generated.");
}

QString TControlledTrafficSplitLinesWizard::AbortedText() const
{
    return tr("Generation of split lines was aborted.");
}

QString TControlledTrafficSplitLinesWizard::RetryText() const
{
    return tr("Press \"Back\" to choose different options and try again or \"Cancel\" to abort.");
}

void TControlledTrafficSplitLinesWizard::OnSplitLinesFinished(bool succeeded)
{
    // Success and failure share this one slot; an aborted run has no value of its own in the flag.
    Finished(succeeded);
}

void TControlledTrafficSplitLinesWizard::OnSplitLinesProgress(int percentComplete)
{
    Progress(percentComplete);
}

void TControlledTrafficSplitLinesWizard::OnOk()
{
    // Both endings go through Close of the base class, with true for Ok and false for Cancel.
    Close(true, false);
}

void TControlledTrafficSplitLinesWizard::OnCancel()
{
    Close(false, false);
}
