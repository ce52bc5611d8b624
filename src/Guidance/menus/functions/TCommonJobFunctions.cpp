#include "TCommonJobFunctions.h"

#include "ConsoleAccess.h"
#include "MenuFunctionsShared.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TJobController.h"
#include "TJobInfo.h"
#include "MenuDialogs.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QReadLocker>

namespace {

constexpr int HeadlandOptionsScreen = 33;
constexpr int VRCWizardScreen = 134;
constexpr int GPSTimeAndDateReceivedParam = 12741;

bool IsMasterSwitchOn()
{
    return !VerdaControllerPtr || VerdaControllerPtr->IsMasterSwitchOn();
}

void ShowRefusal(const QString &text)
{
    ShowPassingNotice(TCommonJobFunctions::tr("Operation Not Permitted"), text);
}

// The reasons of a refused clear stay in the language of their first use.
const QString &MasterSwitchOnText()
{
    static const QString text = TCommonJobFunctions::tr("Please turn off the master switch before clearing a job.");
    return text;
}

const QString &TaskRunningText()
{
    static const QString text = TCommonJobFunctions::tr("Please stop the task before clearing a job.");
    return text;
}

} // namespace

TMessageDialog *TCommonJobFunctions::ShowNotPermitted(const QString &text)
{
    auto *dialog = new TMessageDialog(MainScreen, tr("Operation Not Permitted"), text, TMessageDialog::OkDialog,
                                      false, QPixmap());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &TMessageDialog::Ok, dialog, &QObject::deleteLater);
    dialog->ShowWindow(false);
    return dialog;
}

TCommonJobFunctions::TCommonJobFunctions(QObject *parent) : QObject(parent) {}

void TCommonJobFunctions::ShowHeadlandSettingsWindow()
{
    if (TWindow *window = TScreenNavigator::GetScreen(HeadlandOptionsScreen))
        window->ShowWindow(false);
}

bool TCommonJobFunctions::IsJobLoaded(QString *reason)
{
    static const QString noJob = tr("No active job.");
    static const QString noReference = tr("GPS reference data has not been received. Job is not loaded.");
    QString name;
    if (JobInfoPtr) {
        const QReadLocker locker(&JobInfoPtr->GetLock());
        name = JobInfoPtr->GetJobName();
    }
    QString refusal;
    if (name.isEmpty())
        refusal = noJob;
    else if (!TGPSInfoProxy().IsReferenceDataReceived())
        refusal = noReference;
    SetReason(reason, refusal);
    return refusal.isEmpty();
}

bool TCommonJobFunctions::CanCreateNewJob(QString *reason)
{
    if (!ConsoleParam(GPSTimeAndDateReceivedParam).toBool()) {
        SetReason(reason, tr("GPS Time and Date not received."));
        return false;
    }
    const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
    if (taskData || !ConsoleParam(ActiveFieldParam).toString().isEmpty())
        return true;
    SetReason(reason, tr("No active field."));
    return false;
}

bool TCommonJobFunctions::IsVRCAvailable(QString *reason)
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    return features && features->IsVRCAvailable(reason);
}

bool TCommonJobFunctions::TryShowVRCWizard()
{
    bool vrcJob = false;
    bool inProgress = false;
    if (JobInfoPtr) {
        const QReadLocker locker(&JobInfoPtr->GetLock());
        vrcJob = JobInfoPtr->IsVRCJob();
        inProgress = JobInfoPtr->IsJobInProgress();
    }
    QString refusal;
    if (!vrcJob) {
        if (IsMasterSwitchOn())
            refusal = tr("Please turn off the master switch before configuring VRC.");
        else if (inProgress)
            refusal = tr("Cannot configure VRC while a job is in progress. Create a new job or clear the coverage "
                         "data from the current job.");
    }
    if (!refusal.isEmpty()) {
        TMessageDialog *dialog = MakePassingDialog(tr("Operation Not Permitted"), QString(), TMessageDialog::OkDialog);
        dialog->SetMessage(refusal);
        dialog->ShowWindow(false);
        return false;
    }
    TWindow *wizard = TScreenNavigator::GetScreen(VRCWizardScreen);
    if (!wizard)
        return false;
    wizard->ShowWindow(false);
    return true;
}

bool TCommonJobFunctions::TryClearJob(QString *reason)
{
    if (!IsJobLoaded(reason))
        return false;
    if (IsMasterSwitchOn()) {
        SetReason(reason, MasterSwitchOnText());
        return false;
    }
    if (IsTaskRunning()) {
        SetReason(reason, TaskRunningText());
        return false;
    }
    TMessageDialog *question = MakePassingDialog(tr("Clear Job"),
                                             tr("Are you sure that you would like to clear this job? All coverage "
                                                "data will be cleared. Job totals will be reset."),
                                             TMessageDialog::YesNoDialog);
    connect(question, &TMessageDialog::Yes, this, &TCommonJobFunctions::OnJobClearConfirmed);
    TVerdaController *controller = VerdaControllerPtr;
    connect(question, &TMessageDialog::Yes, controller, &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
    connect(question, &TMessageDialog::No, controller, &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
    connect(question, &TMessageDialog::No, this, &TCommonJobFunctions::ClearJobWasNotSuccessful);
    question->ShowWindow(true);
    QMetaObject::invokeMethod(controller, "OnJobFieldOrTaskDataOperationStarted");
    SetReason(reason, QString());
    return true;
}

void TCommonJobFunctions::OnJobClearConfirmed()
{
    // Either can have changed while the question was open.
    if (IsMasterSwitchOn() || IsTaskRunning()) {
        ShowRefusal(IsMasterSwitchOn() ? MasterSwitchOnText() : TaskRunningText());
        emit ClearJobWasNotSuccessful();
        return;
    }
    if (JobControllerPtr)
        JobControllerPtr->ResetJob();
    emit ClearJobWasSuccessful();
}
