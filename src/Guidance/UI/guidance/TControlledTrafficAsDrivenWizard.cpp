/*
 * Supplies the parts of a step-by-step wizard that turn a recorded job into as-driven lines, while
 * the base class runs the pages. TakeSource checks the chosen job, RequestGeneration sends the
 * work to the controlled traffic manager by signal, and the manager's progress and result come
 * back through slots that hand them to the base class. Setup has to run first, because it makes
 * the connections that carry request, abort and answers.
 */
#include "TControlledTrafficAsDrivenWizard.h"

#include "TControlledTrafficManager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

namespace {

// The constructor ties each of these steps to a page of the base class, and Setup uses the same
// numbers to attach the instructions.
enum EStep
{
    JobStep = 2,
    FileNameStep = 3,
    GeneratingStep = 4,
    ResultStep = 5,
};

// These numbers must match the plain int that CheckAsDrivenJob returns, since TakeSource compares
// them directly.
enum EJobCheck
{
    CoverageEmpty = 0,
    JobTooLong = 1,
    StillRecording = 2,
    JobUsable = 3,
};

} // namespace

TControlledTrafficAsDrivenWizard::TControlledTrafficAsDrivenWizard(QWidget *parent)
    : TControlledTrafficGenerationWizard(parent, {{JobStep, FilePage},
                                                  {FileNameStep, NamePage},
                                                  {GeneratingStep, GeneratingPage},
                                                  {ResultStep, ResultPage}})
{
}

void TControlledTrafficAsDrivenWizard::Setup()
{
    SetupFlow(TSystemSettings::JobsFolder, tr("Generating As-Driven Lines"));
    SetTitle(tr("Generate As-Driven Lines"));
    SetTitleIcon(QStringLiteral("ControlledTraffic-NewProjectLines"));
    SetInstruction(JobStep, tr("Select the job with coverage that will be used to generate as-driven lines."));
    SetInstruction(FileNameStep, tr("Enter a name for the new file that will contain the as-driven lines and then "
                                    "press \"Next\" to begin."));
    SetInstruction(GeneratingStep, tr("The lines are being generated. Please wait..."));

    // The request goes into the manager's thread; the abort must reach it at once, while
    // that thread is busy with the run.
    if (TControlledTrafficManager *manager = VerdaControllerPtr ? VerdaControllerPtr->m_controlledTrafficManager
                                                                : nullptr) {
        connect(this, &TControlledTrafficAsDrivenWizard::GenerateAsDrivenLines, manager,
                &TControlledTrafficManager::OnGenerateAsDrivenLines);
        // With a direct connection the abort handler runs in the thread that emits the signal,
        // alongside the generation, so it must be able to work while the run is using the manager.
        connect(this, &TControlledTrafficAsDrivenWizard::AbortGenerateAsDrivenLines, manager,
                &TControlledTrafficManager::OnAbortGenerateAsDrivenLines, Qt::DirectConnection);
        connect(manager, &TControlledTrafficManager::GenerateAsDrivenLinesFinished, this,
                &TControlledTrafficAsDrivenWizard::OnGenerateAsDrivenLinesFinished);
        connect(manager, &TControlledTrafficManager::AsDrivenLinesProgress, this,
                &TControlledTrafficAsDrivenWizard::OnAsDrivenLinesProgress);
    }
}

QString TControlledTrafficAsDrivenWizard::ActiveEntry() const
{
    return TSystemSettingsProxy().GetActiveJob();
}

bool TControlledTrafficAsDrivenWizard::TakeSource()
{
    // The check reads the job's ini file, while the generation later works on the coverage file of
    // the same job.
    const int check = TControlledTrafficManager::CheckAsDrivenJob(SourcePath(TSystemSettings::IniExtension));
    if (check == JobUsable) {
        // The name of the job becomes the suggested name of the new file, which the operator can
        // change in the next step.
        ProposeName(SelectedName());
        return true;
    }
    QString reason;
    switch (check) {
    case CoverageEmpty:
        reason = tr("coverage empty");
        break;
    case JobTooLong:
        reason = tr("job duration too large");
        break;
    case StillRecording:
        reason = tr("coverage is still being recorded");
        break;
    // Also catches a result the enum does not know, so the operator still gets a message. A result
    // of 1, for instance, puts "(job duration too large)" into the text.
    default:
        reason = tr("unexpected error");
        break;
    }
    ShowMessage(tr("Invalid Job"), tr("Selected job can not be processed") + QStringLiteral(" (") + reason
                                       + QStringLiteral("). ")
                                       + tr("Please select a different job or press \"Cancel\" to abort."));
    return false;
}

void TControlledTrafficAsDrivenWizard::RequestGeneration()
{
    // The signal only queues the request when the manager lives in another thread, so this returns
    // before the lines exist. The end is reported through OnGenerateAsDrivenLinesFinished.
    emit GenerateAsDrivenLines(SourcePath(TSystemSettings::CoverageExtension), GetLinesFolder(), GetFileName());
}

QString TControlledTrafficAsDrivenWizard::SuccessText() const
{
    return tr("As-driven lines have been generated. Press \"Okay\" to finish.");
}

QString TControlledTrafficAsDrivenWizard::FailureText() const
{
    return tr("As-driven lines could not be generated.");
}

QString TControlledTrafficAsDrivenWizard::AbortedText() const
{
    return tr("Generation of as-driven lines was aborted.");
}

QString TControlledTrafficAsDrivenWizard::RetryText() const
{
    return tr("Press \"Back\" to choose different options and try again or \"Cancel\" to finish.");
}

void TControlledTrafficAsDrivenWizard::OnGenerateAsDrivenLinesFinished(bool succeeded)
{
    Finished(succeeded);
}

void TControlledTrafficAsDrivenWizard::OnAsDrivenLinesProgress(int percentComplete)
{
    Progress(percentComplete);
}

void TControlledTrafficAsDrivenWizard::OnOk()
{
    // OK and Cancel both end in the base class's Close, with the two flags swapped.
    Close(true, false);
}

void TControlledTrafficAsDrivenWizard::OnCancel()
{
    Close(false, true);
}
