#include "TCommonJobFunctions.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TJobController.h"
#include "TInformation.h"
#include "TJobInfo.h"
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
constexpr int ActiveFieldParam = 12715;

void SetReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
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

bool TCommonJobFunctions::CanCreateNewJob(QString *reason)
{
    const auto param = [](int id) { return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant(); };
    if (!param(GPSTimeAndDateReceivedParam).toBool()) {
        SetReason(reason, tr("GPS Time and Date not received."));
        return false;
    }
    const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
    if (taskData || !param(ActiveFieldParam).toString().isEmpty())
        return true;
    SetReason(reason, tr("No active field."));
    return false;
}

bool TCommonJobFunctions::IsVRCAvailable(QString *reason)
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    return features && features->IsVRCAvailable(reason);
}

bool TCommonJobFunctions::ConfigureVRC()
{
    bool vrcJob = false;
    bool inProgress = false;
    if (JobInfoPtr) {
        const QReadLocker locker(&JobInfoPtr->GetLock());
        vrcJob = JobInfoPtr->IsVRCJob();
        inProgress = JobInfoPtr->IsJobInProgress();
    }
    if (!vrcJob) {
        if (!VerdaControllerPtr || VerdaControllerPtr->IsMasterSwitchOn()) {
            ShowNotPermitted(tr("Please turn off the master switch before configuring VRC."));
            return false;
        }
        if (inProgress) {
            ShowNotPermitted(tr("Cannot configure VRC while a job is in progress. Create a new job or clear the "
                                "coverage data from the current job."));
            return false;
        }
    }
    if (TWindow *wizard = TScreenNavigator::GetScreen(VRCWizardScreen))
        wizard->ShowWindow(false);
    return true;
}

bool TCommonJobFunctions::ClearJob(QString *reason)
{
    if (!VerdaControllerPtr || !VerdaControllerPtr->IsJobActive())
        return false;
    if (VerdaControllerPtr->IsMasterSwitchOn()) {
        SetReason(reason, tr("Please turn off the master switch before clearing a job."));
        return false;
    }
    if (VerdaControllerPtr->IsTaskActive()) {
        SetReason(reason, tr("Please stop the task before clearing a job."));
        return false;
    }
    auto *question = new TMessageDialog(MainScreen, tr("Clear Job"),
                                        tr("Are you sure that you would like to clear this job? All coverage data "
                                           "will be cleared. Job totals will be reset."),
                                        TMessageDialog::YesNoDialog, false, QPixmap());
    connect(question, &TMessageDialog::Yes, this, &TCommonJobFunctions::OnClearJobConfirmed);
    connect(question, &TMessageDialog::No, this, &TCommonJobFunctions::OnClearJobRefused);
    connect(question, &TMessageDialog::Yes, question, &QObject::deleteLater);
    connect(question, &TMessageDialog::No, question, &QObject::deleteLater);
    question->ShowWindow(true);
    VerdaControllerPtr->OnJobFieldOrTaskDataOperationStarted();
    return true;
}

void TCommonJobFunctions::OnClearJobConfirmed()
{
    if (JobControllerPtr)
        JobControllerPtr->ResetJob();
    emit ClearJobWasSuccessful();
}

void TCommonJobFunctions::OnClearJobRefused()
{
    emit ClearJobWasNotSuccessful();
}
